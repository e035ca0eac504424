#pragma once
// The narrow phase of collision: shape codes, the contact a test fills, and the eight shape tests.
//
// All geometry is 2D and read from each collider's world transform (Collider::mWorld, computed once per
// frame before the collision pass):
//   POINT  (1)   the position
//   AABB   (2)   a box: centre = position, width = |scale x|, height = |scale y|
//   CIRCLE (4)   a circle: centre = position, radius = |scale x| (the whole scale x, not half)
//   OBB    (5)   a box as AABB, turned by the rotation (radians, counter-clockwise)
//   LINELIST(16) no geometry, no test
// Extents are taken as absolute values everywhere, so a mirrored object (negative scale) collides exactly
// like its unmirrored twin.
//
// Every test takes the pair's first collider a and second collider b in either order of their two shapes
// (it finds which is which by the codes) and returns true when they touch. Inside includes the edge unless
// stated otherwise. The tests with an extent fill the contact: a unit normal pointing from a towards b and
// the penetration depth along it. The three tests with a point only answer yes or no and leave the contact
// as it was (the pass clears it before every test). Where the normal is undefined (two circles with the
// same centre) it is (1, 0), so no test ever produces NaN from finite input.
#include "Engine/Math/KRVec2.h"

#include <cstdint>

namespace KRO
{

class Collider;
struct Transform;

constexpr int32_t kShapePoint = 1;
constexpr int32_t kShapeAABB = 2;
constexpr int32_t kShapeCircle = 4;
constexpr int32_t kShapeOBB = 5;
constexpr int32_t kShapeLineList = 16;

struct Contact
{
    KRVec2 normal; // from the first collider towards the second
    float depth = 0.0f;

    // Normal (0, 0), depth 0.
    void Clear();
};

using ShapeTest = bool (*)(const Collider& a, const Collider& b, Contact& contact);

// True when the point lies in the box: c.x - w/2 <= p.x <= c.x + w/2 and the same in y.
bool TestPointToAABB(const Collider& a, const Collider& b, Contact& contact);
// PointInOBB with the box's centre, extents and rotation.
bool TestPointToOBB(const Collider& a, const Collider& b, Contact& contact);
// True when radius >= |p - c|.
bool TestPointToCircle(const Collider& a, const Collider& b, Contact& contact);
// Strict overlap on both axes, the smaller overlap as depth (x on a tie), and then only when a corner of one
// box lies in the other: two boxes crossing like a plus sign do not touch.
bool TestAABBToAABB(const Collider& a, const Collider& b, Contact& contact);
// The circle's centre clamped to the box; touch when radius >= the distance to the clamped point. A centre
// inside the box gives depth = overlap on the smaller axis + radius.
bool TestAABBToCircle(const Collider& a, const Collider& b, Contact& contact);
// Both as oriented boxes (the AABB with its own world rotation), decided by ContactOBBOBB.
bool TestAABBToOBB(const Collider& a, const Collider& b, Contact& contact);
// Touch when the centres are at most ra + rb apart; depth = ra + rb - distance.
bool TestCircleToCircle(const Collider& a, const Collider& b, Contact& contact);
// TestAABBToCircle in the box's own frame, the normal turned back into the world.
bool TestCircleToOBB(const Collider& a, const Collider& b, Contact& contact);

// True when p lies in the box of centre c, width w, height h turned by angle (edges included).
bool PointInOBB(const KRVec2& p, const KRVec2& c, float w, float h, float angle);
// Separating-axis test of two oriented boxes given by their world transforms: the four box axes (a's, then
// b's), all four overlaps strictly positive, the smallest as depth (the earlier axis on a tie), the normal
// towards b; then, as for AABBs, only when a corner of one box lies in the other.
bool ContactOBBOBB(const Transform& a, const Transform& b, Contact& contact);

} // namespace KRO
