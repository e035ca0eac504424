#include "Engine/Graphics/KROGfxSystem.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROGUI.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROSpriteBatch.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace KRO
{

Model* gDebugLineModel = nullptr;
int32_t gDebugLineCount = 0;
ShaderProgram* gLineProgram = nullptr;

namespace
{
constexpr int kGLMajor = 3;
constexpr int kGLMinor = 3;

float DepthOf(const Renderable* renderable)
{
    return renderable->mTransform ? renderable->mTransform->mWorld.position.z : 0.0f;
}

// Sorts of the opaque lists so far, counted by their comparison: a sort moves entries under the insertion index.
uint64_t gDepthSorts = 0;

bool ByDepth(const Renderable* a, const Renderable* b)
{
    ++gDepthSorts;
    return DepthOf(a) < DepthOf(b);
}

// Lists shorter than this are searched directly; an index only pays off on long ones.
constexpr size_t kIndexedListLength = 32;

// The list key of an object: its space, or the scene's current space for an object outside every space.
Space* SpaceKeyOf(const GameObject* object)
{
    if (object && object->mSpace)
        return object->mSpace;
    return GetInstance<Scene>()->mCurrentSpace;
}

// Starts a pass: the whole window (its client size, which every pass covers, into width and height) cleared
// to transparent black.
void ClearWindow(int& width, int& height)
{
    const Window* window = GetInstance<Window>();
    width = window->mWidth;
    height = window->mHeight;
    glScissor(0, 0, width, height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    KRO_CHECK_GL();
}

// Every camera covers the whole window; its stored viewport rectangle is not applied. A camera that clears
// fills the window with its colour first.
void BeginCameraView(const Camera& camera, int width, int height)
{
    glViewport(0, 0, width, height);
    if (camera.ClearViewport)
    {
        const KRVec4& c = camera.ViewportColor;
        glClearColor(c.x, c.y, c.z, c.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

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
        Report("Graphics", "Error: %s", reinterpret_cast<const char*>(glewGetErrorString(status)));
        return false;
    }

    char version[20];
    std::snprintf(version, sizeof version, "GL_VERSION_%d_%d", kGLMajor, kGLMinor);
    if (!glewIsSupported(version))
    {
        char text[128];
        char caption[64];
        std::snprintf(text, sizeof text, "OpenGL %d.%d is not supported! Please download latest GPU drivers!", kGLMajor,
                      kGLMinor);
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

Graphics::Graphics()
{
    // A scene clear deletes every object at once: the lists forget them all, and the editor camera object
    // (deleted with its space) too, until the next scene start names the new one.
    Scene::SetClearHook("Graphics",
                        []
                        {
                            if (Graphics* gfx = Graphics::Live())
                            {
                                gfx->mCameras.clear();
                                gfx->mOpaqueRenderables.clear();
                                gfx->mTranslucentRenderables.clear();
                                gfx->mOpaqueIndex.clear();
                                gfx->mOpaqueOrder.clear();
                                gfx->mTranslucentCount.clear();
                                gfx->mEditorCamera = nullptr;
                            }
                        });
}

Graphics* Graphics::Live()
{
    return FindInstance<Graphics>();
}

Graphics::~Graphics()
{
    mCameras.clear();
    mOpaqueRenderables.clear();
    mTranslucentRenderables.clear();
    mOpaqueIndex.clear();
    mOpaqueOrder.clear();
    mTranslucentCount.clear();
    for (const std::unique_ptr<ShaderProgram>& program : mBuiltinPrograms)
        UnregisterGfxObject("ShaderProgram", program.get());
    mBuiltinPrograms.clear();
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

    SetUpGui();

    // The built-in programs share one vertex stage; their shader files come through the resource manager.
    ResourceManager* resources = GetInstance<ResourceManager>();
    for (const char* path : {"data\\Shaders\\VertexTransform.vert", "data\\Shaders\\Line.frag",
                             "data\\Shaders\\TextureMap.frag", "data\\Shaders\\VertexColor.frag"})
        resources->LoadResource(path, true, true);
    TResource<Shader>* vertex = resources->GetResource<Shader>("VertexTransform.vert");
    for (const char* name : {"Line", "TextureMap", "VertexColor"})
    {
        const std::string path = std::string(".\\data\\Shaders\\") + name + ".shader";
        const std::string fragment = std::string(name) + ".frag";
        mBuiltinPrograms.emplace_back(
            CreateShaderProgram(path.c_str(), vertex, resources->GetResource<Shader>(fragment.c_str())));
    }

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
    FeedGuiInput();
    return true;
}

void Graphics::DrawList(const std::list<Renderable*>& list, const KRMtx44& viewProj, ShaderProgram*& current)
{
    // Runs of plain sprites go out as one draw each; everything else draws itself, in list order.
    SpriteBatch* batch = GetInstance<SpriteBatch>();
    for (Renderable* renderable : list)
    {
        if (!renderable->mEnabled)
            continue;
        ShaderProgram* program = renderable->GetShaderProgram();
        if (program && program != current)
        {
            current = program;
            glUseProgram(program->mProgramId);
            program->SetUniform(ShaderProgram::kMtxViewProj, viewProj);
        }
        batch->Submit(renderable);
    }
    batch->Flush();
}

void Graphics::RenderCameras()
{
    int w = 0, h = 0;
    ClearWindow(w, h);

    // std::list::sort is a stable merge sort: equal draw orders keep their join order.
    mCameras.sort([](const Camera* a, const Camera* b) { return a->DrawOrder < b->DrawOrder; });
    for (Camera* camera : mCameras)
    {
        GameObject* owner = camera->mOwner;
        if (!camera->mEnabled || !owner || !owner->mSpace || !owner->mSpace->mEnabled || !camera->mTransform)
            continue;
        BeginCameraView(*camera, w, h);
        glClear(GL_DEPTH_BUFFER_BIT);
        KRO_CHECK_GL();

        const KRMtx44 viewProj = camera->GetViewProjection();
        std::list<Renderable*>& opaque = mOpaqueRenderables[owner->mSpace];
        opaque.sort(ByDepth);
        ShaderProgram* current = nullptr;
        DrawList(opaque, viewProj, current);
        DrawList(mTranslucentRenderables[owner->mSpace], viewProj, current);
        FlushDebugLines(viewProj);
    }
}

void Graphics::RenderEditorView()
{
    int w = 0, h = 0;
    ClearWindow(w, h);

    Camera* camera = mEditorCamera ? mEditorCamera->GetComp<Camera>() : nullptr;
    if (!camera || !camera->mTransform)
        return;
    BeginCameraView(*camera, w, h);
    KRO_CHECK_GL();
    const KRMtx44 viewProj = camera->GetViewProjection();

    // Every enabled space's opaque renderables in the scene's space order, merged by depth. The list's nodes
    // are kept from frame to frame (spare ones parked), so a scene that does not change allocates nothing.
    static std::list<Renderable*> merged;
    static std::list<Renderable*> spare;
    auto next = merged.begin();
    for (Space* space : GetInstance<Scene>()->mSpaces)
    {
        if (!space || !space->mEnabled)
            continue;
        for (Renderable* renderable : mOpaqueRenderables[space])
        {
            if (next == merged.end())
            {
                if (spare.empty())
                    spare.push_back(nullptr);
                merged.splice(merged.end(), spare, spare.begin());
                next = std::prev(merged.end());
            }
            *next++ = renderable;
        }
    }
    spare.splice(spare.end(), merged, next, merged.end());
    merged.sort(ByDepth);
    ShaderProgram* current = nullptr;
    DrawList(merged, viewProj, current);
    DrawList(mTranslucentRenderables[mEditorCamera->mSpace], viewProj, current);
    FlushDebugLines(viewProj);
}

void Graphics::AddRenderable(Renderable* renderable)
{
    if (!renderable || !renderable->mTransform)
        return;
    if (renderable->mbGfxListed)
        EraseOpaque(renderable);
    Space* key = SpaceKeyOf(renderable->mOwner);
    std::list<Renderable*>& list = mOpaqueRenderables[key];
    const float z = DepthOf(renderable);
    // Halving search for the first entry at z or deeper: among equal depths the newest goes first.
    OpaqueOrder& order = mOpaqueOrder[key];
    if (order.current && (order.sorts != gDepthSorts || order.index.Size() != list.size()))
        order.current = false;
    if (!order.current && list.size() < kIndexedListLength)
    {
        auto at = std::lower_bound(list.begin(), list.end(), z,
                                   [](const Renderable* entry, float depth) { return DepthOf(entry) < depth; });
        mOpaqueIndex[renderable] = {key, list.insert(at, renderable)};
    }
    else
    {
        if (!order.current)
        {
            order.index.Build(list);
            order.sorts = gDepthSorts;
            order.current = true;
        }
        // The same probes std::lower_bound makes on the list, read through the index.
        size_t first = 0;
        size_t length = list.size();
        while (length > 0)
        {
            const size_t half = length / 2;
            if (DepthOf(*order.index.At(first + half)) < z)
            {
                first += half + 1;
                length -= half + 1;
            }
            else
                length = half;
        }
        const auto entry = list.insert(first < list.size() ? order.index.At(first) : list.end(), renderable);
        order.index.InsertAt(first, entry);
        mOpaqueIndex[renderable] = {key, entry};
    }
    renderable->mbGfxListed = true;
    renderable->mGfxSpace = key;
}

void Graphics::EraseOpaque(const Renderable* renderable)
{
    // Every opaque entry is made by AddRenderable and indexed; a renderable has one at most.
    auto found = mOpaqueIndex.find(renderable);
    if (found == mOpaqueIndex.end())
        return;
    if (auto list = mOpaqueRenderables.find(found->second.space); list != mOpaqueRenderables.end())
        list->second.erase(found->second.entry);
    if (auto order = mOpaqueOrder.find(found->second.space); order != mOpaqueOrder.end())
        order->second.current = false;
    mOpaqueIndex.erase(found);
}

void Graphics::RemoveRenderable(Renderable* renderable)
{
    if (!renderable)
        return;
    EraseOpaque(renderable);
    RemoveTranslucentRenderable(renderable);
    renderable->mbGfxListed = false;
    renderable->mGfxSpace = nullptr;
}

void Graphics::AddTranslucentRenderable(Renderable* renderable)
{
    if (!renderable)
        return;
    Space* key = SpaceKeyOf(renderable->mOwner);
    std::list<Renderable*>& list = mTranslucentRenderables[key];
    size_t& count = mTranslucentCount[renderable];
    if (count > 0)
        count -= list.remove(renderable);
    list.push_back(renderable);
    ++count;
    EraseOpaque(renderable);
    renderable->mbGfxListed = true;
    renderable->mGfxSpace = key;
}

void Graphics::RemoveTranslucentRenderable(Renderable* renderable)
{
    // Most renderables are in no translucent list: a scene clear then costs no search.
    auto found = mTranslucentCount.find(renderable);
    if (found == mTranslucentCount.end())
        return;
    for (auto& [space, list] : mTranslucentRenderables)
        list.remove(renderable);
    mTranslucentCount.erase(found);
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
    gLineProgram->SetUniform(ShaderProgram::kMtxViewProj, viewProj);
    gLineProgram->SetUniform(ShaderProgram::kMtxModel, KRMtx44::Identity());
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

ShaderProgram* Graphics::BuiltinProgram(const std::string& name) const
{
    // The latest of that name: a second Initialize makes a new set (the earlier ones stay owned here).
    for (auto it = mBuiltinPrograms.rbegin(); it != mBuiltinPrograms.rend(); ++it)
        if ((*it)->mName == name)
            return it->get();
    return nullptr;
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
        {KRVec2(-0.5f, 0.5f), KRVec2(0, 1), red},   {KRVec2(-0.5f, -0.5f), KRVec2(0, 0), yellow},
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

ShaderProgram* Graphics::CreateShaderProgram(const char* path, TResource<Shader>* vertex, TResource<Shader>* fragment)
{
    auto* program = new ShaderProgram;
    program->mName = FileNameOf(path ? path : "");
    // Each resource goes to the slot of its shader's own stage, so a descriptor naming a ".frag" as its
    // vertex shader fills the fragment slot. A resource without a loaded shader (a name no file backs) has
    // no stage to go by and is left out, as is a shader whose stage was never decided.
    auto place = [program](TResource<Shader>* resource)
    {
        const Shader* shader = resource ? resource->GetRawResource() : nullptr;
        if (!shader || (shader->mType != Shader::kVertex && shader->mType != Shader::kFragment))
            return;
        program->DetachShader(shader->mType);
        program->mShaders[shader->mType] = resource;
    };
    place(vertex);
    if (fragment)
    {
        place(fragment);
        program->LinkProgram();
    }
    return RegisterGfxResource(program);
}

} // namespace KRO
