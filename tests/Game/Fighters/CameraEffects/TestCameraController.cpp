// The fight camera: its block, the zoom by the fighters' distance, the impact punch under "Camera Shake", the
// limits, the parallax of the cameras of the other spaces, and the cases where it has nothing to work on.
#include "CameraEffectsRig.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROCameraController.h"
#include "Game/Fighters/KROFightEvents.h"

#include <gtest/gtest.h>

#include <memory>

using namespace KRO;
using namespace KROTest::CameraEffects;
using KROTest::Fight::FrameDriver;
using KROTest::Fight::LoadFightScene;

namespace
{

// Holds the loaded camera and fighters for the tests below. The component pointers do not own
// anything: they belong to the loaded scene, so a test that loads its own scene looks its objects
// up again or refills them.
class CameraControllerTest : public ::testing::Test
{
  protected:
    void SetUp() override { mDriver = std::make_unique<FrameDriver>(); }
    void TearDown() override { mDriver.reset(); }

    // Fighters in "Main" (space 0 of `spaceCount`), the tested camera in space `cameraSpace`.
    void Load(const json& controller, int spaceCount = 2, int cameraSpace = 0)
    {
        // Space 0 comes with the fighters, and the loop adds empty spaces behind it. With the
        // default of two, the camera in space 0 is in the second-last space, the one treated as
        // the main camera's.
        json scene = FighterSpaceScene();
        for (int i = 1; i < spaceCount; ++i)
            scene["spaces"].push_back(SpaceBlock("Space " + std::to_string(i)));
        json& spaces = scene["spaces"];
        if (cameraSpace == 0)
        {
            // The harness's own camera stands aside: this one is the main camera.
            spaces[0]["children"][0]["tag"] = "";
            // The tag moves from child 0 to the new object, so that one object at most carries
            // "MainCamera".
            spaces[0]["children"].push_back(CameraObject("TestCamera", controller, "MainCamera"));
        }
        else
            spaces[cameraSpace]["children"].push_back(CameraObject("TestCamera", controller));
        // The ASSERT macros need a function returning void, so Load passes its results on through
        // the members.
        ASSERT_TRUE(LoadFightScene(scene.dump()));
        GameObject* object = Find("TestCamera");
        ASSERT_NE(object, nullptr);
        mController = object->GetComp<CameraController>();
        mCamera = object->GetComp<Camera>();
        mTransform = object->GetComp<TransformComp>();
        ASSERT_TRUE(mController && mCamera && mTransform);
        mP1 = Find("Player1")->GetComp<TransformComp>();
        mP2 = Find("Player2")->GetComp<TransformComp>();
    }
    // Writes the local positions directly, without physics or input, so the next Update sees
    // exactly these coordinates. Both fighters get the same y, which makes it the midpoint's
    // height too.
    void Place(float x1, float x2, float y = -317.0f)
    {
        mP1->mLocal.position.x = x1;
        mP2->mLocal.position.x = x2;
        mP1->mLocal.position.y = mP2->mLocal.position.y = y;
    }
    // The controller picks this up in Update, not at the impact, so a test has to run one Update
    // between SetShake and Impact for it to count.
    static void SetShake(bool on) { GetInstance<MainEngine>()->mSettings["Camera Shake"] = on; }
    // Goes through the event system as a real hit does, instead of calling the controller. Only
    // the flag changes at once; the view follows at the next Update.
    static void Impact()
    {
        ImpactEvent impact;
        impact.mStrength = 60.0f;
        GetInstance<EventSystem>()->Trigger(impact, nullptr);
    }

