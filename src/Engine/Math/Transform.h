#pragma once
// Transform: the engine's 2D transform. Fields in this order: scale, position (x, y and z as depth), rotation
// (radians, counter-clockwise about the depth axis). Default: scale (1, 1), position (0, 0, 0), rotation 0.
// Note the constructor takes position FIRST, then scale, then rotation.
//
// Its matrix is T * R * S: scale first, then rotation, then translation. Composition (Concat) multiplies scales
// per axis and adds rotations and depths, so a non-uniform parent scale never shears a rotated child.
// Every function is exported from libkrmath under its C++ name, so nothing here is inline.

#include "Engine/Math/KRMtx33.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec3.h"

namespace KRO
{

struct Transform
{
    KRVec2 scale;
    KRVec3 position;
    float rotation;

    Transform();
    Transform(const KRVec3& position, const KRVec2& scale, float rotation);
    Transform(const Transform&) = default;
    Transform(Transform&&) = default;
    Transform& operator=(const Transform&) = default;
    Transform& operator=(Transform&&) = default;

    Transform Concat(const Transform& child) const;    // this (the parent) composed with child: the world
    Transform operator*(const Transform& child) const; // Concat
    Transform& operator*=(const Transform& child);     // this = Concat(child)
    // The transform that this composed with gives world: a child's local transform for a known parent.
    // Not guarded: a zero parent scale gives inf/NaN.
    Transform InverseConcat(const Transform& world) const;

    KRVec2 MultVec(const KRVec2& p) const;    // p mapped by T * R * S (depth not used)
    KRVec2 operator*(const KRVec2& p) const;  // MultVec
    KRVec2 InvMultVec(const KRVec2& p) const; // S(1/sx, 1/sy) * R(-rotation) * (p - position.xy), unguarded
    KRVec3 InvMultVec(const KRVec3& p) const; // the same on x and y, z = p.z - position.z

    KRMtx33 GetMatrix() const;   // Translate(x, y) * RotRad(rotation) * Scale(sx, sy)
    KRMtx44 GetMatrix44() const; // Translate(x, y, z) * RotateXYZ(0, 0, rotation) * Scale(sx, sy, 1)
    // The inverse matrices; a scale factor strictly between -1e-5 and 1e-5 inverts to 0.
    KRMtx33 GetInvMatrix() const;
    KRMtx44 GetInvMatrix44() const;
};

} // namespace KRO
