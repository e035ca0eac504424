#pragma once
// Geometry records and tests: point in rectangle, rectangle against rectangle and against a segment, the side of
// a line a point lies on, and ray casts against boxes and a plane of constant depth. The ray casts return the
// distance along the ray in multiples of the direction vector (which need not be of unit length), or -1 for a
// miss. Every function is exported from libkrmath under its C++ name, so nothing here is inline.

#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec3.h"
#include "Engine/Math/Transform3D.h"

namespace KRO
{

struct Rect2D
{
    KRVec2 position; // the centre
    KRVec2 size;     // full width and height

    Rect2D(); // all zero
    Rect2D(const Rect2D&) = default;
    Rect2D(Rect2D&&) = default;
    Rect2D& operator=(const Rect2D&) = default;
    Rect2D& operator=(Rect2D&&) = default;

    bool Contains(const KRVec2& p) const; // PointInRect(p, position, size)
};

struct Line2D
{
    KRVec2 start;
    KRVec2 end;

    Line2D(); // all zero
    Line2D(const Line2D&) = default;
    Line2D(Line2D&&) = default;
    Line2D& operator=(const Line2D&) = default;
    Line2D& operator=(Line2D&&) = default;

    // The unit normal on the left of the direction start -> end; (0, 0) for a line shorter than 1e-5.
    KRVec2 GetNormal() const;
};

struct Ray3D
{
    KRVec3 origin;
    KRVec3 direction; // need not be of unit length

    Ray3D(); // all zero
    Ray3D(const Ray3D&) = default;
    Ray3D(Ray3D&&) = default;
    Ray3D& operator=(const Ray3D&) = default;
    Ray3D& operator=(Ray3D&&) = default;
};

// The edges belong to the rectangle.
bool PointInRect(const KRVec2& p, KRVec2 centre, KRVec2 size);
// Touching rectangles overlap.
bool TestRecttoRect(const Rect2D& a, const Rect2D& b);
// Perp(b - a) . (p - a): positive when p lies left of a -> b, negative on the right, 0 on the line; the distance
// times the length of b - a.
float TestPointToLine(KRVec2 p, KRVec2 a, KRVec2 b);
// True when some corner projects strictly inside the segment's span, the centre lies within half a diagonal of
// the infinite line, and some corner lies strictly on the RIGHT of start -> end. A rectangle wholly on the left
// gives false, one wholly on the right (within half a diagonal) gives true even without touching the segment.
bool TestRecttoLine(Rect2D r, Line2D l);

// Slab test: the distance at which the ray enters the box from min to max, 0 when the origin is inside, -1 for a
// miss. A zero direction component hits only when the origin lies within that slab.
float RayToAABB(const KRVec3& origin, const KRVec3& dir, const KRVec3& min, const KRVec3& max);
float RayToAABB(const Ray3D& ray, const KRVec3& min, const KRVec3& max);
// The same against the unit box (-0.5..0.5 on each axis) placed by box.
float RayToOBB(const KRVec3& origin, const KRVec3& dir, const Transform3D& box);
float RayToOBB(const Ray3D& ray, const Transform3D& box);
// (z - origin.z) / dir.z: negative when the plane lies behind the origin, inf or NaN when dir.z is 0.
float RayToZPlane(const KRVec3& origin, const KRVec3& dir, float z);
float RayToZPlane(const Ray3D& ray, float z);

} // namespace KRO
