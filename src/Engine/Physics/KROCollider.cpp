/*
 * Keeps a shape registered with the collision system while its object is in a space, and loads and
 * saves the shape's settings. The system holds plain pointers, so both Shutdown and the destructor
 * withdraw the collider. Between those points Update refreshes the world transform that the shape
 * tests and the debug outline read.
 */
#include "Engine/Physics/KROCollider.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KROJsonRead.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Math/KRScalar.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"

#include <nlohmann/json.hpp>

namespace KRO
{

Collider::~Collider()
{
    // After a Shutdown this finds nothing to erase. An empty space name still works, because
    // RemoveCollider goes on to search every list.
    if (CollisionSystem* system = CollisionSystem::Live())
        system->RemoveCollider(this, SpaceName() ? *SpaceName() : std::string());
}

const std::string* Collider::SpaceName() const
{
    if (!mOwner || !mOwner->mSpace)
        return nullptr;
    return &mOwner->mSpace->mName;
}

void Collider::Initialize()
{
    // Outside a space there is nothing to collide with.
    if (const std::string* space = SpaceName())
        GetInstance<CollisionSystem>()->AddCollider(this, *space);
}

void Collider::Shutdown()
{
    if (CollisionSystem* system = CollisionSystem::Live())
        system->RemoveCollider(this, SpaceName() ? *SpaceName() : std::string());
}

// Without a linked body the collider is still tested, but the impulse and the position correction
// both return early.
void Collider::LateInitialize()
{
    if (!mOwner)
        return;
    if (RigidBody* body = mOwner->GetComp<RigidBody>())
        mRigidBody = body;
    if (TransformComp* transform = mOwner->GetComp<TransformComp>())
        mParentTransform = transform;
}

void Collider::Update()
{
    UpdateWorld();
}

void Collider::SetStatic(bool isStatic)
{
    if (isStatic == mbStatic)
        return;
    CollisionSystem* system = CollisionSystem::Live();
    // Asked before the removal, which would make the answer false.
    const bool filed = system && system->IsFiled(this);
    if (filed)
        system->RemoveCollider(this, SpaceName() ? *SpaceName() : std::string());
    // AddCollider picks the list by this flag, so it must change before the collider is filed
    // again.
    mbStatic = isStatic;
    if (filed && SpaceName())
        system->AddCollider(this, *SpaceName());
}

// A centre of (10, 5) with scale (4, 2) gives (8, 6), (12, 6), (12, 4), (8, 4).
void Collider::DebugBoxCorners(KRVec2 corners[4]) const
{
    const float x = mWorld.position.x, y = mWorld.position.y;
    const float hw = mWorld.scale.x * 0.5f, hh = mWorld.scale.y * 0.5f;
    corners[0] = KRVec2(x - hw, y + hh);
    corners[1] = KRVec2(x + hw, y + hh);
    corners[2] = KRVec2(x + hw, y - hh);
    corners[3] = KRVec2(x - hw, y - hh);
}

void Collider::DrawDebugBox()
{
    KRVec2 corners[4];
    DebugBoxCorners(corners);
    // Each outline gets a colour of its own so that overlapping boxes stay apart on screen.
    const float r = RandFloat01();
    const float g = RandFloat01();
    const float b = RandFloat01();
    const KRVec4 colour(r, g, b, 1.0f);
    Graphics* gfx = GetInstance<Graphics>();
    for (int i = 0; i < 4; ++i)
        gfx->DrawDebugLine(corners[i], corners[(i + 1) % 4], colour);
}

void Collider::FromJson(const json& j)
{
    if (!j.is_object())
        return;
    if (auto it = j.find("ColliderType"); it != j.end() && !it->is_null())
        mShape = CheckedNumber<int32_t>(*it);
    // Set directly, without re-filing, so loading has to come before Initialize for the list to
    // match the flag.
    JsonRead::ReadBool(j, "Static", mbStatic);
    JsonRead::ReadBool(j, "Render", mbRender);
    JsonRead::ReadBool(j, "Ghost", mbGhost);
    JsonRead::ReadTransform(j, mLocal);
}

void Collider::ToJson(json& j) const
{
    j["ColliderType"] = mShape;
    j["Static"] = mbStatic;
    j["Ghost"] = mbGhost;
    j["Render"] = mbRender;
    // Only the local placement is saved; the world transform is derived from it.
    j["Position"] = json::array({mLocal.position.x, mLocal.position.y, mLocal.position.z});
    j["Scale"] = json::array({mLocal.scale.x, mLocal.scale.y});
    j["Rotation"] = mLocal.rotation;
}

} // namespace KRO
