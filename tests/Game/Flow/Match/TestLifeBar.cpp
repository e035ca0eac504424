// The shared life bar on its real skeleton (data/Atlas/LifeBar.spinedata) in the fight harness: the divider's
// place for a table of healths, the exact glide on a fixed step, the end stops, the poses of the 16 pairings.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Fight/FrameDriver.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/UI/KROLifeBar.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KRO;
using namespace KROTest::Fight;

namespace
{

// Builds a scene that holds just the life bar, sends it health reports as events and reads the
// outcome from the skeleton. A test calls Load first, since mBar and mAnim are null until then.
// Report changes the pose at once, while the divider moves as mDriver steps frames. BoneX and Pose
// read the live bone and animation track, not the bar's own fields.
class LifeBarTest : public ::testing::Test
{
  protected:
    // The character numbers go into the settings before the scene loads, because the bar has
    // picked its poses from them by the time Load returns.
    void Load(int p1, int p2)
    {
        json& settings = GetInstance<MainEngine>()->mSettings;
        settings["Player1"] = p1;
        settings["Player2"] = p2;
        ResourceManager* resources = GetInstance<ResourceManager>();
        // The importer comes before the skeleton file it reads, and the skeleton before the scene
        // whose JSON names it.
        resources->AddImporter(".spinedata", new SpineDataImporter());
        resources->LoadResource("data/Atlas/LifeBar.spinedata", true, false);
        const char* scene = R"({"name": "Bar", "spaces": [{"name": "Space 5", "children": [{"name": "LifeBar",
            "components": [{"_type": "TransformComp", "Position": [0.0, 440.0, 0.0], "Scale": [1.0, 1.0],
            "Rotation": 0.0}, {"_type": "SkeletonAnimComp", "spineData": "LifeBar.spinedata"},
            {"_type": "LifeBar"}]}]}]})";
        ASSERT_TRUE(LoadFightScene(scene));
        GameObject* object = FindObject("LifeBar", GetInstance<Scene>()->mSpaces[0]);
        ASSERT_NE(object, nullptr);
        mBar = object->GetComp<LifeBar>();
        mAnim = object->GetComp<SkeletonAnimComp>();
        ASSERT_NE(mBar, nullptr);
        ASSERT_NE(mAnim, nullptr);
        ASSERT_NE(mAnim->mSkeleton, nullptr);
    }

    static void Report(const char* tag, float health)
    {
        SendHealthInfoEvent event;
        event.mHealth = health;
        event.mTag = tag;
        GetInstance<EventSystem>()->Trigger(event, nullptr);
    }

    float BoneX() const { return mAnim->mSkeleton->findBone("lifebar_controler")->getX(); }
    std::string Pose() const
    {
        // spine returns null for a track with nothing on it; that gives an empty name here.
        spine::TrackEntry* entry = mAnim->mAnimState->getCurrent(0);
        return entry && entry->getAnimation() ? std::string(entry->getAnimation()->getName()) : "";
    }

    FrameDriver mDriver;
    LifeBar* mBar = nullptr;
    SkeletonAnimComp* mAnim = nullptr;
};

TEST_F(LifeBarTest, TheSkeletonHasTheThreeBonesWithTheirTravel)
{
    Load(0, 2);
    EXPECT_NE(mBar->mBarBone, nullptr);
    EXPECT_FLOAT_EQ(mBar->mTravel, 1220.0f);
    EXPECT_FLOAT_EQ(mBar->mLerpDuration, 0.3f);
}

TEST_F(LifeBarTest, UntilTheFirstReportBothHealthsAreZeroAndTheDividerSitsAtTheRightStop)
{
    Load(0, 2);
    mDriver.Step(2);
    // 610 is half of the 1220 travel: the bone's x runs from -610 to 610 around the centre.
    EXPECT_FLOAT_EQ(BoneX(), 610.0f);
}

TEST_F(LifeBarTest, HealthsPutTheDividerAtPlayerOnesShareOnceTheGlideEnds)
{
    Load(0, 2);
    struct Case
    {
        float p1, p2, x;
    };
    // x is (p1 / (p1 + p2) - 0.5) * 1220: 1500 against 500 gives 0.25 * 1220 = 305. For -5 against
    // 2005 this would be about -613, so the stop holds it at -610.
    const Case cases[] = {
        {1000, 1000, 0.0f},   {1500, 500, 305.0f}, // three quarters: travel / 4
        {500, 1500, -305.0f}, {2000, 0, 610.0f},   // Player 2 knocked out: the right stop
        {0, 2000, -610.0f},                        // Player 1 knocked out: the left stop
        {-5, 2005, -610.0f},  {0, 0, 610.0f},      // both at 0: Player 2's stop is applied last
    };
    // The cases share one bar, so a glide starts where the one before it ended: the last case has
    // to cross the whole travel.
    for (const Case& c : cases)
    {
        Report("Player1", c.p1);
        Report("Player2", c.p2);
        mDriver.Step(30); // half a second: well past the 0.3 s glide
        EXPECT_NEAR(BoneX(), c.x, 0.01f) << c.p1 << " against " << c.p2;
    }
}

