#pragma once
// SpriteBatch: draws runs of sprites that differ only in their transform, colour and texture window in one
// instanced draw, with the same pixels as one draw per sprite.
//
// A run is consecutive plain Renderables (the class itself, not a subclass) with one model, one program, one
// texture, one noise texture and one blend state, on an owner no PreDrawEvent listener watches. The program
// must be one whose per-sprite uniforms are only mtxModel, offset, scale and uModulationColor (besides
// mtxViewProj and ts_diffuse): for it the batch compiles a twin from the program's own sources in which those
// four come per instance (the model matrix, offset and scale as vertex attributes, the colour as a flat
// varying, or as the uniform itself when the whole run has one colour), so every value reaching the shader's
// arithmetic is bit for bit what the uniform carried. Any other renderable ends the run: the run is drawn,
// then the renderable draws itself. A disabled batch (mEnabled false) lets every renderable draw itself.
//
// After a run the GL state is what the run's last sprite would have left with its own draw (nothing bound,
// blend state set, the source program's uniforms holding that sprite's values), so whatever follows draws the
// same.
#include "Engine/Core/KROBase.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec4.h"

#include <cstdint>
#include <vector>

namespace KRO
{

struct KRMtx44;
class Model;
class Renderable;
class ShaderProgram;

class SpriteBatch : public IBase
{
    KRO_RTTI(SpriteBatch, IBase)
  public:
    // One sprite of a run, as the twin program reads it.
    struct Instance
    {
        float mModelColumns[16]; // the model matrix, column by column
        KRVec2 mOffset;
        KRVec2 mScale;
        KRVec4 mColor;
    };
    static_assert(sizeof(Instance) == 96, "the twin reads 96-byte instances");

    // Deletes the twins, the vertex array and the instance buffer.
    ~SpriteBatch() override;

    // Draws `renderable` as its Render would, in order: queued when it can join the run (or start one), else
    // the run is drawn first and then the renderable's own Render runs.
    void Submit(Renderable* renderable);
    // Draws the queued run, if any.
    void Flush();

    // Whether the batch is enabled, `program` has a twin and `model` suits an instanced draw (filled triangles
    // with its own buffers).
    bool CanDrawInstanced(ShaderProgram* program, const Model* model);
    // One instanced draw of `model` for each instance through the twin of `program` (CanDrawInstanced must
    // hold), with the source program's current mtxViewProj, `texture` on unit 0 and `noise` on unit 1 (0 leaves
    // unit 1 alone). Leaves the twin current and the vertex array bound; blending is the caller's.
    void DrawInstanced(ShaderProgram* program, Model* model, uint32_t texture, uint32_t noise,
                       const Instance* instances, size_t count);
    // Fills an instance from a row-major model matrix.
    static void SetInstance(Instance& out, const KRMtx44& model, const KRVec2& offset, const KRVec2& scale,
                            const KRVec4& color);

  private:
    // A program's twins; mFlat 0 when the program cannot have one. mFlat takes the colour per instance; mUniform
    // keeps the source's fragment stage as it is (colour uniform), for runs of one colour, which the software
    // rasterizer fills much faster.
    struct Twin
    {
        const ShaderProgram* mSource = nullptr;
        uint32_t mLinkCount = 0;
        uint32_t mFlat = 0;
        int32_t mFlatViewProj = -1;
        uint32_t mUniform = 0;
        int32_t mUniformViewProj = -1;
        int32_t mUniformColor = -1;
    };
    void BuildTwins(Twin& twin, ShaderProgram* program);
    // What a run shares.
    struct RunKey
    {
        ShaderProgram* mProgram = nullptr;
        Model* mModel = nullptr;
        uint32_t mTexture = 0;
        bool mbUnbindTexture = false; // the sprites name an image (so unit 0 is cleared after the draw)
        uint32_t mNoise = 0;
        int32_t mBlendMode = 0;
        int32_t mBlend[5] = {}; // equation and the four factors, for custom blending
        bool operator==(const RunKey& o) const;
    };

    const Twin* TwinOf(ShaderProgram* program);
    // The run key and instance of `renderable`, or false when it must draw itself.
    bool Batchable(Renderable* renderable, RunKey& key, Instance& instance, KRMtx44& model);

    std::vector<Twin> mTwins;
    RunKey mKey;
    std::vector<Instance> mRun;
    // The model matrix of the run's last sprite, as its own draw would have left it in the program.
    float mLastModel[4][4] = {};
    uint32_t mVertexArray = 0;
    uint32_t mInstanceBuffer = 0;
};

} // namespace KRO
