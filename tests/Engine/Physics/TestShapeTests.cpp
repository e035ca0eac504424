// The shape tests through the pair table: every case in both argument orders, and again with every collider
// mirrored (negative scale x), which must not change anything.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROShapeTests.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace KRO;

namespace
{

// Angles are in radians. A quarter turn stands a 100 by 20 box upright, so it reaches 10 in x and
// 50 in y from its centre. An eighth turn puts a 50 by 50 square on its corner, reaching 25 *
// sqrt(2), about 35.36, along both axes.
constexpr float kQuarterTurn = 1.5707963f;
constexpr float kEighthTurn = 0.78539816f;

struct Shape
{
    int32_t code;
    float x, y;
    float w, h; // the world scale: width and height, or the radius in w
    float angle;
};

// Tells how the expected normal changes when the colliders trade places. Two equal boxes on one
// centre have no direction between them, so (1, 0) is expected in both orders. A circle on a box's
// centre still negates: (1, 0) with the box first, (-1, 0) with the circle first.
enum class Swapped
{
    Negated,   // the usual rule: the other order gives the opposite normal
    Unchanged, // degenerate cases whose fixed normal does not depend on the order
};

// One row of expectations. The normal leads from the first shape towards the second, and the depth
// is the overlap along it: boxes 100 wide and 90 apart give 50 + 50 - 90 = 10. When hasTest is
// false only the lookup is checked, and when touch is false the normal and depth are not read.
struct ShapeCase
{
    const char* title;
    Shape a;
    Shape b;
    bool hasTest;
    bool touch;
    float nx, ny, depth; // the contact for a first (all 0 for the point tests)
    Swapped swapped = Swapped::Negated;
};

// gtest prints a failing parameter through this operator, so a report shows the row's title in
// place of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c)
{
    return out << c.title;
}

constexpr int32_t P = kShapePoint, B = kShapeAABB, C = kShapeCircle, O = kShapeOBB, L = kShapeLineList;

// clang-format off
const ShapeCase kShapeCases[] = {
    // Box against box.
    {"boxes 90 apart overlap by 10 along x", {B, 0, 0, 100, 100, 0}, {B, 90, 0, 100, 100, 0}, true, true, 1, 0, 10},
    {"boxes exactly 100 apart do not touch", {B, 0, 0, 100, 100, 0}, {B, 100, 0, 100, 100, 0}, true, false, 0, 0, 0},
    {"boxes crossing like a plus sign do not touch", {B, 0, 0, 10, 100, 0}, {B, 0, 0, 100, 10, 0}, true, false, 0, 0,
     0},
    {"equal overlaps take the x axis", {B, 0, 0, 100, 100, 0}, {B, 90, 90, 100, 100, 0}, true, true, 1, 0, 10},
    {"the smaller overlap decides: y", {B, 0, 0, 100, 100, 0}, {B, 10, 95, 100, 100, 0}, true, true, 0, 1, 5},
    {"a box inside a box", {B, 20, 0, 10, 10, 0}, {B, 0, 0, 100, 100, 0}, true, true, -1, 0, 35},
    {"one box mirrored collides as unmirrored", {B, 0, 0, -100, 100, 0}, {B, 90, 0, 100, 100, 0}, true, true, 1, 0,
     10},
    {"two equal boxes on one centre", {B, 5, 5, 100, 100, 0}, {B, 5, 5, 100, 100, 0}, true, true, 1, 0, 100,
     Swapped::Unchanged},
    // Point against box, oriented box and circle: yes or no only.
    {"a point on the edge of a box touches", {P, 50, 0, 1, 1, 0}, {B, 0, 0, 100, 100, 0}, true, true, 0, 0, 0},
    {"a point on the corner of a box touches", {P, 50, -50, 1, 1, 0}, {B, 0, 0, 100, 100, 0}, true, true, 0, 0, 0},
    {"a point just outside a box", {P, 50.01f, 0, 1, 1, 0}, {B, 0, 0, 100, 100, 0}, true, false, 0, 0, 0},
    {"a point in a turned box", {P, 0, 45, 1, 1, 0}, {O, 0, 0, 100, 20, kQuarterTurn}, true, true, 0, 0, 0},
    {"a point beside a turned box", {P, 45, 0, 1, 1, 0}, {O, 0, 0, 100, 20, kQuarterTurn}, true, false, 0, 0, 0},
    {"a point exactly r from a circle's centre touches", {P, 6, 8, 1, 1, 0}, {C, 0, 0, 10, 10, 0}, true, true, 0, 0,
     0},
    {"a point just beyond r", {P, 10.01f, 0, 1, 1, 0}, {C, 0, 0, 10, 10, 0}, true, false, 0, 0, 0},
    // Circle against circle.
    {"circles of 10 and 30 with centres 35 apart", {C, 0, 0, 10, 10, 0}, {C, 21, 28, 30, 30, 0}, true, true, 0.6f,
     0.8f, 5},
    {"circles just touching", {C, 0, 0, 10, 10, 0}, {C, 40, 0, 30, 30, 0}, true, true, 1, 0, 0},
    {"circles apart", {C, 0, 0, 10, 10, 0}, {C, 40.01f, 0, 30, 30, 0}, true, false, 0, 0, 0},
    {"circles on one centre", {C, 3, 4, 10, 10, 0}, {C, 3, 4, 30, 30, 0}, true, true, 1, 0, 40, Swapped::Unchanged},
    // Box against circle.
    {"a circle centred in a box goes deeper than its radius", {B, 0, 0, 100, 100, 0}, {C, 40, 0, 10, 10, 0}, true,
     true, 1, 0, 20},
    {"a circle right of a box", {B, 0, 0, 100, 100, 0}, {C, 55, 0, 10, 10, 0}, true, true, 1, 0, 5},
    {"a circle at a box's corner, exactly r away", {B, 0, 0, 100, 100, 0}, {C, 56, 58, 10, 10, 0}, true, true, 0.6f,
     0.8f, 0},
    {"a circle off a box's corner", {B, 0, 0, 100, 100, 0}, {C, 57, 58, 10, 10, 0}, true, false, 0, 0, 0},
    {"a circle on the box's centre", {B, 0, 0, 100, 100, 0}, {C, 0, 0, 10, 10, 0}, true, true, 1, 0, 60},
    {"a circle centred on the box's edge", {B, 0, 0, 100, 100, 0}, {C, 50, 0, 10, 10, 0}, true, true, 1, 0, 10},
    // Box against oriented box.
    {"a box against a diamond", {B, 0, 0, 100, 100, 0}, {O, 80, 0, 50, 50, kEighthTurn}, true, true, 1, 0,
     5.3553391f},
    {"a box against an unturned oriented box", {B, 0, 0, 100, 100, 0}, {O, 90, 0, 100, 100, 0}, true, true, 1, 0,
     10},
    {"a box and an oriented box apart", {B, 0, 0, 100, 100, 0}, {O, 200, 0, 100, 100, kEighthTurn}, true, false, 0,
     0, 0},
    {"a box and an oriented box crossing like a plus sign", {B, 0, 0, 10, 100, 0}, {O, 0, 0, 100, 10, 0}, true,
     false, 0, 0, 0},
    // Circle against oriented box.
    {"a circle beside a turned box", {O, 0, 0, 100, 20, kQuarterTurn}, {C, 15, 0, 10, 10, 0}, true, true, 1, 0, 5},
    {"a circle centred in a turned box", {O, 0, 0, 100, 20, kQuarterTurn}, {C, 3, 30, 5, 5, 0}, true, true, 1, 0,
     12},
    {"a circle clear of a turned box", {O, 0, 0, 100, 20, kQuarterTurn}, {C, 25, 0, 10, 10, 0}, true, false, 0, 0,
     0},
    // Pairs the table has no test for never touch.
    {"point and point", {P, 0, 0, 1, 1, 0}, {P, 0, 0, 1, 1, 0}, false, false, 0, 0, 0},
    {"oriented box and oriented box", {O, 0, 0, 100, 100, 0}, {O, 10, 0, 100, 100, 0}, false, false, 0, 0, 0},
    {"line list and box", {L, 0, 0, 100, 100, 0}, {B, 0, 0, 100, 100, 0}, false, false, 0, 0, 0},
    {"line list and line list", {L, 0, 0, 100, 100, 0}, {L, 0, 0, 100, 100, 0}, false, false, 0, 0, 0},
};
// clang-format on

void Place(Collider& collider, const Shape& shape, bool mirrored)
{
    collider.mShape = shape.code;
    collider.mWorld.position = KRVec3(shape.x, shape.y, 0.0f);
    // Mirroring negates the width only, so a circle, whose radius sits in w, gets a negative one.
    // In the row whose first box already has a negative width, that box turns positive and the
    // other one becomes the mirrored box.
    collider.mWorld.scale = KRVec2(mirrored ? -shape.w : shape.w, shape.h);
    collider.mWorld.rotation = shape.angle;
}

class ShapeCases : public KROTest::EngineTest, public ::testing::WithParamInterface<ShapeCase>
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Initialize fills the pair table. Before it FindPairTest finds nothing, so each row with
        // hasTest set would stop at the lookup.
        GetInstance<CollisionSystem>()->Initialize();
    }

    // Runs the case with `first` and `second` in that order and checks the answer against the expectation
    // (normal multiplied by `sign`).
    void Check(const Shape& first, const Shape& second, bool mirrored, float sign, const char* order)
    {
        const ShapeCase& c = GetParam();
        Collider a, b;
        Place(a, first, mirrored);
        Place(b, second, mirrored);
        SCOPED_TRACE(std::string(order) + (mirrored ? ", mirrored" : ""));
        // The table gives the same function for both orders of a pair, while the colliders are
        // passed in the order of the call, so the function itself has to tell which is which.
        ShapeTest test = GetInstance<CollisionSystem>()->FindPairTest(a.mShape, b.mShape);
        // A failed ASSERT leaves only this call of Check, and the remaining orders and scales
        // still run. A null test that the row expects passes it, which is why the next line has to
        // return before the call.
        ASSERT_EQ(test != nullptr, c.hasTest);
        if (!test)
            return;
        Contact contact;
        // Point tests answer yes or no and leave the contact alone, so the zeros their rows expect
        // come from this Clear.
        contact.Clear();
        EXPECT_EQ(test(a, b, contact), c.touch);
        if (!c.touch)
            return;
        // Shapes on one centre have zero distance between them, and dividing by it would put NaN
        // into the normal.
        EXPECT_TRUE(std::isfinite(contact.normal.x) && std::isfinite(contact.normal.y) && std::isfinite(contact.depth));
        // The sign turns the normal only; the depth is the same in both orders. For the circles of
        // radius 10 and 30, the offset (21, 28) is 35 long, giving the normal (0.6, 0.8) and depth
        // 10 + 30 - 35 = 5, then (-0.6, -0.8) and again 5 when swapped.
        EXPECT_NEAR(contact.normal.x, sign * c.nx, 1e-4f);
        EXPECT_NEAR(contact.normal.y, sign * c.ny, 1e-4f);
        EXPECT_NEAR(contact.depth, c.depth, 1e-3f);
    }
};

