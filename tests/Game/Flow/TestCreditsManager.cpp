// The credits: the zoom-out, the descent and its speeds (the same per second at any frame rate), the exit
// inputs, the end of the run, and the game's own credits scene.
#include "Support/ScreenTestScene.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KROCreditsManager.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace KRO;

namespace
{

// The result has the shape of a saved game object. "children" starts as null and is filled in by
// the caller where needed, and `components` is taken by value so that it can be moved into the
// result.
nlohmann::json Object(const std::string& name, nlohmann::json components)
{
    return {{"name", name},    {"tag", ""},           {"uid", 4294967295u},
            {"locked", false}, {"children", nullptr}, {"components", std::move(components)}};
}

// A camera at scale `scale` and a credits manager.
nlohmann::json CreditsScene(float scale)
{
    // nlohmann turns a braced list made only of pairs that begin with a string into an object, and
    // other lists into arrays. The extra brace level makes "components" an array of objects, and
    // {scale, scale} stays an array of two numbers.
    nlohmann::json camera = Object(
        "Camera", {{{"_type", "TransformComp"}, {"Position", {0, 0, 20}}, {"Scale", {scale, scale}}, {"Rotation", 0}},
                   {{"_type", "Camera"},
                    {"ViewRectangle", {1920, 1080}},
                    {"Viewport", {0, 0, 1920, 1080}},
                    {"ClearViewport", true},
                    {"ViewportColor", {0, 0, 0, 1}},
                    {"DrawOrder", 0}}});
    nlohmann::json manager = Object("CreditsManager", {{{"_type", "CreditsManager"}}});
    nlohmann::json space = Object("Main", nullptr);
    // Replaces the null from Object(). The camera must stay at index 0, because the test without a
    // camera erases child 0.
    space["children"] = {camera, manager};
    return {{"name", "CreditsTest"}, {"spaces", {space}}};
}

// Start() loads the scene and keeps pointers into it for the other helpers, so it has to run
// before State() or Y(). A further Start() in the same test loads a fresh scene and replaces both
// pointers.
class CreditsTest : public KROTest::ScreenTest
{
  protected:
    void Start(float scale = 1.0f)
    {
        ASSERT_TRUE(LoadSceneJson(CreditsScene(scale)));
        mCredits = Find("CreditsManager")->GetComp<CreditsManager>();
        ASSERT_NE(mCredits, nullptr);
        mCamera = Find("Camera")->GetComp<TransformComp>();
        ASSERT_EQ(mCredits->mCamera, mCamera);
    }
    std::string State() const { return mCredits->mMachines[0].mCurrent->mName; }
    void StartLowering()
    {
        // A scale of 1.6 is already past the zoom's end at 1.5, so a single step is enough to
        // leave "Setup".
        Start(1.6f);
        Step(1.0 / 60);
        ASSERT_EQ(State(), "Lowering");
    }
    float Y() const { return mCamera->mLocal.position.y; }

