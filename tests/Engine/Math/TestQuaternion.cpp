// Quaternion: products, inverse, the Make forms and the Euler/matrix round trips.

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "Engine/Math/Quaternion.h"
#include "MathTestUtil.h"

using namespace KRO;
using KROTest::ExpectNear;
using KROTest::kPi;

namespace
{
// Raw byte copies of a Quaternion must stay legal. A hand-written copy constructor, a non-trivial
// destructor or a virtual method would stop the build here.
static_assert(std::is_trivially_copyable_v<Quaternion>);

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-5f)
{
    // A negative dot product means the two sets of four components point opposite ways, so a is
    // negated before the per-component check. Without this, (0, 0, 0, -1) against the identity
    // would miss by 2 in w although both leave vectors unturned.
    const float sign = a.Dot(b) < 0.0f ? -1.0f : 1.0f;
    ExpectNear(a * sign, b, eps);
}

TEST(MathQuaternion, ConstructorsAndComponentArithmetic)
{
    ExpectNear(Quaternion(), Quaternion(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    // Built from a vector alone, w is 0, unlike the default constructor, which sets w to 1.
    ExpectNear(Quaternion(KRVec3(1.0f, 2.0f, 3.0f)), Quaternion(1.0f, 2.0f, 3.0f, 0.0f), 0.0f);
    ExpectNear(Quaternion(KRVec3(1.0f, 2.0f, 3.0f), 4.0f), Quaternion(1.0f, 2.0f, 3.0f, 4.0f), 0.0f);
    const Quaternion a(1.0f, 2.0f, 3.0f, 4.0f);
    const Quaternion b(0.5f, -1.0f, 0.0f, 2.0f);
    ExpectNear(a + b, Quaternion(1.5f, 1.0f, 3.0f, 6.0f), 0.0f);
    ExpectNear(a - b, Quaternion(0.5f, 3.0f, 3.0f, 2.0f), 0.0f);
    ExpectNear(a * 2.0f, Quaternion(2.0f, 4.0f, 6.0f, 8.0f), 0.0f);
    ExpectNear(a / 2.0f, Quaternion(0.5f, 1.0f, 1.5f, 2.0f), 0.0f);
    // The sum is 0.5 - 2 + 0 + 8 = 6.5. Every term is exact in binary, so plain equality is
    // enough.
    EXPECT_EQ(a.Dot(b), 0.5f - 2.0f + 8.0f);
    EXPECT_EQ(Quaternion(0.0f, 3.0f, 0.0f, 4.0f).Length(), 5.0f);

    Quaternion q = a;
    // The operand is the object being written, so each component has to be read before it is
    // overwritten. The address check shows that the operator returns q itself.
    EXPECT_EQ(&(q += q), &q);
    ExpectNear(q, a * 2.0f, 0.0f);
    q -= a;
    ExpectNear(q, a, 0.0f);
    q *= 3.0f;
    q /= 3.0f;
    // Multiplying by 3 and dividing by 3 may each round, hence the small tolerance where the lines
    // around it use none.
    ExpectNear(q, a, 1e-6f);
    q.SetIdentity();
    ExpectNear(q, Quaternion(), 0.0f);
}

TEST(MathQuaternion, ProductIsNormalisedAndAZeroProductIsTheIdentity)
{
    // Dividing a product of length 0 by its length would give NaN, so this case has to come back
    // as exactly (0, 0, 0, 1).
    ExpectNear(Quaternion(0, 0, 0, 0) * Quaternion(0, 0, 0, 0), Quaternion(), 0.0f);
    const Quaternion p = Quaternion(0.0f, 0.0f, 0.0f, 2.0f) * Quaternion(0.0f, 0.0f, 0.0f, 3.0f);
    // The raw product has w = 2 * 3 = 6. Divided by its length of 6 it becomes the identity, so
    // scale in the factors does not survive a product.
    ExpectNear(p, Quaternion(), 0.0f);
    // i * j = k.
    ExpectNear(Quaternion(1, 0, 0, 0) * Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0), 0.0f);
    // Swapping the factors flips the sign: j * i = -k. Together with the line above, this pins the
    // order of multiplication.
    ExpectNear(Quaternion(0, 1, 0, 0) * Quaternion(1, 0, 0, 0), Quaternion(0, 0, -1, 0), 0.0f);

    Quaternion q = Quaternion::MakeEulerXYZ(0.2f, 0.4f, -0.6f);
    // Taken before q changes, so it can serve as the reference for the self-multiplication on the
    // next line.
    const Quaternion squared = q * q;
    EXPECT_EQ(&(q *= q), &q);
    ExpectNear(q, squared, 0.0f);
    EXPECT_NEAR(q.Length(), 1.0f, 1e-6f);
}

TEST(MathQuaternion, InverseAndNormalize)
{
    // The inverse divides the conjugate by the squared length: 2 / 4 = 0.5. Dividing by the plain
    // length would give 1, so this input tells the two apart, which a unit quaternion could not.
    const Quaternion inv = Quaternion(0.0f, 0.0f, 0.0f, 2.0f).Inverse();
    ExpectNear(inv, Quaternion(0.0f, 0.0f, 0.0f, 0.5f), 0.0f);
    const Quaternion q = Quaternion::MakeEulerXYZ(1.0f, -0.5f, 2.0f);
    ExpectSameRotation(q * q.Inverse(), Quaternion());
    // The length is 5, giving 3 / 5 and 4 / 5. Normalize returns a result, while NormalizeThis
    // below changes its own object.
    ExpectNear(Quaternion(0.0f, 3.0f, 0.0f, 4.0f).Normalize(), Quaternion(0.0f, 0.6f, 0.0f, 0.8f), 1e-6f);
    Quaternion n(2.0f, 0.0f, 0.0f, 0.0f);
    n.NormalizeThis();
    ExpectNear(n, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    // No guard: the zero quaternion normalises to NaN.
    EXPECT_TRUE(std::isnan(Quaternion(0, 0, 0, 0).Normalize().w));
}

TEST(MathQuaternion, EulerXYZMatchesTheMatrixRotation)
{
    // A quarter turn about z must carry +x to +y. This fixes the direction of positive angles
    // before the table compares quaternions with matrices.
    const Quaternion qz = Quaternion::MakeEulerXYZ(0.0f, 0.0f, kPi / 2.0f);
    ExpectNear(qz * KRVec3(1.0f, 0.0f, 0.0f), KRVec3(0.0f, 1.0f, 0.0f));
    ExpectNear(qz.ToMtx44(), KRMtx44::RotateXYZ(0.0f, 0.0f, kPi / 2.0f));

    // The rows mix signs, angles beyond a quarter turn, exact quarter and half turns, and no
    // rotation at all.
    const float angles[][3] = {{0.3f, -0.4f, 1.2f}, {-2.0f, 1.0f, 0.5f}, {kPi / 2.0f, 0.2f, -kPi}, {0, 0, 0}};
    for (const auto& a : angles)
    {
        SCOPED_TRACE(::testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
        const Quaternion q = Quaternion::MakeEulerXYZ(a[0], a[1], a[2]);
        ExpectNear(q.ToMtx44(), KRMtx44::RotateXYZ(a[0], a[1], a[2]));
        ExpectNear(q.ToMtx33(), static_cast<KRMtx33>(KRMtx44::RotateXYZ(a[0], a[1], a[2])));
        const KRVec3 v(0.3f, -2.0f, 1.5f);
        // Turning a vector directly and turning it through the matrix must agree, so callers can
        // use either path.
        ExpectNear(q * v, KRMtx44::RotateXYZ(a[0], a[1], a[2]).MultVec(v), 1e-5f);
        Quaternion from;
        EXPECT_EQ(&from.FromEulerXYZ(a[0], a[1], a[2]), &from);
        // Zero tolerance: the in-place form has to give the same components as MakeEulerXYZ, not
        // merely the same rotation.
        ExpectNear(from, q, 0.0f);
    }
}

TEST(MathQuaternion, EulerRoundTrip)
{
    struct Case
    {
        float a, b, c;
    };
    // Angles come back unchanged only while the middle one stays inside a quarter turn either way,
    // as 1.4 and -1.5 do (the limit is about 1.5708). Beyond it the same rotation is described by
    // a different triple. The outer angles may reach almost a half turn, as -2.9 and 3.0 do.
    const Case cases[] = {{0.3f, -0.4f, 1.2f}, {-2.9f, 1.4f, 3.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, -1.5f, -0.2f}};
    for (const Case& c : cases)
    {
        const KRVec3 e = Quaternion::MakeEulerXYZ(c.a, c.b, c.c).ToEulerXYZ();
        EXPECT_NEAR(e.x, c.a, 1e-4f);
        EXPECT_NEAR(e.y, c.b, 1e-4f);
        EXPECT_NEAR(e.z, c.c, 1e-4f);
    }
    // At gimbal lock the matrix built from the quaternion can carry a sine just past 1: the angles stay finite.
    for (float ax : {0.0f, 0.4f, -1.0f, 2.5f})
    {
        // With the middle angle at a quarter turn, the first and last angles turn about the same
        // line, so many pairs describe one rotation. That is why x and z are not compared one by
        // one; the rotation rebuilt from them is compared instead.
        for (float ay : {kPi / 2.0f, -kPi / 2.0f})
        {
            const Quaternion q = Quaternion::MakeEulerXYZ(ax, ay, 0.3f);
            const KRVec3 e = q.ToEulerXYZ();
            // An ASSERT, so that a NaN ends the test here with the input angles printed, before
            // the comparisons below use it.
            ASSERT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z)) << ax << ", " << ay;
            EXPECT_NEAR(std::fabs(e.y), kPi / 2.0f, 1e-3f);
            ExpectNear(KRMtx44::RotateXYZ(e.x, e.y, e.z), q.ToMtx44(), 1e-3f);
        }
    }
}

TEST(MathQuaternion, MatrixRoundTripCoversEveryBranch)
{
    // The identity has trace 3, and sqrt(3 + 1) / 2 = 1 gives w with no rounding, so the match is
    // exact.
    ExpectNear(Quaternion::MakeMatrix33(KRMtx33()), Quaternion(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    // Half turns have trace -1 and take the x, y and z branches; the rest the trace branch.
    const Quaternion cases[] = {
        Quaternion::MakeAxisAngle(KRVec3(1, 0, 0), kPi),        Quaternion::MakeAxisAngle(KRVec3(0, 1, 0), kPi),
        Quaternion::MakeAxisAngle(KRVec3(0, 0, 1), kPi),        Quaternion::MakeEulerXYZ(0.3f, -0.4f, 1.2f),
        Quaternion::MakeAxisAngle(KRVec3(0.6f, 0, 0.8f), 3.0f), Quaternion::MakeEulerXYZ(2.0f, 0.1f, -2.5f),
    };
    for (const Quaternion& q : cases)
    {
        // Matrix entries are built from products of two components, so q and -q give the same
        // matrix and the sign of q cannot be recovered. The comparison therefore has to ignore it.
        ExpectSameRotation(Quaternion::MakeMatrix33(q.ToMtx33()), q, 1e-4f);
        Quaternion from;
        from.FromMtx33(q.ToMtx33());
        ExpectSameRotation(from, q, 1e-4f);
        from.FromMtx44(q.ToMtx44());
        ExpectSameRotation(from, q, 1e-4f);
    }
    // Ties on the diagonal land in the last branch: the zero matrix gives (0, 0, 1, 0).
    ExpectNear(Quaternion::MakeMatrix33(KRMtx33(0, 0, 0, 0, 0, 0, 0, 0, 0)), Quaternion(0, 0, 1, 0), 0.0f);
}

TEST(MathQuaternion, AxisAngleDividesAllFourComponentsByTheirLength)
{
    // Half the angle is pi / 2, so the components before division are (0, 0, 2 * 1, 0). Their
    // length of 2 brings z back to 1, and at a half turn the long axis does no harm.
    ExpectNear(Quaternion::MakeAxisAngle(KRVec3(0.0f, 0.0f, 2.0f), kPi), Quaternion(0.0f, 0.0f, 1.0f, 0.0f), 1e-6f);
    ExpectNear(Quaternion::MakeAxisAngle(KRVec3(0.0f, 0.0f, 1.0f), kPi / 2.0f).ToMtx44(),
               KRMtx44::RotateXYZ(0.0f, 0.0f, kPi / 2.0f));
    // A long axis gives a rotation by more than the angle asked for.
    const Quaternion q = Quaternion::MakeAxisAngle(KRVec3(0.0f, 0.0f, 2.0f), kPi / 2.0f);
    // Half the angle is pi / 4: z = 2 * 0.7071 = 1.4142 and w = 0.7071, with length 1.5811. So w
    // becomes 0.4472 and the real angle is 2 * acos(0.4472), about 2.214 instead of 1.571. Callers
    // must pass a unit axis to get the angle they ask for.
    EXPECT_GT(2.0f * std::acos(q.w), kPi / 2.0f + 0.1f);
    Quaternion from;
    EXPECT_EQ(&from.FromAxisAngle(KRVec3(0.0f, 0.0f, 2.0f), kPi / 2.0f), &from);
    ExpectNear(from, q, 0.0f);
}

TEST(MathQuaternion, LookAtTurnsMinusZOntoTheDirection)
{
    // Looking along -z with +y up is the unturned pose, so the result is the identity up to sign.
    ExpectSameRotation(Quaternion::MakeLookAt(KRVec3(0.0f, 0.0f, -1.0f), KRVec3(0.0f, 1.0f, 0.0f)), Quaternion());
    // Each direction has length 1, because it is compared directly with a turned unit vector. None
    // is parallel to up, since a sideways axis cannot be derived from two parallel vectors. The
    // second entry is the half turn, straight behind the unturned pose.
    const KRVec3 dirs[] = {
        KRVec3(1.0f, 0.0f, 0.0f), KRVec3(0.0f, 0.0f, 1.0f),   KRVec3(-1.0f, 0.0f, 0.0f), KRVec3(0.6f, 0.0f, -0.8f),
        KRVec3(0.0f, 0.6f, 0.8f), KRVec3(0.48f, 0.6f, 0.64f), KRVec3(0.0f, -0.8f, 0.6f), KRVec3(-0.36f, 0.48f, -0.8f),
    };
    const KRVec3 up(0.0f, 1.0f, 0.0f);
    for (const KRVec3& dir : dirs)
    {
        SCOPED_TRACE(::testing::Message() << dir.x << ", " << dir.y << ", " << dir.z);
        const Quaternion q = Quaternion::MakeLookAt(dir, up);
        EXPECT_NEAR(q.Length(), 1.0f, 1e-5f);
        ExpectNear(q * KRVec3(0.0f, 0.0f, -1.0f), dir, 1e-5f);
        // Its x axis is level: perpendicular to up.
        EXPECT_NEAR((q * KRVec3(1.0f, 0.0f, 0.0f)) * up, 0.0f, 1e-5f);
    }
}

} // namespace