TEST_P(ShapeCases, BothOrdersPlainAndMirrored)
{
    const ShapeCase& c = GetParam();
    const float swappedSign = c.swapped == Swapped::Negated ? -1.0f : 1.0f;
    for (bool mirrored : {false, true})
    {
        Check(c.a, c.b, mirrored, 1.0f, "a first");
        Check(c.b, c.a, mirrored, swappedSign, "b first");
    }
}

INSTANTIATE_TEST_SUITE_P(ShapeTests, ShapeCases, ::testing::ValuesIn(kShapeCases));

TEST(ShapeTable, HoldsExactlyTheEightPairs)
{
    // A local system rather than the shared instance, so the lookup before Initialize sees a table
    // that no other test has filled.
    CollisionSystem system;
    EXPECT_EQ(system.FindPairTest(kShapeAABB, kShapeAABB), nullptr); // nothing before start-up
    system.Initialize();
    EXPECT_EQ(system.mPairTests.size(), 8u);
    EXPECT_EQ(system.mIterations, 50);
    EXPECT_FLOAT_EQ(system.mRestitution, 0.908f);
    EXPECT_EQ(system.FindPairTest(kShapeOBB, kShapeCircle), &TestCircleToOBB);
    EXPECT_EQ(system.FindPairTest(kShapeCircle, kShapeOBB), &TestCircleToOBB);
    EXPECT_EQ(system.FindPairTest(kShapeAABB, kShapePoint), &TestPointToAABB);
    EXPECT_EQ(system.FindPairTest(kShapeOBB, kShapeAABB), &TestAABBToOBB);
}

