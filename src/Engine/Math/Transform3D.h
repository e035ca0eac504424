#pragma once
// Transform3D: 3D transform with position, scale (per axis) and a quaternion rotation, in that field order.
// Default: position (0, 0, 0), scale (1, 1, 1), rotation identity. Its matrix is T * R * S.
// Every function is exported from libkrmath under its C++ name, so nothing here is inline.

#include "Engine/Math/KRMtx33.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec3.h"
#include "Engine/Math/Quaternion.h"

namespace KRO
{

struct Transform3D
{
    KRVec3 position;
    KRVec3 scale;
    Quaternion rotation;

    Transform3D();
    Transform3D(const KRVec3& position, const KRVec3& scale, const Quaternion& rotation);
    Transform3D(const KRVec3& position, const KRVec3& scale, const KRVec3& angles); // Quaternion::MakeEulerXYZ
    Transform3D(const KRVec3& position, const KRVec3& scale, const KRMtx33& m);     // Quaternion::MakeMatrix33
    Transform3D(const Transform3D&) = default;
    Transform3D(Transform3D&&) = default;
    Transform3D& operator=(const Transform3D&) = default;
    Transform3D& operator=(Transform3D&&) = default;

    Transform3D Concat(const Transform3D& child) const; // this (the parent) composed with child
    Transform3D operator*(const Transform3D& child) const;
    // The child's local transform for this parent and a world transform. Where a parent scale factor lies
    // strictly between -1e-5 and 1e-5 the world value is taken undivided.
    Transform3D InvConcat(const Transform3D& world) const;

    KRMtx44 GetMatrix() const; // Translate(position) * rotation.ToMtx44() * Scale(scale)
    // Scale(1 / scale) * rotation.Inverse().ToMtx44() * Translate(-position); a factor strictly between -1e-5 and
    // 1e-5 inverts to 0.
    KRMtx44 GetInverseMatrix() const;
};

} // namespace KRO