    std::unique_ptr<FrameDriver> mDriver;
    CameraController* mController = nullptr;
    Camera* mCamera = nullptr;
    TransformComp* mTransform = nullptr;
    TransformComp* mP1 = nullptr;
    TransformComp* mP2 = nullptr;
};

// The limits lie far outside every position used with this block, so clamping cannot disturb the
// result. The speed scales the offset: 6000 x 0.1 adds 600 to the followed height.
const json kWide = {{"Left Limit", -5000.0}, {"Right Limit", 5000.0}, {"Camera Speed", 0.1}};

// Loads a block with three values that must not survive the start, then checks what replaced them
// and what is written back out.
TEST_F(CameraControllerTest, StartTakesTheFightersTheViewAndTheFixedHeightOffset)
{
    json block = kWide;
    block["CameraOffset Y"] = 123.0; // replaced at start
    block["mRealZoom"] = 500.0;      // written only
    block["Camera X Speed"] = 0.0;   // becomes 1
    Load(block);
    EXPECT_EQ(mController->mPlayersFound, 2);
    EXPECT_FLOAT_EQ(mController->mOffset.y, 6000.0f);
    EXPECT_FLOAT_EQ(mController->mZoomReference, 1200.0f);
    EXPECT_FLOAT_EQ(mController->mXSpeed, 1.0f);
    EXPECT_FLOAT_EQ(mController->mBaseView.x, 1600.0f);
    EXPECT_FLOAT_EQ(mController->mBaseView.y, 900.0f);

    json out;
    mController->ToJson(out);
    for (const char* key : {"CameraOffset X", "CameraOffset Y", "Camera Speed", "Left Limit", "Right Limit",
                            "Camera X Speed", "mbLimitingMainCam", "mRealZoom"})
        EXPECT_TRUE(out.contains(key)) << key;
    // With the eight keys found above, this excludes any further one.
    EXPECT_EQ(out.size(), 8u);
    // The reference in use is written under this key, not the 500 that was read, so loading and
    // saving does not keep a foreign value.
    EXPECT_FLOAT_EQ(out["mRealZoom"].get<float>(), 1200.0f);
}

TEST_F(CameraControllerTest, AValueOfTheWrongTypeKeepsTheCurrentOne)
{
    // A bare controller without scene or start, so only the reading of the block is tested.
    CameraController c;
    // JSON keeps numbers and booleans apart, so 1 is not taken for true; likewise the text leaves
    // the left limit at 0, while the valid 300 between them is still read.
    c.FromJson({{"Left Limit", "far"}, {"Right Limit", 300.0}, {"mbLimitingMainCam", 1}});
    EXPECT_FLOAT_EQ(c.mLeftLimit, 0.0f);
    EXPECT_FLOAT_EQ(c.mRightLimit, 300.0f);
    EXPECT_FALSE(c.mbLimitingMainCam);
}

struct ZoomCase
{
    // Distance between the two fighters in x, and the expected multiple of the 1600 x 900 base
    // view.
    float mDistance;
    float mFactor;
};

class CameraZoomTest : public CameraControllerTest, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(CameraZoomTest, TheViewGrowsWithTheFightersDistance)
{
    Load(kWide);
    const ZoomCase c = GetParam();
    // Placed evenly around 0, so the midpoint stays put and only the distance varies from case to
    // case.
    Place(-c.mDistance / 2, c.mDistance / 2);
    mController->Update();
    EXPECT_NEAR(mCamera->ViewRectangle.x, 1600.0f * c.mFactor, 0.01f);
    EXPECT_NEAR(mCamera->ViewRectangle.y, 900.0f * c.mFactor, 0.01f);
}

// The values fit max(distance, 1200) / 1200 x 1.2: 0 and 1000 are raised to 1200 and give 1.2,
// while 1500 gives 1.25 x 1.2 = 1.5. The case at 1200 sits on the edge where growth begins.
INSTANTIATE_TEST_SUITE_P(Distances, CameraZoomTest,
                         ::testing::Values(ZoomCase{0.0f, 1.2f}, ZoomCase{1000.0f, 1.2f}, ZoomCase{1200.0f, 1.2f},
                                           ZoomCase{1500.0f, 1.5f}, ZoomCase{2000.0f, 2.0f}));

TEST_F(CameraControllerTest, AZoomReferenceBelowOneCountsAsOne)
{
    Load(kWide);
    mController->SetZoomReference(0.0f);
    EXPECT_FLOAT_EQ(mController->mZoomReference, 1.0f);
    mController->SetZoomReference(-50.0f);
    EXPECT_FLOAT_EQ(mController->mZoomReference, 1.0f);
    // Goes past SetZoomReference and its lower bound, so Update has to apply the bound itself
    // before it divides.
    mController->mZoomReference = 0.0f; // as a hand-edited value would be
    Place(-500.0f, 500.0f);
    mController->Update();
    // The distance of 1000 is raised to 1200, divided by 1 and multiplied by 1.2, which gives
    // 1440. Any other divisor would show here.
    EXPECT_FLOAT_EQ(mCamera->ViewRectangle.x, 1600.0f * 1440.0f);
}

TEST_F(CameraControllerTest, AnImpactWithShakeOffChangesNothing)
{
    Load(kWide);
    SetShake(false);
    Place(-500.0f, 500.0f);
    // Settles the zoom at 1.2 and takes in the setting, so the comparison below starts from a
    // steady view.
    mController->Update();
    const KRVec2 before = mCamera->ViewRectangle;
    Impact();
    EXPECT_FALSE(mController->mbShaking);
    mController->Update();
    EXPECT_FLOAT_EQ(mCamera->ViewRectangle.x, before.x);
    EXPECT_FLOAT_EQ(mCamera->ViewRectangle.y, before.y);
}

TEST_F(CameraControllerTest, AnImpactWithShakeOnPunchesToTheBaseViewForAFiftiethOfASecondAndAHalf)
{
    Load(kWide);
    SetShake(true);
    Place(-500.0f, 500.0f);
    mController->Update(); // reads the setting
    ASSERT_TRUE(mController->mbShakeEnabled);
    // The midpoint of -500 and 500, so the camera rests at 0 before the punch.
    const float x = mTransform->mLocal.position.x;
    Impact();
    EXPECT_TRUE(mController->mbShaking);
    // Set after the first Update, so that the shake time counts in steps of 0.02 s from the impact
    // on.
    GetInstance<FRC>()->mDt = 0.02;
    Place(-400.0f, 600.0f); // the fighters move, the camera does not follow during the punch
    // The shake time reaches 0.02, 0.04 and 0.06. The third update passes 0.05 and clears the
    // flag, but still leaves view and position as they were; normal following resumes with the
    // fourth.
    for (int i = 1; i <= 3; ++i)
    {
        mController->Update();
        EXPECT_NEAR(mCamera->ViewRectangle.x, 1600.0f, 0.0007f) << "update " << i;
        EXPECT_NEAR(mCamera->ViewRectangle.y, 900.0f, 0.0007f) << "update " << i;
        EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, x) << "update " << i;
    }
    EXPECT_FALSE(mController->mbShaking); // 0.06 > 0.05 ended it, and that update did nothing else
    mController->Update();
    EXPECT_NEAR(mCamera->ViewRectangle.x, 1600.0f * 1.2f, 0.01f);
    // The midpoint is now 100. Without mbLimitingMainCam the main camera follows x at 2/3, the
    // rate for depth 3, instead of sitting on the midpoint.
    EXPECT_NEAR(mTransform->mLocal.position.x, 2.0f / 3.0f * 100.0f, 0.01f); // followed again
}

