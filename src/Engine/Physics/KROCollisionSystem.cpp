#include "Engine/Physics/KROCollisionSystem.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// Counts the events sent, so the pass knows when outside code may have run.
uint64_t& SentEvents()
{
    static uint64_t sent = 0;
    return sent;
}

void Send(int32_t kind, GameObject* listener)
{
    if (!listener)
        return;
    ++SentEvents();
    CollisionEvent event;
    event.mKind = kind;
    GetInstance<EventSystem>()->Trigger(event, listener);
}
constexpr uint8_t kRolePlayer = 1;
constexpr uint8_t kRoleFloorOrWall = 2;

// CorrectPosition with the two tag checks already answered.
void CorrectPositionAs(Collider* a, Collider* b, const Contact& contact, bool aIsPlayer, bool bIsFloorOrWall);

// What one pair's response does in a pass after the first, worked out once: the same moves with the same
// numbers as CorrectPosition makes them. Only good while no outside code runs (it reads flags and masses).
struct Plan
{
    enum Kind : uint8_t
    {
        kLive,  // respond through the full path: a fighter pair, or a correction that sends an event
        kMoves, // the moves below (none, when the correction does nothing)
    };
    TransformComp* ta = nullptr; // moved by -(ax, ay) when set
    TransformComp* tb = nullptr; // then moved by +(bx, by) when set
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    Kind kind = kLive;

    void Apply() const
    {
        if (ta)
        {
            ta->mLocal.position.x -= ax;
            ta->mLocal.position.y -= ay;
        }
        if (tb)
        {
            tb->mLocal.position.x += bx;
            tb->mLocal.position.y += by;
        }
    }
};

// The plan of CorrectPositionAs for a pair that is not two fighters; kLive when it would send an event.
Plan PlanCorrection(Collider* a, Collider* b, const Contact& contact, bool aIsPlayer, bool bIsFloorOrWall)
{
    Plan plan;
    plan.kind = Plan::kMoves;
    TransformComp* ta = BodyTransform(a);
    TransformComp* tb = BodyTransform(b);
    if (!ta || !tb || a->mbNoResponse || b->mbNoResponse || (!b->mbStatic && (a->mbGhost || b->mbGhost)))
        return plan;
    if (bIsFloorOrWall && aIsPlayer)
    {
        plan.kind = Plan::kLive;
        return plan;
    }
    const float ia = a->mRigidBody->mInvMass;
    const float ib = b->mRigidBody->mInvMass;
    const float sum = ia + ib;
    if (!(sum > 0.0f))
        return plan;
    const float dx = contact.normal.x * contact.depth;
    const float dy = contact.normal.y * contact.depth;
    if (!a->mbStatic)
    {
        plan.ta = ta;
        plan.ax = dx * ia / sum;
        plan.ay = dy * ia / sum;
    }
    if (!b->mbStatic)
    {
        plan.tb = tb;
        plan.bx = dx * ib / sum;
        plan.by = dy * ib / sum;
    }
    return plan;
}

// A box around everything a shape test can find of the collider, a little larger than the shape so that
// rounding can never make the box miss a touch the test would see. A shape without known geometry, or with
// non-finite numbers, gets the whole plane.
struct Bounds
{
    float minX, maxX, minY, maxY;
};

Bounds BoundsOf(const Collider& collider)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const Transform& world = collider.mWorld;
    const float px = world.position.x, py = world.position.y;
    float ex = 0.0f, ey = 0.0f;
    switch (collider.mShape)
    {
    case kShapePoint:
        break;
    case kShapeCircle:
        ex = ey = std::fabs(world.scale.x);
        break;
    case kShapeAABB:
    case kShapeOBB:
    {
        // Both turned and unturned: an AABB meets an OBB as a turned box, everything else unturned.
        const float hx = std::fabs(world.scale.x) * 0.5f, hy = std::fabs(world.scale.y) * 0.5f;
        ex = hx;
        ey = hy;
        if (world.rotation != 0.0f)
        {
            const float c = std::fabs(std::cos(world.rotation)), s = std::fabs(std::sin(world.rotation));
            ex = std::max(hx, c * hx + s * hy);
            ey = std::max(hy, s * hx + c * hy);
        }
        break;
    }
    default:
        return {-kInf, kInf, -kInf, kInf};
    }
    const float marginX = 1e-4f * (std::fabs(px) + ex) + 1e-6f;
    const float marginY = 1e-4f * (std::fabs(py) + ey) + 1e-6f;
    const Bounds bounds{px - ex - marginX, px + ex + marginX, py - ey - marginY, py + ey + marginY};
    if (!std::isfinite(bounds.minX) || !std::isfinite(bounds.maxX) || !std::isfinite(bounds.minY) ||
        !std::isfinite(bounds.maxY))
        return {-kInf, kInf, -kInf, kInf};
    return bounds;
}

