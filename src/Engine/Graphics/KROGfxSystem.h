#pragma once
// The rendering system: one object (GetInstance<Graphics>) that sets up OpenGL on the window's context, keeps
// the cameras and the per-space lists of drawables, batches coloured debug lines and builds the GPU objects
// that come from files (models, shaders, programs, textures), recording them in GfxResourceRegistry.
//
// There is no depth test: the order of the draws decides what covers what. Per frame: cameras by ascending
// DrawOrder; per camera the opaque list of its space by ascending world z, then that space's translucent
// list in insertion order, then the debug lines.
#include "Engine/Core/KROBase.h"
#include "Engine/Graphics/KROGfxResources.h"

#include <cstdint>

namespace KRO
{

struct KRVec2;
struct KRVec4;
struct KRMtx44;
class Model;
class Shader;
class ShaderProgram;
class Texture;

class Graphics : public IBase
{
    KRO_RTTI(Graphics, IBase)
public:
    // Deletes the debug line batch and forgets the line program; never deletes a camera or renderable.
    ~Graphics() override;

    // Sets up OpenGL, the GUI, the built-in programs and the debug line batch. False, after the
    // "OpenGL Failed to initialize" box, when no OpenGL 3.3 context is current; start-up then stops.
    virtual bool Initialize();

    // Appends the segment a-b to this frame's batch; ignored once 2,048 segments are batched.
    void DrawDebugLine(const KRVec2& a, const KRVec2& b, const KRVec4& color);
    // Draws the batch with the line program through `viewProj` (one upload, one draw).
    void FlushDebugLines(const KRMtx44& viewProj);

    // Registry inserts under the object's IBase name; each returns its argument.
    ShaderProgram* RegisterGfxResource(ShaderProgram* program);
    Model* RegisterGfxResource(Model* model);
    Shader* RegisterGfxResource(Shader* shader);
    Texture* RegisterGfxResource(Texture* texture);
    // "ShaderProgram" / "Line.shader" from the registry, or null.
    ShaderProgram* FindLineProgram();

    // The unit quad named after the file (the file itself is never read), uploaded and registered.
    Model* LoadModel(const char* path);
    // A vertex stage, or a fragment stage for the exact extension ".frag", read, compiled and registered;
    // null for a null path.
    Shader* LoadShader(const char* path);
    // A program named after `path` holding the given stages (each in the slot of its own stage), linked
    // when a fragment stage is given, and registered. A null stage, or one never given a stage, is skipped.
    ShaderProgram* CreateShaderProgram(const char* path, Shader* vertex, Shader* fragment);
    // A texture named after the file, decoded, uploaded and registered.
    Texture* LoadTexture(const char* path);

    // The vertical-sync state last applied.
    bool mVsync = true;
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
