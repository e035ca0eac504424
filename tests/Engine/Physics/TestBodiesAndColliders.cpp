// Rigid bodies under a fixed frame time, the physics list, collider filing and links, and both blocks.
#include "PhysicsTestWorld.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>

using namespace KRO;
using namespace KROTest;

namespace
{

// At this step a velocity of 100 moves a body 1 unit per frame, which lets the expected positions
// below be worked out by hand.
constexpr double kDt = 0.01;

class BodyTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        // The base set-up runs first so that nothing it does to the engine can overwrite the frame
        // time and scale set next.
        EngineTest::SetUp();
        GetInstance<FRC>()->mDt = kDt;
        GetInstance<FRC>()->mTimeScale = 1.0f;
    }
};

// The start state of one body and the state expected after the given number of frames. The z
// components are carried along but not compared.
struct BodyCase
{
    const char* title;
    // Zero or less means immovable: such a body keeps its position and velocity whatever the
    // gravity.
    float invMass;
    KRVec3 velocity;
    KRVec3 gravity;
    // Written to the frame-rate controller to show that it has no influence: the case at 0.5
    // expects the same numbers as the one at 1.
    float timeScale;
    int frames;
    KRVec3 expectedVelocity;
    KRVec3 expectedPosition;
};

// GoogleTest finds this through the parameter's type and prints a case by its title; without it a
// failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BodyCase& c)
{
    return out << c.title;
}

// clang-format off
const BodyCase kBodyCases[] = {
    {"drag applies to x before the move", 1.0f, {100, 0, 0}, {0, 0, 0}, 1.0f, 1, {99, 0, 0}, {0.99f, 0, 0}},
    {"the y velocity is never damped", 1.0f, {0, 100, 0}, {0, 0, 0}, 1.0f, 1, {0, 100, 0}, {0, 1, 0}},
    {"drag once per frame", 1.0f, {100, 0, 0}, {0, 0, 0}, 1.0f, 2, {98.01f, 0, 0}, {1.9701f, 0, 0}},
    {"gravity times the mass: 1/57 falls at 1140", 1.0f / 57.0f, {0, 0, 0}, {0, -20, 0}, 1.0f, 1, {0, -11.4f, 0},
     {0, -0.114f, 0}},
    {"slow motion does not slow bodies", 1.0f, {100, 0, 0}, {0, 0, 0}, 0.5f, 1, {99, 0, 0}, {0.99f, 0, 0}},
    {"an immovable body stays put and gravity adds nothing", 0.0f, {100, 50, 0}, {0, -20, 0}, 1.0f, 3,
     {100, 50, 0}, {0, 0, 0}},
    {"a negative inverse mass does not move either", -1.0f, {100, 50, 0}, {0, -20, 0}, 1.0f, 3, {100, 50, 0},
     {0, 0, 0}},
};
// clang-format on

class BodyCases : public BodyTest, public ::testing::WithParamInterface<BodyCase>
{
};

// Each frame adds the acceleration, damps x, then moves. For x = 100 over two frames: 100 * 0.99 =
// 99 and a move of 0.99, then 99 * 0.99 = 98.01 and a move of 0.9801, together 1.9701. For gravity
// with inverse mass 1/57: -20 * 57 = -1140, times 0.01 is a velocity of -11.4, times 0.01 again a
// move of -0.114.
TEST_P(BodyCases, Integrates)
{
    const BodyCase& c = GetParam();
    GetInstance<FRC>()->mTimeScale = c.timeScale;
    GameObject object;
    auto* transform = object.AddComp<TransformComp>();
    auto* body = object.AddComp<RigidBody>();
    body->mInvMass = c.invMass;
    body->mVelocity = c.velocity;
    body->mGravity = c.gravity;
    object.Initialize();
    object.LateInitialize();
    // LateInitialize makes this link. Without it the body would not move and the position checks
    // below would say nothing about the integration.
    ASSERT_EQ(body->mTransform, transform);
    for (int i = 0; i < c.frames; ++i)
        GetInstance<Physics>()->Update();
    const KRVec3& v = body->mVelocity;
    const KRVec3& p = transform->mLocal.position;
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << c.title;
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f) << c.title;
    EXPECT_NEAR(p.x, c.expectedPosition.x, 1e-5f) << c.title;
    EXPECT_NEAR(p.y, c.expectedPosition.y, 1e-5f) << c.title;
    // The acceleration must be used up or dropped in each frame, for immovable bodies too, or
    // gravity would pile up from frame to frame.
    EXPECT_EQ(body->mAcceleration.y, 0.0f) << c.title;
}

INSTANTIATE_TEST_SUITE_P(RigidBody, BodyCases, ::testing::ValuesIn(kBodyCases));