// What the shape tests read of a collider, to notice a change made by an event handler.
struct Geometry
{
    float values[5];
    int32_t shape;

    static Geometry Of(const Collider& collider)
    {
        const Transform& w = collider.mWorld;
        return {{w.position.x, w.position.y, w.scale.x, w.scale.y, w.rotation}, collider.mShape};
    }
    bool operator==(const Geometry& other) const
    {
        return std::memcmp(values, other.values, sizeof values) == 0 && shape == other.shape;
    }
};
} // namespace

// Per dynamic collider i, its partners k in pairs[begin[i] .. begin[i + 1]), ascending; a k at or after the
// dynamic count names the static collider k - count. Bounds and geometry: dynamic colliders, then static ones.
struct CollisionSystem::Scratch
{
    struct Pair
    {
        uint32_t i, k;
    };
    std::vector<Collider*> dynamic, statics;
    std::vector<Bounds> bounds;
    std::vector<Geometry> geometry;
    std::vector<uint32_t> order, begin;
    std::vector<Pair> pairs;
    std::vector<Contact> contacts; // per pair: pass 0's contact
    std::vector<uint8_t> touching; // per pair: pass 0's answer
    std::vector<uint8_t> roles;    // per collider: kRolePlayer, kRoleFloorOrWall from its owner's tag
    std::vector<Plan> plans;       // per pair: its response, when plansValid
    std::vector<float> startX;     // per dynamic collider: its body transform's local x before the passes
    bool plansValid = false, recording = false;
    uint64_t seenEvents = 0;
};

void SetFighterFacingReader(FighterFacingReader reader)
{
    FacingReader() = reader;
}

FighterFacingReader GetFighterFacingReader()
{
    return FacingReader();
}

CollisionSystem::CollisionSystem() : mScratch(std::make_unique<Scratch>())
{
    Scene::SetClearHook("CollisionSystem",
                        []
                        {
                            if (CollisionSystem* collision = Live())
                                collision->Clear();
                        });
    Scene::SetReleaseHook("CollisionSystem",
                          []
                          {
                              if (CollisionSystem* collision = Live())
                                  collision->Clear();
                          });
}

CollisionSystem::~CollisionSystem() = default;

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

void CollisionSystem::PairTable::Fill(const std::unordered_map<uint64_t, ShapeTest>& tests)
{
    for (auto& row : tests_)
        row.fill(nullptr);
    for (const auto& [key, test] : tests)
    {
        const uint64_t lo = key >> 32, hi = key & 0xffffffffu;
        if (lo < kCodes && hi < kCodes)
            tests_[lo][hi] = tests_[hi][lo] = test;
    }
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
    // The table is read once per frame; codes outside the small table go through the map.
    mTable.Fill(mPairTests);
    for (auto& [spaceName, list] : mDynamic)
    {
        // Copies: event handlers run inside the pass and must not be able to pull a list out from under it.
        mScratch->dynamic = list;
        mScratch->statics = mStatic[spaceName];
        FindCandidates();
        RunPasses();
        StopFightersAtWalls();
    }
}

ShapeTest CollisionSystem::PairTestOf(int32_t shapeA, int32_t shapeB) const
{
    if (static_cast<uint32_t>(shapeA) < PairTable::kCodes && static_cast<uint32_t>(shapeB) < PairTable::kCodes)
        return mTable.tests_[shapeA][shapeB];
    return FindPairTest(shapeA, shapeB);
}

