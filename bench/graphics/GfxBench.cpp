// Cost of one frame of 2,000 sprites in one camera: the CPU time of the pass that submits them
// (Graphics::RenderCameras, GPU work excluded), and separately the wait for the GPU plus the buffer swap.
// Each run reports the GL draw calls of one frame. Needs a display (run under Xvfb with Mesa).
//   BM_SubmitVsBatched2000Sprites  the pass and one batched draw of the same quads, interleaved in every
//                                  iteration; counters pass_ms, batched_ms, x_batched (pass over batched) and
//                                  allocs_per_frame (heap allocations of one pass)
#include "AllocationCounter.h"
#include "GfxBenchSupport.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROSpriteBatch.h"

#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <cstdlib>
#include <vector>

using namespace KRO;
using namespace KRO::BenchSupport;

namespace
{
constexpr int kSprites = 2000;

// 2,000 textured sprites at scattered places and depths in one space with one camera.
struct SpriteScene
{
    bool Build()
    {
        if (!StartGfx(mStart))
            return false;

        mSpace = new Space;
        auto* cameraObject = new GameObject;
        mSpace->AddChild(cameraObject);
        cameraObject->AddComp<TransformComp>()->mLocal.position = KRVec3(0, 0, 20);
        auto* camera = cameraObject->AddComp<Camera>();
        camera->ViewRectangle = KRVec2(kWidth, kHeight);
        camera->ViewportColor = KRVec4(0.1f, 0.1f, 0.2f, 1);

        std::srand(7);
        for (int i = 0; i < kSprites; ++i)
        {
            auto* object = new GameObject;
            mSpace->AddChild(object);
            auto* transform = object->AddComp<TransformComp>();
            transform->mLocal.position = KRVec3(static_cast<float>(std::rand() % kWidth - kWidth / 2),
                                                static_cast<float>(std::rand() % kHeight - kHeight / 2),
                                                static_cast<float>(std::rand() % 200 - 100));
            transform->mLocal.scale = KRVec2(48, 48);
            auto* sprite = object->AddComp<Renderable>();
            sprite->mModel = mStart.mQuad;
            sprite->mShaderProgram = mStart.mProgram;
            sprite->mTexture = mStart.mTexture;
        }
        mSpace->Initialize();
        mSpace->LateInitialize();
        mViewProj = camera->GetViewProjection();
        for (GameObject* object : mSpace->mChildren)
            if (object != cameraObject)
                mQuads.push_back(object->GetComp<TransformComp>()->mWorld);
        mBatch = new BatchedQuads(kSprites);

        CountDrawCalls();
        return true;
    }
    GfxStart mStart;
    Space* mSpace = nullptr;
    KRMtx44 mViewProj;
    std::vector<Transform> mQuads;
    BatchedQuads* mBatch = nullptr;
};

void BM_SubmitFrame2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    RunSubmitFrames(state, scene.mSpace != nullptr);
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SubmitFrame2000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SubmitVsBatched2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    if (!scene.mSpace)
    {
        state.SkipWithError("no GL context");
        return;
    }
    Graphics* gfx = GetInstance<Graphics>();
    gfx->RenderCameras(); // the first pass may size what later ones reuse
    glFinish();
    double pass = 0.0, batched = 0.0;
    int64_t allocations = 0;
    for (auto _ : state)
    {
        const int64_t before = AllocationCount();
        const double frame = MillisecondsOf([&] { gfx->RenderCameras(); });
        pass += frame;
        allocations = AllocationCount() - before;
        glFinish();
        batched += MillisecondsOf([&] { scene.mBatch->Submit(scene.mQuads, scene.mViewProj, scene.mStart); });
        glFinish();
        state.SetIterationTime(frame / 1000.0);
    }
    ReportAgainstBatched(state, pass, batched, allocations);
}
BENCHMARK(BM_SubmitVsBatched2000Sprites)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FinishAndSwap2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    RunFinishAndSwap(state, scene.mSpace != nullptr, scene.mStart.mGL);
}
BENCHMARK(BM_FinishAndSwap2000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// Submission and the wait for the GPU together, batched and one draw per sprite: the software rasterizer
// starts on a frame's draws while later ones are still being submitted, so neither half alone compares.
void BM_WholeFrame2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    if (!scene.mSpace)
    {
        state.SkipWithError("no GL context");
        return;
    }
    SpriteBatch* batch = GetInstance<SpriteBatch>();
    Graphics* gfx = GetInstance<Graphics>();
    double batched = 0.0, own = 0.0;
    for (auto _ : state)
    {
        batch->mEnabled = true;
        const double frame = MillisecondsOf(
            [&]
            {
                gfx->RenderCameras();
                glFinish();
            });
        batched += frame;
        batch->mEnabled = false;
        own += MillisecondsOf(
            [&]
            {
                gfx->RenderCameras();
                glFinish();
            });
        state.SetIterationTime(frame / 1000.0);
    }
    batch->mEnabled = true;
    const double n = static_cast<double>(state.iterations());
    state.counters["batched_ms"] = batched / n;
    state.counters["one_draw_each_ms"] = own / n;
    state.counters["x_one_draw_each"] = own / batched;
}
BENCHMARK(BM_WholeFrame2000Sprites)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same two with the sprite batch off (one draw per sprite), for the GPU's side of the comparison.
void BM_SubmitFrame2000SpritesOneDrawEach(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    GetInstance<SpriteBatch>()->mEnabled = false;
    RunSubmitFrames(state, scene.mSpace != nullptr);
    GetInstance<SpriteBatch>()->mEnabled = true;
}
BENCHMARK(BM_SubmitFrame2000SpritesOneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinishAndSwap2000SpritesOneDrawEach(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    GetInstance<SpriteBatch>()->mEnabled = false;
    RunFinishAndSwap(state, scene.mSpace != nullptr, scene.mStart.mGL);
    GetInstance<SpriteBatch>()->mEnabled = true;
}
BENCHMARK(BM_FinishAndSwap2000SpritesOneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