// The body is updated directly here, not through the physics list, so that only its own handling
// of a missing transform is tested.
TEST_F(BodyTest, ABodyWithoutTransformNeitherMovesNorStoresUpAcceleration)
{
    GameObject object;
    auto* body = object.AddComp<RigidBody>();
    body->mGravity = KRVec3(0.0f, -20.0f, 0.0f);
    object.Initialize();
    object.LateInitialize();
    EXPECT_EQ(body->mTransform, nullptr);
    for (int i = 0; i < 10; ++i)
        body->Update();
    EXPECT_EQ(body->mVelocity.y, 0.0f);
    EXPECT_EQ(body->mAcceleration.y, 0.0f);

    // Linked later, it picks up one frame of gravity, not the ten it went without.
    auto* transform = object.AddComp<TransformComp>();
    // Adding the transform does not link it by itself after the body has started, so the lookup is
    // run a second time by hand.
    body->LateInitialize();
    body->Update();
    // One frame gives -20 * 0.01 = -0.2 and a move of -0.002. Had the ten earlier frames been
    // stored up, the velocity would come out near -2.2.
    EXPECT_NEAR(body->mVelocity.y, -20.0f * kDt, 1e-6f);
    EXPECT_NEAR(transform->mLocal.position.y, -20.0f * kDt * kDt, 1e-7f);
}

// The body's pointer must be null once the transform is gone, and a physics update in that state
// has to get by without it.
TEST_F(BodyTest, ARemovedTransformIsNoLongerMoved)
{
    GameObject object;
    auto* transform = object.AddComp<TransformComp>();
    auto* body = object.AddComp<RigidBody>();
    body->mVelocity = KRVec3(0.0f, 10.0f, 0.0f);
    object.Initialize();
    object.LateInitialize();
    object.RemoveComp(transform);
    GetInstance<Physics>()->Update();
    EXPECT_EQ(body->mTransform, nullptr);
}

TEST_F(BodyTest, JoinsOnceLeavesOnShutdownAndDeletion)
{
    // A reference to the live list, so each check below sees its current content and order.
    auto& bodies = GetInstance<Physics>()->mBodies;
    // On the heap, so that leaving the list by deletion can be tested apart from leaving it by
    // Shutdown.
    auto* a = new RigidBody;
    RigidBody b;
    a->Initialize();
    b.Initialize();
    a->Initialize();
    // Initializing a listed body again moves it to the end instead of adding a second entry: a, b
    // becomes b, a.
    EXPECT_EQ(bodies, (std::vector<RigidBody*>{&b, a}));
    b.Shutdown();
    EXPECT_EQ(bodies, (std::vector<RigidBody*>{a}));
    // Deleted while still listed and without a Shutdown, so the destructor has to take the pointer
    // out.
    delete a;
    EXPECT_TRUE(bodies.empty());
    b.Initialize();
    GetInstance<Physics>()->Clear();
    EXPECT_TRUE(bodies.empty());
    // Forgotten by a clear, a body joins again once and leaves again.
    b.Initialize();
    b.Initialize();
    EXPECT_EQ(bodies, (std::vector<RigidBody*>{&b}));
    b.Shutdown();
    EXPECT_TRUE(bodies.empty());
}

// Disabling does not take a body off the list; the update has to skip it. The velocity is along y,
// which has no drag, so one frame moves the enabled body exactly 100 * 0.01 = 1 unit.
TEST_F(BodyTest, PhysicsIntegratesEnabledBodiesOnly)
{
    GameObject awake, asleep;
    for (GameObject* object : {&awake, &asleep})
    {
        object->AddComp<TransformComp>();
        object->AddComp<RigidBody>()->mVelocity = KRVec3(0.0f, 100.0f, 0.0f);
        object->Initialize();
        object->LateInitialize();
    }
    asleep.SetEnabled(false);
    GetInstance<Physics>()->Update();
    EXPECT_FLOAT_EQ(awake.GetComp<TransformComp>()->mLocal.position.y, 1.0f);
    EXPECT_FLOAT_EQ(asleep.GetComp<TransformComp>()->mLocal.position.y, 0.0f);
}

TEST_F(BodyTest, RigidBodyBlock)
{
    RigidBody body;
    json block;
    body.ToJson(block);
    // Single-precision members, written as they are held.
    EXPECT_EQ(block, (json{{"Drag", 0.99f}, {"Gravity", {0.0f, 0.0f, 0.0f}}, {"InvMass", 1.0f}}));

    body.FromJson(json::parse(R"({"InvMass": 0.017543859, "Drag": 0.7, "Gravity": [0, -20, 0]})"));
    EXPECT_FLOAT_EQ(body.mInvMass, 0.017543859f);
    EXPECT_FLOAT_EQ(body.mDrag, 0.7f);
    EXPECT_FLOAT_EQ(body.mGravity.y, -20.0f);
    // A missing key keeps the value; a wrong type is the JSON library's error.
    body.FromJson(json::parse(R"({"Drag": 0.5})"));
    // Still the value from the block read before, not the default of 1.
    EXPECT_FLOAT_EQ(body.mInvMass, 0.017543859f);
    EXPECT_THROW(body.FromJson(json::parse(R"({"InvMass": "heavy"})")), json::type_error);
}