TEST_F(LifeBarTest, TheGlideTakesExactlyItsDurationAlsoWhenTheStepLandsOnIt)
{
    Load(0, 2);
    Report("Player1", 1000);
    Report("Player2", 1000);
    mDriver.Step(30);
    ASSERT_NEAR(BoneX(), 0.0f, 0.01f);

    // 0.1 s steps land exactly on 0.3 s: the glide must still complete and the bar move again later.
    mDriver.mDt = 0.1;
    Report("Player1", 1500);
    Report("Player2", 500);
    // The first step after the reports still shows the start. Each of the next three adds a third
    // of 305, as 0.1 s is a third of the duration, and the fifth checks that the divider rests
    // there.
    const float expected[] = {0.0f, 305.0f / 3.0f, 305.0f * 2.0f / 3.0f, 305.0f, 305.0f};
    for (float x : expected)
    {
        mDriver.Step();
        EXPECT_NEAR(BoneX(), x, 0.05f);
    }
    Report("Player1", 1000);
    Report("Player2", 1000);
    mDriver.Step(5);
    EXPECT_NEAR(BoneX(), 0.0f, 0.05f);
}

TEST_F(LifeBarTest, TheGlideRunsOnUnscaledTimeDuringTheSlowedRoundEnd)
{
    Load(0, 2);
    Report("Player1", 1000);
    Report("Player2", 1000);
    mDriver.Step(30);
    mDriver.SetTimeScale(0.5f);
    mDriver.mDt = 0.1;
    Report("Player1", 1500);
    Report("Player2", 500);
    // Four steps finish the glide as at full speed; on time scaled by 0.5 it would be only half
    // way, near 152.
    mDriver.Step(4);
    EXPECT_NEAR(BoneX(), 305.0f, 0.05f);
}

TEST_F(LifeBarTest, EachReportPlaysItsSidesPoseAndTheMirrorMatchUsesTheMirrorPart)
{
    struct Case
    {
        int p1, p2;
        const char* p1Pose;
        const char* p2Pose;
    };
    // The numbers 0 to 3 give the letters G, P, M and Y; in 1 against 1 Player 2 gets R instead of
    // P.
    const Case cases[] = {{0, 2, "P1G_P2M_P1Win", "P1G_P2M_P2Win"},
                          {1, 1, "P1P_P2R_P1Win", "P1P_P2R_P2Win"},
                          {3, 0, "P1Y_P2G_P1Win", "P1Y_P2G_P2Win"},
                          {2, 3, "P1M_P2Y_P1Win", "P1M_P2Y_P2Win"}};
    for (const Case& c : cases)
    {
        Load(c.p1, c.p2);
        EXPECT_EQ(mBar->mP1WinPose, c.p1Pose);
        EXPECT_EQ(mBar->mP2WinPose, c.p2Pose);
        EXPECT_EQ(Pose(), c.p1Pose); // played at the late start
        Report("Player2", 900);
        EXPECT_EQ(Pose(), c.p2Pose);
        Report("Player1", 900);
        EXPECT_EQ(Pose(), c.p1Pose);
        Report("Someone", 900);
        EXPECT_EQ(Pose(), c.p1Pose);
    }
}

TEST_F(LifeBarTest, TheSkeletonHoldsAllThirtyTwoPoses)
{
    Load(0, 2);
    const char* letters = "GPMY";
    int found = 0;
    // Four letters times five, less the four equal pairs, leaves 16 pairings, and two sides make
    // 32. The std::string keeps the literal's closing null character out of the loop.
    for (int p1 = 0; p1 < 4; ++p1)
        for (const char p2 : std::string("GPMYR"))
        {
            if (p2 == letters[p1])
                continue;
            for (const char* side : {"P1Win", "P2Win"})
            {
                const std::string name = std::string("P1") + letters[p1] + "_P2" + p2 + "_" + side;
                EXPECT_NE(mAnim->FindAnimation(name.c_str()), nullptr) << name;
                found += mAnim->FindAnimation(name.c_str()) ? 1 : 0;
            }
        }
    EXPECT_EQ(found, 32);
}

TEST_F(LifeBarTest, ALateStartRepeatedSubscribesEachHandlerOnce)
{
    Load(0, 2);
    mBar->LateInitialize();
    Report("Player1", 1500);
    Report("Player2", 500);
    mDriver.mDt = 0.1;
    // A doubled PostAnim handler would advance the glide twice per frame and arrive after two steps.
    mDriver.Step(3);
    EXPECT_NEAR(BoneX(), 305.0f / 3.0f * 2.0f, 0.05f);
}

TEST(LifeBarParts, PosePartsByCharacterIndex)
{
    // The first argument picks the side, the second the letter; an index outside 0 to 4 gives an
    // empty part.
    EXPECT_EQ(LifeBar::PosePart(0, 0), "P1G_");
    EXPECT_EQ(LifeBar::PosePart(1, 3), "P2Y_");
    EXPECT_EQ(LifeBar::PosePart(1, 4), "P2R_");
    EXPECT_EQ(LifeBar::PosePart(0, 5), "");
    EXPECT_EQ(LifeBar::PosePart(0, -1), "");
}

} // namespace
