// The gizmo's maths: matrices taken apart and put together again, and drags of each handle turned into the
// model matrix and then into the selection's transform, with and without a parent.
#include "EditorFixture.h"

#include "Engine/Editor/KROGizmo.h"
#include "Engine/Math/KRMtx44.h"

#include <cmath>

using namespace KRO;
using namespace KRO::Gizmo;

namespace
{

void ToColumns(const KRMtx44& m, float out[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = m.m[r][c];
}

struct DecomposeCase
{
    float mPosition[3];
    float mScale[2];
    float mRotation; // radians
};

class Decompose : public ::testing::TestWithParam<DecomposeCase>
{
};

// A 1280 x 720 view one world unit per pixel, camera at the origin.
class ManipulatorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const Transform camera(KRVec3(0, 0, 20), KRVec2(1, 1), 0.0f);
        ToColumns(camera.GetInvMatrix44(), mView);
        ToColumns(KRMtx44::OrthoProjGL(1280, 720, 0.01f, 1000.0f), mProjection);
        mManipulator.SetRect(0, 0, 1280, 720);
    }

    void Model(const Transform& t) { ToColumns(t.GetMatrix44(), mModel); }

    // Press at `from`, move to `to` over a few frames, release. True when the first press took a handle.
    bool Drag(int operation, float fromX, float fromY, float toX, float toY)
    {
        Pointer pointer;
        pointer.mX = fromX;
        pointer.mY = fromY;
        mManipulator.Update(pointer, mView, mProjection, operation, mModel); // hover
        pointer.mbDown = pointer.mbPressed = true;
        mManipulator.Update(pointer, mView, mProjection, operation, mModel);
        const bool took = mManipulator.IsUsing();
        pointer.mbPressed = false;
        for (int step = 1; step <= 4; ++step)
        {
            pointer.mX = fromX + (toX - fromX) * step / 4.0f;
            pointer.mY = fromY + (toY - fromY) * step / 4.0f;
            mManipulator.Update(pointer, mView, mProjection, operation, mModel);
            EXPECT_EQ(mManipulator.IsUsing(), took);
        }
        pointer.mbDown = false;
        mManipulator.Update(pointer, mView, mProjection, operation, mModel);
        EXPECT_FALSE(mManipulator.IsUsing());
        return took;
    }

    void Components(float t[3], float r[3], float s[3]) const { DecomposeMatrixToComponents(mModel, t, r, s); }

    float mView[16], mProjection[16], mModel[16];
    Manipulator mManipulator;
};

} // namespace

