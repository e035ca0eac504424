/*
 * Implements 2D vector arithmetic on plain floats. Normalize carries the near-zero guard for
 * NormalizeThis and Project, and ProjectPerp inherits it through Project, while GetAngle makes the
 * same test itself. The division operators have no such guard. Random alone depends on outside
 * state, the generator behind Rand15.
 */
#include "Engine/Math/KRVec2.h"

#include <cmath>

#include "Engine/Math/KRScalar.h"

namespace KRO
{
namespace
{
// Lengths strictly inside (-kGuard, kGuard) count as zero.
constexpr float kGuard = 1e-5f;

// A NaN length fails both comparisons, so it is not taken for zero and NaN carries on into the
// result.
bool BelowGuard(float len)
{
    return len > -kGuard && len < kGuard;
}
} // namespace

KRVec2::KRVec2() : x(0.0f), y(0.0f) {}

KRVec2::KRVec2(float v) : x(v), y(v) {}

KRVec2::KRVec2(float x_, float y_) : x(x_), y(y_) {}

KRVec2 KRVec2::operator+(const KRVec2& v) const
{
    return KRVec2(x + v.x, y + v.y);
}

KRVec2 KRVec2::operator-(const KRVec2& v) const
{
    return KRVec2(x - v.x, y - v.y);
}

KRVec2 KRVec2::operator-() const
{
    return KRVec2(-x, -y);
}

KRVec2 KRVec2::operator*(float s) const
{
    return KRVec2(x * s, y * s);
}

KRVec2 KRVec2::operator/(float s) const
{
    return KRVec2(x / s, y / s);
}

float KRVec2::operator*(const KRVec2& v) const
{
    return Dot(v);
}

KRVec2 KRVec2::operator+=(const KRVec2& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

KRVec2 KRVec2::operator-=(const KRVec2& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

KRVec2 KRVec2::operator*=(float s)
{
    x *= s;
    y *= s;
    return *this;
}

KRVec2 KRVec2::operator/=(float s)
{
    x /= s;
    y /= s;
    return *this;
}

float KRVec2::Dot(const KRVec2& v) const
{
    return x * v.x + y * v.y;
}

float KRVec2::Length() const
{
    return sqrtf(x * x + y * y);
}

float KRVec2::LengthSq() const
{
    return x * x + y * y;
}

float KRVec2::Distance(const KRVec2& v) const
{
    return (v - *this).Length();
}

float KRVec2::DistanceSq(const KRVec2& v) const
{
    return (v - *this).LengthSq();
}

// The sign tells the turning side: (1, 0) with (0, 1) gives 1, and the swapped pair gives -1.
float KRVec2::CrossMag(const KRVec2& v) const
{
    return x * v.y - y * v.x;
}

KRVec2 KRVec2::Normalize() const
{
    const float len = Length();
    if (BelowGuard(len))
    {
        return KRVec2(0.0f, 0.0f);
    }
    return *this / len;
}

const KRVec2& KRVec2::NormalizeThis()
{
    *this = Normalize();
    return *this;
}

KRVec2 KRVec2::Perp() const
{
    return KRVec2(-y, x);
}

// (3, 4) onto (2, 0): n is (1, 0), the dot product 3 and the result (3, 0). Below the guard n is
// zero, so ProjectPerp then returns this vector whole.
KRVec2 KRVec2::Project(const KRVec2& onto) const
{
    const KRVec2 n = onto.Normalize();
    return n * Dot(n);
}

KRVec2 KRVec2::ProjectPerp(const KRVec2& onto) const
{
    return *this - Project(onto);
}

void KRVec2::FromAngle(float a)
{
    x = cosf(a);
    y = sinf(a);
}

float KRVec2::GetAngle() const
{
    const float len = Length();
    if (BelowGuard(len))
    {
        return atan2f(0.0f, 0.0f);
    }
    return atan2f(y / len, x / len);
}

// With a = 2, b = 10 and t = 0.25 a component becomes 2 + 8 * 0.75 = 8.
KRVec2 KRVec2::Lerp(KRVec2 a, KRVec2 b, float t)
{
    return a + (b - a) * (1.0f - t);
}

KRVec2 KRVec2::Random(KRVec2 a, KRVec2 b)
{
    // Two separate draws, x first: the order is part of the contract for anyone replaying a seed.
    const std::int32_t rx = Rand15();
    // A draw of 0 lands on a.x and 32767 on b.x, up to rounding; a.x may be the larger of the two.
    const float x = static_cast<float>(a.x + (b.x - a.x) * rx / 32767.0);
    const std::int32_t ry = Rand15();
    const float y = static_cast<float>(a.y + (b.y - a.y) * ry / 32767.0);
    return KRVec2(x, y);
}

} // namespace KRO