    CreditsManager* mCredits = nullptr;
    TransformComp* mCamera = nullptr;
};

TEST_F(CreditsTest, StartsTheCameraAtOneHundred)
{
    // No Step() runs before the checks, so the height of 100 is set while the scene loads; the
    // JSON itself puts the camera at y 0.
    Start();
    EXPECT_EQ(State(), "Setup");
    EXPECT_EQ(Y(), 100.0f);
}

class CreditsAtRate : public CreditsTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(CreditsAtRate, TheZoomTakesTheSameTimeAtEveryFrameRate)
{
    const double dt = 1.0 / GetParam();
    Start();
    double seconds = 0;
    // The 5 second cap makes a zoom that never finishes fail the check on `seconds` instead of
    // hanging the run.
    while (State() == "Setup" && seconds < 5)
    {
        Step(dt);
        seconds += dt;
    }
    // 0.36 scale units per second from 1.0 to just above 1.5.
    // The zoom's last step and the change to the next state take a frame or two.
    EXPECT_NEAR(seconds, 0.5 / 0.36, 0.01 + 2 * dt);
    // The zoom may overshoot by one step at most. At 30 fps a step is 0.36 / 30 = 0.012, so 42
    // steps end at 1.504, below the 1.52 limit.
    EXPECT_GT(mCamera->mLocal.scale.x, 1.5f);
    EXPECT_LT(mCamera->mLocal.scale.x, 1.52f);
    EXPECT_EQ(mCamera->mLocal.scale.x, mCamera->mLocal.scale.y);
}

// Units per second of the descent for each input, the same at every frame rate: 27 on its own, 180 with
// Down, and the camera rising at 180 with Up.
struct Pace
{
    uint8_t key;
    double perSecond;
};

TEST_P(CreditsAtRate, TheDescentMovesTheSameDistancePerSecond)
{
    const double dt = 1.0 / GetParam();
    // Key 0 means that nothing is held. Each pace starts from a newly loaded scene, so the
    // distance of one does not carry over into the next.
    for (const Pace& pace :
         {Pace{0, -27.0}, Pace{kVkDown, -180.0}, Pace{'S', -180.0}, Pace{kVkUp, 180.0}, Pace{'W', 180.0}})
    {
        SCOPED_TRACE(static_cast<int>(pace.key));
        StartLowering();
        if (pace.key)
            Hold(pace.key);
        const float before = Y();
        Run(2.0, dt);
        // Two seconds give -54, -360 or 360 units. At 30 fps a single frame moves 0.9 or 6 units,
        // so one frame too many or too few already breaks the 0.5 tolerance.
        EXPECT_NEAR(Y() - before, 2.0 * pace.perSecond, 0.5);
        if (pace.key)
            Release(pace.key);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, CreditsAtRate, ::testing::Values(30.0, 60.0, 240.0, 1000.0));

TEST_F(CreditsTest, AtSixtyFramesASecondTheSlowPaceIsNearlyHalfAUnitPerFrame)
{
    StartLowering();
    const float before = Y();
    Step(1.0 / 60);
    // 27 units per second / 60 frames = 0.45 units per frame.
    EXPECT_NEAR(before - Y(), 0.45f, 1e-4f);
}

TEST_F(CreditsTest, ACameraAlreadyZoomedOutGoesStraightToTheDescent)
{
    Start(1.6f);
    Step(1.0 / 60);
    EXPECT_EQ(State(), "Lowering");
    EXPECT_EQ(mCamera->mLocal.scale.x, 1.6f);
}

TEST_F(CreditsTest, UpWinsOverDownAndHasNoUpperLimit)
{
    StartLowering();
    Hold(kVkUp);
    Hold(kVkDown);
    Run(60.0, 1.0 / 60);
    // 60 s at 180 per second is 10800 units, which ends near 10900 from the start at 100. Rounding
    // adds up over 3600 float additions, and the tolerance of 5 is still less than two frames of 3
    // units.
    EXPECT_NEAR(Y(), 100.0f + 60 * 180.0f, 5.0f);
    Release(kVkUp);
    Release(kVkDown);
    const float top = Y();
    Run(1.0, 1.0 / 60);
    EXPECT_NEAR(top - Y(), 27.0f, 0.5f);
}

TEST_F(CreditsTest, ThePadDpadMovesTheCameraLikeTheKeys)
{
    SetPad(0, true);
    StartLowering();
    SetPad(0, true, XINPUT_GAMEPAD_DPAD_DOWN);
    const float before = Y();
    Run(1.0, 1.0 / 60);
    EXPECT_NEAR(before - Y(), 180.0f, 0.5f);
    SetPad(0, true, XINPUT_GAMEPAD_DPAD_UP);
    const float low = Y();
    Run(1.0, 1.0 / 60);
    EXPECT_NEAR(Y() - low, 180.0f, 0.5f);
}

TEST_F(CreditsTest, EscapeLeavesOnItsReleaseAndMovesNothingThatFrame)
{
    StartLowering();
    // Half a second of holding must request nothing; the request comes in the first step after the
    // release.
    Hold(kVkEscape);
    Run(0.5, 1.0 / 60);
    EXPECT_EQ(PendingScene(), "");
    Release(kVkEscape);
    const float before = Y();
    Step(1.0 / 60);
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
    EXPECT_EQ(Y(), before);
}

TEST_F(CreditsTest, HoldingPadBLeavesAtOnce)
{
    SetPad(0, true, XINPUT_GAMEPAD_B); // already down: no new press is needed
    Start();
    // The scale is taken in "Setup", where a normal step would zoom. Finding it unchanged
    // afterwards shows that the exit is handled before the zoom in that update.
    const float scale = mCamera->mLocal.scale.x;
    Step(1.0 / 60);
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
    EXPECT_EQ(mCamera->mLocal.scale.x, scale);
}

TEST_F(CreditsTest, TheRunEndsInTheMainMenuBelowItsLastLine)
{
    StartLowering();
    // Starts 5 units above the end line at -11750. The slow step reaches -11745.45, the first fast
    // step -11748.45 and the second -11751.45, so the request must come in the same step that
    // crosses the line.
    mCamera->mLocal.position.y = -11745.0f;
    Step(1.0 / 60);
    EXPECT_EQ(PendingScene(), "");
    Hold(kVkDown);
    Step(1.0 / 60);
    EXPECT_EQ(PendingScene(), "");
    Step(1.0 / 60);
    EXPECT_LT(Y(), -11750.0f);
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
}

TEST_F(CreditsTest, AScreenWithoutACameraWaitsForTheExitInputs)
{
    nlohmann::json scene = CreditsScene(1.0f);
    // Removes the camera, the first child. The manager must then keep a null mCamera, run for a
    // second without requesting a scene, and still react to Escape.
    scene["spaces"][0]["children"].erase(0);
    ASSERT_TRUE(LoadSceneJson(scene));
    auto* credits = Find("CreditsManager")->GetComp<CreditsManager>();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->mCamera, nullptr);
    Run(1.0, 1.0 / 60);
    EXPECT_EQ(PendingScene(), "");
    Hold(kVkEscape);
    Step(1.0 / 60);
    Release(kVkEscape);
    Step(1.0 / 60);
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
}

TEST_F(CreditsTest, TheGamesCreditsSceneScrollsItsLinesAndPictures)
{
    ASSERT_TRUE(LoadScene("data/Scenes/Credits.json"));
    GameObject* manager = nullptr;
    // Only the direct children of the first space are searched for the manager, while the count of
    // lines below walks all descendants, since texts may be nested.
    for (GameObject* object : GetInstance<Scene>()->mSpaces.front()->mChildren)
        if (object->GetComp<CreditsManager>())
            manager = object;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(GetInstance<Scene>()->mCamera, nullptr);
    // Every line shows a text of the "Credits" table; the column runs down past the end of the descent.
    int lines = 0;
    float lowest = 0.0f;
    for (GameObject* object : GetInstance<Scene>()->mSpaces.front()->GetDescendants())
    {
        if (const auto* transform = object->GetComp<TransformComp>())
            lowest = std::min(lowest, transform->mWorld.position.y);
        if (const auto* text = object->GetComp<LangText>())
        {
            ++lines;
            EXPECT_EQ(text->mKey, "Credits") << object->mName;
            EXPECT_FALSE(text->mText.empty()) << object->mName;
        }
    }
    EXPECT_GT(lines, 30);
    // The bound works out at -11210. `lowest` starts at 0, so a scene with nothing below that
    // height leaves it at 0 and fails here.
    EXPECT_LT(lowest, -11750.0f + 540.0f);
}

} // namespace