TEST(ShapeTests, PointInOrientedBoxIncludesTheEdges)
{
    EXPECT_TRUE(PointInOBB(KRVec2(50, 10), KRVec2(0, 0), 100, 20, 0.0f));
    EXPECT_FALSE(PointInOBB(KRVec2(50.01f, 0), KRVec2(0, 0), 100, 20, 0.0f));
    // The point lies 40 from the centre along y, within the 50 the turned box reaches there.
    // Unturned it would reach only 10, so a test that ignored the angle would fail here.
    EXPECT_TRUE(PointInOBB(KRVec2(100, 60), KRVec2(100, 100), 100, 20, kQuarterTurn));
    EXPECT_TRUE(PointInOBB(KRVec2(100, 60), KRVec2(100, 100), -100, -20, kQuarterTurn)); // mirrored
}

TEST(ShapeTests, PointTestsLeaveTheContactAsItWas)
{
    Collider point, box;
    point.mShape = kShapePoint;
    box.mShape = kShapeAABB;
    box.mWorld.scale = KRVec2(100, 100);
    Contact contact;
    // Values other than zero, so that a point test which cleared or overwrote the contact would
    // show.
    contact.normal = KRVec2(3, 4);
    contact.depth = 7;
    EXPECT_TRUE(TestPointToAABB(point, box, contact));
    EXPECT_EQ(contact.normal.x, 3.0f);
    EXPECT_EQ(contact.depth, 7.0f);
    contact.Clear();
    EXPECT_EQ(contact.normal.x, 0.0f);
    EXPECT_EQ(contact.normal.y, 0.0f);
    EXPECT_EQ(contact.depth, 0.0f);
}

} // namespace
