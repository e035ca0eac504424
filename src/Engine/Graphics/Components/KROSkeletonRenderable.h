#pragma once
// SkeletonRenderable: draws the skeleton of the SkeletonAnimComp on the same object. It is a Renderable, so
// the camera passes list and bind it like any sprite (model matrix from the owner's world transform, the
// modulation colour, the shader program the game may swap for a hit flash); only Draw differs.
//
// Draw walks the slots in draw order and turns every region and mesh attachment, clipped by the active
// clipping attachment, into triangles of the component's own 4,096-vertex model: one upload and one draw per
// attachment, with the attachment's atlas page bound on texture unit 0. Positions stay in skeleton space
// (the skeleton sits at the owner's origin, so the owner's transform places it and a negative x scale
// mirrors it); colours are the slot colour alone; texture coordinates are (u, 1 - v), since our images are
// stored bottom row first. Bounding boxes and other attachments draw nothing.
//
// Block: the Renderable block; a missing or empty "Texture" gives "KRO.png". The model named in the block is
// replaced by the own model at OnCreate.
#include "Engine/Animation/spine/SkeletonClipping.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROModel.h"

#include <vector>

namespace KRO
{

class SkeletonAnimComp;
template <typename T> class TResource;

class SkeletonRenderable : public Renderable
{
    KRO_RTTI(SkeletonRenderable, Renderable)
  public:
    // The vertices one draw call can take; an attachment needing this many or more is refused.
    static constexpr int32_t kMaxVertices = 4096;

    SkeletonRenderable() = default;
    // Frees the own model.
    ~SkeletonRenderable() override;

    // The Renderable's OnCreate, then the owner's SkeletonAnimComp (exact type) and the own model of
    // kMaxVertices default vertices, uploaded once.
    void OnCreate() override;
    void LateInitialize() override {}
    void OnDestroy() override {}
    void Update() override {}
    void FromJson(const json& j) override;
    // Nothing without a skeleton, a program or the own model (the last reported as "spine render: model is
    // null"). An attachment that needs kMaxVertices or more vertices is reported as "not enough vertex data"
    // and skipped; clipped output past the model's end is cut off.
    void Draw() override;

    SkeletonAnimComp* mAnimComp = nullptr; // the skeleton's component on the same object

  private:
    TResource<Model>* mOwnModel = nullptr; // owned, not registered anywhere
    // Draw's working buffers, kept from frame to frame.
    std::vector<Vertex> mScratch;
    spine::SkeletonClipping mClipper;
};

} // namespace KRO