// Not built on EngineTest, because the world member begins the engine when it is constructed and
// ends it when it is destroyed.
class ColliderTest : public ::testing::Test
{
  protected:
    PhysicsWorld world;
    CollisionSystem* System() { return GetInstance<CollisionSystem>(); }
};

TEST_F(ColliderTest, FiledByKindUnderTheOwnersSpace)
{
    Box& mover = world.Add(BoxSpec{}, "Main");
    BoxSpec still;
    still.isStatic = true;
    Box& wall = world.Add(still, "Main");
    EXPECT_EQ(System()->mDynamic["Main"], (std::vector<Collider*>{mover.collider}));
    EXPECT_EQ(System()->mStatic["Main"], (std::vector<Collider*>{wall.collider}));
    // Nothing prevents a second entry.
    mover.collider->Initialize();
    EXPECT_EQ(System()->mDynamic["Main"].size(), 2u);
    // One Shutdown has to remove both entries; a single one left behind would outlive the
    // collider.
    mover.collider->Shutdown();
    EXPECT_TRUE(System()->mDynamic["Main"].empty());
}

// A collider must leave by where it was filed, not by its present flag or space. Looked up by the
// flag, this one would be searched for among the statics and its pointer would stay in the dynamic
// list.
TEST_F(ColliderTest, LeavesTheListItWasFiledInWhateverChangedSince)
{
    Box& box = world.Add(BoxSpec{}, "Main");
    box.collider->mbStatic = true; // changed behind the system's back: stays in the dynamic list
    EXPECT_EQ(System()->mDynamic["Main"].size(), 1u);
    box.collider->Shutdown();
    EXPECT_FALSE(System()->IsFiled(box.collider));

    Box& moved = world.Add(BoxSpec{}, "Main");
    world.SpaceNamed("Other")->AddChild(moved.object);
    moved.object->RemoveComp(moved.collider); // leaves while filed under its old space
    EXPECT_TRUE(System()->mDynamic["Main"].empty());
}

TEST_F(ColliderTest, DeletedCollidersLeaveTheirList)
{
    Box& box = world.Add(BoxSpec{}, "Main");
    // The Box in the world still holds pointers to the deleted object and its components, so
    // nothing may be read through it from here on.
    delete box.object;
    EXPECT_TRUE(System()->mDynamic["Main"].empty());
    world.Collide(); // nothing left to meet a freed collider
}

TEST_F(ColliderTest, OutsideASpaceAColliderIsNotFiled)
{
    GameObject loose;
    auto* collider = loose.AddComp<Collider>();
    loose.Initialize();
    EXPECT_FALSE(System()->IsFiled(collider));
    // Asks the whole map, so the collider is not filed under some other name either.
    EXPECT_TRUE(System()->mDynamic.empty());
}

TEST_F(ColliderTest, SetStaticMovesAFiledCollider)
{
    Box& box = world.Add(BoxSpec{}, "Main");
    // Unlike a plain write to mbStatic, this call also moves the entry to the other list.
    box.collider->SetStatic(true);
    EXPECT_TRUE(System()->mDynamic["Main"].empty());
    EXPECT_EQ(System()->mStatic["Main"], (std::vector<Collider*>{box.collider}));
    box.collider->SetStatic(false);
    EXPECT_EQ(System()->mDynamic["Main"], (std::vector<Collider*>{box.collider}));
    EXPECT_TRUE(System()->mStatic["Main"].empty());

    Collider unfiled;
    // With no list to move between, only the flag changes; the call must not file the collider as
    // a side effect.
    unfiled.SetStatic(true);
    EXPECT_TRUE(unfiled.mbStatic);
    EXPECT_FALSE(System()->IsFiled(&unfiled));
}

// One dynamic and one static collider in different spaces give each map a key of its own, so the
// checks fail if just the lists inside are emptied.
TEST_F(ColliderTest, ClearEmptiesBothMapsKeysIncluded)
{
    world.Add(BoxSpec{}, "Main");
    BoxSpec still;
    still.isStatic = true;
    world.Add(still, "Other");
    System()->Clear();
    EXPECT_TRUE(System()->mDynamic.empty());
    EXPECT_TRUE(System()->mStatic.empty());
}

