// Cost of one frame of 2,000 sprites in one camera: the CPU time of the pass that submits them
// (Graphics::RenderCameras, GPU work excluded), and separately the wait for the GPU plus the buffer swap.
// Each run reports the GL draw calls of one frame. Needs a display (run under Xvfb with Mesa).
#include "GfxBenchSupport.h"

#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <cstdlib>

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

        CountDrawCalls();
        return true;
    }
    GfxStart mStart;
    Space* mSpace = nullptr;
};

void BM_SubmitFrame2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    RunSubmitFrames(state, scene.mSpace != nullptr);
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SubmitFrame2000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinishAndSwap2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = BuiltOnce<SpriteScene>();
    RunFinishAndSwap(state, scene.mSpace != nullptr, scene.mStart.mGL);
}
BENCHMARK(BM_FinishAndSwap2000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