void CollisionSystem::FindCandidates()
{
    // Sort and sweep on x over the frame's world transforms, which the pass never recomputes: every pair
    // whose boxes overlap, dynamic ones as (lower index, higher index), static ones as (dynamic, static).
    Scratch& s = *mScratch;
    const size_t n = s.dynamic.size(), m = s.statics.size();
    s.bounds.resize(n + m);
    s.geometry.resize(n + m);
    s.order.clear();
    for (size_t i = 0; i < n + m; ++i)
    {
        const Collider& collider = *(i < n ? s.dynamic[i] : s.statics[i - n]);
        s.bounds[i] = BoundsOf(collider);
        s.geometry[i] = Geometry::Of(collider);
        s.order.push_back(static_cast<uint32_t>(i));
    }
    // Sweep along the axis the colliders spread over most (fewer boxes share a stretch of it); which axis
    // only decides the work, since the pairs are put in the pass's order afterwards.
    float lo[2] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float hi[2] = {-lo[0], -lo[1]};
    for (const Bounds& b : s.bounds)
        if (std::isfinite(b.minX))
        {
            lo[0] = std::min(lo[0], b.minX);
            hi[0] = std::max(hi[0], b.minX);
            lo[1] = std::min(lo[1], b.minY);
            hi[1] = std::max(hi[1], b.minY);
        }
    if (hi[1] - lo[1] > hi[0] - lo[0])
        for (Bounds& b : s.bounds)
        {
            std::swap(b.minX, b.minY);
            std::swap(b.maxX, b.maxY);
        }
    RefreshRoles();
    std::sort(s.order.begin(), s.order.end(),
              [&b = s.bounds](uint32_t p, uint32_t q)
              { return b[p].minX != b[q].minX ? b[p].minX < b[q].minX : p < q; });
    s.pairs.clear();
    for (size_t p = 0; p < s.order.size(); ++p)
    {
        const uint32_t u = s.order[p];
        const Bounds& bu = s.bounds[u];
        for (size_t q = p + 1; q < s.order.size() && s.bounds[s.order[q]].minX <= bu.maxX; ++q)
        {
            const uint32_t v = s.order[q];
            const Bounds& bv = s.bounds[v];
            if (bv.minY > bu.maxY || bu.minY > bv.maxY)
                continue;
            if (u >= n && v >= n)
                continue; // static colliders never meet each other
            // Dynamic partners keep their index; static ones come after every dynamic index.
            s.pairs.push_back({std::min(u, v), std::max(u, v)});
        }
    }
    std::sort(s.pairs.begin(), s.pairs.end(),
              [](const Scratch::Pair& p, const Scratch::Pair& q) { return p.i != q.i ? p.i < q.i : p.k < q.k; });
    s.begin.assign(n + 1, 0);
    for (const Scratch::Pair& pair : s.pairs)
        ++s.begin[pair.i + 1];
    for (size_t i = 0; i < n; ++i)
        s.begin[i + 1] += s.begin[i];
}

void CollisionSystem::RefreshRoles()
{
    Scratch& s = *mScratch;
    const size_t n = s.dynamic.size();
    s.roles.resize(s.geometry.size());
    for (size_t i = 0; i < s.roles.size(); ++i)
    {
        const Collider* collider = i < n ? s.dynamic[i] : s.statics[i - n];
        s.roles[i] = static_cast<uint8_t>((HasTag(collider, "Player1", "Player2") ? kRolePlayer : 0) |
                                          (HasTag(collider, "Floor", "Wall") ? kRoleFloorOrWall : 0));
    }
}

bool CollisionSystem::GeometryChanged()
{
    // Only outside code (an event handler) can change what the tests read, or a tag, and it only runs on an
    // event.
    Scratch& s = *mScratch;
    if (SentEvents() == s.seenEvents)
        return false;
    s.seenEvents = SentEvents();
    s.plansValid = false;
    s.recording = false;
    RefreshRoles();
    const size_t n = s.dynamic.size();
    for (size_t i = 0; i < s.geometry.size(); ++i)
        if (!(Geometry::Of(*(i < n ? s.dynamic[i] : s.statics[i - n])) == s.geometry[i]))
            return true;
    return false;
}

