// The collision pass at the level of whole frames: how far the responses move things over the 50 passes,
// when the impulse applies, which events go out, and what never meets.
#include "PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace KRO;
using namespace KROTest;

namespace
{

class CollisionPassTest : public ::testing::Test
{
  protected:
    PhysicsWorld world;
};

// A 100 x 100 box whose bottom edge is 10 units inside the top of a static floor.
BoxSpec SinkingBox(float invMass, const char* tag = "")
{
    // With a height of 100 and its centre at 40 the bottom edge lies at -10, while the top of
    // Floor is at -50 + 50 = 0, which gives the depth of 10.
    BoxSpec spec;
    spec.tag = tag;
    spec.y = 40.0f;
    spec.invMass = invMass;
    return spec;
}

// The width of 1000 makes the overlap along x far larger than the 10 along y, so a box is pushed
// straight up. The inverse mass counts in the shares even though the floor is static.
BoxSpec Floor(const char* tag = "Floor", float invMass = 1.0f)
{
    BoxSpec spec;
    spec.tag = tag;
    spec.y = -50.0f;
    spec.w = 1000.0f;
    spec.isStatic = true;
    spec.invMass = invMass;
    return spec;
}

TEST_F(CollisionPassTest, EachPassMovesHalfTheDepthOutOfAStaticFloorForEqualMasses)
{
    Box& box = world.Add(SinkingBox(1.0f));
    Box& floor = world.Add(Floor(""));
    world.Collide();
    // 50 passes on the same (not re-tested) positions, each moving 10 * 1 / (1 + 1) = 5 units up.
    EXPECT_FLOAT_EQ(box.Y(), 40.0f + 250.0f);
    EXPECT_FLOAT_EQ(box.X(), 0.0f);
    // Static wins over the floor's inverse mass of 1: its half of the correction is not handed to
    // the box, it is simply not made.
    EXPECT_FLOAT_EQ(floor.Y(), -50.0f);
}

// The share is (1/57) / (1/57 + 1) = 1/58, about 0.01724 of the depth per pass. Fifty passes add
// up to 0.862 of it, or 8.62 units for a depth of 10.
TEST_F(CollisionPassTest, AHeavyFighterComesOutAbout0862OfTheDepthPerFrame)
{
    Box& box = world.Add(SinkingBox(1.0f / 57.0f));
    world.Add(Floor("", 1.0f));
    world.Collide();
    const float moved = box.Y() - 40.0f;
    const float share = (1.0f / 57.0f) / (1.0f / 57.0f + 1.0f);
    EXPECT_NEAR(moved, 50.0f * share * 10.0f, 1e-3f);
    EXPECT_NEAR(moved / 10.0f, 0.862f, 5e-4f);
}

TEST_F(CollisionPassTest, TwoApproachingBoxesGetOneImpulseAndFiftyCorrections)
{
    BoxSpec left;
    BoxSpec right;
    // The first box ends at 50 and this one begins at 40, so they overlap by 10 along x.
    right.x = 90.0f;
    Box& a = world.Add(left);
    Box& b = world.Add(right);
    a.body->mVelocity = KRVec3(100.0f, 0.0f, 0.0f);
    b.body->mVelocity = KRVec3(-100.0f, 0.0f, 0.0f);
    // The closing speed is 200, so the impulse is 1.908 * 200 = 381.6 and each box changes by
    // 190.8: from 100 to -90.8 and from -100 to 90.8. The positions change by 50 * 5 = 250 each,
    // as the depth is not measured again between passes.
    world.Collide();
    // j = -(1 + 0.908) * (-200), half of it to each.
    EXPECT_NEAR(a.body->mVelocity.x, 100.0f - 0.5f * 1.908f * 200.0f, 1e-3f);
    EXPECT_NEAR(b.body->mVelocity.x, -100.0f + 0.5f * 1.908f * 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a.X(), -250.0f);
    EXPECT_FLOAT_EQ(b.X(), 90.0f + 250.0f);
}

TEST_F(CollisionPassTest, TheImpulseIsAppliedInPassZeroOnly)
{
    // Against a static wall of equal inverse mass one impulse leaves the box still approaching, so any
    // impulse in a later pass would slow it further.
    BoxSpec box;
    BoxSpec wall;
    wall.x = 90.0f;
    wall.isStatic = true;
    Box& mover = world.Add(box);
    world.Add(wall);
    mover.body->mVelocity = KRVec3(100.0f, 0.0f, 0.0f);
    world.Collide();
    // The impulse takes 0.5 * 1.908 * 100 = 95.4 off, which leaves 4.6. A second one would leave
    // only about 0.21, well outside the tolerance.
    EXPECT_NEAR(mover.body->mVelocity.x, 100.0f - 0.5f * 1.908f * 100.0f, 1e-3f);
    EXPECT_GT(mover.body->mVelocity.x, 0.0f);
}

// Two fighters' boxes overlapping by 10 along x: the events and the push.
struct FighterCase
{
    const char* title;
    // A ghost on either side is enough to stop the push for both.
    bool ghostA, ghostB;
    // Its sign gives the direction: with 1 the first fighter goes left and the second right, with
    // -1 the other way round.
    int32_t facingA;
    bool bodies;
    // Concerns the first fighter alone; the second one has the component in every case.
    bool fighterCompOnA;
    // Distances moved in the frame, not final positions; the second fighter starts at 90.
    float expectedDxA, expectedDxB;
};

// clang-format off
const FighterCase kFighterCases[] = {
    {"pushed apart, half each per pass", false, false, 1, true, true, -250.0f, 250.0f},
    {"the push follows the first fighter's facing", false, false, -1, true, true, 250.0f, -250.0f},
    {"a ghost stops the push but not the events", true, false, 1, true, true, 0.0f, 0.0f},
    {"a ghost second fighter too", false, true, 1, true, true, 0.0f, 0.0f},
    {"without rigid bodies only the events", false, false, 1, false, true, 0.0f, 0.0f},
    {"without a fighter component on the first object no push", false, false, 1, true, false, 0.0f, 0.0f},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const FighterCase& c)
{
    // Lets GoogleTest print a failing case by its title.
    return out << c.title;
}

class FighterCases : public CollisionPassTest, public ::testing::WithParamInterface<FighterCase>
{
};

// Both fighters have the same inverse mass, so each takes half of the 10 units per pass, 5 * 50 =
// 250 in the frame. The events do not depend on the push: they go out in all 50 passes even where
// a ghost, a missing body or a missing component prevents it.
TEST_P(FighterCases, FiftyKindOneEventsEachAndThePush)
{
    const FighterCase& c = GetParam();
    BoxSpec specA;
    specA.tag = "Player1";
    specA.invMass = 1.0f / 57.0f;
    specA.withBody = c.bodies;
    specA.fighter = c.fighterCompOnA;
    BoxSpec specB = specA;
    specB.tag = "Player2";
    specB.x = 90.0f;
    specB.fighter = true;
    Box& a = world.Add(specA);
    Box& b = world.Add(specB);
    // Needed for the case without the component, where no OnCreate runs to set the flag and the
    // pair would not count as two fighters.
    a.object->mbFighter = true; // as the game's fighter sets it
    // Null in the case without the component, which then has no facing to set.
    if (Fighter* fighter = a.object->GetComp<Fighter>(true))
        fighter->mFacing = c.facingA;
    a.collider->mbGhost = c.ghostA;
    b.collider->mbGhost = c.ghostB;
    if (c.bodies)
    {
        // No impulse between fighters: velocities stay as they are.
        a.body->mVelocity = KRVec3(100.0f, -5.0f, 0.0f);
        b.body->mVelocity = KRVec3(-100.0f, -5.0f, 0.0f);
    }

    world.Collide();
    // Comparing the whole list also rules out events of any other kind, which a count of kind 1
    // would miss.
    EXPECT_EQ(a.events->kinds, std::vector<int32_t>(50, 1)) << c.title;
    EXPECT_EQ(b.events->kinds, std::vector<int32_t>(50, 1)) << c.title;
    EXPECT_NEAR(a.X(), c.expectedDxA, 1e-3f) << c.title;
    EXPECT_NEAR(b.X(), 90.0f + c.expectedDxB, 1e-3f) << c.title;
    EXPECT_FLOAT_EQ(a.Y(), 0.0f) << c.title;
    if (c.bodies)
    {
        EXPECT_FLOAT_EQ(a.body->mVelocity.x, 100.0f) << c.title;
        EXPECT_FLOAT_EQ(a.body->mVelocity.y, -5.0f) << c.title;
    }
}

INSTANTIATE_TEST_SUITE_P(CollisionPass, FighterCases, ::testing::ValuesIn(kFighterCases));

TEST_F(CollisionPassTest, WithoutAFacingReaderFightersOnlyGetTheirEvents)
{
    // The world's constructor installed a reader, so it has to be taken out again after that.
    // Without one the pass cannot tell which way to push.
    SetFighterFacingReader(nullptr);
    BoxSpec spec;
    spec.fighter = true;
    Box& a = world.Add(spec);
    spec.x = 90.0f;
    Box& b = world.Add(spec);
    world.Collide();
    // The boxes carry no tag here: the fighter flag set by the component is enough for the kind-1
    // events.
    EXPECT_EQ(a.events->Count(1), 50);
    EXPECT_FLOAT_EQ(a.X(), 0.0f);
    EXPECT_FLOAT_EQ(b.X(), 90.0f);
}

// A player on a floor or against a wall: kind-0 events and the stopped vertical velocity.
struct GroundCase
{
    const char* title;
    const char* playerTag;
    const char* groundTag;
    bool groundIsStatic;
    // Matters when both colliders are dynamic: the one filed first comes first in the pair, and
    // the player's landing is handled only when the player is first.
    bool groundFiledFirst;
    // Negative moves towards the floor. Only a player moving that way is stopped.
    float velocityY;
    int expectedEvents;
    // Where the landing does not apply, the plain impulse does: -300 + 0.5 * 1.908 * 300 = -13.8.
    float expectedVelocityY;
};

// clang-format off
const GroundCase kGroundCases[] = {
    {"a falling player lands: 50 events, vertical velocity stopped", "Player1", "Floor", true, false, -300.0f, 50,
     0.0f},
    {"a player moving away keeps its velocity, events still go out", "Player1", "Floor", true, false, 300.0f, 50,
     300.0f},
    {"the second player on a wall", "Player2", "Wall", true, false, -300.0f, 50, 0.0f},
    {"an untagged object gets no event and bounces", "", "Floor", true, false, -300.0f, 0,
     -300.0f + 0.5f * 1.908f * 300.0f},
    {"a ground of another tag gives no event", "Player1", "Stage", true, false, -300.0f, 0, 0.0f},
    {"the player first in a pair of dynamic colliders", "Player1", "Floor", false, false, -300.0f, 50, 0.0f},
    {"the floor first: no event, and the plain impulse", "Player1", "Floor", false, true, -300.0f, 0,
     -300.0f + 0.5f * 1.908f * 300.0f},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const GroundCase& c)
{
    return out << c.title;
}

class GroundCases : public CollisionPassTest, public ::testing::WithParamInterface<GroundCase>
{
};

TEST_P(GroundCases, EventsAndVelocity)
{
    const GroundCase& c = GetParam();
    BoxSpec ground = Floor(c.groundTag);
    ground.isStatic = c.groundIsStatic;
    // The pointer stays valid when more boxes are added, because the world holds each Box through
    // its own unique_ptr and only the pointers move as the vector grows.
    Box* floor = nullptr;
    if (c.groundFiledFirst)
        floor = &world.Add(ground);
    Box& player = world.Add(SinkingBox(1.0f, c.playerTag));
    if (!c.groundFiledFirst)
        floor = &world.Add(ground);
    player.body->mVelocity = KRVec3(0.0f, c.velocityY, 0.0f);

    world.Collide();
    EXPECT_EQ(player.events->Count(0), c.expectedEvents) << c.title;
    // The total equals the count of kind 0, so the player received nothing of another kind.
    EXPECT_EQ(player.events->kinds.size(), static_cast<size_t>(c.expectedEvents)) << c.title;
    // The events go to the player alone, also in the case where the ground is a dynamic collider.
    EXPECT_TRUE(floor->events->kinds.empty()) << c.title;
    EXPECT_NEAR(player.body->mVelocity.y, c.expectedVelocityY, 1e-3f) << c.title;
}

INSTANTIATE_TEST_SUITE_P(CollisionPass, GroundCases, ::testing::ValuesIn(kGroundCases));

// Two fighters 10 units deep in each other are pushed 250 units apart (Player 2 from 90 to 340, Player 1 from
// 0 to -250); a thin wall in the way stops the push at its face on the side the fighter came from.
struct WallStopCase
{
    const char* title;
    const char* wallTag;
    // The centre of a wall 40 wide, so its faces lie 20 to either side.
    float wallX;
    float expectedA, expectedB;
};

// clang-format off
const WallStopCase kWallStopCases[] = {
    {"a wall on the right stops Player 2 at its left face", "Wall", 200.0f, -250.0f, 130.0f},
    {"a wall on the left stops Player 1 at its right face", "Wall", -100.0f, -30.0f, 340.0f},
    {"a wall beyond the push changes nothing", "Wall", 400.0f, -250.0f, 340.0f},
    {"a static box of another tag does not stop the push", "Floor", 200.0f, -250.0f, 340.0f},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const WallStopCase& c)
{
    return out << c.title;
}

class WallStopCases : public CollisionPassTest, public ::testing::WithParamInterface<WallStopCase>
{
};

// For the wall at 200 the left face is at 180, and a fighter 100 wide stops with its centre at 180
// - 50 = 130. For the wall at -100 the right face is at -80, which stops Player 1 at -80 + 50 =
// -30. The other fighter still goes its full 250, so what one loses at a wall is not added to the
// other.
TEST_P(WallStopCases, TheFighterPushNeverCarriesAFighterThroughAWall)
{
    const WallStopCase& c = GetParam();
    BoxSpec fighter;
    fighter.tag = "Player1";
    fighter.fighter = true;
    Box& a = world.Add(fighter);
    fighter.tag = "Player2";
    fighter.x = 90.0f;
    Box& b = world.Add(fighter);
    BoxSpec wall;
    wall.tag = c.wallTag;
    wall.x = c.wallX;
    wall.w = 40.0f;
    wall.h = 400.0f;
    wall.isStatic = true;
    world.Add(wall);

    world.Collide();
    EXPECT_NEAR(a.X(), c.expectedA, 1e-3f) << c.title;
    EXPECT_NEAR(b.X(), c.expectedB, 1e-3f) << c.title;
}

INSTANTIATE_TEST_SUITE_P(CollisionPass, WallStopCases, ::testing::ValuesIn(kWallStopCases));

TEST_F(CollisionPassTest, AFighterBesideAWallIsOnlyPushedOutOfItAsBefore)
{
    // Overlapping the wall's face by 10 at the start of the frame: the corrections, not the stop, act.
    BoxSpec fighter;
    fighter.tag = "Player2";
    fighter.fighter = true;
    // The right edge is at 190 and the wall's left face at 180, hence the overlap of 10. There is
    // no second fighter, so no fighter push takes part.
    fighter.x = 140.0f;
    Box& b = world.Add(fighter);
    BoxSpec wall;
    wall.tag = "Wall";
    wall.x = 200.0f;
    wall.w = 40.0f;
    wall.h = 400.0f;
    wall.isStatic = true;
    world.Add(wall);
    world.Collide();
    // Equal inverse masses give 5 units per pass, so the fighter ends at 140 - 250 = -110.
    EXPECT_NEAR(b.X(), 140.0f - 50.0f * 5.0f, 1e-3f);
}

TEST_F(CollisionPassTest, CollidersInDifferentSpacesNeverMeet)
{
    Box& a = world.Add(BoxSpec{}, "Main");
    Box& b = world.Add(BoxSpec{}, "Other");
    BoxSpec ground = Floor();
    // Centred on the two boxes, so all three would overlap deeply if the pass ignored the spaces.
    ground.y = 0.0f;
    world.Add(ground, "Third");
    a.body->mVelocity = KRVec3(10.0f, 0.0f, 0.0f);
    world.Collide();
    EXPECT_FLOAT_EQ(a.X(), 0.0f);
    EXPECT_FLOAT_EQ(b.X(), 0.0f);
    // Any contact would also have changed this velocity through the impulse, so it is checked
    // along with the positions.
    EXPECT_FLOAT_EQ(a.body->mVelocity.x, 10.0f);
    auto* system = GetInstance<CollisionSystem>();
    EXPECT_EQ(system->mDynamic["Main"].size(), 1u);
    EXPECT_EQ(system->mDynamic["Other"].size(), 1u);
    EXPECT_EQ(system->mStatic["Third"].size(), 1u);
}

TEST_F(CollisionPassTest, AGhostIsStillPushedOutOfAStaticColliderButNotOutOfADynamicOne)
{
    Box& ghost = world.Add(SinkingBox(1.0f));
    ghost.collider->mbGhost = true;
    world.Add(Floor(""));
    BoxSpec other;
    // Overlaps the ghost by 10 along x at the same height, the layout that drives two ordinary
    // dynamic boxes 250 units apart.
    other.x = 90.0f;
    other.y = 40.0f;
    Box& neighbour = world.Add(other);
    world.Collide();
    EXPECT_FLOAT_EQ(ghost.Y(), 290.0f);
    EXPECT_FLOAT_EQ(ghost.X(), 0.0f); // not moved away from the dynamic neighbour
    // Only x is compared, because the neighbour sinks into the floor as well and is pushed up by
    // it.
    EXPECT_FLOAT_EQ(neighbour.X(), 90.0f);
}

// The same player, floor and speed as the landing case, which gives 50 events and a stopped fall.
// With the flag set there is no correction, no velocity change and no event.
TEST_F(CollisionPassTest, NoResponseCollidersAreNeitherStoppedNorMoved)
{
    Box& box = world.Add(SinkingBox(1.0f, "Player1"));
    box.collider->mbNoResponse = true;
    box.body->mVelocity = KRVec3(0.0f, -300.0f, 0.0f);
    world.Add(Floor());
    world.Collide();
    EXPECT_FLOAT_EQ(box.Y(), 40.0f);
    EXPECT_FLOAT_EQ(box.body->mVelocity.y, -300.0f);
    EXPECT_TRUE(box.events->kinds.empty());
}

// The inverse masses add up to 0, so dividing by the sum would give NaN or infinity. The
// comparisons below fail on either one, which makes them a check for finite values too.
TEST_F(CollisionPassTest, ImmovableBodiesOnBothSidesMoveNothingAndStayFinite)
{
    Box& a = world.Add(SinkingBox(0.0f));
    world.Add(Floor("", 0.0f));
    a.body->mVelocity = KRVec3(0.0f, -10.0f, 0.0f);
    world.Collide();
    EXPECT_FLOAT_EQ(a.Y(), 40.0f);
    EXPECT_FLOAT_EQ(a.body->mVelocity.y, -10.0f);
}

TEST_F(CollisionPassTest, PairsWithoutATestAndDisabledColliders)
{
    BoxSpec obb;
    obb.shape = kShapeOBB;
    Box& a = world.Add(obb);
    // The same overlap of 10 that separates axis-aligned boxes, so standing still here comes from
    // the shape and not from the layout.
    obb.x = 90.0f;
    Box& b = world.Add(obb);
    world.Collide();
    EXPECT_FLOAT_EQ(a.X(), 0.0f); // no oriented-box pair test: never touching
    EXPECT_FLOAT_EQ(b.X(), 90.0f);

    // The pass does not look at enabled flags.
    Box& sleeper = world.Add(SinkingBox(1.0f), "Quiet");
    world.Add(Floor(""), "Quiet");
    sleeper.object->SetEnabled(false);
    world.Collide();
    EXPECT_FLOAT_EQ(sleeper.Y(), 290.0f);
}

TEST_F(CollisionPassTest, TheResponsesMoveTheObjectsTransformNotTheCollider)
{
    Box& box = world.Add(SinkingBox(1.0f));
    world.Add(Floor(""));
    box.collider->mLocal.position = KRVec3(0.0f, 0.0f, 0.0f);
    world.Collide();
    EXPECT_FLOAT_EQ(box.Y(), 290.0f);
    EXPECT_FLOAT_EQ(box.collider->mLocal.position.y, 0.0f);
    // The collider follows at the next frame, from its parent transform.
    box.transform->UpdateWorld();
    box.collider->Update();
    EXPECT_FLOAT_EQ(box.collider->mWorld.position.y, 290.0f);
}

// Two fighters without bodies still get their events, but a player on the floor does not: here the
// landing event depends on the body as much as the correction does.
TEST_F(CollisionPassTest, ResponsesWithoutBodiesDoNothing)
{
    BoxSpec spec = SinkingBox(1.0f, "Player1");
    spec.withBody = false;
    Box& box = world.Add(spec);
    world.Add(Floor());
    world.Collide();
    EXPECT_FLOAT_EQ(box.Y(), 40.0f);
    EXPECT_TRUE(box.events->kinds.empty());
}

} // namespace
