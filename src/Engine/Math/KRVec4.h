#pragma once
// KRVec4: four floats (x, y, z, w), a plain record copied by value. The engine keeps colours in it (red, green,
// blue, alpha in x, y, z, w), so it has no length, dot product or normalisation. A default-made KRVec4 is
// (0, 0, 0, 1). Every operation is exported from libkrmath under its C++ name, so nothing here is inline.

namespace KRO
{

struct KRVec4
{
    float x;
    float y;
    float z;
    float w;

    KRVec4(float x = 0.0f, float y = 0.0f, float z = 0.0f, float w = 1.0f);
    KRVec4(const KRVec4&) = default;
    KRVec4& operator=(const KRVec4&) = default;
    KRVec4& operator=(KRVec4&&) = default;

    KRVec4 operator+(const KRVec4& v) const;
    KRVec4 operator-(const KRVec4& v) const;
    KRVec4 operator*(const float& s) const;  // all four components times s
    KRVec4 operator*(const KRVec4& v) const; // component-wise product

    // The multiplicative compound operators return a COPY; += and -= return this vector by reference.
    KRVec4 operator*=(const float& s);
    KRVec4 operator*=(const KRVec4& v);
    KRVec4& operator+=(const KRVec4& v);
    KRVec4& operator-=(const KRVec4& v);
};

} // namespace KRO