// With mbLimitingMainCam set, x is the plain midpoint and is then held one unit inside the limits.
// The offset of 400 x 0.1 = 40 would show in x if it were applied.
TEST_F(CameraControllerTest, TheMainCameraKeepsTheMidpointWithinItsLimits)
{
    Load({{"Left Limit", -200.0},
          {"Right Limit", 300.0},
          {"Camera Speed", 0.1},
          {"mbLimitingMainCam", true},
          {"CameraOffset X", 400.0}});
    // Two spaces, camera in the first: the second-last space, depth 3.
    Place(-100.0f, 300.0f);
    mController->Update();
    EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, 100.0f); // the midpoint, the offset not applied in x
    // y: a third of the followed height: (-317 + 6000 x 0.1) / 3.
    EXPECT_NEAR(mTransform->mLocal.position.y, (-317.0f + 600.0f) / 3.0f, 0.01f);

    // The midpoint is -700, beyond the left limit of -200.
    Place(-900.0f, -500.0f);
    mController->Update();
    EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, -199.0f); // left limit + 1
    // The midpoint is 1100, beyond the right limit of 300.
    Place(900.0f, 1300.0f);
    mController->Update();
    EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, 299.0f); // right limit - 1
}

// The block leaves both limits out, so they stay 0. Being pushed one unit inside the left limit
// gives 1, which is already past the right one, and that correction comes last: 0 - 1 = -1 on
// either side.
TEST_F(CameraControllerTest, WithBothLimitsZeroTheCameraStaysAtMinusOne)
{
    Load({{"Camera Speed", 0.1}});
    Place(-900.0f, -500.0f);
    mController->Update();
    EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, -1.0f);
    Place(400.0f, 800.0f);
    mController->Update();
    EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, -1.0f); // 0 > 0 is false, then 1 > 0 moves it to -1
}

