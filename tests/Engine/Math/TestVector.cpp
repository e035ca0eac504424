// KRVec2, KRVec3, KRVec4: operators, the guarded 2D and unguarded 3D lengths, -0, NaN and aliasing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>

#include "Engine/Math/KRScalar.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec3.h"
#include "Engine/Math/KRVec4.h"
#include "MathTestUtil.h"

using namespace KRO;
using KROTest::ExpectNear;
using KROTest::kPi;
using KROTest::SameBits;

namespace
{
// Used to check that a NaN component comes out of normalising instead of being zeroed.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The records stay plain data: other code copies them into vertex buffers with memcpy.
static_assert(std::is_trivially_copyable_v<KRVec2>);
static_assert(std::is_trivially_copyable_v<KRVec3>);
static_assert(std::is_trivially_copyable_v<KRVec4>);
// No padding and no hidden members: an array of these is a tight run of floats, which code that
// computes strides depends on.
static_assert(sizeof(KRVec2) == 2 * sizeof(float) && sizeof(KRVec3) == 3 * sizeof(float) &&
              sizeof(KRVec4) == 4 * sizeof(float));

// Which compound operators hand back a copy and which a reference is part of the contract.
static_assert(std::is_same_v<decltype(std::declval<KRVec2&>() += KRVec2()), KRVec2>);
// As the result is a copy, a further compound operator chained onto it would change the temporary
// and leave the vector as it was.
static_assert(std::is_same_v<decltype(std::declval<KRVec2&>() *= 1.0f), KRVec2>);
static_assert(std::is_same_v<decltype(std::declval<KRVec3&>() += KRVec3()), KRVec3&>);
static_assert(std::is_same_v<decltype(std::declval<KRVec3&>() /= 1.0f), KRVec3&>);
// KRVec4 mixes the two: scaling returns a copy, while adding a vector returns a reference.
static_assert(std::is_same_v<decltype(std::declval<KRVec4&>() *= 1.0f), KRVec4>);
static_assert(std::is_same_v<decltype(std::declval<KRVec4&>() += KRVec4()), KRVec4&>);

TEST(MathVec2, ConstructorsAndArithmetic)
{
    ExpectNear(KRVec2(), KRVec2(0.0f, 0.0f), 0.0f);
    ExpectNear(KRVec2(3.0f), KRVec2(3.0f, 3.0f), 0.0f);
    const KRVec2 a(1.0f, 2.0f);
    const KRVec2 b(3.0f, -4.0f);
    ExpectNear(a + b, KRVec2(4.0f, -2.0f), 0.0f);
    ExpectNear(a - b, KRVec2(-2.0f, 6.0f), 0.0f);
    ExpectNear(a * 2.0f, KRVec2(2.0f, 4.0f), 0.0f);
    ExpectNear(a / 2.0f, KRVec2(0.5f, 1.0f), 0.0f);
    // Between two vectors, * is the dot product: 1 * 3 + 2 * -4 = -5.
    EXPECT_EQ(a * b, -5.0f);
    EXPECT_EQ(a.Dot(b), -5.0f);
    // The cross product of two 2D vectors is a single signed number, here -4 - 6 = -10. Swapping
    // the operands would flip its sign.
    EXPECT_EQ(a.CrossMag(b), 1.0f * -4.0f - 2.0f * 3.0f);
    EXPECT_EQ(KRVec2(0.0f, 0.0f).Distance(KRVec2(3.0f, 4.0f)), 5.0f);
    EXPECT_EQ(KRVec2(1.0f, 1.0f).DistanceSq(KRVec2(4.0f, 5.0f)), 25.0f);
    // Perp is a quarter turn from +x to +y, the direction of increasing angle.
    ExpectNear(KRVec2(1.0f, 0.0f).Perp(), KRVec2(0.0f, 1.0f), 0.0f);
}

TEST(MathVec2, NegationFlipsTheSignBit)
{
    // Negation must flip each sign bit. Computing 0 - x would turn a +0 into +0 again, and ==
    // could not tell the difference, hence SameBits.
    const KRVec2 n = -KRVec2(0.0f, -0.0f);
    EXPECT_TRUE(SameBits(n.x, -0.0f));
    EXPECT_TRUE(SameBits(n.y, 0.0f));
}

TEST(MathVec2, CompoundOperatorsWorkWhenTheOperandIsTheVectorItself)
{
    KRVec2 v(1.5f, -2.0f);
    // The returned copy is taken after the addition, so it equals the new v and not the old one.
    const KRVec2 copy = (v += v);
    ExpectNear(v, KRVec2(3.0f, -4.0f), 0.0f);
    ExpectNear(copy, v, 0.0f);
    v -= v;
    ExpectNear(v, KRVec2(0.0f, 0.0f), 0.0f);
    // If the divisor were read again after x became 1, y would stay 8 instead of becoming 8 / 2 =
    // 4.
    KRVec2 w(2.0f, 8.0f);
    w /= w.x; // the scalar is taken by value, read before either component changes
    ExpectNear(w, KRVec2(1.0f, 4.0f), 0.0f);
    w *= w.y;
    ExpectNear(w, KRVec2(4.0f, 16.0f), 0.0f);
}

TEST(MathVec2, NormalizeTreatsLengthsBelowTheGuardAsZero)
{
    struct Case
    {
        KRVec2 in, expected;
    };
    // Lengths of 1e-6 and 9e-6 give the zero vector, while 2e-5 is scaled up to length 1, so the
    // guard lies between them. The guard looks at length, so the sign of a component does not
    // matter.
    const Case cases[] = {
        {KRVec2(0.000001f, 0.0f), KRVec2(0.0f, 0.0f)}, {KRVec2(0.0f, 0.0f), KRVec2(0.0f, 0.0f)},
        {KRVec2(-9e-6f, 0.0f), KRVec2(0.0f, 0.0f)},    {KRVec2(2e-5f, 0.0f), KRVec2(1.0f, 0.0f)},
        {KRVec2(3.0f, 4.0f), KRVec2(0.6f, 0.8f)},      {KRVec2(-0.0f, -5.0f), KRVec2(0.0f, -1.0f)},
    };
    for (const Case& c : cases)
    {
        ExpectNear(c.in.Normalize(), c.expected);
        KRVec2 v = c.in;
        // The in-place form returns the vector itself, so its address has to match.
        const KRVec2& ret = v.NormalizeThis();
        EXPECT_EQ(&ret, &v);
        ExpectNear(v, c.expected);
    }
    // A NaN length does not compare below the guard, so the input is not mistaken for a zero
    // vector and the NaN carries through.
    const KRVec2 n = KRVec2(kNaN, 1.0f).Normalize();
    EXPECT_TRUE(std::isnan(n.x));
}

TEST(MathVec2, GetAngle)
{
    struct Case
    {
        KRVec2 v;
        float angle;
    };
    // The third row would be an eighth of a turn by its direction, but it is too short and answers
    // 0, like the zero vector. Results are signed: (-1, 0) gives pi and (1, -1) gives -pi / 4.
    const Case cases[] = {
        {KRVec2(0.0f, 1.0f), kPi / 2.0f}, {KRVec2(0.0f, 0.0f), 0.0f},         {KRVec2(1e-6f, 1e-6f), 0.0f},
        {KRVec2(-1.0f, 0.0f), kPi},       {KRVec2(1.0f, -1.0f), -kPi / 4.0f}, {KRVec2(20.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.v.GetAngle(), c.angle, 1e-6f) << "(" << c.v.x << ", " << c.v.y << ")";
    }
    KRVec2 v;
    // FromAngle writes a unit vector, (cos, sin) of the angle; for 60 degrees that is (0.5,
    // 0.866).
    v.FromAngle(kPi / 3.0f);
    EXPECT_NEAR(v.GetAngle(), kPi / 3.0f, 1e-6f);
    ExpectNear(v, KRVec2(0.5f, std::sqrt(3.0f) / 2.0f));
}

TEST(MathVec2, ProjectUsesTheGuardedNormal)
{
    const KRVec2 p(3.0f, 4.0f);
    // The target is reduced to the unit vector (1, 0) first, so its length of 10 has no effect:
    // the dot product is 3 and the result (3, 0). ProjectPerp gives what is left, (0, 4).
    ExpectNear(p.Project(KRVec2(10.0f, 0.0f)), KRVec2(3.0f, 0.0f));
    ExpectNear(p.ProjectPerp(KRVec2(10.0f, 0.0f)), KRVec2(0.0f, 4.0f));
    // Onto a vector shorter than the guard there is nothing to project on.
    ExpectNear(p.Project(KRVec2(1e-7f, 0.0f)), KRVec2(0.0f, 0.0f), 0.0f);
    // With nothing to project on, the projection is zero and the remainder is all of p.
    ExpectNear(p.ProjectPerp(KRVec2(0.0f, 0.0f)), p, 0.0f);
    // Projecting onto itself keeps the vector.
    ExpectNear(p.Project(p), p);
}

TEST(MathVec2, LerpRunsFromBAtZeroToAAtOne)
{
    const KRVec2 a(0.0f, 0.0f);
    const KRVec2 b(10.0f, 0.0f);
    // The weight belongs to the first argument: 0 * 0.25 + 10 * 0.75 = 7.5. This is the reverse of
    // the common lerp, so swapping in another one would run movements backwards.
    ExpectNear(KRVec2::Lerp(a, b, 0.25f), KRVec2(7.5f, 0.0f), 0.0f);
    ExpectNear(KRVec2::Lerp(a, b, 0.0f), b, 0.0f);
    ExpectNear(KRVec2::Lerp(a, b, 1.0f), a, 0.0f);
}

TEST(MathVec2, RandomTakesXFromTheFirstDrawAndYFromTheSecond)
{
    const KRVec2 a(-10.0f, 100.0f);
    const KRVec2 b(10.0f, 200.0f);
    std::srand(2024);
    const KRVec2 r = KRVec2::Random(a, b);
    std::srand(2024);
    // Named locals fix the order of the two draws. Written as two arguments of one call, their
    // order would be up to the compiler.
    const int first = Rand15();
    const int second = Rand15();
    // The product is formed in float, divided in double and rounded once by the cast; exact
    // equality holds only for that sequence.
    EXPECT_EQ(r.x, static_cast<float>(a.x + (b.x - a.x) * first / 32767.0));
    EXPECT_EQ(r.y, static_cast<float>(a.y + (b.y - a.y) * second / 32767.0));
    for (int i = 0; i < 1000; ++i)
    {
        const KRVec2 v = KRVec2::Random(a, b);
        // Both bounds are allowed, since a draw may be 0 or 32767.
        ASSERT_TRUE(v.x >= a.x && v.x <= b.x && v.y >= a.y && v.y <= b.y);
    }
}

TEST(MathVec3, ArithmeticCrossAndConversion)
{
    const KRVec3 a(1.0f, 2.0f, 3.0f);
    const KRVec3 b(-2.0f, 0.5f, 4.0f);
    ExpectNear(KRVec3(), KRVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ExpectNear(KRVec3(2.0f), KRVec3(2.0f, 2.0f, 2.0f), 0.0f);
    ExpectNear(KRVec3(KRVec2(1.0f, 2.0f), 7.0f), KRVec3(1.0f, 2.0f, 7.0f), 0.0f);
    ExpectNear(a + b, KRVec3(-1.0f, 2.5f, 7.0f), 0.0f);
    ExpectNear(a - b, KRVec3(3.0f, 1.5f, -1.0f), 0.0f);
    ExpectNear(a * 2.0f, KRVec3(2.0f, 4.0f, 6.0f), 0.0f);
    ExpectNear(a / 2.0f, KRVec3(0.5f, 1.0f, 1.5f), 0.0f);
    EXPECT_EQ(a * b, -2.0f + 1.0f + 12.0f);
    ExpectNear(KRVec3(1.0f, 0.0f, 0.0f).Cross(KRVec3(0.0f, 1.0f, 0.0f)), KRVec3(0.0f, 0.0f, 1.0f), 0.0f);
    const KRVec3 c = a.Cross(b);
    // The cross product stands at right angles to both inputs, so both dot products vanish.
    EXPECT_NEAR(c * a, 0.0f, 1e-5f);
    EXPECT_NEAR(c * b, 0.0f, 1e-5f);
    // The conversion to KRVec2 is implicit and drops z, so a 3D vector can be passed where a 2D
    // one is wanted without a warning in the code.
    const KRVec2 flat = a;
    ExpectNear(flat, KRVec2(1.0f, 2.0f), 0.0f);
    EXPECT_EQ(KRVec3(1.0f, 2.0f, 2.0f).Length(), 3.0f);
    EXPECT_EQ(KRVec3(1.0f, 2.0f, 2.0f).LengthSq(), 9.0f);
    // The squares are 4 + 9 + 36 = 49, whose root is exactly 7.
    EXPECT_EQ(KRVec3().Distance(KRVec3(2.0f, 3.0f, 6.0f)), 7.0f);
    EXPECT_EQ(KRVec3().DistanceSq(KRVec3(2.0f, 3.0f, 6.0f)), 49.0f);
}

TEST(MathVec3, CompoundOperatorsReturnThisVectorAndAllowSelfOperands)
{
    KRVec3 v(1.0f, 2.0f, 3.0f);
    KRVec3& ref = (v += v);
    EXPECT_EQ(&ref, &v);
    ExpectNear(v, KRVec3(2.0f, 4.0f, 6.0f), 0.0f);
    // Here v is (2, 4, 6) and the divisor 2 must hold for all three components. Read again after x
    // became 1, it would leave y at 4.
    v /= v.x;
    ExpectNear(v, KRVec3(1.0f, 2.0f, 3.0f), 0.0f);
    (v *= 2.0f) -= KRVec3(1.0f, 1.0f, 1.0f);
    // The chain works because *= returns a reference: (2, 4, 6) minus 1 on each axis. With a
    // returned copy, v would have stayed (2, 4, 6).
    ExpectNear(v, KRVec3(1.0f, 3.0f, 5.0f), 0.0f);
}

TEST(MathVec3, NormalizeAndProjectHaveNoGuard)
{
    // The length is 0, so each component is 0 / 0. Callers that may hold a zero vector have to
    // test for it first.
    const KRVec3 z = KRVec3(0.0f, 0.0f, 0.0f).Normalize();
    EXPECT_TRUE(std::isnan(z.x) && std::isnan(z.y) && std::isnan(z.z));
    // A tiny vector, which the 2D guard would zero, still normalises in 3D.
    ExpectNear(KRVec3(1e-7f, 0.0f, 0.0f).Normalize(), KRVec3(1.0f, 0.0f, 0.0f));
    KRVec3 v(0.0f, 3.0f, 4.0f);
    EXPECT_EQ(&v.NormalizeThis(), &v);
    ExpectNear(v, KRVec3(0.0f, 0.6f, 0.8f));
    // The target becomes (0, 0, 1), the dot product with it is 5, and so the result is (0, 0, 5).
    ExpectNear(KRVec3(3.0f, 4.0f, 5.0f).Project(KRVec3(0.0f, 0.0f, 2.0f)), KRVec3(0.0f, 0.0f, 5.0f));
    // Normalising the zero target gives NaN, which spreads into the result, whereas the 2D version
    // answers zero.
    EXPECT_TRUE(std::isnan(KRVec3(1.0f, 2.0f, 3.0f).Project(KRVec3()).x));
}

TEST(MathVec4, DefaultIsOpaqueBlackAndProductsAreComponentWise)
{
    const KRVec4 d;
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.z, 0.0f);
    EXPECT_EQ(d.w, 1.0f);
    // The components left out keep their defaults, z = 0 and w = 1.
    const KRVec4 partial(0.5f, 0.25f);
    EXPECT_EQ(partial.z, 0.0f);
    EXPECT_EQ(partial.w, 1.0f);

    const KRVec4 a(1.0f, 2.0f, 3.0f, 4.0f);
    const KRVec4 b(0.5f, -1.0f, 2.0f, 0.0f);
    // For KRVec4, * multiplies component by component, as in 2 * -1 = -2 for y. For KRVec2 and
    // KRVec3 the same operator is the dot product.
    const KRVec4 p = a * b;
    EXPECT_EQ(p.x, 0.5f);
    EXPECT_EQ(p.y, -2.0f);
    EXPECT_EQ(p.z, 6.0f);
    EXPECT_EQ(p.w, 0.0f);
    const KRVec4 s = a * 2.0f;
    // The scalar multiplies w as well, so scaling a colour also changes its fourth component.
    EXPECT_EQ(s.w, 8.0f);
    const KRVec4 sum = a + b;
    const KRVec4 diff = a - b;
    EXPECT_EQ(sum.y, 1.0f);
    EXPECT_EQ(diff.z, 1.0f);
}

TEST(MathVec4, CompoundOperatorsAllowSelfOperands)
{
    // The scalar arrives by reference; scaling by one's own component must use its value from before.
    KRVec4 c(2.0f, 3.0f, 4.0f, 5.0f);
    // The factor is 2 throughout. If it were read again after x became 4, y would be 12 instead of
    // 6.
    c *= c.x;
    EXPECT_EQ(c.x, 4.0f);
    EXPECT_EQ(c.y, 6.0f);
    EXPECT_EQ(c.z, 8.0f);
    EXPECT_EQ(c.w, 10.0f);
    KRVec4 q(1.0f, -2.0f, 3.0f, 0.5f);
    // Each component is squared, -2 to 4 and 0.5 to 0.25, and the result is a copy, so later
    // changes to q do not reach it.
    const KRVec4 copy = (q *= q);
    EXPECT_EQ(q.y, 4.0f);
    EXPECT_EQ(q.w, 0.25f);
    EXPECT_EQ(copy.z, 9.0f);
    // Subtraction returns a reference to q, and subtracting q from itself leaves exact zeros, from
    // which the addition below starts.
    KRVec4& ref = (q -= q);
    EXPECT_EQ(&ref, &q);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 0.0f);
    q += KRVec4(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(q.z, 1.0f);
}

} // namespace
