/*
 * Starts the engine's graphics for the GL benchmarks, counts draw calls, and times either the
 * submission of a frame or the wait that follows it. StartGfx comes first, since the rest needs
 * its context and resources. CountDrawCalls then swaps two GL entry points for wrappers that bump
 * a shared counter, which RunSubmitFrames clears and reads around each frame. BatchedQuads draws
 * the same kind of scene by a separate path, placing the corners on the CPU, as a baseline for
 * comparison.
 */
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
PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC gRealDrawElementsInstancedBaseVertex = nullptr;
int64_t gDrawCalls = 0;
void GLAPIENTRY CountingDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base)
{
    ++gDrawCalls;
    gRealDrawElementsBaseVertex(mode, count, type, indices, base);
}
void GLAPIENTRY CountingDrawElementsInstancedBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                                        GLsizei instances, GLint base)
{
    // One call adds 1 whatever `instances` is, so 2,000 sprites drawn by a single instanced call
    // count as one draw.
    ++gDrawCalls;
    gRealDrawElementsInstancedBaseVertex(mode, count, type, indices, instances, base);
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
    // On this failure `start.mGL` is already set while the quad, program and texture are still
    // null, so callers must go by the return value.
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
    // GLEW keeps these entry points in variables that can be reassigned, filled once the context
    // is up. Call this once only: a second call would save the wrapper as the real function, and
    // it would then call itself without end.
    gRealDrawElementsBaseVertex = glDrawElementsBaseVertex;
    glDrawElementsBaseVertex = CountingDrawElementsBaseVertex;
    gRealDrawElementsInstancedBaseVertex = glDrawElementsInstancedBaseVertex;
    glDrawElementsInstancedBaseVertex = CountingDrawElementsInstancedBaseVertex;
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
        // Cleared for each frame, so `calls` ends as the count of the last frame and not a sum
        // over the iterations.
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

BatchedQuads::BatchedQuads(int capacity)
{
    mModel = new Model;
    // Six vertices per quad, as the two triangles share none: 2,000 quads take 12,000. Submit
    // overwrites them in place and does not check the bound, so it must not get more than
    // `capacity` quads.
    mModel->mVertices.assign(static_cast<size_t>(capacity) * 6, Vertex{});
    mModel->Upload();
}

BatchedQuads::~BatchedQuads()
{
    delete mModel;
}

void BatchedQuads::Submit(const std::vector<Transform>& quads, const KRMtx44& viewProj, const GfxStart& start)
{
    static const KRVec2 corners[6] = {KRVec2(-0.5f, 0.5f), KRVec2(-0.5f, -0.5f), KRVec2(0.5f, -0.5f),
                                      KRVec2(-0.5f, 0.5f), KRVec2(0.5f, -0.5f),  KRVec2(0.5f, 0.5f)};
    static const KRVec2 uvs[6] = {KRVec2(0, 1), KRVec2(0, 0), KRVec2(1, 0), KRVec2(0, 1), KRVec2(1, 0), KRVec2(1, 1)};
    // With the scissor test on, glClear touches only the scissor box, so the box is opened to the
    // whole window before clearing.
    glScissor(0, 0, kWidth, kHeight);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Vertex* out = mModel->mVertices.data();
    for (const Transform& quad : quads)
        for (int k = 0; k < 6; ++k)
            *out++ = Vertex{quad.MultVec(corners[k]), uvs[k], KRVec4(1, 1, 1, 1)};
    // Index of the last vertex, inclusive: 2,000 quads give 11,999.
    const int32_t last = static_cast<int32_t>(quads.size()) * 6 - 1;
    ShaderProgram* program = start.mProgram->GetRawResource();
    glUseProgram(program->mProgramId);
    program->SetUniform("mtxViewProj", viewProj);
    // The corners are already in world space, so a model matrix other than identity would move
    // them twice.
    program->SetUniform("mtxModel", KRMtx44::Identity());
    program->SetUniform("uModulationColor", KRVec4(1, 1, 1, 1));
    program->SetUniform("offset", KRVec2(0, 0));
    program->SetUniform("scale", KRVec2(1, 1));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, start.mTexture->GetRawResource()->GLName());
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UpdateModelVertices(mModel, last);
    DrawModelRange(mModel, 0, last);
}

} // namespace KRO::BenchSupport
