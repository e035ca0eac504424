/*
 * Compares math values in two ways: ExpectNear records a test failure for each component outside a
 * tolerance, while SameBits returns a plain bool for exact identity. ExpectNear uses non-fatal
 * checks, so one run shows all the wrong elements of a value; the matrix forms of SameBits stop at
 * the first mismatch.
 */
#pragma once
// Comparison helpers for the math tests: element-wise closeness with a message naming the element.

#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Math/KRMath.h"

namespace KROTest
{

constexpr float kPi = 3.14159265358979f;

// The tolerance is absolute, not relative. Near 1000, neighbouring floats are about 6e-5 apart, so
// the default 1e-5 accepts only equal values there; pass a larger eps for large numbers.
inline void ExpectNear(const KRO::KRVec2& a, const KRO::KRVec2& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
}

inline void ExpectNear(const KRO::KRVec3& a, const KRO::KRVec3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

inline void ExpectNear(const KRO::KRMtx33& a, const KRO::KRMtx33& b, float eps = 1e-5f)
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "element (" << r << ", " << c << ")";
        }
    }
}

inline void ExpectNear(const KRO::KRMtx44& a, const KRO::KRMtx44& b, float eps = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "element (" << r << ", " << c << ")";
        }
    }
}

// Works component by component, so q and -q fail although they describe the same rotation.
inline void ExpectNear(const KRO::Quaternion& a, const KRO::Quaternion& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
    EXPECT_NEAR(a.w, b.w, eps) << "w";
}

// Bit-exact equality, so that -0 differs from 0 and NaN equals NaN.
inline bool SameBits(float a, float b)
{
    // NaN never compares equal to itself, so it is handled first; sign and payload of the NaN are
    // ignored.
    if (std::isnan(a) || std::isnan(b))
    {
        return std::isnan(a) && std::isnan(b);
    }
    // == treats 0 and -0 as equal; the sign bit tells them apart.
    return a == b && std::signbit(a) == std::signbit(b);
}

inline bool SameBits(const KRO::KRMtx33& a, const KRO::KRMtx33& b)
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            if (!SameBits(a.m[r][c], b.m[r][c]))
            {
                return false;
            }
        }
    }
    return true;
}

inline bool SameBits(const KRO::KRMtx44& a, const KRO::KRMtx44& b)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            if (!SameBits(a.m[r][c], b.m[r][c]))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace KROTest
