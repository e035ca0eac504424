#include "GfxBenchSupport.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"

#include <GL/glew.h>
#include <cstdint>

namespace KRO::BenchSupport
{

namespace
{
// Counts the draw calls by standing between the engine and the driver's entry point.
PFNGLDRAWELEMENTSBASEVERTEXPROC gRealDrawElementsBaseVertex = nullptr;
int64_t gDrawCalls = 0;
void GLAPIENTRY CountingDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base)
{
    ++gDrawCalls;
    gRealDrawElementsBaseVertex(mode, count, type, indices, base);
}
} // namespace

bool StartGfx(GfxStart& start)
{
    start.mGL = Test::GLTestContext::Get(kWidth, kHeight);
    if (!start.mGL)
        return false;
    start.mGL->BindWindow();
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
    start.mQuad = Provide<Model>("Quad.model", gfx->LoadModel("data/Models/Quad.model"));
    start.mProgram = Provide<ShaderProgram>("TextureMap.shader", FindGfxResource<ShaderProgram>("TextureMap.shader"));
    auto* image = new Texture;
    image->Load("data/Images/KRO.png");
    start.mTexture = Provide<Texture>("KRO.png", image);
    return true;
}

void CountDrawCalls()
{
    gRealDrawElementsBaseVertex = glDrawElementsBaseVertex;
    glDrawElementsBaseVertex = CountingDrawElementsBaseVertex;
}

void RunSubmitFrames(benchmark::State& state, bool ready)
{
    if (!ready)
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
        // The GPU's share belongs to the finish-and-swap benchmark.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
}

void RunFinishAndSwap(benchmark::State& state, bool ready, Test::GLTestContext* gl)
{
    if (!ready)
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
        gl->Swap();
    }
}

} // namespace KRO::BenchSupport