// One stage layout and the share of the followed point that the camera should take. The rates are
// 2 / depth in x and 1 / depth in y, where depth is spaces - camera space + 1.
struct DepthCase
{
    int mSpaces;
    int mCameraSpace;
    // A negative value is only a marker: the camera then sits on the midpoint itself and no rate
    // is applied.
    float mXRate; // of the followed x
    float mYRate; // of the followed y
    bool mbStill = false;
};

class CameraDepthTest : public CameraControllerTest, public ::testing::WithParamInterface<DepthCase>
{
};

// Rebuilds the scene by hand instead of using Load, because the fighters have to move to the
// second-last space while the tested camera goes to any other.
TEST_P(CameraDepthTest, DeeperSpacesFollowMoreSlowly)
{
    const DepthCase c = GetParam();
    // The fighters live in the last-but-one space here, as in a stage; the tested camera sits in mCameraSpace.
    json scene = FighterSpaceScene();
    // A copy taken before the next line empties the array it comes from.
    json fighters = scene["spaces"][0];
    scene["spaces"] = json::array();
    for (int i = 0; i < c.mSpaces; ++i)
        scene["spaces"].push_back(i == c.mSpaces - 2 ? fighters : SpaceBlock("Space " + std::to_string(i)));
    // The wide limits keep clamping out of the way, and the speed of 0.5 halves the offset to
    // (100, 3000), which gives round numbers for the followed point.
    scene["spaces"][c.mCameraSpace]["children"].push_back(CameraObject("TestCamera", {{"Left Limit", -5000.0},
                                                                                      {"Right Limit", 5000.0},
                                                                                      {"Camera Speed", 0.5},
                                                                                      {"CameraOffset X", 200.0},
                                                                                      {"mbLimitingMainCam", true}}));
    ASSERT_TRUE(LoadFightScene(scene.dump()));
    mController = Find("TestCamera")->GetComp<CameraController>();
    mTransform = Find("TestCamera")->GetComp<TransformComp>();
    mP1 = Find("Player1")->GetComp<TransformComp>();
    mP2 = Find("Player2")->GetComp<TransformComp>();
    Place(200.0f, 600.0f, 100.0f);
    // Start values that no case produces, so a camera left alone can be told from one that was
    // moved to 0.
    mTransform->mLocal.position.x = 12.0f;
    mTransform->mLocal.position.y = 34.0f;
    mController->Update();
    // The followed point: the midpoint (400, 100) plus half the offset (200, 6000).
    const float followedX = 400.0f + 100.0f, followedY = 100.0f + 3000.0f;
    if (c.mbStill)
    {
        EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, 12.0f);
        EXPECT_FLOAT_EQ(mTransform->mLocal.position.y, 34.0f);
        return;
    }
    // Only x is exempt for the main camera; its y still follows at 1/3, as the check after this
    // one shows.
    if (c.mXRate < 0.0f) // the main camera with its limiting flag: the exact midpoint
        EXPECT_FLOAT_EQ(mTransform->mLocal.position.x, 400.0f);
    else
        EXPECT_NEAR(mTransform->mLocal.position.x, c.mXRate * followedX, 0.01f);
    EXPECT_NEAR(mTransform->mLocal.position.y, c.mYRate * followedY, 0.01f);
}

