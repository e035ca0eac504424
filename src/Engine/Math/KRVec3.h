#pragma once
// KRVec3: three floats (x, y, z), a plain record copied by value. In 2D code z is the drawing depth.
// Lengths are NOT guarded: normalising or projecting onto a zero vector gives NaN. Every operation is exported
// from libkrmath under its C++ name, so nothing here is inline.

#include "Engine/Math/KRVec2.h"

namespace KRO
{

struct KRVec3
{
    float x;
    float y;
    float z;

    KRVec3();                          // (0, 0, 0)
    KRVec3(float v);                   // (v, v, v)
    KRVec3(float x, float y, float z); // (x, y, z)
    KRVec3(const KRVec2& v, float z);  // (v.x, v.y, z)
    KRVec3(const KRVec3&) = default;
    KRVec3& operator=(const KRVec3&) = default;

    operator KRVec2() const; // (x, y), z dropped

    KRVec3 operator+(const KRVec3& v) const;
    KRVec3 operator-(const KRVec3& v) const;
    KRVec3 operator*(float s) const;
    KRVec3 operator/(float s) const;
    float operator*(const KRVec3& v) const; // dot product

    // The compound operators change this vector and return it by reference.
    KRVec3& operator+=(const KRVec3& v);
    KRVec3& operator-=(const KRVec3& v);
    KRVec3& operator*=(float s);
    KRVec3& operator/=(float s);

    KRVec3 Cross(const KRVec3& v) const;
    float Length() const;
    float LengthSq() const;
    float Distance(const KRVec3& v) const;
    float DistanceSq(const KRVec3& v) const;

    KRVec3 Normalize() const;                 // this / length, no guard
    const KRVec3& NormalizeThis();            // the same, in place
    KRVec3 Project(const KRVec3& onto) const; // n * (this . n), n = onto / its length, no guard
};

} // namespace KRO
