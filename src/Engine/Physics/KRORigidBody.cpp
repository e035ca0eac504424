#include "Engine/Physics/KRORigidBody.h"

#include "Engine/Core/KROJsonRead.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace KRO
{

RigidBody::~RigidBody()
{
    LeavePhysics();
    // The colliders of this object push and stop the object through this body; they must not keep it.
    if (mOwner)
        for (IComp* comp : mOwner->mComponents)
            if (auto* collider = dynamic_cast<Collider*>(comp))
                if (collider->mRigidBody == this)
                    collider->mRigidBody = nullptr;
}

void RigidBody::LeavePhysics()
{
    Physics* physics = Physics::Live();
    if (!physics || !mbListed)
        return;
    auto& bodies = physics->mBodies;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
    mbListed = false;
}

void RigidBody::Initialize()
{
    LeavePhysics();
    GetInstance<Physics>()->mBodies.push_back(this);
    mbListed = true;
}

void RigidBody::Shutdown()
{
    LeavePhysics();
}

void RigidBody::LateInitialize()
{
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
}

void RigidBody::CheckTransformLink()
{
    if (!mTransform)
        return;
    // Only compares addresses: the link may point at a component that has been deleted.
    const bool stillThere = mOwner && std::find(mOwner->mComponents.begin(), mOwner->mComponents.end(),
                                                static_cast<IComp*>(mTransform)) != mOwner->mComponents.end();
    if (!stillThere)
        mTransform = nullptr;
}

void RigidBody::Update()
{
    CheckTransformLink();
    const float dt = static_cast<float>(GetInstance<FRC>()->mDt);
    if (mInvMass != 0.0f)
        mAcceleration += mGravity / mInvMass;
    if (mInvMass <= 0.0f || !mTransform)
    {
        // An immovable or unplaced body must not store up a push to release the moment it can move.
        mAcceleration = KRVec3(0.0f, 0.0f, 0.0f);
        return;
    }
    mVelocity += mAcceleration * dt;
    mVelocity.x *= mDrag;
    mTransform->mLocal.position += mVelocity * dt;
    mAcceleration = KRVec3(0.0f, 0.0f, 0.0f);
}

void RigidBody::FromJson(const json& j)
{
    if (!j.is_object())
        return;
    JsonRead::ReadFloat(j, "InvMass", mInvMass);
    JsonRead::ReadFloat(j, "Drag", mDrag);
    float* gravity[] = {&mGravity.x, &mGravity.y, &mGravity.z};
    JsonRead::ReadFloats(j, "Gravity", gravity, 3);
}

void RigidBody::ToJson(json& j) const
{
    j["InvMass"] = mInvMass;
    j["Drag"] = mDrag;
    j["Gravity"] = json::array({mGravity.x, mGravity.y, mGravity.z});
}

} // namespace KRO
