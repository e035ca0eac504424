/*
 * Implements four-component arithmetic in which w is treated exactly like x, y and z, so scaling
 * or subtracting colours changes alpha too. Nothing is clamped: 0.8 + 0.5 stays 1.3.
 */
#include "Engine/Math/KRVec4.h"

namespace KRO
{

KRVec4::KRVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

KRVec4 KRVec4::operator+(const KRVec4& v) const
{
    return KRVec4(x + v.x, y + v.y, z + v.z, w + v.w);
}

KRVec4 KRVec4::operator-(const KRVec4& v) const
{
    return KRVec4(x - v.x, y - v.y, z - v.z, w - v.w);
}

KRVec4 KRVec4::operator*(const float& s) const
{
    return KRVec4(x * s, y * s, z * s, w * s);
}

KRVec4 KRVec4::operator*(const KRVec4& v) const
{
    return KRVec4(x * v.x, y * v.y, z * v.z, w * v.w);
}

KRVec4 KRVec4::operator*=(const float& s)
{
    // Read s before writing: it may refer to one of our own components.
    const float f = s;
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
}

KRVec4 KRVec4::operator*=(const KRVec4& v)
{
    // v may be this vector itself: each component is read before it is overwritten and not read
    // again, so c *= c squares all four.
    x *= v.x;
    y *= v.y;
    z *= v.z;
    w *= v.w;
    return *this;
}

KRVec4& KRVec4::operator+=(const KRVec4& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    w += v.w;
    return *this;
}

KRVec4& KRVec4::operator-=(const KRVec4& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    w -= v.w;
    return *this;
}

} // namespace KRO
