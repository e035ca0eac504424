#pragma once
// The rendering system: one object (GetInstance<Graphics>) that sets up OpenGL on the window's context, keeps
// the cameras and the per-space lists of drawables, batches coloured debug lines and builds the GPU objects
// that come from files (models, shaders, programs), recording them in GfxResourceRegistry. The resource
// importers call its loaders. The built-in programs (debug lines, texture map, vertex colour) belong to the
// system itself and are registered under their names; others may borrow them, never free them.
//
// There is no depth test: the order of the draws decides what covers what. Per frame: cameras by ascending
// DrawOrder; per camera the opaque list of its space by ascending world z, then that space's translucent
// list in insertion order, then the debug lines.
#include "Engine/Core/KROBase.h"
#include "Engine/Graphics/KROGfxResources.h"
#include "Engine/Graphics/KRORenderListIndex.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace KRO
{

struct KRVec2;
struct KRVec4;
struct KRMtx44;
class Model;
class Shader;
class ShaderProgram;
class Texture;
class Camera;
class Renderable;
class GameObject;
class Space;
template <typename T> class TResource;

class Graphics : public IBase
{
    KRO_RTTI(Graphics, IBase)
  public:
    // Installs the scene's clear hook "Graphics": a scene clear empties the camera list and both renderable
    // maps and forgets the editor camera object.
    Graphics();
    // Deletes the debug line batch and the built-in programs (taking them out of the registry) and forgets the
    // line program; never deletes a camera or renderable. The engine deletes the system before the context.
    ~Graphics() override;
    // The instance while one exists, else null; never creates one (for destructors running at exit).
    static Graphics* Live();

    // Sets up OpenGL, the GUI, the built-in programs and the debug line batch. False, after the
    // "OpenGL Failed to initialize" box, when no OpenGL 3.3 context is current; start-up then stops.
    virtual bool Initialize();
    // The built-in program of that name ("Line.shader", "TextureMap.shader", "VertexColor.shader") once
    // Initialize has made it, else null. Owned by this system: a borrower gives it back before it is deleted.
    ShaderProgram* BuiltinProgram(const std::string& name) const;

    // The game pass: the window cleared to (0, 0, 0, 0), then every enabled camera of an enabled space in
    // DrawOrder (stable), each over the whole window.
    void RenderCameras();
    // The pass while paused or in editor mode, through the Camera of mEditorCamera: the opaque renderables of
    // every enabled space merged by depth, then the editor camera's own space's translucent ones.
    void RenderEditorView();

    // Puts the renderable into the opaque list of its owner's space before the first entry at the same or a
    // greater world z, removing an earlier entry first (so it is listed once; among equal depths the newest
    // draws first). A renderable without a transform is not listed.
    void AddRenderable(Renderable* renderable);
    // Takes the renderable out of every list it is in, opaque and translucent; unlisted ones are ignored.
    void RemoveRenderable(Renderable* renderable);
    // Moves the renderable from the opaque lists to the end of its space's translucent list.
    void AddTranslucentRenderable(Renderable* renderable);
    // Takes the renderable out of the translucent lists only.
    void RemoveTranslucentRenderable(Renderable* renderable);

    // Appends the segment a-b to this frame's batch; ignored once 2,048 segments are batched.
    void DrawDebugLine(const KRVec2& a, const KRVec2& b, const KRVec4& color);
    // Draws the batch with the line program through `viewProj` (one upload, one draw).
    void FlushDebugLines(const KRMtx44& viewProj);

    // Registry inserts under the object's IBase name; each returns its argument.
    ShaderProgram* RegisterGfxResource(ShaderProgram* program);
    Model* RegisterGfxResource(Model* model);
    Shader* RegisterGfxResource(Shader* shader);
    // "ShaderProgram" / "Line.shader" from the registry, or null.
    ShaderProgram* FindLineProgram();

    // The unit quad named after the file (the file itself is never read), uploaded and registered.
    Model* LoadModel(const char* path);
    // A vertex stage, or a fragment stage for the exact extension ".frag", read, compiled and registered;
    // null for a null path.
    Shader* LoadShader(const char* path);
    // A program named after `path` holding the given shader resources (each in the slot of its shader's own
    // stage), linked when a fragment resource is given, and registered. A resource holding no shader, or a
    // shader whose stage was never decided, takes no slot.
    ShaderProgram* CreateShaderProgram(const char* path, TResource<Shader>* vertex, TResource<Shader>* fragment);

    // The hidden editor camera object, set by the scene start; null until then.
    GameObject* mEditorCamera = nullptr;
    // Every camera that joined, in join order between sorts.
    std::list<Camera*> mCameras;
    // Per space: the renderables drawn first, kept in ascending world depth, and those drawn after them in
    // insertion order. The lists never own their entries.
    std::map<Space*, std::list<Renderable*>> mOpaqueRenderables;
    std::map<Space*, std::list<Renderable*>> mTranslucentRenderables;
    // The vertical-sync state last applied.
    bool mVsync = true;

  private:
    // Where each renderable's opaque entry is, and how many translucent entries each one has, so that taking
    // renderables out (every one of them, when a scene is cleared) searches no list. The lists are changed
    // only through the functions above (sorting them keeps every entry where the index says).
    struct OpaqueEntry
    {
        Space* space;
        std::list<Renderable*>::iterator entry;
    };
    std::unordered_map<const Renderable*, OpaqueEntry> mOpaqueIndex;
    std::unordered_map<const Renderable*, size_t> mTranslucentCount;
    // Per space, the positions of its opaque list for the insertion search, so that a scene of thousands of
    // sprites is not walked once per sprite. Trusted only while no entry has left the list and no list has
    // been sorted since it was built; otherwise built again (or, for a short list, the list is searched).
    struct OpaqueOrder
    {
        RenderListIndex index;
        uint64_t sorts = 0;
        bool current = false;
    };
    std::unordered_map<Space*, OpaqueOrder> mOpaqueOrder;
    std::vector<std::unique_ptr<ShaderProgram>> mBuiltinPrograms;

    // Takes the renderable's opaque entry out, if it has one.
    void EraseOpaque(const Renderable* renderable);
    // Draws one camera's lists through viewProj (the shared part of both passes).
    void DrawList(const std::list<Renderable*>& list, const KRMtx44& viewProj, ShaderProgram*& current);
};

// Loads the GL entry points on the current context, checks for OpenGL 3.3 and sets the default state
// (no culling, alpha blending, unit 0, scissor test on, depth writes with LEQUAL; the depth test stays off).
bool InitOpenGL();

// The debug line batch: 4,096 vertices (2,048 segments), written since the last reset. The frame loop sets
// gDebugLineCount to 0 after each frame's pass.
constexpr int32_t kDebugLineVertices = 4096;
extern Model* gDebugLineModel;
extern int32_t gDebugLineCount;
extern ShaderProgram* gLineProgram;

} // namespace KRO
