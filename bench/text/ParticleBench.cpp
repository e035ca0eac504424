// Cost of one frame of one emitter with 2,000 live particles in one camera: the CPU time of the pass that
// advances and submits them (Graphics::RenderCameras, GPU work excluded), the particle step alone, and the
// GL draw calls of one frame (one per particle: the emitter draws without instancing). Needs a display
// (run under Xvfb with Mesa).
#include "GLTestContext.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace KRO;

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kParticles = 2000;

// Counts the draw calls by standing between the engine and the driver's entry point.
PFNGLDRAWELEMENTSBASEVERTEXPROC gRealDrawElementsBaseVertex = nullptr;
int64_t gDrawCalls = 0;
void GLAPIENTRY CountingDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base)
{
    ++gDrawCalls;
    gRealDrawElementsBaseVertex(mode, count, type, indices, base);
}

template <typename T> TResource<T>* Provide(const std::string& name, T* object)
{
    TResource<T>* resource = GetInstance<ResourceManager>()->GetResource<T>(name.c_str());
    object->mName = name;
    resource->SetRawResource(object, true);
    return resource;
}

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
        mGL = Test::GLTestContext::Get(kWidth, kHeight);
        if (!mGL)
            return false;
        mGL->BindWindow();
        SetMessageBoxRecording(true);
        Window* window = GetInstance<Window>();
        window->mWidth = kWidth;
        window->mHeight = kHeight;
        GetInstance<FRC>()->mDt = 1.0 / 60.0;
        Graphics* gfx = GetInstance<Graphics>();
        for (const char* name : {"VertexTransform.vert", "Line.frag", "TextureMap.frag", "VertexColor.frag"})
            Provide<Shader>(name, gfx->LoadShader((std::string("data/Shaders/") + name).c_str()));
        if (!gfx->Initialize())
            return false;
        TResource<Model>* quad = Provide<Model>("Quad.model", gfx->LoadModel("data/Models/Quad.model"));
        TResource<ShaderProgram>* program =
            Provide<ShaderProgram>("TextureMap.shader", FindGfxResource<ShaderProgram>("TextureMap.shader"));
        auto* image = new Texture;
        image->Load("data/Images/KRO.png");
        EmitterProperties* settings = SparkSettings();
        settings->mParticleTexture = Provide<Texture>("KRO.png", image);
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
        mEmitter->mModel = quad;
        mEmitter->mShaderProgram = program;
        mEmitter->mBlendMode = Renderable::kAdditive;
        mEmitter->mProperties = settingsResource;
        mEmitter->SetParticleCount(kParticles);
        std::srand(7);
        mSpace->Initialize();
        mSpace->LateInitialize();
        // The start-up burst is not placed; kill it once so the rate spreads the pool over the view.
        for (Particle& p : mEmitter->mParticles)
            p.mbActive = false;
        gfx->RenderCameras();

        gRealDrawElementsBaseVertex = glDrawElementsBaseVertex;
        glDrawElementsBaseVertex = CountingDrawElementsBaseVertex;
        return true;
    }
    Test::GLTestContext* mGL = nullptr;
    Space* mSpace = nullptr;
    ParticleEmitter* mEmitter = nullptr;
};

// Built once and left to the end of the process: the engine's registries it fills are themselves statics
// that may be gone before any destructor of ours would run.
ParticleScene& Scene()
{
    static ParticleScene* scene = new ParticleScene;
    static bool built = scene->Build();
    if (!built)
        std::fprintf(stderr, "no GL 3.3 context: %s\n", Test::GLTestContext::Error().c_str());
    return *scene;
}

void BM_SubmitFrame2000Particles(benchmark::State& state)
{
    ParticleScene& scene = Scene();
    if (!scene.mEmitter)
    {
        state.SkipWithError("no GL context");
        return;
    }
    Graphics* gfx = GetInstance<Graphics>();
    int64_t calls = 0;
    for (auto _ : state)
    {
        gDrawCalls = 0;
        gfx->RenderCameras();
        calls = gDrawCalls;
        // The GPU's share belongs to the next benchmark.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    state.counters["live"] = CountLiveParticles(scene.mEmitter->mParticles, kParticles);
}
BENCHMARK(BM_SubmitFrame2000Particles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinishAndSwap2000Particles(benchmark::State& state)
{
    ParticleScene& scene = Scene();
    if (!scene.mEmitter)
    {
        state.SkipWithError("no GL context");
        return;
    }
    Graphics* gfx = GetInstance<Graphics>();
    for (auto _ : state)
    {
        state.PauseTiming();
        gfx->RenderCameras();
        state.ResumeTiming();
        glFinish();
        scene.mGL->Swap();
    }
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
