#pragma once
// Collider: gives its object a shape for the collision pass. Its transform part is the shape's placement:
// the local transform is an offset from the owner's own TransformComp (linked in LateInitialize), and the
// world transform, recomputed by Update just before every pass, is what the shape tests read.
//
// Filing: Initialize files the collider with the CollisionSystem under its owner's space, in the static or
// the dynamic list by mbStatic at that moment; Shutdown and the destructor take it out of whatever list it is
// in. A collider whose object is in no space is not filed and never collides. Changing mbStatic later keeps
// the old list, except through SetStatic (the editor's check box), which re-files it.
//
// Flags: static colliders are never moved by the responses and never first in a pair; ghosts do not push
// other fighters and get no positional correction against other non-static colliders (against a static one
// they still do); no-response colliders get neither impulse nor correction (set in code only: a fighter's
// attack box); render draws the outline while the engine is paused.
//
// Block: {"ColliderType": int, "Static", "Ghost", "Render": bool, "Position": [x, y, z], "Scale": [w, h],
// "Rotation": radians}; all seven written, each read when present.
#include "Engine/Physics/KROShapeTests.h"
#include "Engine/Scene/KROTransformComp.h"

#include <cstdint>

namespace KRO
{

class RigidBody;

class Collider : public TransformComp
{
    KRO_RTTI(Collider, TransformComp)
  public:
    Collider() = default;
    ~Collider() override;

    // Takes no parent link from the object's parent: the collider's parent transform is its own object's.
    void OnCreate() override {}
    void Initialize() override;
    void Shutdown() override;
    // Links mRigidBody to the owner's RigidBody and the parent transform to the owner's TransformComp (each
    // by exact type); a link changes only when the component is there.
    void LateInitialize() override;
    // World = parent world * local, or local without a parent transform.
    void Update() override;
    // Inspector: "Position", "Scale" (shown and set as world scale), "Orientation" (radians), "Enabled",
    // "Render", "Ghost", "Static", "Collider Type". True when a field changed.
    bool Edit() override;
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;

    // Four debug lines around the axis-aligned rectangle of the world position and scale (top, right,
    // bottom, left), whatever the shape and rotation, in one random colour.
    void DrawDebugBox();
    // The rectangle's corners in drawing order: top left, top right, bottom right, bottom left.
    void DebugBoxCorners(KRVec2 corners[4]) const;
    // Sets mbStatic and moves a filed collider to the list of its new kind under its owner's space.
    void SetStatic(bool isStatic);
    // The name the collider is filed under: its owner's space's name; empty without one.
    const std::string* SpaceName() const;

    int32_t mShape = kShapeAABB;
    RigidBody* mRigidBody = nullptr; // the owner's body; not owned
    bool mbStatic = false;
    bool mbGhost = false;
    bool mbNoResponse = false;
    bool mbRender = false;
};

} // namespace KRO
