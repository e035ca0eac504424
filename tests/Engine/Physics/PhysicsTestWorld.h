#pragma once
// A small world for the physics tests: spaces with boxes that have a transform, a rigid body and a collider,
// a minimal fighter component (type "Fighter" under "LogicComp", with the facing the collision push reads)
// standing in for the game's, and a recorder of the collision events an object receives.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Support/EngineTest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The game's fighter lives with the game code; the collision pass only needs its type record and facing.
class Fighter : public KRO::LogicComp
{
    KRO_RTTI(Fighter, KRO::LogicComp)
  public:
    void OnCreate() override
    {
        if (mOwner)
            mOwner->mbFighter = true;
    }
    int32_t mFacing = 1;
};

namespace KROTest
{

// Every CollisionEvent kind one object receives, in order.
struct EventRecorder
{
    bool OnCollision(KRO::CollisionEvent* event)
    {
        kinds.push_back(event->mKind);
        return false;
    }
    int Count(int32_t kind) const
    {
        int n = 0;
        for (int32_t k : kinds)
            n += k == kind;
        return n;
    }
    std::vector<int32_t> kinds;
};

struct Box
{
    KRO::GameObject* object = nullptr;
    KRO::TransformComp* transform = nullptr;
    KRO::RigidBody* body = nullptr;
    KRO::Collider* collider = nullptr;
    std::unique_ptr<EventRecorder> events;

    float X() const { return transform->mLocal.position.x; }
    float Y() const { return transform->mLocal.position.y; }
};

struct BoxSpec
{
    const char* tag = "";
    float x = 0.0f, y = 0.0f;
    float w = 100.0f, h = 100.0f;
    int32_t shape = KRO::kShapeAABB;
    bool isStatic = false;
    float invMass = 1.0f;
    bool withBody = true;
    bool fighter = false;
};

class PhysicsWorld
{
  public:
    PhysicsWorld()
    {
        mEngine.Begin();
        KRO::GetInstance<KRO::CollisionSystem>()->Initialize();
        KRO::SetFighterFacingReader([](const KRO::IComp* fighter)
                                    { return dynamic_cast<const Fighter*>(fighter)->mFacing; });
    }
    ~PhysicsWorld()
    {
        for (KRO::Space* space : mSpaces)
            delete space;
        KRO::SetFighterFacingReader(nullptr);
        mEngine.End();
    }

    KRO::Space* SpaceNamed(const std::string& name)
    {
        for (KRO::Space* space : mSpaces)
            if (space->mName == name)
                return space;
        auto* space = new KRO::Space;
        space->mName = name;
        mSpaces.push_back(space);
        return space;
    }

    // A started object (Initialize and LateInitialize) in `space` with the collider's world transform ready.
    Box& Add(const BoxSpec& spec, const std::string& space = "Main")
    {
        mBoxes.push_back(std::make_unique<Box>());
        Box& box = *mBoxes.back();
        box.object = new KRO::GameObject;
        SpaceNamed(space)->AddChild(box.object);
        box.object->mTag = spec.tag;
        box.transform = box.object->AddComp<KRO::TransformComp>();
        box.transform->mLocal.position = KRO::KRVec3(spec.x, spec.y, 0.0f);
        if (spec.withBody)
        {
            box.body = box.object->AddComp<KRO::RigidBody>();
            box.body->mInvMass = spec.invMass;
        }
        if (spec.fighter)
            box.object->AddComp<Fighter>();
        box.collider = box.object->AddComp<KRO::Collider>();
        box.collider->mShape = spec.shape;
        box.collider->mbStatic = spec.isStatic;
        box.collider->mLocal.scale = KRO::KRVec2(spec.w, spec.h);
        box.object->Initialize();
        box.object->LateInitialize();
        box.collider->Update();
        box.events = std::make_unique<EventRecorder>();
        KRO::GetInstance<KRO::EventSystem>()->Subscribe(box.object, box.events.get(), &EventRecorder::OnCollision);
        return box;
    }

    // One frame of collision: world transforms of the colliders, then the pass.
    void Collide()
    {
        auto* system = KRO::GetInstance<KRO::CollisionSystem>();
        system->UpdateColliders();
        system->Update();
    }

    // Begun by the constructor and ended by the destructor, after the spaces are deleted.
    KROTest::EngineReset mEngine;
    std::vector<KRO::Space*> mSpaces;
    std::vector<std::unique_ptr<Box>> mBoxes;
};

} // namespace KROTest
