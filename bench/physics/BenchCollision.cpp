// Cost of one collision frame (collider world transforms and the 50-pass pass): a fight as the game has it
// (two fighters, a floor, two walls, 20 projectiles), and growing numbers of dynamic colliders in one space,
// which shows the pass's quadratic growth. Positions are put back at the start of every frame so that each
// measured frame resolves the same overlaps.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

// The game's fighter component as far as the collision pass sees it.
class Fighter : public KRO::LogicComp
{
    KRO_RTTI(Fighter, KRO::LogicComp)
  public:
    int32_t mFacing = 1;
};

namespace
{

using namespace KRO;

struct Counter
{
    bool OnCollision(CollisionEvent*)
    {
        ++events;
        return false;
    }
    int64_t events = 0;
};

class Arena
{
  public:
    Arena()
    {
        GetInstance<CollisionSystem>()->Initialize();
        SetFighterFacingReader([](const IComp* c) { return static_cast<const Fighter*>(c)->mFacing; });
        mSpace = new Space;
        mSpace->mName = "Main";
    }
    ~Arena()
    {
        delete mSpace;
        SetFighterFacingReader(nullptr);
        DeleteAllSingletons();
    }

    void Add(const char* tag, float x, float y, float w, float h, bool isStatic, float invMass, bool fighter)
    {
        auto* object = new GameObject;
        mSpace->AddChild(object);
        object->mTag = tag;
        auto* transform = object->AddComp<TransformComp>();
        transform->mLocal.position = KRVec3(x, y, 0.0f);
        object->AddComp<RigidBody>()->mInvMass = invMass;
        if (fighter)
        {
            object->AddComp<Fighter>();
            object->mbFighter = true;
        }
        auto* collider = object->AddComp<Collider>();
        collider->mLocal.scale = KRVec2(w, h);
        collider->mbStatic = isStatic;
        object->Initialize();
        object->LateInitialize();
        GetInstance<EventSystem>()->Subscribe(object, &mCounter, &Counter::OnCollision);
        mTransforms.push_back(transform);
        mStart.push_back(transform->mLocal.position);
    }

    void Frame()
    {
        for (size_t i = 0; i < mTransforms.size(); ++i)
        {
            mTransforms[i]->mLocal.position = mStart[i];
            mTransforms[i]->UpdateWorld();
        }
        CollisionSystem* system = GetInstance<CollisionSystem>();
        system->UpdateColliders();
        system->Update();
    }

    Space* mSpace = nullptr;
    Counter mCounter;
    std::vector<TransformComp*> mTransforms;
    std::vector<KRVec3> mStart;
};

void BM_FightFrame(benchmark::State& state)
{
    Arena arena;
    // The fighters overlap each other and stand 10 units deep in the floor.
    arena.Add("Player1", -40.0f, 490.0f, 1000.0f, 1000.0f, false, 1.0f / 57.0f, true);
    arena.Add("Player2", 900.0f, 490.0f, 1000.0f, 1000.0f, false, 1.0f / 57.0f, true);
    arena.Add("Floor", 0.0f, -500.0f, 20000.0f, 1000.0f, true, 1.0f, false);
    arena.Add("Wall", -5000.0f, 2000.0f, 200.0f, 6000.0f, true, 1.0f, false);
    arena.Add("Wall", 5000.0f, 2000.0f, 200.0f, 6000.0f, true, 1.0f, false);
    // Twenty projectiles in flight across the stage, a few of them in a fighter.
    for (int i = 0; i < 20; ++i)
        arena.Add("", -3000.0f + 300.0f * static_cast<float>(i), 700.0f, 100.0f, 100.0f, false, 1.0f, false);
    for (auto _ : state)
        arena.Frame();
    state.counters["events/frame"] =
        benchmark::Counter(static_cast<double>(arena.mCounter.events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

void BM_DynamicColliders(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Arena arena;
    // A grid of 100-unit boxes 80 apart: each touches its neighbours.
    for (int i = 0; i < count; ++i)
        arena.Add("", 80.0f * static_cast<float>(i % 20), 80.0f * static_cast<float>(i / 20), 100.0f, 100.0f, false,
                  1.0f, false);
    for (auto _ : state)
        arena.Frame();
    const double pairs = 0.5 * count * (count - 1);
    state.counters["pair tests/frame"] = benchmark::Counter(pairs * 50.0);
    state.SetComplexityN(count);
}
BENCHMARK(BM_DynamicColliders)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