void CollisionSystem::RunPasses()
{
    Scratch& s = *mScratch;
    const size_t n = s.dynamic.size(), m = s.statics.size();
    s.startX.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        const TransformComp* body = BodyTransform(s.dynamic[i]);
        s.startX[i] = body ? body->mLocal.position.x : 0.0f;
    }
    s.seenEvents = SentEvents();
    s.contacts.resize(s.pairs.size());
    s.touching.resize(s.pairs.size());
    // The tests read only world transforms and shape codes, so pass 0's answers hold for every pass. Once a
    // handler has changed either, the answers and the candidates may be stale: from that pair on, every pair
    // is tested in full as if there were no broad phase.
    bool exact = false;
    s.plans.resize(s.pairs.size());
    s.plansValid = false;
    for (int32_t pass = 0; pass < mIterations; ++pass)
    {
        // Plans are taken in a pass without any event and used from the next one on, until an event.
        const uint64_t eventsAtStart = SentEvents();
        s.recording = !s.plansValid;
        for (size_t i = 0; i < n; ++i)
        {
            Collider* a = s.dynamic[i];
            // The candidates are in the exact order (k ascending, dynamic partners before static ones);
            // on a change the rest of the row is walked in full from the pair after the last one tested.
            size_t next = n + m;
            if (exact)
                next = i + 1;
            else
                for (uint32_t c = s.begin[i]; c < s.begin[i + 1]; ++c)
                {
                    const uint32_t k = s.pairs[c].k;
                    Collider* b = k < n ? s.dynamic[k] : s.statics[k - n];
                    // A collider filed twice is never tested against itself.
                    if (b == a)
                        continue;
                    if (pass == 0)
                        s.touching[c] = Touching(*a, *b, s.contacts[c]);
                    if (!s.touching[c])
                        continue;
                    if (s.plansValid && s.plans[c].kind == Plan::kMoves)
                    {
                        s.plans[c].Apply();
                        continue;
                    }
                    const bool fighters = k < n && IsFighterObject(a) && IsFighterObject(b);
                    const bool aIsPlayer = s.roles[i] & kRolePlayer, bIsFloorOrWall = s.roles[k] & kRoleFloorOrWall;
                    if (s.recording)
                        s.plans[c] = fighters ? Plan{} : PlanCorrection(a, b, s.contacts[c], aIsPlayer, bIsFloorOrWall);
                    if (fighters)
                        FighterPush(a, b, s.contacts[c]);
                    else
                    {
                        if (pass == 0)
                            ResolveImpulse(a, b, s.contacts[c]);
                        CorrectPositionAs(a, b, s.contacts[c], aIsPlayer, bIsFloorOrWall);
                    }
                    if (GeometryChanged())
                    {
                        exact = true;
                        next = k + 1;
                        break;
                    }
                }
            for (size_t k = next; k < n; ++k)
            {
                Collider* b = s.dynamic[k];
                Contact contact;
                if (b != a && Touching(*a, *b, contact))
                    RespondDynamic(pass, a, b, contact);
            }
            for (size_t k = std::max(next, n); k < n + m; ++k)
            {
                Collider* b = s.statics[k - n];
                Contact contact;
                if (b != a && Touching(*a, *b, contact))
                    RespondStatic(pass, a, b, contact);
            }
        }
        if (s.recording && !exact && SentEvents() == eventsAtStart)
            s.plansValid = true;
    }
}

void CollisionSystem::StopFightersAtWalls()
{
    Scratch& s = *mScratch;
    for (size_t i = 0; i < s.dynamic.size(); ++i)
    {
        const Collider* fighter = s.dynamic[i];
        TransformComp* body = BodyTransform(fighter);
        if (!body || !IsFighterObject(fighter) || !HasTag(fighter, "Player1", "Player2"))
            continue;
        // The box sits at a fixed offset from the body transform; the world transforms are the frame's own.
        const float offset = fighter->mWorld.position.x - s.startX[i];
        const float half = 0.5f * std::fabs(fighter->mWorld.scale.x);
        const float halfHeight = 0.5f * std::fabs(fighter->mWorld.scale.y);
        const float before = s.startX[i] + offset;
        for (const Collider* wall : s.statics)
        {
            if (!HasTag(wall, "Wall", "Wall"))
                continue;
            const Transform& w = wall->mWorld;
            if (std::fabs(fighter->mWorld.position.y - w.position.y) > halfHeight + 0.5f * std::fabs(w.scale.y))
                continue;
            const float face = 0.5f * std::fabs(w.scale.x);
            const float after = body->mLocal.position.x + offset;
            if (before <= w.position.x && after > w.position.x)
                body->mLocal.position.x = w.position.x - face - half - offset;
            else if (before >= w.position.x && after < w.position.x)
                body->mLocal.position.x = w.position.x + face + half - offset;
        }
    }
}

bool CollisionSystem::Touching(const Collider& a, const Collider& b, Contact& contact) const
{
    ShapeTest test = PairTestOf(a.mShape, b.mShape);
    if (!test)
        return false;
    contact.Clear();
    return test(a, b, contact);
}

void CollisionSystem::RespondDynamic(int32_t pass, Collider* a, Collider* b, const Contact& contact)
{
    if (IsFighterObject(a) && IsFighterObject(b))
    {
        FighterPush(a, b, contact);
        return;
    }
    if (pass == 0)
        ResolveImpulse(a, b, contact);
    CorrectPosition(a, b, contact);
}

void CollisionSystem::RespondStatic(int32_t pass, Collider* a, Collider* s, const Contact& contact)
{
    if (pass == 0)
        ResolveImpulse(a, s, contact);
    CorrectPosition(a, s, contact);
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
    CorrectPositionAs(a, b, contact, HasTag(a, "Player1", "Player2"), HasTag(b, "Floor", "Wall"));
}

namespace
{
void CorrectPositionAs(Collider* a, Collider* b, const Contact& contact, bool aIsPlayer, bool bIsFloorOrWall)
{
    TransformComp* ta = BodyTransform(a);
    TransformComp* tb = BodyTransform(b);
    if (!ta || !tb)
        return;
    if (a->mbNoResponse || b->mbNoResponse)
        return;
    if (!b->mbStatic && (a->mbGhost || b->mbGhost))
        return;
    if (bIsFloorOrWall && aIsPlayer)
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
} // namespace

} // namespace KRO
