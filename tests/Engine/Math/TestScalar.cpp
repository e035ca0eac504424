// Scalar helpers: conversions, the Deg forms, the exact min/max ternaries, clamp/wrap, powers of two, random draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Engine/Math/KRScalar.h"
#include "MathTestUtil.h"

using namespace KRO;
using KROTest::SameBits;

namespace
{
// A NaN does not equal itself under ==, so the tables below compare it by its bits through
// SameBits.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of the table: a function taking and returning a float, its argument and the exact
// answer. The name only labels a failure.
struct UnaryCase
{
    const char* name;
    float (*fn)(float);
    float in;
    float expected;
};

TEST(MathScalar, ConversionsAndTrigonometryUseTheFixedFactors)
{
    const UnaryCase cases[] = {
        {"DegToRad(180)", DegToRad, 180.0f, 180.0f * 0.017453292f},
        {"RadToDeg(1)", RadToDeg, 1.0f, 57.295776f},
        {"Sin(1)", Sin, 1.0f, sinf(1.0f)},
        {"Cos(1)", Cos, 1.0f, cosf(1.0f)},
        {"Tan(1)", Tan, 1.0f, tanf(1.0f)},
        {"SinDeg(90)", SinDeg, 90.0f, sinf(90.0f * 0.017453292f)},
        {"CosDeg(60)", CosDeg, 60.0f, cosf(60.0f * 0.017453292f)},
        {"TanDeg(45)", TanDeg, 45.0f, tanf(45.0f * 0.017453292f)},
        {"ASin(1)", ASin, 1.0f, asinf(1.0f)},
        {"ACos(0)", ACos, 0.0f, acosf(0.0f)},
        {"ATan(1)", ATan, 1.0f, atanf(1.0f)},
        // The inverse Deg forms scale the argument and answer in radians.
        {"ACosDeg(0)", ACosDeg, 0.0f, acosf(0.0f)},
        {"ACosDeg(1)", ACosDeg, 1.0f, acosf(0.017453292f)},
        {"ASinDeg(1)", ASinDeg, 1.0f, asinf(0.017453292f)},
        {"ATanDeg(45)", ATanDeg, 45.0f, atanf(45.0f * 0.017453292f)},
    };
    // The bits must match, so each Deg helper has to multiply by the float factor first and then
    // call the float function. SinDeg(90) is expected to equal sinf(90 * 0.017453292f), whatever
    // that rounds to, and not a literal 1.
    for (const UnaryCase& c : cases)
    {
        EXPECT_TRUE(SameBits(c.fn(c.in), c.expected)) << c.name << " gave " << c.fn(c.in);
    }
    // A quarter turn comes back as about 1.5708, not as 90, so a caller must not treat the result
    // as degrees.
    EXPECT_FLOAT_EQ(ACosDeg(0.0f), KROTest::kPi / 2.0f);
    // The argument 1 is scaled to 0.01745 before acos, giving about 1.553. Unscaled, acos(1) would
    // be 0.
    EXPECT_NEAR(ACosDeg(1.0f), 1.553f, 1e-3f);
    // An argument outside -1 to 1 is not clamped, so the NaN reaches the caller.
    EXPECT_TRUE(std::isnan(ASin(2.0f)));
}

TEST(MathScalar, MinMaxAreTheExactTernaries)
{
    struct Case
    {
        float a, b, min, max;
    };
    const Case cases[] = {
        {1.0f, 2.0f, 1.0f, 2.0f},
        {2.0f, 1.0f, 1.0f, 2.0f},
        // With a NaN the ternary decides: Min(NaN, 1) and Max(1, NaN) answer 1, the other order NaN.
        {kNaN, 1.0f, 1.0f, kNaN},
        {1.0f, kNaN, kNaN, 1.0f},
        // Equal operands: Min answers b, float Max answers a, so the sign of zero shows which.
        {-0.0f, 0.0f, 0.0f, -0.0f},
        {0.0f, -0.0f, -0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Compared by bits because == calls 0 and -0 equal and never matches NaN, which would hide
        // just the rows that show which operand was chosen.
        EXPECT_TRUE(SameBits(Min(c.a, c.b), c.min)) << "Min(" << c.a << ", " << c.b << ") = " << Min(c.a, c.b);
        EXPECT_TRUE(SameBits(Max(c.a, c.b), c.max)) << "Max(" << c.a << ", " << c.b << ") = " << Max(c.a, c.b);
    }
    EXPECT_EQ(Min(std::int32_t(-3), std::int32_t(2)), -3);
    EXPECT_EQ(Max(std::int32_t(-3), std::int32_t(2)), 2);
    // The extremes of the type are here because a maximum found by subtracting the operands would
    // overflow on them.
    EXPECT_EQ(Max(std::int32_t(INT32_MIN), std::int32_t(INT32_MAX)), INT32_MAX);
}

TEST(MathScalar, ClampPrefersLoWhenTheBoundsAreCrossed)
{
    struct Case
    {
        float x, lo, hi, expected;
    };
    // The upper bound is applied first and the lower bound last. For x = 1, lo = 3, hi = 0, Min(1,
    // 0) gives 0 and Max with 3 gives 3, so lo wins when the bounds are crossed.
    const Case cases[] = {
        {5.0f, 0.0f, 3.0f, 3.0f},
        {-1.0f, 0.0f, 3.0f, 0.0f},
        {1.0f, 3.0f, 0.0f, 3.0f},
        {2.0f, 0.0f, 3.0f, 2.0f},
        {3.0f, 0.0f, 3.0f, 3.0f},
        // NaN is not below hi, so Min picks hi, and hi comes back.
        {kNaN, 0.0f, 3.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(SameBits(Clamp(c.x, c.lo, c.hi), c.expected))
            << "Clamp(" << c.x << ", " << c.lo << ", " << c.hi << ") = " << Clamp(c.x, c.lo, c.hi);
    }
    struct IntCase
    {
        std::int32_t x, lo, hi, expected;
    };
    // The integer form keeps the same order of steps: the third row has crossed bounds and again
    // answers lo, 3.
    const IntCase intCases[] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {1, 3, 0, 3}, {2, 0, 3, 2}};
    for (const IntCase& c : intCases)
    {
        EXPECT_EQ(Clamp(c.x, c.lo, c.hi), c.expected) << "Clamp(" << c.x << ", " << c.lo << ", " << c.hi << ")";
    }
}

TEST(MathScalar, InRangeIncludesBothEndsAndRejectsNaN)
{
    EXPECT_TRUE(InRange(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(InRange(1.0f, 0.0f, 1.0f));
    // Negative zero compares equal to 0, so it counts as being on the lower end.
    EXPECT_TRUE(InRange(-0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(InRange(1.0001f, 0.0f, 1.0f));
    // Every ordered comparison with NaN is false, so it cannot pass a range test.
    EXPECT_FALSE(InRange(kNaN, 0.0f, 1.0f));
}

TEST(MathScalar, WrapMovesByOnePeriodAtMost)
{
    struct Case
    {
        float x, lo, hi, expected;
    };
    // One period, hi - lo, is added or subtracted once, with no loop: 370 - 360 = 10, but 800 -
    // 360 = 440 is still above hi and -800 + 360 = -440 still below lo. A value exactly on either
    // bound stays as it is. Callers need an input within one period of the range to get a result
    // inside it.
    const Case cases[] = {
        {370.0f, 0.0f, 360.0f, 10.0f},
        {800.0f, 0.0f, 360.0f, 440.0f},
        {-10.0f, 0.0f, 360.0f, 350.0f},
        {-800.0f, 0.0f, 360.0f, -440.0f},
        {360.0f, 0.0f, 360.0f, 360.0f},
        {0.0f, 0.0f, 360.0f, 0.0f},
        {4.0f, -3.14159f, 3.14159f, 4.0f - 6.28318f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(Wrap(c.x, c.lo, c.hi), c.expected) << "Wrap(" << c.x << ", " << c.lo << ", " << c.hi << ")";
    }
    // NaN is neither above hi nor below lo, and adding or subtracting a period would not change it
    // either.
    EXPECT_TRUE(std::isnan(Wrap(kNaN, 0.0f, 360.0f)));
}

TEST(MathScalar, PowersOfTwo)
{
    struct Case
    {
        std::uint32_t v, isPow, next, log;
    };
    // NextPowOf2 answers a power strictly above its input, so 4 gives 8, not 4. From 0x80000000
    // upwards the next power does not fit in 32 bits and the result is 0. LogBase2 rounds down, so
    // 5 gives 2, and it answers 0 for 0 as well as for 1. Zero is not counted as a power of two.
    const Case cases[] = {
        {0u, 0u, 1u, 0u},           {1u, 1u, 2u, 0u},           {2u, 1u, 4u, 1u},
        {4u, 1u, 8u, 2u},           {5u, 0u, 8u, 2u},           {8u, 1u, 16u, 3u},
        {1023u, 0u, 1024u, 9u},     {1024u, 1u, 2048u, 10u},    {0x7FFFFFFFu, 0u, 0x80000000u, 30u},
        {0x80000000u, 1u, 0u, 31u}, {0xFFFFFFFFu, 0u, 0u, 31u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsPowOf2(c.v), c.isPow) << "IsPowOf2(" << c.v << ")";
        EXPECT_EQ(NextPowOf2(c.v), c.next) << "NextPowOf2(" << c.v << ")";
        EXPECT_EQ(LogBase2(c.v), c.log) << "LogBase2(" << c.v << ")";
    }
}

TEST(MathScalar, RandomDrawsCoverZeroTo32767)
{
    // A fixed seed makes a run repeatable on the same C library.
    std::srand(12345);
    // The two trackers start at the opposite ends, so the draws have to pull them apart.
    std::int32_t lo = 32767;
    std::int32_t hi = 0;
    // With 200000 even draws over 32768 values, about 98 should fall in the lowest 16 and as many
    // in the highest 16, so the limits after the loop leave plenty of room.
    for (int i = 0; i < 200000; ++i)
    {
        const std::int32_t r = Rand15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        lo = r < lo ? r : lo;
        hi = r > hi ? r : hi;
    }
    // The whole range is reached, not only its lower part.
    EXPECT_LT(lo, 16);
    // A generator that stopped at a lower maximum would pass the range checks in the loop and fail
    // only here.
    EXPECT_GT(hi, 32767 - 16);
}

TEST(MathScalar, RandFloatsStayInTheirRanges)
{
    std::srand(99);
    for (int i = 0; i < 20000; ++i)
    {
        // Both ends are allowed, since a draw of 32767 divided by 32767 is exactly 1.
        const float u = RandFloat01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const float v = RandFloat(-3.0f, 5.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LE(v, 5.0f);
        // An empty range has width 0, so every draw must answer the bound itself.
        ASSERT_EQ(RandFloat(2.0f, 2.0f), 2.0f);
    }
}

TEST(MathScalar, RandFloatIsOneDrawScaled)
{
    std::srand(7);
    const std::int32_t r = Rand15();
    // Seeding again replays the same sequence, so the next call uses the very draw held in r. A
    // helper that drew twice would not match.
    std::srand(7);
    EXPECT_EQ(RandFloat01(), static_cast<float>(r / 32767.0));
    std::srand(7);
    // The width is 20 - 10 = 10. The arithmetic runs in double and is rounded to float once at the
    // end, so the exact comparison depends on that order.
    EXPECT_EQ(RandFloat(10.0f, 20.0f), static_cast<float>(r / 32767.0 * 10.0f + 10.0f));
}

} // namespace
