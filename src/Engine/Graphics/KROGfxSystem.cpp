#include "Engine/Graphics/KROGfxSystem.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Platform/KROMessageBox.h"

#include <GL/glew.h>
#include <cstdio>

namespace KRO
{

Model* gDebugLineModel = nullptr;
int32_t gDebugLineCount = 0;
ShaderProgram* gLineProgram = nullptr;

namespace
{
constexpr int kGLMajor = 3;
constexpr int kGLMinor = 3;

// The extension of a file name, with its dot ("" when there is none).
std::string ExtensionOf(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}
} // namespace

bool InitOpenGL()
{
    // No context, no version string: nothing below could work.
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // glewInit probes with calls a core profile rejects and leaves GL_INVALID_ENUM behind; drop it so the
    // first real check does not report it.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // GLEW built for GLX reports NO_GLX_DISPLAY on an EGL context although it has loaded the core entry
    // points; the version check below still decides.
    if (status != GLEW_OK && !(status == GLEW_ERROR_NO_GLX_DISPLAY && glCreateShader))
    {
        std::fprintf(stderr, "Error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(status)));
        return false;
    }

    char version[20];
    std::snprintf(version, sizeof version, "GL_VERSION_%d_%d", kGLMajor, kGLMinor);
    if (!glewIsSupported(version))
    {
        char text[128];
        char caption[64];
        std::snprintf(text, sizeof text, "OpenGL %d.%d is not supported! Please download latest GPU drivers!",
                      kGLMajor, kGLMinor);
        std::snprintf(caption, sizeof caption, "OpenGL %d.%d Not Supported", kGLMajor, kGLMinor);
        ShowMessageBox(caption, text, BoxButtons::Ok);
        return false;
    }

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_SCISSOR_TEST);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);
    KRO_CHECK_GL();
    return true;
}

Graphics::~Graphics()
{
    delete gDebugLineModel;
    gDebugLineModel = nullptr;
    gLineProgram = nullptr;
    gDebugLineCount = 0;
}

bool Graphics::Initialize()
{
    if (!InitOpenGL())
    {
        KRO_ERROR(true, "OpenGL Failed to initialize");
        // Without a context every GL object below would be made on nothing.
        return false;
    }

    Shader* vertex = LoadShader("data/Shaders/VertexTransform.vert");
    CreateShaderProgram("./data/Shaders/Line.shader", vertex, LoadShader("data/Shaders/Line.frag"));
    CreateShaderProgram("./data/Shaders/TextureMap.shader", vertex, LoadShader("data/Shaders/TextureMap.frag"));
    CreateShaderProgram("./data/Shaders/VertexColor.shader", vertex, LoadShader("data/Shaders/VertexColor.frag"));

    if (!gDebugLineModel)
    {
        gDebugLineModel = new Model;
        gDebugLineModel->mPrimitive = Model::kLines;
        gDebugLineModel->mFillMode = Model::kFill;
        gDebugLineModel->mVertices.reserve(256);
        Vertex blank{KRVec2(0.0f, 0.0f), KRVec2(0.0f, 0.0f), KRVec4(0.0f, 0.0f, 0.0f, 1.0f)};
        for (int32_t i = 0; i < kDebugLineVertices; ++i)
            gDebugLineModel->mVertices.push_back(blank);
        gDebugLineModel->Upload();
    }
    if (!gLineProgram)
        gLineProgram = FindLineProgram();
    return true;
}

void Graphics::DrawDebugLine(const KRVec2& a, const KRVec2& b, const KRVec4& color)
{
    if (!gDebugLineModel || gDebugLineCount + 2 > static_cast<int32_t>(gDebugLineModel->mVertices.size()))
        return;
    Vertex& start = gDebugLineModel->mVertices[gDebugLineCount];
    Vertex& end = gDebugLineModel->mVertices[gDebugLineCount + 1];
    start.mPosition = a;
    start.mColor = color;
    end.mPosition = b;
    end.mColor = color;
    gDebugLineCount += 2;
}

