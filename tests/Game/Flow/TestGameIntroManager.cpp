// The intro on the game's own intro scene: the order and timing of its six states at a fixed frame time, the
// fades, the skip rules for Space and the pads, and the request for the main menu.
#include "Support/ScreenTestScene.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Game/Flow/KROGameIntroManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

constexpr double k60 = 1.0 / 60.0;
const char* kIntro = "data/Scenes/IntroScene.json";

class IntroTest : public KROTest::ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadScene(kIntro));
        GameObject* object = Find("IntroManager");
        ASSERT_NE(object, nullptr);
        mIntro = object->GetComp<GameIntroManager>();
        ASSERT_NE(mIntro, nullptr);
    }

    std::string State() const
    {
        const Logic::State* current = mIntro->mMachines[0].mCurrent;
        return current ? current->mName : std::string();
    }

    // Steps until the intro is in `state`; the number of steps taken, or -1 after `limit` steps.
    int StepsUntil(const std::string& state, double dt, int limit = 20000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (State() == state)
                return i;
            Step(dt);
        }
        return State() == state ? limit : -1;
    }

    Renderable* FirstLogo() const { return Find("HVLogo")->GetComp<Renderable>(); }
    Renderable* SecondLogo() const { return Find("TeamLogo")->GetComp<Renderable>(); }
    LangText* Text() const { return Find("Text")->GetComp<LangText>(); }

    GameIntroManager* mIntro = nullptr;
};