// The parent's scale applies to the collider's offset as well as its size: y is 0 + 50 * 2 = 100,
// the width 10 * 2 = 20 and the height 20 * 2 = 40.
TEST_F(ColliderTest, WorldTransformFollowsTheObjectsTransform)
{
    BoxSpec spec;
    spec.x = 100.0f;
    spec.w = 10.0f;
    spec.h = 20.0f;
    Box& box = world.Add(spec);
    box.transform->mLocal.scale = KRVec2(2.0f, 2.0f);
    // Has to come before the colliders' update, which reads the parent's world transform and would
    // otherwise still see the scale of 1.
    box.transform->UpdateWorld();
    box.collider->mLocal.position = KRVec3(0.0f, 50.0f, 0.0f);
    System()->UpdateColliders();
    EXPECT_FLOAT_EQ(box.collider->mWorld.position.x, 100.0f);
    EXPECT_FLOAT_EQ(box.collider->mWorld.position.y, 100.0f);
    EXPECT_FLOAT_EQ(box.collider->mWorld.scale.x, 20.0f);
    EXPECT_FLOAT_EQ(box.collider->mWorld.scale.y, 40.0f);

    // Without a parent transform the world is the local transform.
    Collider bare;
    bare.mLocal.position = KRVec3(7.0f, 8.0f, 0.0f);
    bare.Update();
    EXPECT_FLOAT_EQ(bare.mWorld.position.x, 7.0f);
}

TEST_F(ColliderTest, LinksChangeOnlyWhenTheComponentIsThere)
{
    Box& box = world.Add(BoxSpec{});
    EXPECT_EQ(box.collider->mRigidBody, box.body);
    EXPECT_EQ(box.collider->mParentTransform, box.transform);
    EXPECT_EQ(box.body->mTransform, box.transform); // the exact type: never the collider

    GameObject bare;
    auto* collider = bare.AddComp<Collider>();
    // Set by hand on an object that has no body, to show that a lookup that finds nothing leaves
    // the pointer alone.
    collider->mRigidBody = box.body;
    collider->LateInitialize();
    EXPECT_EQ(collider->mRigidBody, box.body);
    // The collider is itself a kind of TransformComp; null proves that the lookup does not take
    // the collider for its own parent.
    EXPECT_EQ(collider->mParentTransform, nullptr);
    // Dropped before that body is removed below, since a departing body clears only the colliders
    // of its own object.
    collider->mRigidBody = nullptr;

    // A body that goes away takes itself out of its object's colliders.
    box.object->RemoveComp(box.body);
    EXPECT_EQ(box.collider->mRigidBody, nullptr);
}

TEST_F(ColliderTest, ColliderBlock)
{
    Collider collider;
    json block;
    collider.ToJson(block);
    EXPECT_EQ(block, json::parse(R"({"ColliderType": 2, "Ghost": false, "Position": [0.0, 0.0, 0.0],
        "Render": false, "Rotation": 0.0, "Scale": [1.0, 1.0], "Static": false})"));

    // The shape is given as 4.0 on purpose: a number with a fraction part must be read as the
    // integer shape too.
    collider.FromJson(json::parse(R"({"ColliderType": 4.0, "Static": true, "Render": true, "Ghost": true,
        "Position": [1, 500, 3], "Scale": [1000, 800], "Rotation": 0.5})"));
    EXPECT_EQ(collider.mShape, kShapeCircle);
    EXPECT_TRUE(collider.mbStatic && collider.mbRender && collider.mbGhost);
    EXPECT_FLOAT_EQ(collider.mLocal.position.y, 500.0f);
    EXPECT_FLOAT_EQ(collider.mLocal.scale.x, 1000.0f);
    EXPECT_FLOAT_EQ(collider.mLocal.rotation, 0.5f);

    json again;
    collider.ToJson(again);
    Collider copy;
    copy.FromJson(again);
    json third;
    copy.ToJson(third);
    // Comparing the two blocks covers every written key at once, so a key that is written but not
    // read back shows up here.
    EXPECT_EQ(third, again);

    // The optional keys may be missing; the rest keeps its value.
    collider.FromJson(json::parse(R"({"Position": [5, 6, 7]})"));
    EXPECT_EQ(collider.mShape, kShapeCircle);
    EXPECT_TRUE(collider.mbStatic);
    EXPECT_FLOAT_EQ(collider.mLocal.scale.y, 800.0f);
    EXPECT_THROW(collider.FromJson(json::parse(R"({"Ghost": "no"})")), json::type_error);
    // This parentage is why transform lookups need the exact type.
    EXPECT_EQ(collider.GetType()->mParent->mName, "TransformComp");
}

} // namespace
