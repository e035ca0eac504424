// Geometry records and tests: rectangles, lines, and the ray casts against boxes and a depth plane.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/Math/KRGeometry.h"
#include "MathTestUtil.h"

using namespace KRO;
using KROTest::ExpectNear;
using KROTest::kPi;

namespace
{
// Negated below as the expected RayToZPlane result when a nonzero height is divided by a zero z
// direction.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The first argument goes into position, so a Rect2D is placed by its centre, not by a corner.
// Size is the full width and height, and the tests below work with half of it on either side.
Rect2D MakeRect(KRVec2 centre, KRVec2 size)
{
    Rect2D r;
    r.position = centre;
    r.size = size;
    return r;
}

Line2D MakeLine(KRVec2 s, KRVec2 e)
{
    Line2D l;
    l.start = s;
    l.end = e;
    return l;
}

// Default-constructed records must hold zeros in their vectors, and the tolerance of 0 leaves no
// room for leftover values. A default ray therefore has no direction until a caller sets one.
TEST(MathGeometry, RecordsDefaultToZero)
{
    const Rect2D r;
    const Line2D l;
    const Ray3D ray;
    ExpectNear(r.position, KRVec2(0.0f, 0.0f), 0.0f);
    ExpectNear(r.size, KRVec2(0.0f, 0.0f), 0.0f);
    ExpectNear(l.start, KRVec2(0.0f, 0.0f), 0.0f);
    ExpectNear(l.end, KRVec2(0.0f, 0.0f), 0.0f);
    ExpectNear(ray.origin, KRVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ExpectNear(ray.direction, KRVec3(0.0f, 0.0f, 0.0f), 0.0f);
}

TEST(MathGeometry, PointInRectIncludesTheEdges)
{
    struct Case
    {
        KRVec2 p, centre, size;
        bool inside;
    };
    // Each row is point, centre, full size, expected answer. Size 2 reaches 1 to either side, so x
    // = 1 is in and 1.001 is out. Height 1 around y = 20 ends at 20.5, so 21 is out. A rectangle
    // of zero size still contains its own centre, and a NaN coordinate must give false.
    const Case cases[] = {
        {{1.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}, true},   {{1.001f, 0.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}, false},
        {{-1.0f, -1.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}, true}, {{10.0f, 21.0f}, {10.0f, 20.0f}, {4.0f, 1.0f}, false},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, true},   {{kNaN, 0.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}, false},
    };
    for (const Case& c : cases)
    {
        // The free function and the Contains member answer the same row, so the two cannot drift
        // apart unnoticed.
        EXPECT_EQ(PointInRect(c.p, c.centre, c.size), c.inside) << "(" << c.p.x << ", " << c.p.y << ")";
        EXPECT_EQ(MakeRect(c.centre, c.size).Contains(c.p), c.inside);
    }
}

// Two rectangles overlap when, on both axes, the centres are no farther apart than the sum of the
// half sizes. Against the 2 x 2 box that sum is 1 + 1 = 2 for the first pair, so 2.0 touches and
// 2.001 does not. For the 1 x 1 boxes it is 1.5, so the third pair meets at a single corner and
// 1.6 misses.
TEST(MathGeometry, TouchingRectanglesOverlap)
{
    const Rect2D a = MakeRect({0.0f, 0.0f}, {2.0f, 2.0f});
    EXPECT_TRUE(TestRecttoRect(a, MakeRect({2.0f, 0.0f}, {2.0f, 2.0f})));
    EXPECT_FALSE(TestRecttoRect(a, MakeRect({2.001f, 0.0f}, {2.0f, 2.0f})));
    EXPECT_TRUE(TestRecttoRect(a, MakeRect({-1.5f, 1.5f}, {1.0f, 1.0f})));
    EXPECT_FALSE(TestRecttoRect(a, MakeRect({0.0f, 1.6f}, {1.0f, 1.0f})));
}

// The value is the cross product of the line's direction with the offset to the point, positive on
// the left. It is not divided by the length, so it is no distance: a point 2 below a line of
// length 2 gives -4. The line has no ends here, so (5, 0) still gives 0, and so does a line of
// zero length.
TEST(MathGeometry, PointToLineIsSignedByTheSide)
{
    EXPECT_EQ(TestPointToLine({0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}), 1.0f);
    EXPECT_EQ(TestPointToLine({0.0f, -2.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}), -4.0f);
    EXPECT_EQ(TestPointToLine({5.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}), 0.0f);
    EXPECT_EQ(TestPointToLine({1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), 0.0f);
}

// The direction (dx, dy) becomes (-dy, dx) and is scaled to length 1: (0, -4) turns into (4, 0)
// and then (1, 0). The guard is a threshold rather than a test for exact zero, so a length of 1e-6
// also yields the zero vector.
TEST(MathGeometry, LineNormalPointsLeftAndIsGuarded)
{
    ExpectNear(MakeLine({0.0f, 0.0f}, {2.0f, 0.0f}).GetNormal(), KRVec2(0.0f, 1.0f), 0.0f);
    ExpectNear(MakeLine({1.0f, 1.0f}, {1.0f, -3.0f}).GetNormal(), KRVec2(1.0f, 0.0f), 0.0f);
    ExpectNear(MakeLine({3.0f, 3.0f}, {3.0f, 3.0f}).GetNormal(), KRVec2(0.0f, 0.0f), 0.0f);
    ExpectNear(MakeLine({0.0f, 0.0f}, {1e-6f, 0.0f}).GetNormal(), KRVec2(0.0f, 0.0f), 0.0f);
}

TEST(MathGeometry, RectToLineAnswersForTheRightHandSideAsWritten)
{
    // A 2 x 2 rectangle against the segment (0, 0) -> (4, 0). The test is one-sided: a rectangle wholly on the
    // right of the direction counts as touching when its centre is within half a diagonal of the line.
    struct Case
    {
        KRVec2 centre;
        bool expected;
    };
    // Half a diagonal of the 2 x 2 box is about 1.414, which is why 1.2 and 1.5 fall on different
    // sides of the limit. The span rule looks at corners: centre x = 4.5 puts the left ones at
    // 3.5, inside 0 to 4, while x = 6 puts them at 5.
    const Case cases[] = {
        {{1.0f, -0.5f}, true}, // corners on both sides
        {{1.0f, 1.2f}, false}, // all on the left, centre within half a diagonal
        {{1.0f, -1.2f}, true}, // all on the right, centre within half a diagonal
        {{1.0f, 1.5f}, false}, // farther than half a diagonal
        {{1.0f, 5.0f}, false},  {{1.0f, -5.0f}, false},
        {{-3.0f, 0.0f}, false},                       // no corner projects into the segment's span
        {{6.0f, 0.0f}, false},  {{4.5f, 0.0f}, true}, // the left corners project inside
    };
    const Line2D l = MakeLine({0.0f, 0.0f}, {4.0f, 0.0f});
    for (const Case& c : cases)
    {
        EXPECT_EQ(TestRecttoLine(MakeRect(c.centre, {2.0f, 2.0f}), l), c.expected)
            << "centre (" << c.centre.x << ", " << c.centre.y << ")";
    }
}

TEST(MathGeometry, RayToAABB)
{
    struct Case
    {
        const char* name;
        KRVec3 o, d;
        // Expected ray parameter at entry, in multiples of d: 0 when the origin is already inside,
        // -1 for a miss.
        float t;
    };
    const KRVec3 mn(0.0f, 0.0f, 0.0f), mx(1.0f, 1.0f, 1.0f);
    // The box spans 0 to 1 on each axis. Because t counts in direction lengths, the 5 units to the
    // face x = 0 take 5 / 2 = 2.5 with direction (2, 0, 0). Negative zero has a reciprocal of
    // minus infinity, which swaps the two ends of a slab and must not change the answer.
    const Case cases[] = {
        {"enters at 5", {-5.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 5.0f},
        {"inside", {0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 0.0f},
        {"passes above", {-5.0f, 2.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, -1.0f},
        {"box behind", {5.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, -1.0f},
        {"from behind the box", {5.0f, 0.5f, 0.5f}, {-1.0f, 0.0f, 0.0f}, 4.0f},
        {"diagonal", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, 1.0f},
        {"direction length counts", {-5.0f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f}, 2.5f},
        {"along z", {0.5f, 0.5f, 10.0f}, {0.0f, 0.0f, -1.0f}, 9.0f},
        {"negative zero direction", {-5.0f, 0.5f, 0.5f}, {1.0f, -0.0f, -0.0f}, 5.0f},
        // Running exactly along a face: 0 * inf is NaN, and the slab rule keeps the interval found so far.
        {"along the face y = 0", {-5.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, 5.0f},
        {"zero direction inside", {0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, 0.0f},
        {"zero direction outside", {2.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, -1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(RayToAABB(c.o, c.d, mn, mx), c.t) << c.name;
        Ray3D ray;
        ray.origin = c.o;
        ray.direction = c.d;
        EXPECT_FLOAT_EQ(RayToAABB(ray, mn, mx), c.t) << c.name;
    }
}

TEST(MathGeometry, RayToOBB)
{
    // A default transform stands for a box of side 1 centred on the origin. From x = -2 the near
    // face at -0.5 is 1.5 away, and a ray at y = 1 passes above the top at 0.5.
    const Transform3D unit;
    EXPECT_FLOAT_EQ(RayToOBB(KRVec3(-2.0f, 0.0f, 0.0f), KRVec3(1.0f, 0.0f, 0.0f), unit), 1.5f);
    EXPECT_FLOAT_EQ(RayToOBB(KRVec3(-2.0f, 1.0f, 0.0f), KRVec3(1.0f, 0.0f, 0.0f), unit), -1.0f);

    // A box 4 long on x, turned a quarter about z and moved to (10, 0, 0): it now stretches along y.
    const Transform3D box(KRVec3(10.0f, 0.0f, 0.0f), KRVec3(4.0f, 1.0f, 1.0f),
                          Quaternion::MakeAxisAngle(KRVec3(0.0f, 0.0f, 1.0f), kPi / 2.0f));
    // The scale is the full length, so after the turn the box covers y from -2 to 2 and x from 9.5
    // to 10.5. That gives 10 - 2 = 8 along y and 9.5 along x. The ray at y = 2.5 misses by height
    // alone, since its z is only about 0.01 at the box.
    EXPECT_NEAR(RayToOBB(KRVec3(10.0f, -10.0f, 0.0f), KRVec3(0.0f, 1.0f, 0.0f), box), 8.0f, 1e-4f);
    EXPECT_NEAR(RayToOBB(KRVec3(0.0f, 0.0f, 0.0f), KRVec3(1.0f, 0.0f, 0.0f), box), 9.5f, 1e-4f);
    EXPECT_EQ(RayToOBB(KRVec3(0.0f, 2.5f, 0.0f), KRVec3(1.0f, 0.0f, 1e-3f), box), -1.0f);
    Ray3D ray;
    ray.origin = KRVec3(10.0f, -10.0f, 0.0f);
    ray.direction = KRVec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(RayToOBB(ray, box), 8.0f, 1e-4f);
}

// The result is (plane z - origin z) / direction z, returned as it comes: (0 - 10) / -2 = 5. A
// plane behind the ray gives a negative value, here -5, and not a fixed miss marker. A ray
// parallel to the plane divides by zero, giving an infinity, or NaN when it starts in the plane,
// so callers have to check the value before using it.
TEST(MathGeometry, RayToZPlane)
{
    EXPECT_EQ(RayToZPlane(KRVec3(0.0f, 0.0f, 10.0f), KRVec3(0.0f, 0.0f, -2.0f), 0.0f), 5.0f);
    EXPECT_EQ(RayToZPlane(KRVec3(0.0f, 0.0f, 10.0f), KRVec3(0.0f, 0.0f, 2.0f), 0.0f), -5.0f);
    EXPECT_EQ(RayToZPlane(KRVec3(3.0f, 4.0f, 1.0f), KRVec3(1.0f, 1.0f, 1.0f), 4.0f), 3.0f);
    EXPECT_EQ(RayToZPlane(KRVec3(0.0f, 0.0f, 10.0f), KRVec3(1.0f, 0.0f, 0.0f), 0.0f), -kInf);
    EXPECT_TRUE(std::isnan(RayToZPlane(KRVec3(0.0f, 0.0f, 0.0f), KRVec3(1.0f, 0.0f, 0.0f), 0.0f)));
    Ray3D ray;
    ray.origin = KRVec3(0.0f, 0.0f, 10.0f);
    ray.direction = KRVec3(0.0f, 0.0f, -2.0f);
    EXPECT_EQ(RayToZPlane(ray, 0.0f), 5.0f);
}

} // namespace
