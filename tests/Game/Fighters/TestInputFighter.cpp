// Player input driving a real fighter in the fight harness: the frame on which the fighter's state changes
// after a key or pad press, and a real character linking its input for walks and dashes.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Fight/FrameDriver.h"
#include "Fight/SkeletonBuilder.h"
#include "Fight/TestFighter.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROInputComp.h"
#include "InputAI/FightScenes.h"

#include <gtest/gtest.h>

using namespace KRO;
using namespace KROTest::Fight;

namespace
{

struct PressCase
{
    const char* mPlayer;
    int mKey;          // virtual-key code, or -1 for a pad button
    uint16_t mButtons; // the player's own pad
    const char* mState;
    int mDelay; // frames after the press frame in which the state is entered
};

class InputToState : public ::testing::TestWithParam<PressCase>
{
};

TEST_P(InputToState, StateChangesExactlyAfterTheSpecifiedFrames)
{
    const PressCase& c = GetParam();
    FrameDriver driver;
    ASSERT_TRUE(LoadFightScene(KROTest::InputAI::PlayerScene("InputComp")));
    const bool p1 = std::string(c.mPlayer) == "Player1";
    Fighter* me = FindFighter(c.mPlayer);
    Fighter* other = FindFighter(p1 ? "Player2" : "Player1");
    ASSERT_TRUE(me && other);
    const unsigned pad = p1 ? 0 : 1;
    driver.mPads.mbConnected[pad] = true; // plugged in at rest
    PollAllGamepads();
    driver.Step(5);
    ASSERT_EQ(me->CurrentStateName(), "Idle");

    if (c.mKey >= 0)
        driver.SetKey(static_cast<uint8_t>(c.mKey), true);
    else
        driver.mPads.mPads[pad].wButtons = c.mButtons;
    for (int after = 0; after <= 2; ++after)
    {
        driver.Step();
        const bool entered = after >= c.mDelay;
        EXPECT_EQ(me->CurrentStateName() == c.mState, entered)
            << "frame " << after << " after the press: " << me->CurrentStateName();
    }
    EXPECT_EQ(other->CurrentStateName(), "Idle") << "the other fighter took the press";
}

// An attack key is read as pressed only from the frame after it went down; Block reads the held key at
// once; a pad button counts as newly pressed in the frame it shows.
INSTANTIATE_TEST_SUITE_P(
    KeysAndPads, InputToState,
    ::testing::Values(PressCase{"Player1", 'F', 0, "Kick", 1}, PressCase{"Player1", 'G', 0, "Horizontal", 1},
                      PressCase{"Player1", 'R', 0, "Vertical", 1}, PressCase{"Player1", 'W', 0, "JumpPrep", 1},
                      PressCase{"Player1", kVkShift, 0, "Block", 0}, PressCase{"Player2", 'J', 0, "Kick", 1},
                      PressCase{"Player2", kVkOemPeriod, 0, "Block", 0}, PressCase{"Player2", kVkUp, 0, "JumpPrep", 1},
                      PressCase{"Player1", -1, XINPUT_GAMEPAD_X, "Kick", 0},
                      PressCase{"Player1", -1, XINPUT_GAMEPAD_A, "Block", 0},
                      PressCase{"Player2", -1, XINPUT_GAMEPAD_Y, "Vertical", 0}));

TEST(InputToState, SpecialEntersInTheFrameOfTheThirdPress)
{
    FrameDriver driver;
    ASSERT_TRUE(LoadFightScene(KROTest::InputAI::PlayerScene("")));
    Fighter* me = FindFighter("Player1");
    driver.Step(5);
    for (int key : {'S', 'D'})
    {
        driver.SetKey(static_cast<uint8_t>(key), true);
        driver.Step(3);
        driver.SetKey(static_cast<uint8_t>(key), false);
        driver.Step(3);
    }
    ASSERT_EQ(me->CurrentStateName(), "Idle");
    driver.SetKey('F', true);
    // The special is raised by the input component's update, which runs before the fighter's (it comes first
    // on the object, as in the fighters' archetypes), so the fighter enters it in the same frame.
    driver.Step();
    EXPECT_EQ(me->CurrentStateName(), "Special1");
    // The Kick the handler raises a frame later finds the fighter busy.
    driver.Step();
    EXPECT_EQ(me->CurrentStateName(), "Special1");
}

TEST(InputToState, CatLinksItsInputForWalksAndDashes)
{
    FrameDriver driver;
    CharacterSkeleton("Cat").Register("cat skeleton.spinedata");
    EffectsSkeleton().Register("VFX.spinedata");
    ASSERT_TRUE(LoadFightScene(KROTest::InputAI::PlayerScene("InputComp", "Cat", "cat skeleton.spinedata")));
    Fighter* cat = FindFighter("Player1");
    auto* input = cat->mOwner->GetComp<InputComp>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->mFacing, &cat->mFacing);
    EXPECT_EQ(input->mRightClock, &cat->mRightClock);
    driver.Step(30); // the clocks run from the start too: a first press within 0.3 s of it would dash

    driver.SetKey('D', true);
    driver.Step();
    EXPECT_EQ(cat->CurrentStateName(), "WalkF") << "a held walk key acts in its own frame";
    driver.Step(10);
    driver.SetKey('D', false);
    driver.Step();
    EXPECT_EQ(cat->CurrentStateName(), "Idle");
    driver.Step(7); // 8 frames = 0.13 s after the release
    driver.SetKey('D', true);
    driver.Step();
    EXPECT_EQ(cat->CurrentStateName(), "DashF");
}

TEST(InputToState, LockedInputMovesNoFighter)
{
    FrameDriver driver;
    ASSERT_TRUE(LoadFightScene(KROTest::InputAI::PlayerScene("InputComp")));
    Fighter* me = FindFighter("Player1");
    driver.Step(5);
    GetInstance<Input>()->mbLocked = true;
    driver.SetKey('F', true);
    driver.SetKey(kVkShift, true);
    driver.Step(5);
    EXPECT_EQ(me->CurrentStateName(), "Idle");
}

} // namespace
