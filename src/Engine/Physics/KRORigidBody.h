#pragma once
// RigidBody: moves its object. Every unpaused frame it turns its acceleration (gravity included) into
// velocity and its velocity into the local position of the owner's TransformComp, on the measured frame
// time: slow motion does not slow bodies down. The collision responses change the velocity and move the same
// transform.
//
// Integration with dt = FRC::mDt (unscaled):
//   inverse mass != 0:  acceleration += gravity / inverse mass   (a heavier body falls faster)
//   inverse mass <= 0, or no transform: nothing moves; the acceleration is dropped
//   velocity += acceleration * dt;  velocity.x *= drag (once per frame, whatever dt);  position += velocity * dt
//   acceleration = 0
//
// The transform link is made in LateInitialize (exact TransformComp of the owner); a body never
// late-initialised never moves. Lifecycle: Initialize joins Physics::mBodies once, Shutdown and the
// destructor leave it.
//
// Block: {"InvMass": number, "Drag": number, "Gravity": [x, y, z]}, all written every time; a missing key
// keeps the current value.
#include "Engine/Math/KRVec3.h"
#include "Engine/Scene/KROComponent.h"

namespace KRO
{

class TransformComp;

class RigidBody : public IComp
{
    KRO_RTTI(RigidBody, IComp)
  public:
    RigidBody() = default;
    ~RigidBody() override;

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    void Initialize() override;
    void Shutdown() override;
    void LateInitialize() override;
    // One step of the integration above.
    void Update() override;
    // Inspector: "Mass" (1 / inverse mass; 0 shows and sets an immovable body), "Drag" (0 to 1), "Gravity",
    // "Velocity". True when a field changed.
    bool Edit() override;

    float mInvMass = 1.0f;
    float mDrag = 0.99f; // applied to the x velocity once per frame
    KRVec3 mVelocity;    // world units per second
    KRVec3 mAcceleration;
    KRVec3 mGravity;
    TransformComp* mTransform = nullptr; // the owner's transform; not owned

  private:
    friend class Physics;
    void LeavePhysics();
    // Listed in Physics::mBodies: a body joining for the first time (every body of a level being loaded)
    // need not search the list for an earlier entry.
    bool mbListed = false;
    // Drops mTransform when that component no longer belongs to the owner (it was removed in the editor).
    void CheckTransformLink();
};

} // namespace KRO
