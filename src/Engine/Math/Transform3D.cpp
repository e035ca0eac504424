/*
 * Composes 3D transforms of position, per-axis scale and quaternion rotation, and turns them into
 * matrices. Concat takes a child from parent space to world space, and InvConcat recovers the
 * local transform from the world one. Both work on the separate fields, whereas the matrix methods
 * multiply out translation, rotation and scale.
 */
#include "Engine/Math/Transform3D.h"

namespace KRO
{
namespace
{
constexpr float kGuard = 1e-5f;

bool BelowGuard(float v)
{
    return v > -kGuard && v < kGuard;
}

float GuardedInverse(float v)
{
    return BelowGuard(v) ? 0.0f : 1.0f / v;
}

// a / b, or a undivided where b is too small to divide by.
float GuardedDivide(float a, float b)
{
    return BelowGuard(b) ? a : a / b;
}
} // namespace

Transform3D::Transform3D() : position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f), rotation() {}

Transform3D::Transform3D(const KRVec3& position_, const KRVec3& scale_, const Quaternion& rotation_)
    : position(position_), scale(scale_), rotation(rotation_)
{
}

Transform3D::Transform3D(const KRVec3& position_, const KRVec3& scale_, const KRVec3& angles)
    : position(position_), scale(scale_), rotation(Quaternion::MakeEulerXYZ(angles.x, angles.y, angles.z))
{
}

// Only the rotation comes from m; scale is the argument as given, so m should carry none.
Transform3D::Transform3D(const KRVec3& position_, const KRVec3& scale_, const KRMtx33& m)
    : position(position_), scale(scale_), rotation(Quaternion::MakeMatrix33(m))
{
}

Transform3D Transform3D::Concat(const Transform3D& child) const
{
    Transform3D r;
    // Scales multiply axis by axis whatever the child's rotation, so no shear arises. With a
    // non-uniform parent scale and a rotated child the result can therefore differ from the
    // product of the two matrices.
    r.scale = KRVec3(scale.x * child.scale.x, scale.y * child.scale.y, scale.z * child.scale.z);
    r.rotation = rotation * child.rotation;
    const KRVec3 scaled(scale.x * child.position.x, scale.y * child.position.y, scale.z * child.position.z);
    // A parent at (10, 0, 0) with scale 2 and a quarter turn about z takes a child at (1, 0, 0) to
    // (2, 0, 0), (0, 2, 0) and finally (10, 2, 0).
    r.position = position + rotation * scaled;
    return r;
}

Transform3D Transform3D::operator*(const Transform3D& child) const
{
    return Concat(child);
}

Transform3D Transform3D::InvConcat(const Transform3D& world) const
{
    Transform3D r;
    r.scale = KRVec3(GuardedDivide(world.scale.x, scale.x), GuardedDivide(world.scale.y, scale.y),
                     GuardedDivide(world.scale.z, scale.z));
    const Quaternion inv = rotation.Inverse();
    r.rotation = inv * world.rotation;
    // Undoes Concat in reverse order: translation, rotation, then scale. (10, 2, 0) under that
    // parent becomes (0, 2, 0), (2, 0, 0) and (1, 0, 0).
    const KRVec3 p = inv * (world.position - position);
    r.position = KRVec3(GuardedDivide(p.x, scale.x), GuardedDivide(p.y, scale.y), GuardedDivide(p.z, scale.z));
    return r;
}

KRMtx44 Transform3D::GetMatrix() const
{
    return KRMtx44::Translate(position.x, position.y, position.z) * rotation.ToMtx44() *
           KRMtx44::Scale(scale.x, scale.y, scale.z);
}

KRMtx44 Transform3D::GetInverseMatrix() const
{
    // The factors of GetMatrix inverted and in reverse order. A flattened axis becomes 0 here,
    // while InvConcat leaves its value undivided.
    return KRMtx44::Scale(GuardedInverse(scale.x), GuardedInverse(scale.y), GuardedInverse(scale.z)) *
           rotation.Inverse().ToMtx44() * KRMtx44::Translate(-position.x, -position.y, -position.z);
}

} // namespace KRO
