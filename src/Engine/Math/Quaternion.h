#pragma once
// Quaternion: rotation quaternion with vector part (x, y, z) and scalar part w; default (0, 0, 0, 1), the
// identity. A unit quaternion stands for a rotation; ToMtx33/ToMtx44 give the rotation matrix for column
// vectors. The product of two quaternions is normalised (a zero product gives the identity). Angles are radians.
// Every function is exported from libkrmath under its C++ name, so nothing here is inline.

#include "Engine/Math/KRMtx33.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec3.h"

namespace KRO
{

struct Quaternion
{
    float x;
    float y;
    float z;
    float w;

    Quaternion(); // (0, 0, 0, 1)
    Quaternion(float x, float y, float z, float w);
    explicit Quaternion(KRVec3 v); // (v, 0)
    Quaternion(KRVec3 v, float w);
    Quaternion(const Quaternion&) = default;
    Quaternion& operator=(const Quaternion&) = default;
    Quaternion& operator=(Quaternion&&) = default;

    Quaternion operator+(const Quaternion& q) const;
    Quaternion operator-(const Quaternion& q) const;
    Quaternion& operator+=(const Quaternion& q);
    Quaternion& operator-=(const Quaternion& q);
    Quaternion operator*(float s) const;
    Quaternion operator/(float s) const;
    Quaternion& operator*=(float s);
    Quaternion& operator/=(float s);

    Quaternion operator*(const Quaternion& q) const; // Hamilton product this * q, normalised
    Quaternion& operator*=(const Quaternion& q);     // this = this * q, normalised
    KRVec3 operator*(const KRVec3& v) const;         // v rotated; this is taken to be of unit length

    float Dot(const Quaternion& q) const;
    float Length() const;
    Quaternion Normalize() const; // divided by its length, no guard
    void NormalizeThis();
    Quaternion Inverse() const; // (-x, -y, -z, w) / (x^2 + y^2 + z^2 + w^2)
    void SetIdentity();

    // (axis * sin(a/2), cos(a/2)) with all FOUR components divided by their length: a non-unit axis therefore
    // does not give a rotation by a.
    static Quaternion MakeAxisAngle(const KRVec3& axis, float a);
    // The rotation of KRMtx44::RotateXYZ(ax, ay, az): x turned first, z last.
    static Quaternion MakeEulerXYZ(float ax, float ay, float az);
    static Quaternion MakeMatrix33(const KRMtx33& m); // the rotation of m
    // The rotation whose z axis is -dir (dir of unit length) and whose x axis is (up x -dir) normalised.
    static Quaternion MakeLookAt(const KRVec3& dir, const KRVec3& up);

    Quaternion& FromAxisAngle(const KRVec3& axis, float a);
    Quaternion& FromEulerXYZ(float ax, float ay, float az);
    Quaternion& FromMtx33(const KRMtx33& m);
    Quaternion& FromMtx44(const KRMtx44& m); // from the upper-left 3x3

    KRMtx33 ToMtx33() const;
    KRMtx44 ToMtx44() const;   // ToMtx33 in the upper-left block, (0, 0, 0, 1) as last row and column
    KRVec3 ToEulerXYZ() const; // (ax, ay, az) of KRMtx44::GetEulerAnglesXYZ of ToMtx44
};

} // namespace KRO
