#include "Engine/Physics/KROCollisionSystem.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>

namespace KRO
{

namespace
{
// The impulse's restitution; the same value the start-up settings store in mRestitution.
constexpr float kRestitution = 0.908f;

FighterFacingReader& FacingReader()
{
    static FighterFacingReader reader = nullptr;
    return reader;
}

uint64_t PairKey(int32_t shapeA, int32_t shapeB)
{
    const uint32_t lo = static_cast<uint32_t>(std::min(shapeA, shapeB));
    const uint32_t hi = static_cast<uint32_t>(std::max(shapeA, shapeB));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

bool HasTag(const Collider* collider, const char* first, const char* second)
{
    const GameObject* owner = collider->mOwner;
    return owner && (owner->mTag == first || owner->mTag == second);
}

bool IsFighterObject(const Collider* collider)
{
    return collider->mOwner && collider->mOwner->mbFighter;
}

TransformComp* BodyTransform(const Collider* collider)
{
    return collider->mRigidBody ? collider->mRigidBody->mTransform : nullptr;
}

void Erase(std::vector<Collider*>& list, const Collider* collider)
{
    list.erase(std::remove(list.begin(), list.end(), collider), list.end());
}

void Send(int32_t kind, GameObject* listener)
{
    if (!listener)
        return;
    CollisionEvent event;
    event.mKind = kind;
    GetInstance<EventSystem>()->Trigger(event, listener);
}
} // namespace

void SetFighterFacingReader(FighterFacingReader reader)
{
    FacingReader() = reader;
}

FighterFacingReader GetFighterFacingReader()
{
    return FacingReader();
}

CollisionSystem::CollisionSystem()
{
    Scene::SetClearHook("CollisionSystem",
                        []
                        {
                            if (CollisionSystem* collision = Live())
                                collision->Clear();
                        });
}

CollisionSystem* CollisionSystem::Live()
{
    return FindInstance<CollisionSystem>();
}

bool CollisionSystem::Initialize()
{
    mIterations = 50;
    mRestitution = kRestitution;
    mPairTests.clear();
    SetPairTest(kShapePoint, kShapeAABB, &TestPointToAABB);
    SetPairTest(kShapePoint, kShapeOBB, &TestPointToOBB);
    SetPairTest(kShapePoint, kShapeCircle, &TestPointToCircle);
    SetPairTest(kShapeAABB, kShapeAABB, &TestAABBToAABB);
    SetPairTest(kShapeAABB, kShapeCircle, &TestAABBToCircle);
    SetPairTest(kShapeAABB, kShapeOBB, &TestAABBToOBB);
    SetPairTest(kShapeCircle, kShapeCircle, &TestCircleToCircle);
    SetPairTest(kShapeCircle, kShapeOBB, &TestCircleToOBB);
    return true;
}

void CollisionSystem::SetPairTest(int32_t shapeA, int32_t shapeB, ShapeTest test)
{
    if (test)
        mPairTests[PairKey(shapeA, shapeB)] = test;
    else
        mPairTests.erase(PairKey(shapeA, shapeB));
}

ShapeTest CollisionSystem::FindPairTest(int32_t shapeA, int32_t shapeB) const
{
    auto it = mPairTests.find(PairKey(shapeA, shapeB));
    return it == mPairTests.end() ? nullptr : it->second;
}

void CollisionSystem::AddCollider(Collider* collider, const std::string& space)
{
    if (!collider)
        return;
    (collider->mbStatic ? mStatic : mDynamic)[space].push_back(collider);
}

void CollisionSystem::RemoveCollider(Collider* collider, const std::string& space)
{
    if (!collider)
        return;
    // The usual place first; then everywhere, since the flag or the space may have changed since filing.
    for (auto* map : {&mStatic, &mDynamic})
        if (auto it = map->find(space); it != map->end())
            Erase(it->second, collider);
    for (auto* map : {&mStatic, &mDynamic})
        for (auto& entry : *map)
            Erase(entry.second, collider);
}

bool CollisionSystem::IsFiled(const Collider* collider) const
{
    for (const auto* map : {&mStatic, &mDynamic})
        for (const auto& entry : *map)
            if (std::find(entry.second.begin(), entry.second.end(), collider) != entry.second.end())
                return true;
    return false;
}

void CollisionSystem::UpdateColliders()
{
    for (const auto* map : {&mDynamic, &mStatic})
        for (const auto& entry : *map)
            for (Collider* collider : entry.second)
                collider->Update();
}

void CollisionSystem::DrawDebugOutlines()
{
    for (const auto* map : {&mDynamic, &mStatic})
        for (const auto& entry : *map)
            for (Collider* collider : entry.second)
                if (collider->mbRender)
                    collider->DrawDebugBox();
}

void CollisionSystem::Clear()
{
    mDynamic.clear();
    mStatic.clear();
}

void CollisionSystem::Update()
{
    // True when the pair's shapes have a test and it finds them touching; `contact` then says how.
    auto touching = [this](const Collider& a, const Collider& b, Contact& contact)
    {
        ShapeTest test = FindPairTest(a.mShape, b.mShape);
        if (!test)
            return false;
        contact.Clear();
        return test(a, b, contact);
    };
    for (auto& [spaceName, list] : mDynamic)
    {
        // Copies: event handlers run inside the pass and must not be able to pull a list out from under it.
        const std::vector<Collider*> dynamic = list;
        const std::vector<Collider*> statics = mStatic[spaceName];
        for (int32_t pass = 0; pass < mIterations; ++pass)
        {
            for (size_t i = 0; i < dynamic.size(); ++i)
            {
                Collider* a = dynamic[i];
                for (size_t k = i + 1; k < dynamic.size(); ++k)
                {
                    Collider* b = dynamic[k];
                    // A collider filed twice is never tested against itself.
                    if (b == a)
                        continue;
                    Contact contact;
                    if (!touching(*a, *b, contact))
                        continue;
                    if (IsFighterObject(a) && IsFighterObject(b))
                    {
                        FighterPush(a, b, contact);
                        continue;
                    }
                    if (pass == 0)
                        ResolveImpulse(a, b, contact);
                    CorrectPosition(a, b, contact);
                }
                for (Collider* s : statics)
                {
                    if (s == a)
                        continue;
                    Contact contact;
                    if (!touching(*a, *s, contact))
                        continue;
                    if (pass == 0)
                        ResolveImpulse(a, s, contact);
                    CorrectPosition(a, s, contact);
                }
            }
        }
    }
}

void CollisionSystem::FighterPush(Collider* a, Collider* b, const Contact& contact)
{
    Send(1, a->mOwner);
    Send(1, b->mOwner);
    if (a->mbGhost || b->mbGhost)
        return;
    TransformComp* ta = BodyTransform(a);
    TransformComp* tb = BodyTransform(b);
    if (!ta || !tb)
        return;
    const IComp* fighter = a->mOwner->GetComp("Fighter", true);
    const FighterFacingReader readFacing = FacingReader();
    if (!fighter || !readFacing)
        return;
    const float ia = a->mRigidBody->mInvMass;
    const float ib = b->mRigidBody->mInvMass;
    const float sum = ia + ib;
    // Two immovable bodies: there is no share to give either of them.
    if (!(sum > 0.0f))
        return;
    const float push = contact.depth * static_cast<float>(readFacing(fighter));
    if (!a->mbStatic)
        ta->mLocal.position.x -= (ia / sum) * push;
    if (!b->mbStatic)
        tb->mLocal.position.x += (ib / sum) * push;
}

void ResolveImpulse(Collider* a, Collider* b, const Contact& contact)
{
    if (!a || !b || a->mbNoResponse || b->mbNoResponse || !a->mRigidBody || !b->mRigidBody)
        return;
    RigidBody* ra = a->mRigidBody;
    RigidBody* rb = b->mRigidBody;
    const KRVec3 n(contact.normal.x, contact.normal.y, 0.0f);
    const float relative = (rb->mVelocity - ra->mVelocity) * n;
    if (relative > 0.0f)
        return;
    // A player standing on or running into something only loses its vertical speed.
    if (HasTag(a, "Player1", "Player2"))
    {
        ra->mVelocity.y = 0.0f;
        return;
    }
    const float sum = ra->mInvMass + rb->mInvMass;
    if (!(sum > 0.0f))
        return;
    const float j = -(1.0f + kRestitution) * relative;
    if (!a->mbStatic)
        ra->mVelocity -= n * (j * (ra->mInvMass / sum));
    if (!b->mbStatic)
        rb->mVelocity += n * (j * (rb->mInvMass / sum));
}

void CorrectPosition(Collider* a, Collider* b, const Contact& contact)
{
    if (!a || !b)
        return;
    TransformComp* ta = BodyTransform(a);
    TransformComp* tb = BodyTransform(b);
    if (!ta || !tb)
        return;
    if (a->mbNoResponse || b->mbNoResponse)
        return;
    if (!b->mbStatic && (a->mbGhost || b->mbGhost))
        return;
    if (HasTag(b, "Floor", "Wall") && HasTag(a, "Player1", "Player2"))
        Send(0, a->mOwner);
    const float ia = a->mRigidBody->mInvMass;
    const float ib = b->mRigidBody->mInvMass;
    const float sum = ia + ib;
    if (!(sum > 0.0f))
        return;
    const float dx = contact.normal.x * contact.depth;
    const float dy = contact.normal.y * contact.depth;
    if (!a->mbStatic)
    {
        ta->mLocal.position.x -= dx * ia / sum;
        ta->mLocal.position.y -= dy * ia / sum;
    }
    if (!b->mbStatic)
    {
        tb->mLocal.position.x += dx * ib / sum;
        tb->mLocal.position.y += dy * ib / sum;
    }
}

} // namespace KRO
