#pragma once
// CollisionSystem: files every collider under its space and once per unpaused frame runs the collision pass.
// Only colliders of the same space ever meet. Reached through GetInstance<CollisionSystem>().
//
// Frame loop use:
//   start-up      Initialize: 50 passes, restitution 0.908, the shape-pair table
//   unpaused      UpdateColliders (every collider's world transform), then Update (the pass)
//   paused        DrawDebugOutlines only
//   scene clear   Clear
//
// The pass, per space in ascending order of the name, over a copy of the space's dynamic and static lists:
// mIterations times, every dynamic collider A against every dynamic collider after it and then against every
// static collider, A first. A touch between two fighters' objects sends both a CollisionEvent of kind 1 and
// pushes them apart along x; any other touch gets ResolveImpulse in pass 0 and CorrectPosition in every
// pass. World transforms are not recomputed between passes, so an overlap found in pass 0 is found, corrected
// and reported in all of them: the frame's total correction is the number of passes times one share.
// After the passes, a fighter that they carried through a wall (its box's centre from one side of the middle
// of an object tagged "Wall" to the other) is put back against that wall's face on the side it came from: the
// fighter push of a deep overlap, applied once per pass, can throw a fighter thousands of units in one frame,
// and no later frame would bring it back into the stage.
// Enabled flags are not looked at. Static colliders never meet each other. A pair of shapes without a test in
// the table never touches; the table is read at the start of each frame's pass.
//
// Broad phase: the shape tests read only world transforms, so the pairs that can touch are known before the
// first pass. A sort and sweep over bounds taken from them (a little larger than the shapes; the whole plane
// for a shape code without known geometry) picks the candidates, and every pass tests just those, in the
// order above, each test answered once in pass 0 and its answer reused by the later passes. Should an event
// handler change a collider's world transform or shape, the rest of the frame tests every pair afresh: the
// results are those of testing all pairs in every pass, whatever the handlers do.
//
// Events go out synchronously inside the pass; a handler must not add or remove colliders.
#include "Engine/Core/KROEvents.h"
#include "Engine/Physics/KROShapeTests.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace KRO
{

class Collider;
class IComp;

// Sent to the owner objects (as listener) by the pass. Kind 1: two fighters touch (both get it, in every
// pass). Kind 0: an object tagged "Player1" or "Player2" touches one tagged "Floor" or "Wall" while being the
// first collider of the pair (only the player's object gets it, in every pass).
class CollisionEvent : public IEvent
{
    KRO_RTTI(CollisionEvent, IEvent)
  public:
    int32_t mKind = 0;
};

// Reads the facing (+1 towards positive x, -1 towards negative x) of a fighter component. The fighter class
// belongs to the game, which installs the reader once; without one the fighter push is skipped (the events
// still go out). Kept for the whole process, not per CollisionSystem instance.
using FighterFacingReader = int32_t (*)(const IComp* fighter);
void SetFighterFacingReader(FighterFacingReader reader);
FighterFacingReader GetFighterFacingReader();

class CollisionSystem : public IBase
{
    KRO_RTTI(CollisionSystem, IBase)
  public:
    // Installs the scene-clear hook that empties both maps.
    CollisionSystem();
    ~CollisionSystem() override;
    // The instance while one exists, else null; never creates one (for colliders leaving at exit).
    static CollisionSystem* Live();

    // The start-up settings: 50 passes, restitution 0.908 and the eight shape tests in the pair table.
    // Always true.
    virtual bool Initialize();

    // Appends the collider to the static list of `space` when it is static, else to the dynamic one; lists
    // are made on first use. Nothing prevents a second entry.
    void AddCollider(Collider* collider, const std::string& space);
    // Takes every entry of the collider out of every list it was filed in (those of `space` and, should its
    // flag or space have changed since, any other), so no list keeps a collider that may be deleted.
    void RemoveCollider(Collider* collider, const std::string& space);
    // True when some list holds the collider.
    bool IsFiled(const Collider* collider) const;

    // Collider::Update on every collider of every dynamic list, then of every static list (map order, then
    // list order).
    void UpdateColliders();
    // The collision pass (see the top of this file).
    void Update();
    // Collider::DrawDebugBox for every collider with mbRender set, dynamic lists first.
    void DrawDebugOutlines();
    // Empties both maps, keys included (the scene is being cleared); nothing is deleted.
    void Clear();

    // The pair table: the test for an unordered pair of shape codes.
    void SetPairTest(int32_t shapeA, int32_t shapeB, ShapeTest test);
    // The test for the two codes in either order; null when the table has none.
    ShapeTest FindPairTest(int32_t shapeA, int32_t shapeB) const;

    std::map<std::string, std::vector<Collider*>> mDynamic; // per space name; not owned
    std::map<std::string, std::vector<Collider*>> mStatic;  // per space name; not owned
    int32_t mIterations = 0;                                // passes per frame (50 from start-up)
    float mRestitution = 0.0f;                              // 0.908 from start-up
    std::unordered_map<uint64_t, ShapeTest> mPairTests;     // key: the two codes, smaller one first

  private:
    // The pair table as a small array by code, filled from mPairTests at the start of every pass.
    struct PairTable
    {
        static constexpr uint32_t kCodes = 32;
        void Fill(const std::unordered_map<uint64_t, ShapeTest>& tests);
        std::array<std::array<ShapeTest, kCodes>, kCodes> tests_{};
    };
    // One space's pass: its lists and the partners the broad phase found; kept between frames so a frame
    // allocates nothing once the sizes have settled.
    struct Scratch;

    ShapeTest PairTestOf(int32_t shapeA, int32_t shapeB) const;
    bool Touching(const Collider& a, const Collider& b, Contact& contact) const;
    void FindCandidates();
    void RunPasses();
    void StopFightersAtWalls();
    // After outside code may have run: the tags read again, and true when a world transform or shape changed.
    bool GeometryChanged();
    void RefreshRoles();
    // A touching pair's response: the fighter push or the impulse (pass 0) and the correction.
    void RespondDynamic(int32_t pass, Collider* a, Collider* b, const Contact& contact);
    void RespondStatic(int32_t pass, Collider* a, Collider* s, const Contact& contact);
    void FighterPush(Collider* a, Collider* b, const Contact& contact);

    PairTable mTable;
    std::unique_ptr<Scratch> mScratch;
};

// The velocity response of a touching pair (pass 0 only). Nothing when either collider is no-response or
// lacks a rigid body, or when the bodies separate along the normal. A first collider tagged "Player1" or
// "Player2" only loses its vertical velocity. Otherwise an impulse of restitution 0.908 split by inverse mass
// between the non-static ones.
void ResolveImpulse(Collider* a, Collider* b, const Contact& contact);
// The positional response of a touching pair (every pass): moves the transforms the rigid bodies link along
// the normal by depth, split by inverse mass between the non-static ones. Nothing without both bodies and
// their transforms, with either no-response, or with a ghost when b is not static. A kind-0 CollisionEvent
// goes to a's object when b is tagged "Floor" or "Wall" and a "Player1" or "Player2". Inverse masses adding
// up to 0 or less move nothing.
void CorrectPosition(Collider* a, Collider* b, const Contact& contact);

} // namespace KRO