// For the first case depth is 3 - 0 + 1 = 4, so x is 500 x 0.5 = 250 and y is 3100 x 0.25 = 775.
INSTANTIATE_TEST_SUITE_P(Spaces, CameraDepthTest,
                         ::testing::Values(DepthCase{3, 0, 0.5f, 0.25f},        // first of three: depth 4
                                           DepthCase{4, 0, 0.4f, 0.2f},         // first of four: depth 5
                                           DepthCase{4, 1, 0.5f, 0.25f},        // second of four: depth 4
                                           DepthCase{3, 1, -1.0f, 1.0f / 3.0f}, // the main camera: depth 3, x kept
                                           DepthCase{3, 2, 0.0f, 0.0f, true})); // the last space: never moved

// Runs the real frame loop instead of a direct Update. The fighters are 1100 apart, so a working
// zoom would widen the view to 1920; it has to stay at 1600.
TEST_F(CameraControllerTest, TheLastSpacesCameraIsNeverMovedNorZoomed)
{
    json scene = FighterSpaceScene();
    scene["spaces"].push_back(SpaceBlock("UI", json::array({CameraObject("TestCamera", kWide)})));
    ASSERT_TRUE(LoadFightScene(scene.dump()));
    auto* transform = Find("TestCamera")->GetComp<TransformComp>();
    auto* camera = Find("TestCamera")->GetComp<Camera>();
    mDriver->Step(5);
    EXPECT_FLOAT_EQ(transform->mLocal.position.x, 0.0f);
    EXPECT_FLOAT_EQ(transform->mLocal.position.y, 0.0f);
    EXPECT_FLOAT_EQ(camera->ViewRectangle.x, 1600.0f);
}

TEST_F(CameraControllerTest, WithoutBothFightersOnlyTheSettingIsKept)
{
    json scene = FighterSpaceScene();
    scene["spaces"][0]["children"].erase(3); // Player2
    // Without this space behind it the camera would be in the last one, where it never moves
    // anyway, and the missing fighter would prove nothing.
    scene["spaces"].push_back(SpaceBlock("UI"));
    scene["spaces"][0]["children"].push_back(CameraObject("TestCamera", kWide));
    ASSERT_TRUE(LoadFightScene(scene.dump()));
    auto* controller = Find("TestCamera")->GetComp<CameraController>();
    EXPECT_EQ(controller->mPlayersFound, 1);
    SetShake(true);
    mDriver->Step(3);
    // The setting is read before the update gives up for want of a second fighter, so an impact
    // can still raise the flag below.
    EXPECT_TRUE(controller->mbShakeEnabled);
    Impact();
    mDriver->Step(10);
    EXPECT_TRUE(controller->mbShaking); // the shake is set and never advances
    EXPECT_FLOAT_EQ(controller->mShakeTime, 0.0f);
    // The view keeps its base size; even the smallest zoom of 1.2 would have changed it.
    EXPECT_FLOAT_EQ(Find("TestCamera")->GetComp<Camera>()->ViewRectangle.x, 1600.0f);
}

TEST_F(CameraControllerTest, WithoutACameraTheUpdateIsSkipped)
{
    json scene = FighterSpaceScene();
    scene["spaces"].push_back(SpaceBlock("UI"));
    json object = CameraObject("TestCamera", kWide);
    // Components are removed by position: 0 is the transform, 1 the camera and 2 the controller,
    // so CameraObject's order matters here.
    object["components"].erase(1); // no Camera
    scene["spaces"][0]["children"].push_back(object);
    ASSERT_TRUE(LoadFightScene(scene.dump()));
    auto* controller = Find("TestCamera")->GetComp<CameraController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->mCamera, nullptr);
    SetShake(true);
    Impact();
    // Frames run with mCamera null and an impact pending, so the update has to leave before it
    // touches the view.
    mDriver->Step(5);
    EXPECT_FLOAT_EQ(Find("TestCamera")->GetComp<TransformComp>()->mLocal.position.x, 0.0f);
}

} // namespace
