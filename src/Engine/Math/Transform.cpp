#include "Engine/Math/Transform.h"

#include <cmath>

namespace KRO
{
namespace
{
constexpr float kGuard = 1e-5f;

// 1 / v, or 0 for a factor too small to invert: a flattened object then maps everything onto its axis instead of
// producing inf.
float GuardedInverse(float v)
{
    return (v > -kGuard && v < kGuard) ? 0.0f : 1.0f / v;
}
} // namespace

Transform::Transform() : scale(1.0f, 1.0f), position(0.0f, 0.0f, 0.0f), rotation(0.0f) {}

Transform::Transform(const KRVec3& position_, const KRVec2& scale_, float rotation_)
    : scale(scale_), position(position_), rotation(rotation_)
{
}

Transform Transform::Concat(const Transform& child) const
{
    const float c = cosf(rotation);
    const float s = sinf(rotation);
    Transform r;
    r.scale = KRVec2(scale.x * child.scale.x, scale.y * child.scale.y);
    r.position.x = scale.x * c * child.position.x - scale.y * s * child.position.y + position.x;
    r.position.y = scale.x * s * child.position.x + scale.y * c * child.position.y + position.y;
    r.position.z = position.z + child.position.z;
    r.rotation = rotation + child.rotation;
    return r;
}

Transform Transform::operator*(const Transform& child) const
{
    return Concat(child);
}

Transform& Transform::operator*=(const Transform& child)
{
    *this = Concat(child);
    return *this;
}

Transform Transform::InverseConcat(const Transform& world) const
{
    Transform r;
    r.scale = KRVec2(world.scale.x / scale.x, world.scale.y / scale.y);
    r.rotation = world.rotation - rotation;
    r.position = KRVec3(InvMultVec(KRVec2(world.position.x, world.position.y)), world.position.z - position.z);
    return r;
}

KRVec2 Transform::MultVec(const KRVec2& p) const
{
    return GetMatrix().MultVec(p);
}

KRVec2 Transform::operator*(const KRVec2& p) const
{
    return MultVec(p);
}

KRVec2 Transform::InvMultVec(const KRVec2& p) const
{
    // Turned back first, then each axis unscaled: applied to the vector in turn rather than through a product
    // matrix, so an unguarded zero scale gives inf on its axis instead of 0 * inf = NaN across both.
    const KRVec2 turned = KRMtx33::RotRad(-rotation).MultVecDir(KRVec2(p.x - position.x, p.y - position.y));
    return KRVec2(1.0f / scale.x * turned.x, 1.0f / scale.y * turned.y);
}

KRVec3 Transform::InvMultVec(const KRVec3& p) const
{
    return KRVec3(InvMultVec(KRVec2(p.x, p.y)), p.z - position.z);
}

KRMtx33 Transform::GetMatrix() const
{
    return KRMtx33::Translate(position.x, position.y) * KRMtx33::RotRad(rotation) * KRMtx33::Scale(scale.x, scale.y);
}

KRMtx44 Transform::GetMatrix44() const
{
    return KRMtx44::Translate(position.x, position.y, position.z) * KRMtx44::RotateXYZ(0.0f, 0.0f, rotation) *
           KRMtx44::Scale(scale.x, scale.y, 1.0f);
}

KRMtx33 Transform::GetInvMatrix() const
{
    return KRMtx33::Scale(GuardedInverse(scale.x), GuardedInverse(scale.y)) * KRMtx33::RotRad(-rotation) *
           KRMtx33::Translate(-position.x, -position.y);
}

KRMtx44 Transform::GetInvMatrix44() const
{
    return KRMtx44::Scale(GuardedInverse(scale.x), GuardedInverse(scale.y), 1.0f) *
           KRMtx44::RotateXYZ(0.0f, 0.0f, -rotation) * KRMtx44::Translate(-position.x, -position.y, -position.z);
}

} // namespace KRO
