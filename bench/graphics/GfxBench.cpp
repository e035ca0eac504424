// Cost of one frame of 2,000 sprites in one camera: the CPU time of the pass that submits them
// (Graphics::RenderCameras, GPU work excluded), and separately the wait for the GPU plus the buffer swap.
// Each run reports the GL draw calls of one frame. Needs a display (run under Xvfb with Mesa).
#include "GLTestContext.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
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
#include <string>

using namespace KRO;

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSprites = 2000;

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

// 2,000 textured sprites at scattered places and depths in one space with one camera.
struct SpriteScene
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
        TResource<Texture>* texture = Provide<Texture>("KRO.png", image);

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
            sprite->mModel = quad;
            sprite->mShaderProgram = program;
            sprite->mTexture = texture;
        }
        mSpace->Initialize();
        mSpace->LateInitialize();

        gRealDrawElementsBaseVertex = glDrawElementsBaseVertex;
        glDrawElementsBaseVertex = CountingDrawElementsBaseVertex;
        return true;
    }
    Test::GLTestContext* mGL = nullptr;
    Space* mSpace = nullptr;
};

// Built once and left to the end of the process: the engine's registries it fills are themselves statics
// that may be gone before any destructor of ours would run.
SpriteScene& Scene()
{
    static SpriteScene* scene = new SpriteScene;
    static bool built = scene->Build();
    if (!built)
        std::fprintf(stderr, "no GL 3.3 context: %s\n", Test::GLTestContext::Error().c_str());
    return *scene;
}

void BM_SubmitFrame2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = Scene();
    if (!scene.mSpace)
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
        // The GPU's share belongs to the other benchmark.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SubmitFrame2000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinishAndSwap2000Sprites(benchmark::State& state)
{
    SpriteScene& scene = Scene();
    if (!scene.mSpace)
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
BENCHMARK(BM_FinishAndSwap2000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
