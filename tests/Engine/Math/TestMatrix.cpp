// KRMtx33 and KRMtx44: products, inverses (singular, aliasing, round trips), rotations and their Euler angles,
// projections, and the two ways a 3x3 matrix enters a 4x4 one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "Engine/Math/KRMtx33.h"
#include "Engine/Math/KRMtx44.h"
#include "MathTestUtil.h"

using namespace KRO;
using KROTest::ExpectNear;
using KROTest::kPi;
using KROTest::SameBits;

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Being trivially copyable lets a matrix be copied as raw bytes. The size checks rule out padding
// and extra members, so the matrices are exactly 9 and 16 packed floats.
static_assert(std::is_trivially_copyable_v<KRMtx33> && std::is_trivially_copyable_v<KRMtx44>);
static_assert(sizeof(KRMtx33) == 9 * sizeof(float) && sizeof(KRMtx44) == 16 * sizeof(float));

// A few 2D affine matrices with rotation, non-uniform and mirrored scale and translation.
KRMtx33 Affine(float angle, float sx, float sy, float tx, float ty)
{
    // The rightmost factor acts first: scale, then turn, then move. The determinant is therefore
    // sx * sy, whatever the angle and translation are.
    return KRMtx33::Translate(tx, ty) * KRMtx33::RotRad(angle) * KRMtx33::Scale(sx, sy);
}

// Tests pick entries by index, so the order matters. Entry 1 has determinant 2 * 0.5 = 1, entry 2
// is mirrored with determinant -3, and entry 3 is small at 0.0002 yet still invertible. Entry 4 is
// not affine, because its bottom row is 0, 1, 4, and its determinant is 18.
const KRMtx33 kAffineSamples[] = {
    KRMtx33(),
    Affine(0.3f, 2.0f, 0.5f, 10.0f, -4.0f),
    Affine(-2.5f, -1.0f, 3.0f, -100.0f, 250.0f),
    Affine(kPi, 0.01f, 0.02f, 0.5f, 0.5f),
    KRMtx33(2.0f, 1.0f, 0.0f, 1.0f, 3.0f, 1.0f, 0.0f, 1.0f, 4.0f),
};

// A fill value that no inverse below is expected to produce, so a result that still equals it was
// never written.
KRMtx33 Sentinel33()
{
    return KRMtx33(7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f);
}

TEST(MathMtx33, DefaultIsIdentityAndProductsApplyTheRightOperandFirst)
{
    const KRMtx33 id;
    EXPECT_TRUE(SameBits(id, KRMtx33(1, 0, 0, 0, 1, 0, 0, 0, 1)));
    EXPECT_TRUE(SameBits(KRMtx33::Identity(), id));
    KRMtx33 m = Sentinel33();
    m.SetIdentity();
    EXPECT_TRUE(SameBits(m, id));

    // Translate * Rotate turns first, then moves.
    const KRMtx33 tr = KRMtx33::Translate(5.0f, 0.0f) * KRMtx33::RotRad(kPi / 2.0f);
    // (1, 0) turns to (0, 1) and then moves to (5, 1). MultVecDir leaves out the translation
    // column, so the direction stays at (0, 1).
    ExpectNear(tr.MultVec(KRVec2(1.0f, 0.0f)), KRVec2(5.0f, 1.0f));
    ExpectNear(tr * KRVec2(1.0f, 0.0f), KRVec2(5.0f, 1.0f));
    ExpectNear(tr.MultVecDir(KRVec2(1.0f, 0.0f)), KRVec2(0.0f, 1.0f));
    ExpectNear(tr.Concat(KRMtx33::Scale(2.0f, 3.0f)), tr * KRMtx33::Scale(2.0f, 3.0f), 0.0f);

    // Both operands and the destination are the same object, so the product has to be complete
    // before anything is stored. Translations add up: (1, 2) twice gives (2, 4).
    KRMtx33 acc = KRMtx33::Translate(1.0f, 2.0f);
    const KRMtx33& ret = (acc *= acc);
    EXPECT_EQ(&ret, &acc);
    ExpectNear(acc, KRMtx33::Translate(2.0f, 4.0f), 0.0f);
}

TEST(MathMtx33, RotationsAndTranspose)
{
    ExpectNear(KRMtx33::RotRad(kPi / 2.0f).MultVec(KRVec2(1.0f, 0.0f)), KRVec2(0.0f, 1.0f));
    // The member and the free function turn degrees into radians by different arithmetic, a
    // division by 180 followed by pi against one multiplication by 0.017453292. The results may
    // differ in the last bit, so each is compared with its own formula.
    EXPECT_TRUE(SameBits(KRMtx33::RotDeg(90.0f), KRMtx33::RotRad(90.0f / 180.0f * 3.1415927f)));
    KRMtx33 viaFree;
    KRMtx33RotDeg(&viaFree, 90.0f);
    EXPECT_TRUE(SameBits(viaFree, KRMtx33::RotRad(90.0f * 0.017453292f)));
    KRMtx33Rot(&viaFree, 0.7f);
    EXPECT_TRUE(SameBits(viaFree, KRMtx33::RotRad(0.7f)));

    const KRMtx33 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_TRUE(SameBits(a.Transpose(), KRMtx33(1, 4, 7, 2, 5, 8, 3, 6, 9)));
    KRMtx33 t = a;
    t.TransposeThis();
    EXPECT_TRUE(SameBits(t, a.Transpose()));
    // With source and destination the same, an element must be kept before its mirror image
    // overwrites it. The second transpose then brings back the starting matrix.
    KRMtx33Transpose(&t, &t);
    EXPECT_TRUE(SameBits(t, a));
}

