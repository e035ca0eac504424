#pragma once
// Scalar helpers of the math library: angle conversion, trigonometry, min/max/clamp/wrap, powers of two and
// random numbers. Angles are radians unless a name ends in Deg. Every function is exported from libkrmath under
// its C++ name, so nothing here is inline.

#include <cstdint>

namespace KRO
{

// Radians from degrees (x * 0.017453292) and back (x * 57.295776).
float DegToRad(float x);
float RadToDeg(float x);

float Sin(float x);
float Cos(float x);
float Tan(float x);
// Take degrees, convert with 0.017453292.
float SinDeg(float x);
float CosDeg(float x);
float TanDeg(float x);

// Inverse functions, results in radians.
float ASin(float x);
float ACos(float x);
float ATan(float x);
// Scale the ARGUMENT by 0.017453292 exactly like SinDeg and return radians: ACosDeg(0) == ACos(0), and
// ACosDeg(1) == acosf(0.017453292). Kept this way because callers were written against it.
float ASinDeg(float x);
float ACosDeg(float x);
float ATanDeg(float x);

// Exact ternaries (not std::min/std::max): Min = a < b ? a : b, float Max = b > a ? b : a,
// int Max = a < b ? b : a. With a NaN the ternary decides which operand comes back.
float Min(float a, float b);
float Max(float a, float b);
std::int32_t Min(std::int32_t a, std::int32_t b);
std::int32_t Max(std::int32_t a, std::int32_t b);

// Max(Min(x, hi), lo): when lo > hi the result is lo.
float Clamp(float x, float lo, float hi);
std::int32_t Clamp(std::int32_t x, std::int32_t lo, std::int32_t hi);

// lo <= x <= hi, both ends included.
bool InRange(float x, float lo, float hi);

// Adds or takes ONE period (hi - lo) when x lies below lo or above hi: Wrap(800, 0, 360) is 440.
float Wrap(float x, float lo, float hi);

// 1 when v is non-zero with a single bit set, else 0.
std::uint32_t IsPowOf2(std::uint32_t v);
// Smallest power of two strictly greater than v (0 -> 1, 4 -> 8, 5 -> 8); from 2^31 on it wraps to 0.
std::uint32_t NextPowOf2(std::uint32_t v);
// floor(log2(v)) for v >= 2, 0 for 0 and 1.
std::uint32_t LogBase2(std::uint32_t v);

// One draw of the C runtime's rand() brought to 0..32767, the range every random constant of the game assumes
// (glibc's rand() goes up to 2^31 - 1). Use it wherever a draw must stay in that range.
std::int32_t Rand15();
// Rand15() / 32767.0: 0 to 1, both included.
float RandFloat01();
// Rand15() / 32767.0 * (hi - lo) + lo.
float RandFloat(float lo, float hi);

} // namespace KRO
