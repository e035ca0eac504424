/*
 * Small scalar helpers: angle conversion, trigonometry, limits, powers of two and random numbers.
 * Most are independent one-liners over the C math library; the clamps are built from Min and Max.
 * The random functions form a chain in which Rand15 reduces std::rand to 15 bits and the float
 * versions scale that draw. The generator state is the C library's own, so other callers of
 * std::rand affect the sequence.
 */
#include "Engine/Math/KRScalar.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace KRO
{
namespace
{
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;
constexpr double kRandDivisor = 32767.0;

// Number of low bits to drop so that rand()'s range 0..RAND_MAX becomes 0..32767. RAND_MAX is 2^k - 1 on every
// C runtime we build with (32767 on some, 2^31 - 1 on glibc), so dropping the low bits keeps the draw uniform.
constexpr int RandShift()
{
    int bits = 0;
    for (unsigned long v = static_cast<unsigned long>(RAND_MAX); v != 0; v >>= 1)
    {
        ++bits;
    }
    // A RAND_MAX of 2^31 - 1 has 31 bits and gives a shift of 16; 32767 has 15 and gives 0. The
    // first assertion below keeps the result from going negative.
    return bits - 15;
}
static_assert(RAND_MAX >= 32767, "rand() must reach at least 32767");
static_assert((static_cast<unsigned long>(RAND_MAX) & (static_cast<unsigned long>(RAND_MAX) + 1)) == 0,
              "RAND_MAX must be a power of two minus one");
} // namespace

float DegToRad(float x)
{
    return x * kDegToRad;
}

float RadToDeg(float x)
{
    return x * kRadToDeg;
}

float Sin(float x)
{
    return sinf(x);
}

float Cos(float x)
{
    return cosf(x);
}

float Tan(float x)
{
    return tanf(x);
}

float SinDeg(float x)
{
    return sinf(x * kDegToRad);
}

float CosDeg(float x)
{
    return cosf(x * kDegToRad);
}

float TanDeg(float x)
{
    return tanf(x * kDegToRad);
}

float ASin(float x)
{
    return asinf(x);
}

float ACos(float x)
{
    return acosf(x);
}

float ATan(float x)
{
    return atanf(x);
}

float ASinDeg(float x)
{
    return asinf(x * kDegToRad);
}

float ACosDeg(float x)
{
    return acosf(x * kDegToRad);
}

float ATanDeg(float x)
{
    return atanf(x * kDegToRad);
}

// A comparison with NaN is false, so this returns b if either argument is NaN, while Max returns
// a.
float Min(float a, float b)
{
    return a < b ? a : b;
}

float Max(float a, float b)
{
    return b > a ? b : a;
}

std::int32_t Min(std::int32_t a, std::int32_t b)
{
    return a < b ? a : b;
}

std::int32_t Max(std::int32_t a, std::int32_t b)
{
    return a < b ? b : a;
}

// The upper limit is applied first, so lo wins if the limits are crossed. A NaN x comes out as hi,
// because Min then picks its second argument.
float Clamp(float x, float lo, float hi)
{
    return Max(Min(x, hi), lo);
}

std::int32_t Clamp(std::int32_t x, std::int32_t lo, std::int32_t hi)
{
    return Max(Min(x, hi), lo);
}

bool InRange(float x, float lo, float hi)
{
    return lo <= x && x <= hi;
}

// Shifts by one span at most: with limits 0 and 360, 370 becomes 10 but 800 becomes 440. Values
// equal to either limit are kept.
float Wrap(float x, float lo, float hi)
{
    if (x < lo)
    {
        return x + (hi - lo);
    }
    if (x > hi)
    {
        return x - (hi - lo);
    }
    return x;
}

std::uint32_t IsPowOf2(std::uint32_t v)
{
    // Subtracting 1 clears the lowest set bit and sets those below it, so the AND is 0 only for a
    // single bit: 8 & 7 is 0, 12 & 11 is 8. Zero needs its own test.
    return (v != 0 && (v & (v - 1)) == 0) ? 1u : 0u;
}

std::uint32_t NextPowOf2(std::uint32_t v)
{
    // The shifts copy the highest set bit into every lower position, and adding 1 carries to the
    // next power. The result is strictly greater than v: 5 gives 8, 8 gives 16, 0 gives 1.
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1; // unsigned: wraps to 0 from 2^31 on
}

// Rounds down: 10 passes through 5, 2 and 1 and gives 3. Both 0 and 1 give 0.
std::uint32_t LogBase2(std::uint32_t v)
{
    std::uint32_t shifts = 0;
    while ((v >>= 1) != 0)
    {
        ++shifts;
    }
    return shifts;
}

std::int32_t Rand15()
{
    return static_cast<std::int32_t>(static_cast<unsigned>(std::rand()) >> RandShift());
}

float RandFloat01()
{
    return static_cast<float>(Rand15() / kRandDivisor);
}

// Both ends can be returned: a draw of 0 gives lo and 32767 gives hi. There are at most 32768
// distinct results, so a wide range has visible steps.
float RandFloat(float lo, float hi)
{
    return static_cast<float>(Rand15() / kRandDivisor * (hi - lo) + lo);
}

} // namespace KRO
