// Cost of one collision frame (collider world transforms and the 50-pass pass): a fight as the game has it
// (two fighters, a floor, two walls, 20 projectiles), and growing numbers of dynamic colliders in one space,
// and the pass beside a plain sort-and-sweep over the same boxes. Positions are put back at the start of every
// frame so that each measured frame resolves the same overlaps.
//   BM_PassVsSweep/N   the engine's frame and the sweep's, interleaved in every iteration; counters pass_us,
//                      sweep_us, x_sweep (pass over sweep) and identical (1 when both end on the same bits)
//   BM_Growth          frames at 200 and at 800 colliders in one run; counter x_800_over_200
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

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The grid of BM_DynamicColliders.
void AddGrid(Arena& arena, int count)
{
    for (int i = 0; i < count; ++i)
        arena.Add("", 80.0f * static_cast<float>(i % 20), 80.0f * static_cast<float>(i / 20), 100.0f, 100.0f, false,
                  1.0f, false);
}

// The yardstick: the same boxes as plain numbers, the touching pairs found once by sorting on the left edge
// and sweeping, then the engine's 50 passes of box test and equal-share correction over those pairs only.
class Sweep
{
  public:
    explicit Sweep(const Arena& arena)
    {
        for (const TransformComp* t : arena.mTransforms)
            mStart.push_back({t->mLocal.position.x, t->mLocal.position.y});
    }

    void Frame()
    {
        mPos = mStart;
        const size_t n = mStart.size();
        mOrder.resize(n);
        for (size_t i = 0; i < n; ++i)
            mOrder[i] = static_cast<uint32_t>(i);
        std::sort(mOrder.begin(), mOrder.end(), [this](uint32_t a, uint32_t b) { return mStart[a].x < mStart[b].x; });
        mPairs.clear();
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n && mStart[mOrder[b]].x - mStart[mOrder[a]].x < kSize; ++b)
                if (std::fabs(mStart[mOrder[b]].y - mStart[mOrder[a]].y) < kSize)
                    mPairs.push_back({std::min(mOrder[a], mOrder[b]), std::max(mOrder[a], mOrder[b])});
        std::sort(mPairs.begin(), mPairs.end(),
                  [](const Pair& p, const Pair& q) { return p.i != q.i ? p.i < q.i : p.k < q.k; });
        for (int pass = 0; pass < 50; ++pass)
            for (const Pair& pair : mPairs)
            {
                // The world transforms stay those of the frame's start, as in the engine.
                const float dx = mStart[pair.k].x - mStart[pair.i].x, dy = mStart[pair.k].y - mStart[pair.i].y;
                const float ox = kSize - std::fabs(dx), oy = kSize - std::fabs(dy);
                const bool alongY = ox > oy;
                float nx = alongY ? 0.0f : 1.0f, ny = alongY ? 1.0f : 0.0f;
                if (dx * nx + dy * ny < 0.0f)
                {
                    nx = -nx;
                    ny = -ny;
                }
                const float depth = alongY ? oy : ox;
                const float cx = nx * depth, cy = ny * depth;
                mPos[pair.i].x -= cx * 1.0f / 2.0f;
                mPos[pair.i].y -= cy * 1.0f / 2.0f;
                mPos[pair.k].x += cx * 1.0f / 2.0f;
                mPos[pair.k].y += cy * 1.0f / 2.0f;
            }
    }

    bool SameAs(const Arena& arena) const
    {
        for (size_t i = 0; i < mPos.size(); ++i)
            if (mPos[i].x != arena.mTransforms[i]->mLocal.position.x ||
                mPos[i].y != arena.mTransforms[i]->mLocal.position.y)
                return false;
        return true;
    }

  private:
    static constexpr float kSize = 100.0f;
    struct P
    {
        float x, y;
    };
    struct Pair
    {
        uint32_t i, k;
    };
    std::vector<P> mStart, mPos;
    std::vector<uint32_t> mOrder;
    std::vector<Pair> mPairs;
};

double SecondsOf(auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PassVsSweep(benchmark::State& state)
{
    Arena arena;
    AddGrid(arena, static_cast<int>(state.range(0)));
    Sweep sweep(arena);
    double pass = 0.0, swept = 0.0;
    for (auto _ : state)
    {
        pass += SecondsOf([&] { arena.Frame(); });
        swept += SecondsOf([&] { sweep.Frame(); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pass_us"] = 1e6 * pass / n;
    state.counters["sweep_us"] = 1e6 * swept / n;
    state.counters["x_sweep"] = pass / swept;
    state.counters["identical"] = sweep.SameAs(arena) ? 1.0 : 0.0;
}
BENCHMARK(BM_PassVsSweep)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Growth(benchmark::State& state)
{
    // The best of a few frames at each size, the two sizes taking turns.
    double best[2] = {1e9, 1e9};
    for (auto _ : state)
        for (int which = 0; which < 2; ++which)
        {
            Arena arena;
            AddGrid(arena, which == 0 ? 200 : 800);
            for (int frame = 0; frame < 3; ++frame)
                best[which] = std::min(best[which], SecondsOf([&] { arena.Frame(); }));
        }
    state.counters["ms_200"] = 1e3 * best[0];
    state.counters["ms_800"] = 1e3 * best[1];
    state.counters["x_800_over_200"] = best[1] / best[0];
}
BENCHMARK(BM_Growth)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
