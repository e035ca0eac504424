#pragma once
// KRVec2: two floats (x, y), a plain record copied by value. Positions, sizes, directions and stick values in 2D.
// Lengths are guarded: Normalize, NormalizeThis, Project and GetAngle treat a length strictly between -1e-5 and
// 1e-5 as zero. Every operation is exported from libkrmath under its C++ name, so nothing here is inline.

namespace KRO
{

struct KRVec2
{
    float x;
    float y;

    KRVec2();                 // (0, 0)
    KRVec2(float v);          // (v, v)
    KRVec2(float x, float y); // (x, y)
    KRVec2(const KRVec2&) = default;
    KRVec2& operator=(const KRVec2&) = default;

    KRVec2 operator+(const KRVec2& v) const;
    KRVec2 operator-(const KRVec2& v) const;
    KRVec2 operator-() const; // flips the sign bits: 0 becomes -0
    KRVec2 operator*(float s) const;
    KRVec2 operator/(float s) const;
    float operator*(const KRVec2& v) const; // dot product

    // The compound operators change this vector and return a COPY of it (not a reference).
    KRVec2 operator+=(const KRVec2& v);
    KRVec2 operator-=(const KRVec2& v);
    KRVec2 operator*=(float s);
    KRVec2 operator/=(float s);

    float Dot(const KRVec2& v) const;
    float Length() const;
    float LengthSq() const;
    float Distance(const KRVec2& v) const;   // length of v - this
    float DistanceSq(const KRVec2& v) const; // squared length of v - this
    float CrossMag(const KRVec2& v) const;   // x * v.y - y * v.x

    KRVec2 Normalize() const;                     // this / length, (0, 0) below the guard
    const KRVec2& NormalizeThis();                // the same, in place
    KRVec2 Perp() const;                          // (-y, x): a quarter turn counter-clockwise
    KRVec2 Project(const KRVec2& onto) const;     // n * (this . n), n = onto.Normalize()
    KRVec2 ProjectPerp(const KRVec2& onto) const; // this - Project(onto)

    void FromAngle(float a); // this = (cos a, sin a)
    float GetAngle() const;  // atan2f of the normalised vector; 0 below the guard

    // a + (b - a) * (1 - t): b at t = 0 and a at t = 1 (the reverse of the usual lerp, kept for the callers).
    static KRVec2 Lerp(KRVec2 a, KRVec2 b, float t);
    // x between a.x and b.x from one Rand15() draw, then y from a second draw.
    static KRVec2 Random(KRVec2 a, KRVec2 b);
};

} // namespace KRO
