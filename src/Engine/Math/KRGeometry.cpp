/*
 * Implements the 2D overlap and side tests and the ray casts. The 2D tests work from centres and
 * half sizes. The box casts all end in one slab test, which narrows an interval tmin..tmax axis by
 * axis and misses as soon as it is empty; the oriented box gets there by moving the ray into box
 * space.
 */
#include "Engine/Math/KRGeometry.h"

namespace KRO
{
namespace
{
// Caps tmax at a finite value. For a zero direction component with the origin outside the slab,
// tmin can become infinity, and only a finite tmax makes tmin > tmax report the miss.
constexpr float kLargest = 3.4028235e38f;

// The slab test's own max/min: a NaN in a gives b back, so a ray running exactly along a slab face keeps the
// interval found so far instead of poisoning it.
float Larger(float a, float b)
{
    return a > b ? a : b;
}

float Smaller(float a, float b)
{
    return a < b ? a : b;
}
} // namespace

Rect2D::Rect2D() : position(), size() {}

bool Rect2D::Contains(const KRVec2& p) const
{
    return PointInRect(p, position, size);
}

Line2D::Line2D() : start(), end() {}

KRVec2 Line2D::GetNormal() const
{
    return KRVec2(-(end.y - start.y), end.x - start.x).Normalize();
}

Ray3D::Ray3D() : origin(), direction() {}

bool PointInRect(const KRVec2& p, KRVec2 centre, KRVec2 size)
{
    return centre.x - size.x / 2.0f <= p.x && p.x <= centre.x + size.x / 2.0f && centre.y - size.y / 2.0f <= p.y &&
           p.y <= centre.y + size.y / 2.0f;
}

bool TestRecttoRect(const Rect2D& a, const Rect2D& b)
{
    // Adding the half sizes reduces the test to a point in a box: widths 2 and 4 give h.x = 3, so
    // centres exactly 3 apart still touch.
    const KRVec2 h = (a.size + b.size) / 2.0f;
    return a.position.x - h.x <= b.position.x && b.position.x <= a.position.x + h.x &&
           a.position.y - h.y <= b.position.y && b.position.y <= a.position.y + h.y;
}

float TestPointToLine(KRVec2 p, KRVec2 a, KRVec2 b)
{
    const KRVec2 n = (b - a).Perp();
    return n * p - n * a;
}

bool TestRecttoLine(Rect2D r, Line2D l)
{
    const float hx = r.size.x * 0.5f;
    const float hy = r.size.y * 0.5f;
    const KRVec2 corners[4] = {r.position + KRVec2(-hx, hy), r.position + KRVec2(hx, hy), r.position + KRVec2(-hx, -hy),
                               r.position + KRVec2(hx, -hy)};
    const KRVec2& s = l.start;
    const KRVec2& e = l.end;
    const KRVec2 d = e - s;

    int inside = 0;
    for (const KRVec2& c : corners)
    {
        // The first product is negative when the corner lies ahead of the start, the second when
        // it lies before the end. A segment of zero length makes both 0, so the function returns
        // false.
        if ((c - s) * (s - e) < 0.0f && (c - e) * d < 0.0f)
        {
            ++inside;
        }
    }
    if (inside == 0)
    {
        return false;
    }

    // Compared as squares to avoid a root: a 6 by 8 rectangle gives 9 + 16 = 25, a limit of 5 from
    // the line.
    if ((r.position - s).ProjectPerp(d).LengthSq() > hx * hx + hy * hy)
    {
        return false;
    }

    const KRVec2 n = d.Perp();
    for (const KRVec2& c : corners)
    {
        if (n * c - n * s < 0.0f)
        {
            return true;
        }
    }
    return false;
}

float RayToAABB(const KRVec3& o, const KRVec3& d, const KRVec3& min, const KRVec3& max)
{
    const float ix = 1.0f / d.x;
    // The sign picks the face met first. With o.x = 5, d.x = -2 and a box from 0 to 1, ix is -0.5,
    // the near face is 1 and the interval is 2 to 2.5.
    float nearV = ix >= 0.0f ? min.x : max.x;
    float farV = ix >= 0.0f ? max.x : min.x;
    float tmin = Larger((nearV - o.x) * ix, 0.0f);
    float tmax = Smaller((farV - o.x) * ix, kLargest);
    if (tmin > tmax)
    {
        return -1.0f;
    }

    const float iy = 1.0f / d.y;
    nearV = iy >= 0.0f ? min.y : max.y;
    farV = iy >= 0.0f ? max.y : min.y;
    tmin = Larger((nearV - o.y) * iy, tmin);
    tmax = Smaller((farV - o.y) * iy, tmax);
    if (tmin > tmax)
    {
        return -1.0f;
    }

    const float iz = 1.0f / d.z;
    nearV = iz >= 0.0f ? min.z : max.z;
    farV = iz >= 0.0f ? max.z : min.z;
    const float t = Larger((nearV - o.z) * iz, tmin);
    if (t > Smaller((farV - o.z) * iz, tmax))
    {
        return -1.0f;
    }
    return t;
}

float RayToAABB(const Ray3D& ray, const KRVec3& min, const KRVec3& max)
{
    return RayToAABB(ray.origin, ray.direction, min, max);
}

float RayToOBB(const KRVec3& origin, const KRVec3& dir, const Transform3D& box)
{
    // In box space the box is the unit cube; the direction maps linearly, so distances agree with world space.
    const KRMtx44 m = box.GetInverseMatrix();
    // The mapped direction is not normalised: a box scaled by 2 halves both the direction and the
    // gap to the face, so their ratio stays the same.
    return RayToAABB(m.MultVec(origin), m.MultVecSR(dir), KRVec3(-0.5f, -0.5f, -0.5f), KRVec3(0.5f, 0.5f, 0.5f));
}

float RayToOBB(const Ray3D& ray, const Transform3D& box)
{
    return RayToOBB(ray.origin, ray.direction, box);
}

float RayToZPlane(const KRVec3& origin, const KRVec3& dir, float z)
{
    const KRVec3 n(0.0f, 0.0f, 1.0f);
    // With origin.z = 10, dir.z = -2 and z = 4 this is -6 / -2 = 3. Here -1 is an ordinary result,
    // a plane one direction length behind the origin.
    return (n * KRVec3(0.0f, 0.0f, z) - n * origin) / (n * dir);
}

float RayToZPlane(const Ray3D& ray, float z)
{
    return RayToZPlane(ray.origin, ray.direction, z);
}

} // namespace KRO
