// Transform and Transform3D: composition, its inverse, point mapping and the matrices, with zero scales.

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "Engine/Math/Transform.h"
#include "Engine/Math/Transform3D.h"
#include "MathTestUtil.h"

using namespace KRO;
using KROTest::kPi;

namespace
{
using KROTest::ExpectNear;

// Both transform types must stay copyable as raw bytes; a member with its own copy logic would
// break the build here.
static_assert(std::is_trivially_copyable_v<Transform> && std::is_trivially_copyable_v<Transform3D>);

// The using-declaration at the top of this namespace puts the vector and matrix overloads beside
// this one. Without it, this function would hide them and the calls inside could not resolve.
void ExpectNear(const Transform& a, const Transform& b, float eps = 1e-5f)
{
    ExpectNear(a.scale, b.scale, eps);
    ExpectNear(a.position, b.position, eps);
    // Rotations are compared as plain radians, so two angles a full turn apart count as different
    // here.
    EXPECT_NEAR(a.rotation, b.rotation, eps) << "rotation";
}

// The rows are the neutral transform, a uniform scale with a quarter turn, a non-uniform scale,
// and a mirrored x axis. None has a zero scale, so each can be inverted; the zero cases have their
// own tests.
const Transform kParents[] = {
    Transform(),
    Transform(KRVec3(10.0f, 0.0f, 5.0f), KRVec2(2.0f, 2.0f), kPi / 2.0f),
    Transform(KRVec3(-3.0f, 7.5f, -1.0f), KRVec2(0.5f, 3.0f), 0.4f),
    Transform(KRVec3(100.0f, -50.0f, 2.0f), KRVec2(-1.0f, 1.0f), -2.2f),
};

const Transform kChildren[] = {
    Transform(),
    Transform(KRVec3(1.0f, 0.0f, 1.0f), KRVec2(1.0f, 1.0f), 0.0f),
    Transform(KRVec3(-2.0f, 4.0f, 0.5f), KRVec2(1.5f, 0.25f), 1.0f),
};

TEST(MathTransform, DefaultAndConstructorOrder)
{
    const Transform d;
    ExpectNear(d.scale, KRVec2(1.0f, 1.0f), 0.0f);
    ExpectNear(d.position, KRVec3(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(d.rotation, 0.0f);
    // Six different values, so that any two arguments swapped in the constructor would show.
    const Transform t(KRVec3(1.0f, 2.0f, 3.0f), KRVec2(4.0f, 5.0f), 6.0f);
    ExpectNear(t.position, KRVec3(1.0f, 2.0f, 3.0f), 0.0f);
    ExpectNear(t.scale, KRVec2(4.0f, 5.0f), 0.0f);
    EXPECT_EQ(t.rotation, 6.0f);
}

TEST(MathTransform, DefaultIsNeutralOnBothSides)
{
    for (const Transform& t : kParents)
    {
        // Scaling by 1, turning by 0 and adding to 0 lose nothing, so the left side is held to an
        // exact match.
        ExpectNear(Transform().Concat(t), t, 0.0f);
        ExpectNear(t.Concat(Transform()), t, 1e-6f);
    }
}

TEST(MathTransform, ConcatScalesTurnsAndMovesTheChild)
{
    const Transform parent = kParents[1];
    const Transform child(KRVec3(1.0f, 0.0f, 1.0f), KRVec2(1.0f, 1.0f), 0.25f);
    const Transform world = parent * child;
    // The child's (1, 0) is scaled to (2, 0), turned to (0, 2) and moved by (10, 0) to (10, 2).
    // Depth is only added, 5 + 1 = 6, with no scale applied.
    ExpectNear(world.position, KRVec3(10.0f, 2.0f, 6.0f));
    // Angles are added and nothing else.
    EXPECT_FLOAT_EQ(world.rotation, kPi / 2.0f + 0.25f);
    ExpectNear(world.scale, KRVec2(2.0f, 2.0f), 0.0f);

    // A non-uniform parent scale and a rotated child: scales multiply per axis, no shear appears.
    const Transform w2 = kParents[2].Concat(kChildren[2]);
    // Per axis, 0.5 * 1.5 = 0.75 and 3 * 0.25 = 0.75. The child's own rotation plays no part in
    // its scale.
    ExpectNear(w2.scale, KRVec2(0.75f, 0.75f));
    EXPECT_FLOAT_EQ(w2.rotation, 1.4f);

    Transform acc = parent;
    // Here acc is the left side, the right side and the target at once, so the product has to be
    // complete before anything is stored. The untouched parent supplies the expected value.
    Transform& ret = (acc *= acc);
    EXPECT_EQ(&ret, &acc);
    ExpectNear(acc, parent.Concat(parent), 0.0f);
}

TEST(MathTransform, InverseConcatUndoesConcat)
{
    for (const Transform& p : kParents)
    {
        for (const Transform& c : kChildren)
        {
            const Transform world = p.Concat(c);
            // InverseConcat takes a world transform and answers the child relative to p; the next
            // line runs the two steps in the opposite order. The tolerance is wider because
            // positions near 100 leave fewer digits after the subtraction.
            ExpectNear(p.InverseConcat(world), c, 1e-4f);
            ExpectNear(p.Concat(p.InverseConcat(world)), world, 1e-4f);
        }
    }
    // Depth included.
    const Transform local = kParents[1].InverseConcat(Transform(KRVec3(10.0f, 2.0f, 6.0f), KRVec2(2.0f, 2.0f), kPi));
    // Subtracting the parent's position leaves (0, 2, 1). Turning back by a quarter gives (2, 0),
    // and dividing by the scale of 2 gives (1, 0). Depth is 6 - 5 = 1.
    ExpectNear(local.position, KRVec3(1.0f, 0.0f, 1.0f));
    EXPECT_NEAR(local.rotation, kPi / 2.0f, 1e-6f);
}

TEST(MathTransform, InverseConcatWithAZeroParentScaleIsNotGuarded)
{
    const Transform flat(KRVec3(), KRVec2(0.0f, 1.0f), 0.0f);
    // The world values on x are non-zero, so dividing by the parent's scale of 0 gives infinity. A
    // zero there would give NaN instead.
    const Transform local = flat.InverseConcat(Transform(KRVec3(1.0f, 1.0f, 0.0f), KRVec2(1.0f, 1.0f), 0.0f));
    EXPECT_TRUE(std::isinf(local.scale.x));
    EXPECT_TRUE(std::isinf(local.position.x));
}

TEST(MathTransform, MultVecMatchesTheMatrix)
{
    for (const Transform& t : kParents)
    {
        const KRVec2 points[] = {KRVec2(1.0f, 0.0f), KRVec2(0.0f, 0.0f), KRVec2(-3.5f, 12.0f)};
        for (const KRVec2& p : points)
        {
            const KRVec2 viaMatrix = t.GetMatrix().MultVec(p);
            const KRVec2 direct = t.MultVec(p);
            // Exact equality: the direct path and the matrix path must do the same arithmetic, so
            // a caller may switch between them without moving a point.
            EXPECT_EQ(direct.x, viaMatrix.x);
            EXPECT_EQ(direct.y, viaMatrix.y);
            ExpectNear(t * p, direct, 0.0f);
            ExpectNear(t.InvMultVec(direct), p, 1e-4f);
            // The 4x4 matrix maps the same point, and depth comes out at position.z.
            ExpectNear(t.GetMatrix44().MultVec(KRVec3(p, 0.0f)), KRVec3(direct, t.position.z), 1e-4f);
        }
        const KRVec3 q(2.0f, -1.0f, 9.0f);
        const KRVec3 inv = t.InvMultVec(q);
        // Depth is only shifted back by the parent's z; scale and rotation leave it alone.
        EXPECT_EQ(inv.z, q.z - t.position.z);
        // The x and y of the 3D overload must match the 2D overload exactly.
        ExpectNear(KRVec2(inv.x, inv.y), t.InvMultVec(KRVec2(q.x, q.y)), 0.0f);
    }
    // Map (1, 0) by the second parent: scaled to (2, 0), turned to (0, 2), moved to (10, 2).
    ExpectNear(kParents[1].MultVec(KRVec2(1.0f, 0.0f)), KRVec2(10.0f, 2.0f), 1e-5f);
}

TEST(MathTransform, MatricesAndTheirInverses)
{
    for (const Transform& t : kParents)
    {
        // Both orders are tried, since each matrix has to undo the other from either side.
        ExpectNear(t.GetMatrix() * t.GetInvMatrix(), KRMtx33(), 1e-4f);
        ExpectNear(t.GetInvMatrix() * t.GetMatrix(), KRMtx33(), 1e-4f);
        ExpectNear(t.GetMatrix44() * t.GetInvMatrix44(), KRMtx44::Identity(), 1e-4f);
        KRMtx33 inv;
        const KRMtx33 m = t.GetMatrix();
        // The general 3x3 inverse gives a second route to the answer, against which the
        // transform's own inverse is checked. The result goes to the first pointer.
        KRMtx33Inverse(&inv, &m);
        ExpectNear(t.GetInvMatrix(), inv, 1e-4f);
    }
}

TEST(MathTransform, ScaleBelowTheGuardInvertsToZero)
{
    const Transform flat(KRVec3(3.0f, 4.0f, 5.0f), KRVec2(0.0f, 1.0f), 0.0f);
    // The x scale is 0, so the whole first row becomes 0, including its translation entry, instead
    // of dividing by zero. The y row is inverted normally: 1 / 1 = 1 and -4 / 1 = -4.
    const KRMtx33 inv = flat.GetInvMatrix();
    EXPECT_EQ(inv.m[0][0], 0.0f);
    EXPECT_EQ(inv.m[0][2], 0.0f);
    EXPECT_EQ(inv.m[1][1], 1.0f);
    EXPECT_EQ(inv.m[1][2], -4.0f);
    const KRMtx44 inv44 = flat.GetInvMatrix44();
    EXPECT_EQ(inv44.m[0][0], 0.0f);
    // Depth has no scale to divide by, so position.z is simply negated.
    EXPECT_EQ(inv44.m[2][3], -5.0f);
    // The collapsed axis must not leave an infinity or NaN in any of the sixteen entries.
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_TRUE(std::isfinite(inv44.m[r][c]));
        }
    }
    // A scale need not be exactly 0 to be treated as such. The negative value shows that the guard
    // looks at magnitude and not at sign.
    const Transform tiny(KRVec3(), KRVec2(9e-6f, -9e-6f), 0.0f);
    EXPECT_EQ(tiny.GetInvMatrix().m[0][0], 0.0f);
    EXPECT_EQ(tiny.GetInvMatrix().m[1][1], 0.0f);
    // InvMultVec has no guard.
    EXPECT_TRUE(std::isinf(flat.InvMultVec(KRVec2(4.0f, 4.0f)).x));
}

// This overload has no default tolerance, so calls comparing two Transform3D values must pass one.
void ExpectNear(const Transform3D& a, const Transform3D& b, float eps)
{
    ExpectNear(a.position, b.position, eps);
    ExpectNear(a.scale, b.scale, eps);
    // q and -q are the same rotation.
    const float sign = a.rotation.Dot(b.rotation) < 0.0f ? -1.0f : 1.0f;
    ExpectNear(a.rotation * sign, b.rotation, eps);
}

// Each scale is the same on all three axes, which the comparison with matrix products below relies
// on. The second row gives its rotation as angles, the third as a quaternion.
const Transform3D kParents3D[] = {
    Transform3D(),
    Transform3D(KRVec3(1.0f, 2.0f, 3.0f), KRVec3(2.0f, 2.0f, 2.0f), KRVec3(0.3f, -0.2f, 1.0f)),
    Transform3D(KRVec3(-5.0f, 0.0f, 8.0f), KRVec3(0.5f, 0.5f, 0.5f), Quaternion::MakeAxisAngle(KRVec3(0, 1, 0), 2.0f)),
};

TEST(MathTransform3D, ConstructorsAndDefaults)
{
    const Transform3D d;
    ExpectNear(d.position, KRVec3(0.0f, 0.0f, 0.0f), 0.0f);
    ExpectNear(d.scale, KRVec3(1.0f, 1.0f, 1.0f), 0.0f);
    ExpectNear(d.rotation, Quaternion(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    // A vector as the third argument is read as XYZ Euler angles in radians.
    const Transform3D fromAngles(KRVec3(), KRVec3(1.0f), KRVec3(0.1f, 0.2f, 0.3f));
    ExpectNear(fromAngles.rotation, Quaternion::MakeEulerXYZ(0.1f, 0.2f, 0.3f), 0.0f);
    const KRMtx33 rot = Quaternion::MakeEulerXYZ(0.1f, 0.2f, 0.3f).ToMtx33();
    // The matrix overload is held to exactly what MakeMatrix33 gives, sign included.
    const Transform3D fromMatrix(KRVec3(), KRVec3(1.0f), rot);
    ExpectNear(fromMatrix.rotation, Quaternion::MakeMatrix33(rot), 0.0f);
}

TEST(MathTransform3D, ConcatMatchesTheMatrixProductAndInvConcatUndoesIt)
{
    // The child is scaled uniformly too. Unequal scales combined with rotation could put shear
    // into the matrix product, which a position, a scale and a rotation cannot express.
    const Transform3D child(KRVec3(0.5f, -1.0f, 2.0f), KRVec3(2.0f, 2.0f, 2.0f), KRVec3(0.0f, 0.7f, 0.1f));
    for (const Transform3D& p : kParents3D)
    {
        // Uniform scales, so the composed transform equals the product of the matrices.
        const Transform3D world = p * child;
        ExpectNear(world.GetMatrix(), p.GetMatrix() * child.GetMatrix(), 1e-4f);
        // The operator and the named method must give identical positions.
        ExpectNear(p.Concat(child).position, world.position, 0.0f);
        ExpectNear(p.InvConcat(world), child, 1e-4f);
        ExpectNear(p.GetMatrix() * p.GetInverseMatrix(), KRMtx44::Identity(), 1e-4f);
    }
}

TEST(MathTransform3D, SmallParentScaleKeepsTheWorldValueUndivided)
{
    const Transform3D parent(KRVec3(1.0f, 0.0f, 0.0f), KRVec3(0.0f, 2.0f, 1.0f), Quaternion());
    const Transform3D world(KRVec3(4.0f, 6.0f, 8.0f), KRVec3(3.0f, 4.0f, 5.0f), Quaternion());
    const Transform3D local = parent.InvConcat(world);
    // The parent's x scale is 0, so x keeps its world value of 3; the other axes are divided, 4 /
    // 2 = 2 and 5 / 1 = 5.
    ExpectNear(local.scale, KRVec3(3.0f, 2.0f, 5.0f), 0.0f);
    // The parent's position comes off first: (3, 6, 8). Then x stays 3 undivided, y is 6 / 2 = 3
    // and z is 8 / 1 = 8.
    ExpectNear(local.position, KRVec3(3.0f, 3.0f, 8.0f), 1e-6f);
    const KRMtx44 inv = parent.GetInverseMatrix();
    // The inverse matrix treats the same axis differently: it writes 0 where InvConcat leaves the
    // value undivided. On a collapsed axis the two therefore do not agree.
    EXPECT_EQ(inv.m[0][0], 0.0f);
    EXPECT_EQ(inv.m[1][1], 0.5f);
}

} // namespace