// The destination may be the left operand, the right one or both. In each case the result must
// match the one written to a separate matrix, which fails if elements are stored while the
// operands are still being read.
TEST(MathMtx33, ConcatGivesTheSameResultWhenTheResultIsAnOperand)
{
    const KRMtx33 a = kAffineSamples[1];
    const KRMtx33 b = kAffineSamples[2];
    KRMtx33 separate;
    KRMtx33Concat(&separate, &a, &b);
    EXPECT_TRUE(SameBits(separate, a * b));

    KRMtx33 intoA = a;
    KRMtx33Concat(&intoA, &intoA, &b);
    EXPECT_TRUE(SameBits(intoA, separate));
    KRMtx33 intoB = b;
    KRMtx33Concat(&intoB, &a, &intoB);
    EXPECT_TRUE(SameBits(intoB, separate));
    KRMtx33 square = a;
    KRMtx33Concat(&square, &square, &square);
    EXPECT_TRUE(SameBits(square, a * a));
}

TEST(MathMtx33, DeterminantAndInverse)
{
    struct Case
    {
        const char* name;
        KRMtx33 m;
        float det; // 0 means singular
    };
    // The two scale rows bracket the singularity threshold: 1e-6 is refused and 1e-5 is accepted.
    // In the rank 2 row the second line is twice the first, which makes the determinant 0. The
    // last one works out as 2 * 11 - 1 * 4 = 18.
    const Case cases[] = {
        {"identity", KRMtx33(), 1.0f},
        {"det 1e-6", KRMtx33::Scale(1e-6f, 1.0f), 0.0f},
        {"det 1e-5 is just invertible", KRMtx33::Scale(1e-5f, 1.0f), 1e-5f},
        {"zero", KRMtx33(0, 0, 0, 0, 0, 0, 0, 0, 0), 0.0f},
        {"rank 2", KRMtx33(1, 2, 3, 2, 4, 6, 0, 1, 1), 0.0f},
        {"affine", kAffineSamples[1], 1.0f},
        {"general", kAffineSamples[4], 18.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KRMtx33 result = Sentinel33();
        const float d = KRMtx33Inverse(&result, &c.m);
        // A return of exactly 0 is the only sign of failure, so callers must test it before they
        // use the result.
        if (c.det == 0.0f)
        {
            EXPECT_EQ(d, 0.0f);
            EXPECT_TRUE(SameBits(result, Sentinel33())) << "a singular matrix must leave the result untouched";
            continue;
        }
        EXPECT_NEAR(d, KRMtx33Determinant(&c.m), 1e-6f);
        // The tolerance has a relative part for large determinants and an absolute part for tiny
        // ones. For 18 it is about 1.8e-4, and for 1e-5 it is about 1e-6.
        EXPECT_NEAR(d, c.det, 1e-5f * std::fabs(c.det) + 1e-6f);
        // Both orders are multiplied out, so the result is checked as a left and as a right
        // inverse.
        ExpectNear(c.m * result, KRMtx33(), 1e-4f);
        ExpectNear(result * c.m, KRMtx33(), 1e-4f);
    }
    KRMtx33 id;
    KRMtx33 out = Sentinel33();
    EXPECT_EQ(KRMtx33Inverse(&out, &id), 1.0f);
    EXPECT_TRUE(SameBits(out, KRMtx33()));
}

TEST(MathMtx33, InverseInPlaceMatchesInverseIntoAnotherMatrix)
{
    // Each cofactor needs several elements of the source, so an in-place inverse must finish
    // reading before it writes. The returned determinant has to agree as well.
    for (const KRMtx33& m : kAffineSamples)
    {
        KRMtx33 separate;
        const float d1 = KRMtx33Inverse(&separate, &m);
        KRMtx33 inPlace = m;
        const float d2 = KRMtx33Inverse(&inPlace, &inPlace);
        EXPECT_EQ(d1, d2);
        EXPECT_TRUE(SameBits(inPlace, separate));
    }
}

// NaN fails every ordered comparison, so the determinant is not taken for a singular one. The
// inversion goes ahead and the NaN reaches both the return value and the matrix, where a caller
// can see it.
TEST(MathMtx33, InverseOfNaNIsNaN)
{
    const KRMtx33 m(kNaN, 0, 0, 0, 1, 0, 0, 0, 1);
    KRMtx33 out;
    EXPECT_TRUE(std::isnan(KRMtx33Inverse(&out, &m)));
    EXPECT_TRUE(std::isnan(out.m[0][0]));
}

TEST(MathMtx33, InvTransposeLeavesTheResultAloneForASingularMatrix)
{
    // The expected value is built in two steps, inverse and then transpose, and must agree bit for
    // bit with the single call, also in place.
    const KRMtx33 m = kAffineSamples[2];
    KRMtx33 expected;
    KRMtx33Inverse(&expected, &m);
    expected.TransposeThis();
    KRMtx33 out;
    KRMtx33InvTranspose(&out, &m);
    EXPECT_TRUE(SameBits(out, expected));
    KRMtx33 inPlace = m;
    KRMtx33InvTranspose(&inPlace, &inPlace);
    EXPECT_TRUE(SameBits(inPlace, expected));

    // A zero x scale makes the determinant 0. The test takes no return value from
    // KRMtx33InvTranspose, so the unchanged destination is the evidence of refusal.
    const KRMtx33 singular = KRMtx33::Scale(0.0f, 1.0f);
    KRMtx33 untouched = kAffineSamples[1];
    KRMtx33InvTranspose(&untouched, &singular);
    EXPECT_TRUE(SameBits(untouched, kAffineSamples[1]));
}

TEST(MathMtx33, RowsAndColumns)
{
    const KRMtx33 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    struct Case
    {
        std::uint32_t i;
        KRVec2 row, col;
    };
    // A KRVec2 holds only the first two elements of a row or column: row 0 is 1, 2, 3 and comes
    // back as (1, 2).
    const Case cases[] = {{0, {1, 2}, {1, 4}}, {1, {4, 5}, {2, 5}}, {2, {7, 8}, {3, 6}}};
    for (const Case& c : cases)
    {
        KRVec2 row, col;
        KRMtx33GetRow(&row, c.i, &a);
        KRMtx33GetCol(&col, c.i, &a);
        ExpectNear(row, c.row, 0.0f);
        ExpectNear(col, c.col, 0.0f);
    }

    KRMtx33 m = a;
    const KRVec2 v(-1.0f, -2.0f);
    // Setting a row or column also overwrites its third element, with 0 for index 0 or 1 and with
    // 1 for index 2, as in the identity. Row 0 goes from 1, 2, 3 to -1, -2, 0, so the old 3 is
    // lost.
    KRMtx33SetRow(&m, 0, &v);
    EXPECT_TRUE(SameBits(m, KRMtx33(-1, -2, 0, 4, 5, 6, 7, 8, 9)));
    KRMtx33SetRow(&m, 2, &v);
    EXPECT_TRUE(SameBits(m, KRMtx33(-1, -2, 0, 4, 5, 6, -1, -2, 1)));
    m = a;
    KRMtx33SetCol(&m, 1, &v);
    EXPECT_TRUE(SameBits(m, KRMtx33(1, -1, 3, 4, -2, 6, 7, 0, 9)));
    KRMtx33SetCol(&m, 2, &v);
    EXPECT_TRUE(SameBits(m, KRMtx33(1, -1, -1, 4, -2, -2, 7, 0, 1)));

    // An index past the last row or column is refused rather than reaching outside the matrix.
    KRVec2 out(42.0f, 42.0f);
    KRMtx33GetRow(&out, 3, &a);
    KRMtx33GetCol(&out, 7, &a);
    ExpectNear(out, KRVec2(42.0f, 42.0f), 0.0f);
    m = a;
    KRMtx33SetRow(&m, 3, &v);
    KRMtx33SetCol(&m, 100, &v);
    EXPECT_TRUE(SameBits(m, a));
}

TEST(MathMtx33, ApplyFormsAndTheirAliasing)
{
    const KRMtx33 base = kAffineSamples[1];
    KRMtx33 m;
    KRMtx33Trans(&m, 3.0f, 4.0f);
    EXPECT_TRUE(SameBits(m, KRMtx33::Translate(3.0f, 4.0f)));
    KRMtx33Scale(&m, 2.0f, 5.0f);
    EXPECT_TRUE(SameBits(m, KRMtx33::Scale(2.0f, 5.0f)));
    KRMtx33Identity(&m);
    EXPECT_TRUE(SameBits(m, KRMtx33()));

    // Adding to the last column equals a multiplication by Translate on the left only because the
    // bottom row of base is 0, 0, 1. The translation (10, -4) becomes (13, -8).
    KRMtx33 expected = base;
    expected.m[0][2] += 3.0f;
    expected.m[1][2] += -4.0f;
    m = base;
    KRMtx33TransApply(&m, &m, 3.0f, -4.0f);
    EXPECT_TRUE(SameBits(m, expected));

    m = base;
    // The Apply forms multiply on the left, so the new scale acts after base and also scales its
    // translation. Source and destination are the same matrix throughout these calls.
    KRMtx33ScaleApply(&m, &m, 2.0f, -0.5f);
    ExpectNear(m, KRMtx33::Scale(2.0f, -0.5f) * base, 0.0f);

    m = base;
    KRMtx33RotApply(&m, &m, 0.4f);
    EXPECT_TRUE(SameBits(m, KRMtx33::RotRad(0.4f) * base));
    m = base;
    KRMtx33RotDegApply(&m, &m, 30.0f);
    // The expected angle uses the factor 0.017453292, as for KRMtx33RotDeg above, because the
    // comparison is exact.
    EXPECT_TRUE(SameBits(m, KRMtx33::RotRad(30.0f * 0.017453292f) * base));
}

TEST(MathMtx33, VectorFunctionsAndArraysInPlace)
{
    const KRMtx33 m = kAffineSamples[1];
    const KRVec2 in(1.5f, -2.0f);
    KRVec2 out;
    KRMtx33MultVec(&out, &m, &in);
    EXPECT_TRUE(SameBits(out.x, m.MultVec(in).x) && SameBits(out.y, m.MultVec(in).y));
    // The SR variant applies the 2 x 2 part alone, like MultVecDir, and drops the translation.
    KRMtx33MultVecSR(&out, &m, &in);
    EXPECT_TRUE(SameBits(out.x, m.MultVecDir(in).x) && SameBits(out.y, m.MultVecDir(in).y));

    // Seven vectors: a block of four and three left over; out is the input array itself.
    KRVec2 points[7];
    KRVec2 dirs[7];
    for (int i = 0; i < 7; ++i)
    {
        points[i] = dirs[i] = KRVec2(static_cast<float>(i), static_cast<float>(i * i) - 3.0f);
    }
    // The array calls overwrite their input, so the starting values are kept for computing the
    // expected ones afterwards.
    const KRVec2 original[7] = {points[0], points[1], points[2], points[3], points[4], points[5], points[6]};
    KRMtx33MultVecArray(points, &m, points, 7);
    KRMtx33MultVecArraySR(dirs, &m, dirs, 7);
    for (int i = 0; i < 7; ++i)
    {
        ExpectNear(points[i], m.MultVec(original[i]), 0.0f);
        ExpectNear(dirs[i], m.MultVecDir(original[i]), 0.0f);
    }
    // With a count of 0 neither pointer may be read or written, so null is acceptable.
    KRMtx33MultVecArray(nullptr, &m, nullptr, 0); // nothing to do
}

TEST(MathMtx44, DefaultsAndBasicProducts)
{
    // A default KRMtx44 is all zeros, while a default KRMtx33 is the identity. Code that
    // accumulates products has to start from Identity() here, or everything stays zero.
    const KRMtx44 zero;
    EXPECT_TRUE(SameBits(zero, KRMtx44::Zero()));
    const KRMtx44 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    ExpectNear(zero * m, zero, 0.0f);
    EXPECT_TRUE(SameBits(KRMtx44::Identity() * m, m));
    EXPECT_TRUE(SameBits(m * KRMtx44::Identity(), m));
    EXPECT_TRUE(SameBits(m.Mult(KRMtx44::Identity()), m));

    const float raw[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_TRUE(SameBits(KRMtx44(raw), m));
    // Elements are stored row by row, so row 1, column 2 of 1 to 16 is 1 * 4 + 2 + 1 = 7. RowCol
    // and the call operator reach the same storage, for writing too.
    EXPECT_EQ(m.RowCol(1, 2), 7.0f);
    EXPECT_EQ(m(3, 0), 13.0f);
    KRMtx44 w = m;
    w.RowCol(0, 0) = -1.0f;
    w(2, 3) = -2.0f;
    EXPECT_EQ(w.m[0][0], -1.0f);
    EXPECT_EQ(w.m[2][3], -2.0f);

    EXPECT_TRUE(SameBits(m * 2.0f, m.Mult(2.0f)));
    EXPECT_EQ((m * 2.0f).m[3][3], 32.0f);
    // Division multiplies by the reciprocal, and the exact comparison holds it to that. Dividing
    // each element directly could round differently.
    EXPECT_TRUE(SameBits(m / 3.0f, m * (1.0f / 3.0f)));
    EXPECT_EQ((m + m).m[1][1], 12.0f);
    ExpectNear(m - m, zero, 0.0f);
    KRMtx44 s = m;
    EXPECT_EQ(&s.MultThis(0.5f), &s);
    EXPECT_EQ(s.m[0][1], 1.0f);
    s = m;
    // The argument is the object being changed, so the product must be formed before it is stored.
    s.MultThis(s);
    EXPECT_TRUE(SameBits(s, m * m));
    EXPECT_TRUE(SameBits(m.Transpose().Transpose(), m));
    EXPECT_EQ(m.Transpose().m[0][3], 13.0f);
    s = m;
    EXPECT_TRUE(SameBits(s.TransposeThis(), m.Transpose()));
    EXPECT_TRUE(SameBits(s.IdentityThis(), KRMtx44::Identity()));
    EXPECT_TRUE(SameBits(s.ZeroThis(), zero));
}

TEST(MathMtx44, TranslationAppliesToPointsOnly)
{
    const KRMtx44 t = KRMtx44::Translate(1.0f, 2.0f, 3.0f);
    ExpectNear(t.MultVec(KRVec3(0.0f, 0.0f, 0.0f)), KRVec3(1.0f, 2.0f, 3.0f), 0.0f);
    ExpectNear(t * KRVec3(0.0f, 0.0f, 0.0f), KRVec3(1.0f, 2.0f, 3.0f), 0.0f);
    ExpectNear(t.MultVecSR(KRVec3(0.0f, 0.0f, 0.0f)), KRVec3(0.0f, 0.0f, 0.0f), 0.0f);
    // The slash operator with a vector does not divide. It applies the matrix without its
    // translation, as MultVecSR does, so (1, 1, 1) comes back unchanged.
    ExpectNear(t / KRVec3(1.0f, 1.0f, 1.0f), KRVec3(1.0f, 1.0f, 1.0f), 0.0f);
    // Row 3 is ignored: no perspective division.
    KRMtx44 p = t;
    p.m[3][3] = 2.0f;
    ExpectNear(p.MultVec(KRVec3(0.0f, 0.0f, 0.0f)), KRVec3(1.0f, 2.0f, 3.0f), 0.0f);
    ExpectNear(KRMtx44::Scale(2.0f, 3.0f, 4.0f).MultVec(KRVec3(1.0f, 1.0f, 1.0f)), KRVec3(2.0f, 3.0f, 4.0f), 0.0f);
}

// The This forms put the new transform on the left, so it acts after what the matrix already
// holds. The base mixes rotation and translation so that multiplying on the wrong side would give
// a different matrix.
TEST(MathMtx44, ThisFormsPremultiply)
{
    const KRMtx44 base = KRMtx44::RotateXYZ(0.1f, 0.2f, 0.3f) * KRMtx44::Translate(4.0f, 5.0f, 6.0f);
    KRMtx44 m = base;
    EXPECT_EQ(&m.TranslateThis(1.0f, 2.0f, 3.0f), &m);
    EXPECT_TRUE(SameBits(m, KRMtx44::Translate(1.0f, 2.0f, 3.0f) * base));
    m = base;
    m.ScaleThis(2.0f, 3.0f, 4.0f);
    ExpectNear(m, KRMtx44::Scale(2.0f, 3.0f, 4.0f) * base, 0.0f);
    m = base;
    // Three arguments are angles applied in the ZYX order. Four arguments, as in the next call,
    // are an axis and an angle, so the argument count alone changes the meaning.
    m.RotateThis(0.5f, -0.5f, 1.0f);
    EXPECT_TRUE(SameBits(m, KRMtx44::RotateZYX(0.5f, -0.5f, 1.0f) * base));
    m = base;
    m.RotateThis(0.0f, 1.0f, 0.0f, 0.8f);
    EXPECT_TRUE(SameBits(m, KRMtx44::Rotate(0.0f, 1.0f, 0.0f, 0.8f) * base));
    EXPECT_TRUE(SameBits(KRMtx44::Rotate(0.5f, -0.5f, 1.0f), KRMtx44::RotateZYX(0.5f, -0.5f, 1.0f)));
}

TEST(MathMtx44, RotationOrders)
{
    // RotateXYZ turns about x first: (0, 1, 0) goes to (0, 0, 1) by x, then to (-1, 0, 0) by z.
    ExpectNear(KRMtx44::RotateXYZ(kPi / 2.0f, 0.0f, kPi / 2.0f).MultVec(KRVec3(0.0f, 1.0f, 0.0f)),
               KRVec3(0.0f, 0.0f, 1.0f));
    // RotateZYX turns about z first: (0, 1, 0) goes to (-1, 0, 0) by z, and x leaves it there.
    ExpectNear(KRMtx44::RotateZYX(kPi / 2.0f, 0.0f, kPi / 2.0f).MultVec(KRVec3(0.0f, 1.0f, 0.0f)),
               KRVec3(-1.0f, 0.0f, 0.0f));
    // The axis-angle form about a unit axis matches the single-axis rotations.
    ExpectNear(KRMtx44::Rotate(0.0f, 0.0f, 1.0f, 0.6f), KRMtx44::RotateXYZ(0.0f, 0.0f, 0.6f));
    ExpectNear(KRMtx44::Rotate(1.0f, 0.0f, 0.0f, -1.1f), KRMtx44::RotateXYZ(-1.1f, 0.0f, 0.0f));
    ExpectNear(KRMtx44::Rotate(0.0f, 1.0f, 0.0f, 2.0f), KRMtx44::RotateXYZ(0.0f, 2.0f, 0.0f));
    // The axis is used as given: a zero axis leaves only cos a on the diagonal.
    const KRMtx44 flat = KRMtx44::Rotate(0.0f, 0.0f, 0.0f, kPi / 3.0f);
    // With a zero axis the axis terms of the formula vanish, and cos(60 degrees) = 0.5 is left on
    // the diagonal. That is no rotation, so callers must pass an axis of unit length.
    EXPECT_NEAR(flat.m[0][0], 0.5f, 1e-6f);
    EXPECT_NEAR(flat.m[1][0], 0.0f, 0.0f);
}

TEST(MathMtx44, EulerAnglesRoundTrip)
{
    struct Case
    {
        float a, b, c;
    };
    // The middle angle stays between -pi/2 and pi/2, since only that range can be recovered from
    // its sine. The value 1.5707 lies just below pi/2 and tests the ordinary path close to gimbal
    // lock.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},   {0.3f, -0.4f, 1.2f}, {-2.9f, 1.4f, 3.0f},       {kPi, 0.5f, -kPi / 2.0f},
        {1.0f, -1.5f, -0.2f}, {0.0f, 0.0f, kPi},   {-0.7f, 1.5707f, 0.0001f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "(" << c.a << ", " << c.b << ", " << c.c << ")");
        float ax, ay, az;
        KRMtx44::RotateXYZ(c.a, c.b, c.c).GetEulerAnglesXYZ(ax, ay, az);
        // Angles are recovered within (-pi, pi]; pi may come back as -pi.
        ExpectNear(KRMtx44::RotateXYZ(ax, ay, az), KRMtx44::RotateXYZ(c.a, c.b, c.c), 1e-3f);
        // Near pi/2 the sine is almost flat, so a tiny rounding error in the matrix moves the
        // angle much more. This is why the tolerance is 2e-3 here but 1e-5 for the moderate angles
        // at the end.
        EXPECT_NEAR(ay, c.b, 2e-3f);
        KRMtx44::RotateZYX(c.a, c.b, c.c).GetEulerAnglesZYX(ax, ay, az);
        ExpectNear(KRMtx44::RotateZYX(ax, ay, az), KRMtx44::RotateZYX(c.a, c.b, c.c), 1e-3f);
        EXPECT_NEAR(ay, c.b, 2e-3f);
    }
    float ax, ay, az;
    KRMtx44::RotateXYZ(0.3f, -0.4f, 1.2f).GetEulerAnglesXYZ(ax, ay, az);
    EXPECT_NEAR(ax, 0.3f, 1e-5f);
    EXPECT_NEAR(ay, -0.4f, 1e-5f);
    EXPECT_NEAR(az, 1.2f, 1e-5f);
}

TEST(MathMtx44, EulerAnglesAtGimbalLock)
{
    // Starting from 1 shows that the outputs are really written, as ax has to come back as exactly
    // 0.
    float ax = 1.0f, ay = 1.0f, az = 1.0f;
    const KRMtx44 m = KRMtx44::RotateXYZ(0.4f, kPi / 2.0f, 0.3f);
    // With y at +pi/2 the matrix depends only on z - x. Setting x to 0 leaves z = 0.3 - 0.4 =
    // -0.1, which rebuilds the same matrix.
    m.GetEulerAnglesXYZ(ax, ay, az);
    EXPECT_EQ(ax, 0.0f);
    EXPECT_NEAR(ay, kPi / 2.0f, 1e-6f);
    // Only the difference of x and z is defined there; the degenerate branch folds it into z.
    ExpectNear(KRMtx44::RotateXYZ(ax, ay, az), m, 1e-5f);

    // The ZYX form drops z instead of x. At -pi/2 the remaining x angle is 0.4 - 0.3 = 0.1.
    KRMtx44::RotateZYX(0.4f, -kPi / 2.0f, 0.3f).GetEulerAnglesZYX(ax, ay, az);
    EXPECT_EQ(az, 0.0f);
    EXPECT_NEAR(ay, -kPi / 2.0f, 1e-6f);
    ExpectNear(KRMtx44::RotateZYX(ax, ay, az), KRMtx44::RotateZYX(0.4f, -kPi / 2.0f, 0.3f), 1e-5f);
}

TEST(MathMtx44, EulerAnglesStayFiniteWhenRoundingPushesTheSinePastOne)
{
    KRMtx44 m = KRMtx44::RotateXYZ(0.0f, kPi / 2.0f, 0.0f);
    // This element holds minus the sine of y for the XYZ order, while the ZYX order below has the
    // plain sine in m[0][2]. An arcsine of a value beyond 1 is NaN, so the extraction has to limit
    // it and report pi/2.
    m.m[2][0] = -1.0000001f; // a rotation matrix rebuilt from a slightly long quaternion
    float ax, ay, az;
    m.GetEulerAnglesXYZ(ax, ay, az);
    EXPECT_FALSE(std::isnan(ax) || std::isnan(ay) || std::isnan(az));
    EXPECT_NEAR(ay, kPi / 2.0f, 1e-6f);
    m = KRMtx44::RotateZYX(0.0f, kPi / 2.0f, 0.0f);
    m.m[0][2] = 1.0000001f;
    m.GetEulerAnglesZYX(ax, ay, az);
    EXPECT_FALSE(std::isnan(ax) || std::isnan(ay) || std::isnan(az));
}

// The bottom row is 0.25, 0, 1, 2, so an inverse that assumes an affine matrix would fail on this
// one.
KRMtx44 GeneralMatrix()
{
    return KRMtx44(2, 0.5f, -1, 3, 0, 1, 4, -2, 1, -3, 0.5f, 7, 0.25f, 0, 1, 2);
}

TEST(MathMtx44, InverseIsTrue)
{
    // The cases cover affine, projective and general matrices. The last has a determinant of only
    // 1e-9 and must still be inverted, so the 4x4 code cannot use a cut-off as coarse as the 3x3
    // one.
    const KRMtx44 cases[] = {
        KRMtx44::Identity(),
        KRMtx44::Translate(3.0f, -4.0f, 5.0f) * KRMtx44::RotateXYZ(0.3f, 0.2f, -1.0f) *
            KRMtx44::Scale(2.0f, 0.5f, 3.0f),
        KRMtx44::OrthoProjGL(1920.0f, 1080.0f, 0.01f, 1000.0f),
        KRMtx44::PerspProj(1.0f, 16.0f / 9.0f, 0.1f, 100.0f),
        KRMtx44::LookAt(KRVec3(3.0f, 2.0f, 10.0f), KRVec3(0.0f, 0.0f, 0.0f), KRVec3(0.0f, 1.0f, 0.0f)),
        GeneralMatrix(),
        KRMtx44::Scale(1e-3f, 1e-3f, 1e-3f),
    };
    int i = 0;
    for (const KRMtx44& m : cases)
    {
        SCOPED_TRACE(i++);
        const KRMtx44 inv = m.Inverse();
        ExpectNear(m * inv, KRMtx44::Identity(), 1e-4f);
        ExpectNear(inv * m, KRMtx44::Identity(), 1e-4f);
        KRMtx44 inPlace = m;
        EXPECT_EQ(&inPlace.InverseThis(), &inPlace);
        EXPECT_TRUE(SameBits(inPlace, inv));
    }
    const KRVec3 eye(3.0f, 2.0f, 10.0f), target(1.0f, -1.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    // InvLookAt builds the camera's world matrix directly, and it must agree with inverting the
    // view numerically.
    ExpectNear(KRMtx44::LookAt(eye, target, up).Inverse(), KRMtx44::InvLookAt(eye, target, up), 1e-4f);
}

TEST(MathMtx44, InverseOfASingularMatrix)
{
    // In the third matrix the second row is twice the first. A NaN counts as singular here,
    // whereas the 3x3 inverse passes it on. In the last one 1e-30 * 1e-30 is far below the
    // smallest float and becomes 0.
    const KRMtx44 cases[] = {
        KRMtx44(),
        KRMtx44::Scale(1.0f, 0.0f, 1.0f),
        KRMtx44(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 1, 1, 1),
        KRMtx44::Scale(kNaN, 1.0f, 1.0f),
        KRMtx44::Scale(1e-30f, 1e-30f, 1.0f), // determinant underflows to 0
    };
    int i = 0;
    for (const KRMtx44& m : cases)
    {
        SCOPED_TRACE(i++);
        // The two forms report failure differently: Inverse returns the identity, while
        // InverseThis leaves the matrix as it was. Neither gives an error, so a caller who needs
        // to know has to check for it.
        EXPECT_TRUE(SameBits(m.Inverse(), KRMtx44::Identity()));
        KRMtx44 inPlace = m;
        inPlace.InverseThis();
        EXPECT_TRUE(SameBits(inPlace, m));
    }
}

TEST(MathMtx44, LookAtMovesTheEyeToTheOriginLookingDownMinusZ)
{
    const KRVec3 eye(3.0f, 2.0f, 10.0f), target(1.0f, -1.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    const KRMtx44 view = KRMtx44::LookAt(eye, target, up);
    ExpectNear(view.MultVec(eye), KRVec3(0.0f, 0.0f, 0.0f), 1e-5f);
    const KRVec3 ahead = view.MultVec(target);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    // The target lies on the negative z axis at its distance from the eye, here the square root of
    // 4 + 9 + 100, about 10.63.
    EXPECT_NEAR(ahead.z, -(target - eye).Length(), 1e-4f);
    EXPECT_TRUE(SameBits(KRMtx44::LookAt(3, 2, 10, 1, -1, 0, 0, 1, 0), view));
    const KRMtx44 world = KRMtx44::InvLookAt(eye, target, up);
    // The view space origin maps to the eye with no tolerance, because the eye itself is the
    // translation column.
    ExpectNear(world.MultVec(KRVec3(0.0f, 0.0f, 0.0f)), eye, 0.0f);
    EXPECT_EQ(world.m[3][3], 1.0f);
}

TEST(MathMtx44, Projections)
{
    const KRMtx44 gl = KRMtx44::OrthoProjGL(1920.0f, 1080.0f, 0.01f, 1000.0f);
    // Half of 1920 is 960 and half of 1080 is 540, so this corner lands on (1, -1). At z = 0 only
    // the translation term m[2][3] is left for the depth.
    ExpectNear(gl.MultVec(KRVec3(960.0f, -540.0f, 0.0f)), KRVec3(1.0f, -1.0f, gl.m[2][3]), 1e-6f);
    EXPECT_NEAR(gl.MultVec(KRVec3(0.0f, 0.0f, -0.01f)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(gl.MultVec(KRVec3(0.0f, 0.0f, -1000.0f)).z, 1.0f, 1e-5f);

    const KRMtx44 o = KRMtx44::OrthoProj(200.0f, 100.0f, 1.0f, 11.0f);
    // OrthoProj maps depth from the near to the far plane onto 0 to 1, while OrthoProjGL maps it
    // onto -1 to 1. Swapping one for the other changes the depth range.
    EXPECT_NEAR(o.MultVec(KRVec3(0.0f, 0.0f, -1.0f)).z, 0.0f, 1e-6f);
    EXPECT_NEAR(o.MultVec(KRVec3(0.0f, 0.0f, -11.0f)).z, 1.0f, 1e-6f);
    EXPECT_NEAR(o.MultVec(KRVec3(100.0f, 50.0f, 0.0f)).x, 1.0f, 1e-6f);

    const float n = 0.5f, f = 50.0f;
    const KRMtx44 p = KRMtx44::PerspProj(kPi / 2.0f, 2.0f, n, f);
    EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f); // cot(45 degrees)
    // The field of view is vertical, so the x scale is the y scale divided by the aspect ratio: 1
    // / 2 = 0.5.
    EXPECT_NEAR(p.m[0][0], 0.5f, 1e-6f);
    // With this row, clip w is -z, which is positive for points in front of the camera.
    EXPECT_EQ(p.m[3][2], -1.0f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    // Clip depth over clip w at the near and far planes: -1 and 1.
    auto ndcZ = [&](float z) { return (p.m[2][2] * z + p.m[2][3]) / (p.m[3][2] * z); };
    EXPECT_NEAR(ndcZ(-n), -1.0f, 1e-5f);
    EXPECT_NEAR(ndcZ(-f), 1.0f, 1e-4f);
    // The five-argument form takes width and height, and 400 / 200 gives the same aspect ratio of
    // 2.
    EXPECT_TRUE(SameBits(KRMtx44::PerspProj(kPi / 2.0f, 400.0f, 200.0f, n, f), p));
}

TEST(MathMtx44, ThreeByThreeEntersByConstructorAndByAssignmentDifferently)
{
    const KRMtx33 t = KRMtx33::Translate(5.0f, 6.0f);
    // Declaration and assignment are separate on purpose: writing KRMtx44 assigned = t would call
    // the constructor, not the assignment operator.
    KRMtx44 assigned;
    assigned = t;
    // Assignment treats the 3x3 matrix as a 2D transform and moves its third column to the
    // translation column, so (1, 1) becomes (6, 7). The z of 1 comes from the 3x3 corner element,
    // which ends up in m[2][3].
    ExpectNear(assigned.MultVec(KRVec3(1.0f, 1.0f, 0.0f)), KRVec3(6.0f, 7.0f, 1.0f), 0.0f);
    const KRMtx44 constructed(t);
    // The constructor copies the 3x3 block to the upper left, so 5 and 6 multiply z. With z = 0
    // they have no effect and the point stays put.
    ExpectNear(constructed.MultVec(KRVec3(1.0f, 1.0f, 0.0f)), KRVec3(1.0f, 1.0f, 0.0f), 0.0f);

    const KRMtx33 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    assigned = a;
    // A zero column is inserted before the third one, except for a 1 in m[2][2]: row 7, 8, 9
    // becomes 7, 8, 1, 9.
    EXPECT_TRUE(SameBits(assigned, KRMtx44(1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 1, 9, 0, 0, 0, 1)));
    EXPECT_TRUE(SameBits(KRMtx44(a), KRMtx44(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1)));
    // The cast back keeps the upper-left block, so it undoes the constructor but not the
    // assignment.
    EXPECT_TRUE(SameBits(static_cast<KRMtx33>(GeneralMatrix()), KRMtx33(2, 0.5f, -1, 0, 1, 4, 1, -3, 0.5f)));
}

TEST(MathMtx44, PrintWritesFourLinesOfFourNumbers)
{
    ::testing::internal::CaptureStdout();
    KRMtx44::Identity().Print();
    // Output may still sit in the stdio buffer, so it is flushed before the captured text is read.
    std::fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Each number has six decimals and is followed by a space, even the last one before the line
    // break.
    EXPECT_EQ(out, "1.000000 0.000000 0.000000 0.000000 \n"
                   "0.000000 1.000000 0.000000 0.000000 \n"
                   "0.000000 0.000000 1.000000 0.000000 \n"
                   "0.000000 0.000000 0.000000 1.000000 \n");
    ::testing::internal::CaptureStdout();
    KRMtx44(-1.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).Print();
    std::fflush(stdout);
    // Only the first ten characters are compared: the minus sign, the number and its trailing
    // space.
    EXPECT_EQ(::testing::internal::GetCapturedStdout().substr(0, 10), "-1.500000 ");
}

} // namespace
