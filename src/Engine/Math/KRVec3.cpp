/*
 * Implements 3D vector arithmetic. Distance and Normalize go through Length, and Project joins a
 * division by length with the dot product operator. No division here tests its divisor, so a
 * caller that can meet a zero length has to check before normalising or projecting.
 */
#include "Engine/Math/KRVec3.h"

#include <cmath>

namespace KRO
{

KRVec3::KRVec3() : x(0.0f), y(0.0f), z(0.0f) {}

KRVec3::KRVec3(float v) : x(v), y(v), z(v) {}

KRVec3::KRVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

KRVec3::KRVec3(const KRVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}

KRVec3::operator KRVec2() const
{
    return KRVec2(x, y);
}

KRVec3 KRVec3::operator+(const KRVec3& v) const
{
    return KRVec3(x + v.x, y + v.y, z + v.z);
}

KRVec3 KRVec3::operator-(const KRVec3& v) const
{
    return KRVec3(x - v.x, y - v.y, z - v.z);
}

KRVec3 KRVec3::operator*(float s) const
{
    return KRVec3(x * s, y * s, z * s);
}

KRVec3 KRVec3::operator/(float s) const
{
    return KRVec3(x / s, y / s, z / s);
}

float KRVec3::operator*(const KRVec3& v) const
{
    return x * v.x + y * v.y + z * v.z;
}

KRVec3& KRVec3::operator+=(const KRVec3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

KRVec3& KRVec3::operator-=(const KRVec3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

// s arrives by value, so v *= v.x scales all three components by the old x.
KRVec3& KRVec3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

KRVec3& KRVec3::operator/=(float s)
{
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

// Operand order matters: (1, 0, 0) cross (0, 1, 0) is (0, 0, 1), and swapping them flips the sign.
KRVec3 KRVec3::Cross(const KRVec3& v) const
{
    return KRVec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

float KRVec3::Length() const
{
    return sqrtf(x * x + y * y + z * z);
}

float KRVec3::LengthSq() const
{
    return x * x + y * y + z * z;
}

float KRVec3::Distance(const KRVec3& v) const
{
    return (v - *this).Length();
}

float KRVec3::DistanceSq(const KRVec3& v) const
{
    return (v - *this).LengthSq();
}

KRVec3 KRVec3::Normalize() const
{
    return *this / Length();
}

const KRVec3& KRVec3::NormalizeThis()
{
    *this = Normalize();
    return *this;
}

KRVec3 KRVec3::Project(const KRVec3& onto) const
{
    const KRVec3 n = onto / onto.Length();
    // The inner * is the dot product, the outer one scales n by it: (3, 4, 5) onto (0, 0, 2) gives
    // n = (0, 0, 1), then 5, then (0, 0, 5).
    return n * (*this * n);
}

} // namespace KRO
