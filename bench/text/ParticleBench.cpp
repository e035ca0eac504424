// Cost of one frame of one emitter with 2,000 live particles in one camera: the CPU time of the pass that
// advances and submits them (Graphics::RenderCameras, GPU work excluded), the particle step alone, and the
// GL draw calls of one frame (one instanced draw for the emitter with the sprite program). Needs a display
// (run under Xvfb with Mesa).
//   BM_SubmitVsBatched2000Particles  the pass and one batched draw of the same 2,000 quads, interleaved in
//                                    every iteration; counters pass_ms, batched_ms, x_batched (pass over
//                                    batched) and allocs_per_frame (heap allocations of one pass)
#include "AllocationCounter.h"
#include "GfxBenchSupport.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace KRO;
using namespace KRO::BenchSupport;

namespace
{
constexpr int kParticles = 2000;

// Sparks over the whole view: every particle lives far longer than a benchmark run and keeps moving, and
// the rate refills the pool, so every frame advances and draws all 2,000.
EmitterProperties* SparkSettings()
{
    auto* s = new EmitterProperties;
    s->mMaxActiveCount = kParticles;
    s->mEmitRate = -1;
    s->mLifeTimeRange[0] = 1.0e6f;
    s->mEmitShapeType = ES_RECT;
    s->mEmitShapeSize = KRVec2(kWidth, kHeight);
    for (int i = 0; i < 4; ++i)
    {
        s->mScaleRange[i] = KRVec2(6.0f + i, 6.0f + i);
        s->mColorRange[i] = KRVec4(1.0f, 0.5f + 0.1f * i, 0.2f, 0.8f);
        s->mVelRange[i] = KRVec2(i % 2 ? 40.0f : -40.0f, i < 2 ? 25.0f : -25.0f);
        s->mAngDragRange[i] = 0.9f;
        s->mAngVelRange[i] = 1.0f;
        s->mRotRange[i] = 0.3f * i;
    }
    return s;
}

struct ParticleScene
{
    bool Build()
    {
        if (!StartGfx(mStart))
            return false;
        EmitterProperties* settings = SparkSettings();
        settings->mParticleTexture = mStart.mTexture;
        TResource<EmitterProperties>* settingsResource = Provide<EmitterProperties>("sparks.gfx", settings);

        mSpace = new Space;
        auto* cameraObject = new GameObject;
        mSpace->AddChild(cameraObject);
        cameraObject->AddComp<TransformComp>()->mLocal.position = KRVec3(0, 0, 20);
        auto* camera = cameraObject->AddComp<Camera>();
        camera->ViewRectangle = KRVec2(kWidth, kHeight);
        camera->ViewportColor = KRVec4(0.05f, 0.05f, 0.1f, 1);

        auto* emitterObject = new GameObject;
        mSpace->AddChild(emitterObject);
        emitterObject->AddComp<TransformComp>();
        mEmitter = emitterObject->AddComp<ParticleEmitter>();
        mEmitter->mModel = mStart.mQuad;
        mEmitter->mShaderProgram = mStart.mProgram;
        mEmitter->mBlendMode = Renderable::kAdditive;
        mEmitter->mProperties = settingsResource;
        mEmitter->SetParticleCount(kParticles);
        std::srand(7);
        mSpace->Initialize();
        mSpace->LateInitialize();
        // The start-up burst is not placed; kill it once so the rate spreads the pool over the view.
        for (Particle& p : mEmitter->mParticles)
            p.mbActive = false;
        GetInstance<Graphics>()->RenderCameras();

        mViewProj = camera->GetViewProjection();
        mBatch = new BatchedQuads(kParticles);

        CountDrawCalls();
        return true;
    }
    GfxStart mStart;
    Space* mSpace = nullptr;
    ParticleEmitter* mEmitter = nullptr;
    KRMtx44 mViewProj;
    BatchedQuads* mBatch = nullptr;
};

void BM_SubmitFrame2000Particles(benchmark::State& state)
{
    ParticleScene& scene = BuiltOnce<ParticleScene>();
    RunSubmitFrames(state, scene.mEmitter != nullptr);
    if (scene.mEmitter)
        state.counters["live"] = CountLiveParticles(scene.mEmitter->mParticles, kParticles);
}
BENCHMARK(BM_SubmitFrame2000Particles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SubmitVsBatched2000Particles(benchmark::State& state)
{
    ParticleScene& scene = BuiltOnce<ParticleScene>();
    if (!scene.mEmitter)
    {
        state.SkipWithError("no GL context");
        return;
    }
    Graphics* gfx = GetInstance<Graphics>();
    std::vector<Transform> quads;
    quads.reserve(kParticles);
    double pass = 0.0, batched = 0.0;
    int64_t allocations = 0;
    for (auto _ : state)
    {
        const int64_t before = AllocationCount();
        const double frame = MillisecondsOf([&] { gfx->RenderCameras(); });
        pass += frame;
        allocations = AllocationCount() - before;
        glFinish();
        quads.clear();
        for (const Particle& p : scene.mEmitter->mParticles)
            if (p.mbActive)
                quads.push_back(p.mTransform);
        batched += MillisecondsOf([&] { scene.mBatch->Submit(quads, scene.mViewProj, scene.mStart); });
        glFinish();
        state.SetIterationTime(frame / 1000.0);
    }
    ReportAgainstBatched(state, pass, batched, allocations);
}
BENCHMARK(BM_SubmitVsBatched2000Particles)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FinishAndSwap2000Particles(benchmark::State& state)
{
    ParticleScene& scene = BuiltOnce<ParticleScene>();
    RunFinishAndSwap(state, scene.mEmitter != nullptr, scene.mStart.mGL);
}
BENCHMARK(BM_FinishAndSwap2000Particles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The step alone (emit at the rate and advance every particle), without GL.
void BM_Step2000Particles(benchmark::State& state)
{
    std::unique_ptr<EmitterProperties> settings(SparkSettings());
    std::vector<Particle> pool(kParticles);
    std::srand(7);
    EmitParticles(pool, kParticles, kParticles, *settings, KRVec3());
    for (auto _ : state)
    {
        StepParticles(pool, kParticles, *settings, KRVec3(), 1.0f / 60.0f);
        benchmark::DoNotOptimize(pool.data());
    }
    state.counters["live"] = CountLiveParticles(pool, kParticles);
}
BENCHMARK(BM_Step2000Particles)->Unit(benchmark::kMicrosecond);
} // namespace