TEST_F(IntroTest, StartsInSetupWithTheSecondLogoHiddenAndFindsItsObjects)
{
    EXPECT_EQ(State(), "SetupIntro");
    EXPECT_EQ(mIntro->mFirstLogo, Find("HVLogo"));
    EXPECT_EQ(mIntro->mFirstSprite, FirstLogo());
    EXPECT_EQ(mIntro->mSecondSprite, SecondLogo());
    EXPECT_EQ(mIntro->mText, Text());
    EXPECT_FALSE(SecondLogo()->mEnabled);
    EXPECT_TRUE(FirstLogo()->mEnabled);
    const std::vector<std::string> names = {"SetupIntro",      "HVIntro",   "FadingHVIntro",
                                            "FadingTeamIntro", "LogoIntro", "ExitIntro"};
    ASSERT_EQ(mIntro->mMachines[0].mStates.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(mIntro->mMachines[0].mStates[i]->mName, names[i]);
    Step(k60);
    EXPECT_EQ(State(), "HVIntro");
}

TEST_F(IntroTest, RunsThroughEveryStateOnItsOwnAndAsksForTheMainMenu)
{
    // At 60 fps a fade step (0.01) comes every second update: a full fade is about 200 updates.
    std::map<std::string, int> entered;
    int frame = 0;
    std::string last = State();
    entered[last] = 0;
    while (frame < 5000 && PendingScene().empty())
    {
        Step(k60);
        ++frame;
        if (State() != last)
        {
            last = State();
            entered[last] = frame;
        }
    }
    ASSERT_EQ(entered.size(), 6u);
    EXPECT_EQ(entered["HVIntro"], 1);
    // 0.75 s of holding in 1/60 s steps, then the change.
    EXPECT_NEAR(entered["FadingHVIntro"] - entered["HVIntro"], 46, 1);
    // Fade of 100 steps x 2 updates, then 1 s.
    EXPECT_NEAR(entered["FadingTeamIntro"] - entered["FadingHVIntro"], 200 + 61, 4);
    // Fade-in, then 2 s.
    EXPECT_NEAR(entered["LogoIntro"] - entered["FadingTeamIntro"], 200 + 121, 4);
    // The fade-out and its hold run on a clock going twice as fast: well under the 200 + 60 of a plain fade.
    const int logo = entered["ExitIntro"] - entered["LogoIntro"];
    EXPECT_GT(logo, 60);
    EXPECT_LT(logo, 200);
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
    EXPECT_FALSE(Find("HVLogo")->mEnabled);
    // Either check of the last state may end it first: the logo is faded out, at or near 0.
    EXPECT_LE(SecondLogo()->mModulationColor.w, 0.01f);
}

TEST_F(IntroTest, FirstLogoAndTextFadeTogetherThenTheTextIsEmptied)
{
    ASSERT_GE(StepsUntil("FadingHVIntro", k60), 0);
    Run(1.0, k60);
    const float logo = FirstLogo()->mModulationColor.w;
    EXPECT_LT(logo, 0.75f);
    EXPECT_GT(logo, 0.6f);
    EXPECT_NEAR(Text()->mModulationColor.w, logo, 1e-4f);
    EXPECT_FALSE(Text()->mText.empty());
    ASSERT_GE(StepsUntil("FadingTeamIntro", k60), 0);
    EXPECT_EQ(Text()->mText, "");
    EXPECT_FALSE(Find("HVLogo")->mEnabled);
    EXPECT_FALSE(FirstLogo()->mEnabled);
    // The second logo comes on, transparent, and starts its fade-in.
    EXPECT_TRUE(SecondLogo()->mEnabled);
    EXPECT_LE(SecondLogo()->mModulationColor.w, 0.01f);
}

TEST_F(IntroTest, SpaceDuringTheFirstHoldIsIgnoredButHeldIntoTheFadeSkipsAtOnce)
{
    Step(k60);
    ASSERT_EQ(State(), "HVIntro");
    Hold(kVkSpace);
    // The whole first hold with Space down: no skip.
    int steps = 0;
    while (State() == "HVIntro" && steps < 100)
    {
        Step(k60);
        ++steps;
    }
    EXPECT_NEAR(steps, 46, 1);
    EXPECT_EQ(State(), "FadingHVIntro");
    // The first update of the fade sees the held key.
    Step(k60);
    EXPECT_EQ(State(), "ExitIntro");
    // Leaving through the skip still empties the text and hides the first logo.
    EXPECT_EQ(Text()->mText, "");
    EXPECT_FALSE(Find("HVLogo")->mEnabled);
    Step(k60);
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
}

// Which states a skip press reaches, for each way of pressing.
struct SkipCase
{
    const char* state;
    bool space;
    uint32_t pad;
};

class IntroSkip : public IntroTest, public ::testing::WithParamInterface<SkipCase>
{
};

TEST_P(IntroSkip, ANewPressInAFadeOrHoldStateEndsTheIntro)
{
    const SkipCase c = GetParam();
    SetPad(0, true);
    SetPad(1, true);
    ASSERT_GE(StepsUntil(c.state, k60), 0);
    Run(0.2, k60);
    ASSERT_EQ(State(), c.state);
    if (c.space)
        Hold(kVkSpace);
    else
        SetPad(c.pad, true, XINPUT_GAMEPAD_A);
    Step(k60);
    EXPECT_EQ(State(), "ExitIntro");
}

INSTANTIATE_TEST_SUITE_P(States, IntroSkip,
                         ::testing::Values(SkipCase{"FadingHVIntro", true, 0}, SkipCase{"FadingHVIntro", false, 0},
                                           SkipCase{"FadingHVIntro", false, 1}, SkipCase{"FadingTeamIntro", true, 0},
                                           SkipCase{"FadingTeamIntro", false, 1}, SkipCase{"LogoIntro", true, 0},
                                           SkipCase{"LogoIntro", false, 0}),
                         [](const ::testing::TestParamInfo<SkipCase>& info)
                         {
                             return std::string(info.param.state) +
                                    (info.param.space ? "_Space" : "_PadA" + std::to_string(info.param.pad + 1));
                         });

TEST_F(IntroTest, APadButtonHeldFromBeforeDoesNotSkipOnlyANewPressDoes)
{
    // A plugged in with A already down: the press is older than the state.
    SetPad(0, true, XINPUT_GAMEPAD_A);
    ASSERT_GE(StepsUntil("FadingHVIntro", k60), 0);
    Run(0.5, k60);
    EXPECT_EQ(State(), "FadingHVIntro");
    SetPad(0, true, 0);
    Step(k60);
    EXPECT_EQ(State(), "FadingHVIntro");
    SetPad(0, true, XINPUT_GAMEPAD_A);
    Step(k60);
    EXPECT_EQ(State(), "ExitIntro");
}

TEST_F(IntroTest, APadThatIsNotConnectedNeverSkips)
{
    ASSERT_GE(StepsUntil("FadingHVIntro", k60), 0);
    mPads.pads[0].buttons = XINPUT_GAMEPAD_A; // not connected: its buttons are never read
    Run(0.5, k60);
    EXPECT_EQ(State(), "FadingHVIntro");
}

TEST_F(IntroTest, AFirstLogoAlreadyBelowTheThresholdGoesStraightToItsOneSecondHold)
{
    FirstLogo()->mModulationColor.w = 0.005f;
    ASSERT_GE(StepsUntil("FadingHVIntro", k60), 0);
    const int steps = StepsUntil("FadingTeamIntro", k60);
    EXPECT_NEAR(steps, 61, 1);
    EXPECT_EQ(FirstLogo()->mModulationColor.w, 0.0f);
}

TEST_F(IntroTest, TheSecondLogoEndsItsFadeInAtExactlyOne)
{
    ASSERT_GE(StepsUntil("FadingTeamIntro", k60), 0);
    float highest = 0.0f;
    while (State() == "FadingTeamIntro")
    {
        Step(k60);
        if (State() == "FadingTeamIntro")
            highest = std::max(highest, SecondLogo()->mModulationColor.w);
    }
    // The steps of 0.01 overshoot 0.998; the end of the hold puts it at exactly 1.
    EXPECT_GE(highest, 0.998f);
    EXPECT_EQ(State(), "LogoIntro");
    EXPECT_EQ(SecondLogo()->mModulationColor.w, 1.0f);
}

TEST_F(IntroTest, AtVeryShortFrameTimesAFadeTakesAboutOneSecond)
{
    ASSERT_GE(StepsUntil("FadingHVIntro", 0.001), 0);
    double seconds = 0;
    while (FirstLogo()->mModulationColor.w > 0.01f && seconds < 5)
    {
        Step(0.001);
        seconds += 0.001;
    }
    EXPECT_NEAR(seconds, 1.0, 0.15);
}

TEST_F(IntroTest, ASkipAndACompletedHoldInOneUpdateEndInExit)
{
    FirstLogo()->mModulationColor.w = 0.0f;
    ASSERT_GE(StepsUntil("FadingHVIntro", k60), 0);
    // One update short of the end of the 1 s hold, then Space with the update that ends it.
    while (mIntro->mTimer + k60 < 1.0)
        Step(k60);
    Step(k60);
    ASSERT_EQ(State(), "FadingHVIntro");
    Hold(kVkSpace);
    Step(k60);
    EXPECT_EQ(State(), "ExitIntro");
}

TEST_F(IntroTest, TheMainMenuIsAskedForAgainEveryUpdateUntilTheChange)
{
    Hold(kVkSpace);
    ASSERT_GE(StepsUntil("ExitIntro", k60), 0);
    Step(k60);
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
    // Another request in the meantime is overwritten by the intro's next update.
    GetInstance<Scene>()->ChangeScene("Credits");
    ASSERT_EQ(PendingScene(), "data/Scenes/Credits.json");
    GetInstance<LogicSystem>()->Update();
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
}

TEST_F(IntroTest, AnIntroSceneWithoutItsObjectsStillReachesTheMainMenu)
{
    nlohmann::json scene = {{"name", "BareIntro"},
                            {"spaces",
                             {{{"name", "Main"},
                               {"tag", ""},
                               {"uid", 4294967295u},
                               {"locked", false},
                               {"components", nullptr},
                               {"children",
                                {{{"name", "IntroManager"},
                                  {"tag", ""},
                                  {"uid", 4294967295u},
                                  {"locked", false},
                                  {"children", nullptr},
                                  {"components", {{{"_type", "GameIntroManager"}}}}}}}}}}};
    ASSERT_TRUE(LoadSceneJson(scene));
    GameIntroManager* intro = Find("IntroManager")->GetComp<GameIntroManager>();
    ASSERT_NE(intro, nullptr);
    int frames = 0;
    while (PendingScene().empty() && frames < 2000)
    {
        Step(k60);
        ++frames;
    }
    EXPECT_EQ(PendingScene(), "data/Scenes/MainMenu.json");
    EXPECT_EQ(intro->mFirstSprite, nullptr);
    // The holds alone: 0.75 s, 1 s, 2 s and the short last one.
    EXPECT_GT(frames, 200);
}

} // namespace
