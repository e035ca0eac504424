#include "Engine/Physics/KROShapeTests.h"

#include "Engine/Math/Transform.h"
#include "Engine/Physics/KROCollider.h"

#include <cmath>

namespace KRO
{

namespace
{
// Plain float pairs keep the inner loops free of calls into the math library.
struct V2
{
    float x;
    float y;
};

V2 PositionOf(const Transform& t)
{
    return {t.position.x, t.position.y};
}

// Half extents; absolute so that a mirrored box is the same box.
V2 HalfExtentsOf(const Transform& t)
{
    return {std::fabs(t.scale.x) * 0.5f, std::fabs(t.scale.y) * 0.5f};
}

float RadiusOf(const Collider& c)
{
    return std::fabs(c.mWorld.scale.x);
}

void SetContact(Contact& contact, float nx, float ny, float depth)
{
    contact.normal.x = nx;
    contact.normal.y = ny;
    contact.depth = depth;
}

// The first collider whose code is `shape` (a when both or neither are), and the other one.
void Split(const Collider& a, const Collider& b, int32_t shape, const Collider*& match, const Collider*& other)
{
    const bool aMatches = a.mShape == shape || b.mShape != shape;
    match = aMatches ? &a : &b;
    other = aMatches ? &b : &a;
}

bool PointInBox(V2 p, V2 centre, V2 half)
{
    return centre.x - half.x <= p.x && p.x <= centre.x + half.x && centre.y - half.y <= p.y && p.y <= centre.y + half.y;
}

// A box centred at the origin (half extents `half`) against a circle of centre q and radius r. On a touch
// the normal points from the box to the circle.
bool BoxCircle(V2 half, V2 q, float r, float& nx, float& ny, float& depth)
{
    // The point of the box nearest to the centre; `outside` tells whether the centre had to be moved.
    const V2 clamped{std::fmin(std::fmax(q.x, -half.x), half.x), std::fmin(std::fmax(q.y, -half.y), half.y)};
    const bool outside = q.x > half.x || q.x < -half.x || q.y > half.y || q.y < -half.y;
    const float vx = q.x - clamped.x;
    const float vy = q.y - clamped.y;
    const float distance = std::sqrt(vx * vx + vy * vy);
    if (!(r >= distance))
        return false;
    if (!outside)
    {
        // The centre is in the box: push out along the axis of the smaller overlap, the whole radius added.
        const float ox = half.x - std::fabs(q.x);
        const float oy = half.y - std::fabs(q.y);
        nx = 1.0f;
        ny = 0.0f;
        depth = ox + r;
        if (ox > oy)
        {
            nx = 0.0f;
            ny = 1.0f;
            depth = oy + r;
        }
        if (q.x * nx + q.y * ny < 0.0f)
        {
            nx = -nx;
            ny = -ny;
        }
        return true;
    }
    // Only rounding could make the distance 0 here; never divide by it.
    nx = distance > 0.0f ? vx / distance : 1.0f;
    ny = distance > 0.0f ? vy / distance : 0.0f;
    depth = r - distance;
    return true;
}

// The corners c +- (w/2) u +- (h/2) v of a box turned by `angle`.
void CornersOf(V2 centre, V2 half, float angle, V2 out[4])
{
    const float c = std::cos(angle), s = std::sin(angle);
    const V2 u{c * half.x, s * half.x};
    const V2 v{-s * half.y, c * half.y};
    out[0] = {centre.x + u.x + v.x, centre.y + u.y + v.y};
    out[1] = {centre.x - u.x + v.x, centre.y - u.y + v.y};
    out[2] = {centre.x - u.x - v.x, centre.y - u.y - v.y};
    out[3] = {centre.x + u.x - v.x, centre.y + u.y - v.y};
}

bool PointInTurnedBox(V2 p, V2 centre, V2 half, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    // R(-angle) * d
    const float qx = c * dx + s * dy;
    const float qy = -s * dx + c * dy;
    return -half.x <= qx && qx <= half.x && -half.y <= qy && qy <= half.y;
}
} // namespace

void Contact::Clear()
{
    normal.x = 0.0f;
    normal.y = 0.0f;
    depth = 0.0f;
}

bool PointInOBB(const KRVec2& p, const KRVec2& c, float w, float h, float angle)
{
    return PointInTurnedBox({p.x, p.y}, {c.x, c.y}, {std::fabs(w) * 0.5f, std::fabs(h) * 0.5f}, angle);
}

bool TestPointToAABB(const Collider& a, const Collider& b, Contact&)
{
    const Collider *point, *box;
    Split(a, b, kShapePoint, point, box);
    return PointInBox(PositionOf(point->mWorld), PositionOf(box->mWorld), HalfExtentsOf(box->mWorld));
}

bool TestPointToOBB(const Collider& a, const Collider& b, Contact&)
{
    const Collider *point, *box;
    Split(a, b, kShapePoint, point, box);
    return PointInTurnedBox(PositionOf(point->mWorld), PositionOf(box->mWorld), HalfExtentsOf(box->mWorld),
                            box->mWorld.rotation);
}

bool TestPointToCircle(const Collider& a, const Collider& b, Contact&)
{
    const Collider *point, *circle;
    Split(a, b, kShapePoint, point, circle);
    const V2 p = PositionOf(point->mWorld), c = PositionOf(circle->mWorld);
    const float dx = p.x - c.x, dy = p.y - c.y;
    return RadiusOf(*circle) >= std::sqrt(dx * dx + dy * dy);
}

bool TestAABBToAABB(const Collider& a, const Collider& b, Contact& contact)
{
    const V2 ca = PositionOf(a.mWorld), cb = PositionOf(b.mWorld);
    const V2 ha = HalfExtentsOf(a.mWorld), hb = HalfExtentsOf(b.mWorld);
    const float dx = cb.x - ca.x, dy = cb.y - ca.y;
    const float reachX = ha.x + hb.x, reachY = ha.y + hb.y;
    if (!(reachX > std::fabs(dx) && reachY > std::fabs(dy)))
        return false;

    // Boxes crossing like a plus sign overlap without a corner of either inside the other: no contact.
    V2 corners[4];
    bool cornerInside = false;
    CornersOf(ca, ha, 0.0f, corners);
    for (int i = 0; i < 4 && !cornerInside; ++i)
        cornerInside = PointInBox(corners[i], cb, hb);
    CornersOf(cb, hb, 0.0f, corners);
    for (int i = 0; i < 4 && !cornerInside; ++i)
        cornerInside = PointInBox(corners[i], ca, ha);
    if (!cornerInside)
        return false;

    const float ox = reachX - std::fabs(dx);
    const float oy = reachY - std::fabs(dy);
    // The smaller overlap, x on a tie; then turned towards b.
    const bool alongY = ox > oy;
    float nx = alongY ? 0.0f : 1.0f;
    float ny = alongY ? 1.0f : 0.0f;
    if (dx * nx + dy * ny < 0.0f)
    {
        nx = -nx;
        ny = -ny;
    }
    SetContact(contact, nx, ny, alongY ? oy : ox);
    return true;
}

bool TestAABBToCircle(const Collider& a, const Collider& b, Contact& contact)
{
    const Collider *box, *circle;
    Split(a, b, kShapeAABB, box, circle);
    const V2 c = PositionOf(box->mWorld), p = PositionOf(circle->mWorld);
    float nx, ny, depth;
    if (!BoxCircle(HalfExtentsOf(box->mWorld), {p.x - c.x, p.y - c.y}, RadiusOf(*circle), nx, ny, depth))
        return false;
    // The normal points from the box to the circle; the contact's runs from a to b.
    if (circle == &a)
    {
        nx = -nx;
        ny = -ny;
    }
    SetContact(contact, nx, ny, depth);
    return true;
}

bool TestAABBToOBB(const Collider& a, const Collider& b, Contact& contact)
{
    return ContactOBBOBB(a.mWorld, b.mWorld, contact);
}

bool TestCircleToCircle(const Collider& a, const Collider& b, Contact& contact)
{
    const V2 ca = PositionOf(a.mWorld), cb = PositionOf(b.mWorld);
    const float dx = cb.x - ca.x, dy = cb.y - ca.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float reach = RadiusOf(a) + RadiusOf(b);
    if (!(distance <= reach))
        return false;
    if (distance > 0.0f)
        SetContact(contact, dx / distance, dy / distance, reach - distance);
    else
        SetContact(contact, 1.0f, 0.0f, reach); // same centre: any direction separates them, take +x
    return true;
}

bool TestCircleToOBB(const Collider& a, const Collider& b, Contact& contact)
{
    const Collider *box, *circle;
    Split(a, b, kShapeOBB, box, circle);
    const V2 c = PositionOf(box->mWorld), p = PositionOf(circle->mWorld);
    const float angle = box->mWorld.rotation;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float dx = p.x - c.x, dy = p.y - c.y;
    // The circle's centre in the box's own frame, where the box is axis-aligned at the origin.
    const V2 q{cs * dx + sn * dy, -sn * dx + cs * dy};
    float nx, ny, depth;
    if (!BoxCircle(HalfExtentsOf(box->mWorld), q, RadiusOf(*circle), nx, ny, depth))
        return false;
    // Back into the world (a direction: turned, not moved).
    float wx = cs * nx - sn * ny;
    float wy = sn * nx + cs * ny;
    if (circle == &a)
    {
        wx = -wx;
        wy = -wy;
    }
    SetContact(contact, wx, wy, depth);
    return true;
}

bool ContactOBBOBB(const Transform& ta, const Transform& tb, Contact& contact)
{
    const V2 ca = PositionOf(ta), cb = PositionOf(tb);
    const V2 ha = HalfExtentsOf(ta), hb = HalfExtentsOf(tb);
    const float dx = cb.x - ca.x, dy = cb.y - ca.y;
    const V2 ua{std::cos(ta.rotation), std::sin(ta.rotation)};
    const V2 va{-ua.y, ua.x};
    const V2 ub{std::cos(tb.rotation), std::sin(tb.rotation)};
    const V2 vb{-ub.y, ub.x};
    const V2 axes[4] = {ua, va, ub, vb};

    auto dot = [](V2 p, V2 q) { return p.x * q.x + p.y * q.y; };
    float bestDepth = 0.0f;
    V2 best{};
    for (int i = 0; i < 4; ++i)
    {
        const V2 n = axes[i];
        const float reach = ha.x * std::fabs(dot(ua, n)) + ha.y * std::fabs(dot(va, n)) + hb.x * std::fabs(dot(ub, n)) +
                            hb.y * std::fabs(dot(vb, n));
        const float separation = std::fabs(dx * n.x + dy * n.y) - reach;
        if (!(separation < 0.0f))
            return false;
        if (i == 0 || -separation < bestDepth)
        {
            bestDepth = -separation;
            best = n;
        }
    }

    V2 corners[4];
    bool cornerInside = false;
    CornersOf(ca, ha, ta.rotation, corners);
    for (int i = 0; i < 4 && !cornerInside; ++i)
        cornerInside = PointInTurnedBox(corners[i], cb, hb, tb.rotation);
    CornersOf(cb, hb, tb.rotation, corners);
    for (int i = 0; i < 4 && !cornerInside; ++i)
        cornerInside = PointInTurnedBox(corners[i], ca, ha, ta.rotation);
    if (!cornerInside)
        return false;

    if (dx * best.x + dy * best.y < 0.0f)
        best = {-best.x, -best.y};
    SetContact(contact, best.x, best.y, bestDepth);
    return true;
}

} // namespace KRO