TEST_P(Decompose, ComponentsComeBackAsTheyWentIn)
{
    const DecomposeCase& c = GetParam();
    const Transform t(KRVec3(c.mPosition[0], c.mPosition[1], c.mPosition[2]), KRVec2(c.mScale[0], c.mScale[1]),
                      c.mRotation);
    float matrix[16];
    ToColumns(t.GetMatrix44(), matrix);
    float translation[3], rotation[3], scale[3];
    DecomposeMatrixToComponents(matrix, translation, rotation, scale);
    EXPECT_NEAR(translation[0], c.mPosition[0], 1e-4f);
    EXPECT_NEAR(translation[1], c.mPosition[1], 1e-4f);
    EXPECT_NEAR(translation[2], c.mPosition[2], 1e-4f);
    EXPECT_NEAR(rotation[0], 0.0f, 1e-4f);
    EXPECT_NEAR(rotation[1], 0.0f, 1e-4f);
    EXPECT_NEAR(scale[2], 1.0f, 1e-5f);
    // Composed again, the same matrix, mirrored or not.
    float again[16];
    RecomposeMatrixFromComponents(translation, rotation, scale, again);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(again[i], matrix[i], 1e-3f) << i;
    if (c.mScale[0] > 0 && c.mScale[1] > 0)
    {
        EXPECT_NEAR(scale[0], c.mScale[0], 1e-3f);
        EXPECT_NEAR(scale[1], c.mScale[1], 1e-3f);
        EXPECT_NEAR(std::remainder(rotation[2] - c.mRotation * 57.2957795f, 360.0f), 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Decompose,
                         ::testing::Values(DecomposeCase{{0, 0, 0}, {1, 1}, 0.0f},
                                           DecomposeCase{{10, -20, 3}, {150, 150}, 0.0f},
                                           DecomposeCase{{-5, 7, -2}, {2, 3}, 0.7f},
                                           DecomposeCase{{1, 2, 3}, {4, 5}, -2.5f},
                                           DecomposeCase{{0, 0, 1}, {-150, 150}, 0.0f}, // a fighter facing left
                                           DecomposeCase{{0, 0, 1}, {-3, 2}, 1.2f}));

TEST_F(ManipulatorTest, TheHandlesSitAtTheObjectOnScreen)
{
    Model(Transform(KRVec3(100, 50, 0), KRVec2(150, 150), 0.0f));
    Pointer pointer;
    mManipulator.Update(pointer, mView, mProjection, kTranslate, mModel);
    // World (100, 50) is 100 px right of and 50 px above the centre of a 1280 x 720 rect.
    EXPECT_NEAR(mManipulator.mCentre[0], 740.0f, 1e-3f);
    EXPECT_NEAR(mManipulator.mCentre[1], 310.0f, 1e-3f);
    EXPECT_NEAR(mManipulator.mAxisEnd[0][0], 740.0f + kHandleLength, 1e-3f);
    EXPECT_NEAR(mManipulator.mAxisEnd[1][1], 310.0f - kHandleLength, 1e-3f);
}

TEST_F(ManipulatorTest, TranslateMovesAlongTheTakenAxisOnly)
{
    Model(Transform(KRVec3(100, 50, 4), KRVec2(150, 150), 0.3f));
    // The x arrow: a drag of (+60, +40) px moves x by 60 only.
    ASSERT_TRUE(Drag(kTranslate, 740 + 50, 310, 740 + 110, 350));
    float t[3], r[3], s[3];
    Components(t, r, s);
    EXPECT_NEAR(t[0], 160.0f, 1e-3f);
    EXPECT_NEAR(t[1], 50.0f, 1e-3f);
    EXPECT_NEAR(t[2], 4.0f, 1e-4f);
    EXPECT_NEAR(r[2], 0.3f * 57.2957795f, 1e-3f);
    EXPECT_NEAR(s[0], 150.0f, 1e-2f);
    // The centre square moves along both (screen y down is world y down).
    ASSERT_TRUE(Drag(kTranslate, 800, 310, 790, 330));
    Components(t, r, s);
    EXPECT_NEAR(t[0], 150.0f, 1e-3f);
    EXPECT_NEAR(t[1], 30.0f, 1e-3f);
}

TEST_F(ManipulatorTest, APressBesideTheHandlesOrOverAWindowStartsNothing)
{
    Model(Transform(KRVec3(0, 0, 0), KRVec2(150, 150), 0.0f));
    float before[16];
    std::copy(mModel, mModel + 16, before);
    EXPECT_FALSE(Drag(kTranslate, 640 + 40, 360 + 40, 700, 500));
    Pointer pointer;
    pointer.mX = 640 + 50;
    pointer.mY = 360;
    pointer.mbDown = pointer.mbPressed = pointer.mbOverWindow = true;
    mManipulator.Update(pointer, mView, mProjection, kTranslate, mModel);
    EXPECT_FALSE(mManipulator.IsUsing());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mModel[i], before[i]);
}

TEST_F(ManipulatorTest, RotateTurnsAboutTheViewAxisOnly)
{
    Model(Transform(KRVec3(0, 0, 2), KRVec2(30, 10), 0.2f));
    // From the ring's right-hand point a quarter turn counter-clockwise on screen (up is -y).
    ASSERT_TRUE(Drag(kRotate, 640 + kHandleLength, 360, 640, 360 - kHandleLength));
    float t[3], r[3], s[3];
    Components(t, r, s);
    EXPECT_NEAR(r[2], 0.2f * 57.2957795f + 90.0f, 1e-2f);
    EXPECT_NEAR(r[0], 0.0f, 1e-4f);
    EXPECT_NEAR(r[1], 0.0f, 1e-4f);
    EXPECT_NEAR(t[0], 0.0f, 1e-4f);
    EXPECT_NEAR(t[2], 2.0f, 1e-4f);
    EXPECT_NEAR(s[0], 30.0f, 1e-3f);
    EXPECT_NEAR(s[1], 10.0f, 1e-3f);
}

TEST_F(ManipulatorTest, ScaleChangesXAndYOnly)
{
    Model(Transform(KRVec3(0, 0, 1), KRVec2(100, 50), 0.0f));
    // The x axis pulled out by half its length: x scale times 1.5.
    ASSERT_TRUE(Drag(kScale, 640 + 70, 360, 640 + 70 + kHandleLength / 2, 360));
    float t[3], r[3], s[3];
    Components(t, r, s);
    EXPECT_NEAR(s[0], 150.0f, 1e-2f);
    EXPECT_NEAR(s[1], 50.0f, 1e-3f);
    EXPECT_NEAR(s[2], 1.0f, 1e-5f);
    EXPECT_NEAR(t[2], 1.0f, 1e-5f);
    // The centre box scales both alike.
    ASSERT_TRUE(Drag(kScale, 640, 360, 640 + kHandleLength, 360));
    Components(t, r, s);
    EXPECT_NEAR(s[0], 300.0f, 1e-2f);
    EXPECT_NEAR(s[1], 100.0f, 1e-2f);
}

// ---- From the matrix to the selection's transform ---------------------------------------------------------------

class GizmoApply : public KROTest::EditorFixture
{
};

TEST_F(GizmoApply, ADraggedChildKeepsItsParentOutOfItsLocalValues)
{
    GameObject* parent = AddObject("Parent", 100, 0, 1, 2, 2);
    parent->GetComp<TransformComp>()->mLocal.rotation = 0.5f;
    GameObject* child = AddObject("Child", 10, 5, 1, 3, 4, parent);
    mSpace->UpdateWorldTransforms();
    TransformComp* transform = child->GetComp<TransformComp>();
    const Transform parentWorld = parent->GetComp<TransformComp>()->mWorld;

    // Translate: the child's world goes to (300, 40, 7).
    Transform wanted = transform->mWorld;
    wanted.position = KRVec3(300, 40, 7);
    float matrix[16];
    ToColumns(wanted.GetMatrix44(), matrix);
    Editor::ApplyGizmoMatrix(transform, matrix, kTranslate);
    mSpace->UpdateWorldTransforms();
    EXPECT_NEAR(transform->mWorld.position.x, 300.0f, 1e-3f);
    EXPECT_NEAR(transform->mWorld.position.y, 40.0f, 1e-3f);
    EXPECT_NEAR(transform->mWorld.position.z, 7.0f, 1e-4f);
    const KRVec3 local = parentWorld.InvMultVec(KRVec3(300, 40, 7));
    EXPECT_NEAR(transform->mLocal.position.x, local.x, 1e-3f);

    // Rotate: the world rotation becomes 1.25 rad whatever the parent's.
    wanted = transform->mWorld;
    wanted.rotation = 1.25f;
    ToColumns(wanted.GetMatrix44(), matrix);
    const KRVec2 scaleBefore = transform->mLocal.scale;
    Editor::ApplyGizmoMatrix(transform, matrix, kRotate);
    mSpace->UpdateWorldTransforms();
    EXPECT_NEAR(transform->mWorld.rotation, 1.25f, 1e-4f);
    EXPECT_EQ(transform->mLocal.scale.x, scaleBefore.x);

    // Scale: world scale (12, 20) with the parent's (2, 2) taken out.
    wanted = transform->mWorld;
    wanted.scale = KRVec2(12, 20);
    ToColumns(wanted.GetMatrix44(), matrix);
    const KRVec3 positionBefore = transform->mLocal.position;
    Editor::ApplyGizmoMatrix(transform, matrix, kScale);
    EXPECT_NEAR(transform->mLocal.scale.x, 6.0f, 1e-3f);
    EXPECT_NEAR(transform->mLocal.scale.y, 10.0f, 1e-3f);
    EXPECT_EQ(transform->mLocal.position.x, positionBefore.x);
}