void Graphics::FlushDebugLines(const KRMtx44& viewProj)
{
    if (!gDebugLineModel || !gLineProgram || gDebugLineCount == 0)
        return;
    glUseProgram(gLineProgram->mProgramId);
    gLineProgram->SetUniform("mtxViewProj", viewProj);
    gLineProgram->SetUniform("mtxModel", KRMtx44::Identity());
    UpdateModelVertices(gDebugLineModel, gDebugLineCount - 1);
    DrawModelRange(gDebugLineModel, 0, gDebugLineCount - 1);
}

ShaderProgram* Graphics::RegisterGfxResource(ShaderProgram* program)
{
    RegisterGfxObject("ShaderProgram", program);
    return program;
}

Model* Graphics::RegisterGfxResource(Model* model)
{
    RegisterGfxObject("Model", model);
    return model;
}

Shader* Graphics::RegisterGfxResource(Shader* shader)
{
    RegisterGfxObject("Shader", shader);
    return shader;
}

Texture* Graphics::RegisterGfxResource(Texture* texture)
{
    RegisterGfxObject("Texture", texture);
    return texture;
}

ShaderProgram* Graphics::FindLineProgram()
{
    return FindGfxResource<ShaderProgram>("Line.shader");
}

Model* Graphics::LoadModel(const char* path)
{
    auto* model = new Model;
    model->mName = FileNameOf(path ? path : "");
    // Two counter-clockwise triangles of the unit quad; the corner colours help spot a wrong winding.
    const KRVec4 red(1, 0, 0, 1), yellow(1, 1, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    model->mVertices = {
        {KRVec2(-0.5f, 0.5f), KRVec2(0, 1), red},  {KRVec2(-0.5f, -0.5f), KRVec2(0, 0), yellow},
        {KRVec2(0.5f, -0.5f), KRVec2(1, 0), green}, {KRVec2(-0.5f, 0.5f), KRVec2(0, 1), red},
        {KRVec2(0.5f, -0.5f), KRVec2(1, 0), green}, {KRVec2(0.5f, 0.5f), KRVec2(1, 1), blue},
    };
    model->Upload();
    return RegisterGfxResource(model);
}

Shader* Graphics::LoadShader(const char* path)
{
    if (!path)
        return nullptr;
    auto* shader = new Shader;
    shader->mName = FileNameOf(path);
    // Case-sensitive on purpose: only ".frag" is a fragment stage.
    shader->mType = ExtensionOf(shader->mName) == ".frag" ? Shader::kFragment : Shader::kVertex;
    shader->mShaderId = glCreateShader(shader->mType == Shader::kFragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    shader->ReadShaderSource(path);
    shader->CompileShader();
    return RegisterGfxResource(shader);
}

ShaderProgram* Graphics::CreateShaderProgram(const char* path, Shader* vertex, Shader* fragment)
{
    auto* program = new ShaderProgram;
    program->mName = FileNameOf(path ? path : "");
    // Each stage goes to the slot of its own stage, so a descriptor naming a ".frag" as its vertex shader
    // fills the fragment slot. A stage whose kind was never decided has no slot and is left out.
    auto place = [program](Shader* shader) {
        if (!shader || (shader->mType != Shader::kVertex && shader->mType != Shader::kFragment))
            return;
        program->DetachShader(shader->mType);
        program->mShaders[shader->mType] = shader;
    };
    place(vertex);
    if (fragment)
    {
        place(fragment);
        program->LinkProgram();
    }
    return RegisterGfxResource(program);
}

Texture* Graphics::LoadTexture(const char* path)
{
    auto* texture = new Texture;
    texture->mName = FileNameOf(path ? path : "");
    texture->Load(path);
    return RegisterGfxResource(texture);
}

} // namespace KRO
