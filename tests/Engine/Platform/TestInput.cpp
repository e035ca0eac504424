// The input system without a window: key and button edges written the way the window procedure writes them,
// the InputEvent broadcasts, and the pads through a pad source the test controls.
#include "PlatformTestSupport.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace KRO;
using KROTest::FakePadSource;
using KROTest::InputEventRecorder;

namespace
{

// Drives Input by writing its key, button and wheel fields directly and then calling Update, which
// compares them with the previous tables, marks new presses, fills the key lists and broadcasts
// InputEvents. Pad states take another way: the tests edit mPads, and Update copies what this
// source reports into the global gGamepads, keeping the former state in gPrevGamepads for the edge
// checks. A pad that is not connected is looked for only at intervals, so many tests call
// ResetGamepads to have it found at once. All timing follows from the fixed frame time set in
// SetUp.
class InputTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The source has to be in place before Input is created, so that no real pad can get into
        // a test.
        SetPadSource(&mPads);
        // With half-second frames the timers can be counted in updates: a two-second period is
        // four of them.
        GetInstance<FRC>()->mDt = 0.5;
        mInput = GetInstance<Input>();
        ASSERT_TRUE(mInput->Initialize());
    }
    void TearDown() override
    {
        // The Input destructor sends motor stops through the pad source, so the source may be
        // taken away only after the base class has cleaned up.
        EngineTest::TearDown();
        SetPadSource(nullptr);
    }

    // Changes the source only. Input learns of the pad at the next full poll or through
    // ResetGamepads.
    void Connect(uint32_t pad, XINPUT_GAMEPAD state = {})
    {
        mPads.mConnected[pad] = true;
        mPads.mPads[pad] = state;
    }

    FakePadSource mPads;
    Input* mInput = nullptr;
};

TEST_F(InputTest, InitializeResetsTablesAndReportTimers)
{
    // Dirty values go in first, so that the zeros below are the work of Initialize and not left
    // over from construction.
    mInput->mKeys[65] = 2;
    mInput->mPrevKeys[65] = 2;
    mInput->mMouseButtons[1] = 1;
    mInput->mWheel = 3.0f;
    mInput->mDownKeys = {65};
    ASSERT_TRUE(mInput->Initialize());
    EXPECT_EQ(mInput->mKeys[65], 0);
    EXPECT_EQ(mInput->mPrevKeys[65], 0);
    EXPECT_EQ(mInput->mMouseButtons[1], 0);
    EXPECT_EQ(mInput->mWheel, 0.0f);
    EXPECT_TRUE(mInput->mDownKeys.empty());
    ASSERT_EQ(mInput->mPadConnected.size(), 2u);
    EXPECT_FALSE(mInput->mPadConnected[0]);
    EXPECT_FALSE(mInput->mPadConnected[1]);
    // The timers start above the period of 2.0, so a connected pad is reported in the very first
    // update instead of two seconds later.
    EXPECT_FLOAT_EQ(mInput->mPadPollTimer[0], 2.1f);
    EXPECT_FLOAT_EQ(mInput->mPadPollTimer[1], 2.1f);
    EXPECT_FLOAT_EQ(mInput->mPadPollPeriod[0], 2.0f);
    EXPECT_FLOAT_EQ(mInput->mPadPollPeriod[1], 2.0f);
}

// In the key table 0 is up, 2 means that the key went down in this update, and 1 means held. The
// window procedure's 1 is written only once, so Update itself has to turn it into 2 and, one
// update later, back into 1. The release mark is set only in the first update after the key-up,
// the fourth of the five.
TEST_F(InputTest, HeldKeyReadsWentDownThenHeldAndReleaseLastsOneUpdate)
{
    const int a = kVkA;
    mInput->mKeys[a] = 1; // the window procedure's key-down
    std::vector<int> states, released;
    for (int frame = 0; frame < 3; ++frame)
    {
        mInput->Update();
        states.push_back(mInput->mKeys[a]);
        released.push_back(mInput->mReleasedKeys[a]);
    }
    mInput->mKeys[a] = 0; // key-up
    for (int frame = 0; frame < 2; ++frame)
    {
        mInput->Update();
        states.push_back(mInput->mKeys[a]);
        released.push_back(mInput->mReleasedKeys[a]);
    }
    EXPECT_EQ(states, (std::vector<int>{2, 1, 1, 0, 0}));
    EXPECT_EQ(released, (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(InputTest, KeyListsAndFlagsDescribeTheLastUpdate)
{
    mInput->mKeys[kVkSpace] = 1;
    mInput->mKeys[kVkLeft] = 1;
    mInput->Update();
    EXPECT_TRUE(mInput->mbAnyKeyDown);
    EXPECT_TRUE(mInput->mbAnyKeyPressed);
    // mDownKeys lists all keys that are down and mPressedKeys only the new ones. Both are in
    // ascending code order, so A joins at the end in the next step.
    EXPECT_EQ(mInput->mDownKeys, (std::vector<uint8_t>{kVkSpace, kVkLeft}));
    EXPECT_EQ(mInput->mPressedKeys, (std::vector<uint8_t>{kVkSpace, kVkLeft}));

    mInput->mKeys[kVkA] = 1;
    mInput->Update();
    EXPECT_EQ(mInput->mDownKeys, (std::vector<uint8_t>{kVkSpace, kVkLeft, kVkA}));
    EXPECT_EQ(mInput->mPressedKeys, (std::vector<uint8_t>{kVkA}));

    // Nothing was written since the last update, so the keys still count as down but no longer as
    // pressed.
    mInput->Update();
    EXPECT_TRUE(mInput->mbAnyKeyDown);
    EXPECT_FALSE(mInput->mbAnyKeyPressed);
    EXPECT_TRUE(mInput->mPressedKeys.empty());

    mInput->mKeys[kVkSpace] = mInput->mKeys[kVkLeft] = mInput->mKeys[kVkA] = 0;
    mInput->Update();
    EXPECT_FALSE(mInput->mbAnyKeyDown);
    EXPECT_TRUE(mInput->mDownKeys.empty());
}

// Update compares the table at two moments. A press and a release that both fall between them
// leave the table as it was, so no press, no release and no event result.
TEST_F(InputTest, TapBetweenTwoUpdatesIsNeverSeen)
{
    mInput->Update();
    mInput->mKeys[kVkA] = 1;
    mInput->mKeys[kVkA] = 0;
    mInput->Update();
    EXPECT_EQ(mInput->mKeys[kVkA], 0);
    EXPECT_EQ(mInput->mReleasedKeys[kVkA], 0);
    EXPECT_FALSE(mInput->mbAnyKeyDown);
}

// Code 255 is sent when no key went down in this update, even while another key is held. Held keys
// send their own code in every update.
TEST_F(InputTest, EventsPerUpdate)
{
    InputEventRecorder events;

    mInput->Update(); // nothing down: only the no-key event
    EXPECT_EQ(events.mCodes, (std::vector<int>{255}));

    events.Clear();
    mInput->mKeys[kVkRight] = 1;
    mInput->mKeys[kVkA] = 1;
    mInput->Update(); // two keys went down: one event each, ascending, and no 255
    EXPECT_EQ(events.mCodes, (std::vector<int>{kVkRight, kVkA}));
    // The handler sees the window procedure's 1 for its own key, also when the key is new...
    EXPECT_EQ(events.mTableDuringEvent, (std::vector<int>{1, 1}));
    // ...and the went-down mark once the update has returned.
    EXPECT_EQ(mInput->mKeys[kVkRight], 2);

    events.Clear();
    mInput->mKeys[kVkA] = 0;
    mInput->Update(); // one key held, none new: its code, then 255
    EXPECT_EQ(events.mCodes, (std::vector<int>{kVkRight, 255}));
}

TEST_F(InputTest, HandlerOfACodeSeesLowerCodesAdvancedAndHigherOnesNot)
{
    struct Probe
    {
        bool On(InputEvent* e)
        {
            if (e->mKey == 'B')
            {
                Input* input = GetInstance<Input>();
                mLower = input->mKeys[kVkA];
                mHigher = input->mKeys['C'];
            }
            return true;
        }
        // Starting at -1 makes the test fail if the handler is never called, since the table does
        // not hold that value.
        int mLower = -1, mHigher = -1;
    } probe;
    GetInstance<EventSystem>()->Subscribe<Probe, InputEvent>(nullptr, &probe, &Probe::On);
    // Update handles the codes one after the other and marks each key after its own event. When
    // B's handler runs, A already reads 2, while C still has the 1 that was written here.
    mInput->mKeys[kVkA] = mInput->mKeys['B'] = mInput->mKeys['C'] = 1;
    mInput->Update();
    EXPECT_EQ(probe.mLower, 2);
    EXPECT_EQ(probe.mHigher, 1);
}

// Buttons go through the same 2, then 1, then 0 as keys. A release shows only in the button's
// return to 0, and it leaves the other held button alone.
TEST_F(InputTest, MouseButtonsGetEdgesButNoReleasedTable)
{
    mInput->mMouseButtons[0] = 1;
    mInput->mMouseButtons[2] = 1;
    mInput->Update();
    EXPECT_EQ(mInput->mMouseButtons[0], 2);
    EXPECT_EQ(mInput->mMouseButtons[2], 2);
    mInput->Update();
    EXPECT_EQ(mInput->mMouseButtons[0], 1);
    mInput->mMouseButtons[0] = 0;
    mInput->Update();
    EXPECT_EQ(mInput->mMouseButtons[0], 0);
    EXPECT_EQ(mInput->mPrevMouseButtons[0], 0);
    EXPECT_EQ(mInput->mMouseButtons[2], 1);
}

TEST_F(InputTest, WheelShowsInExactlyOneUpdate)
{
    mInput->mWheel = -1.0f;
    // The flag tells Update that the wheel value is new. The first update clears the flag and
    // keeps the value for its readers; the second finds the flag clear and sets the wheel to zero.
    gWheelMoved = true;
    mInput->Update();
    EXPECT_EQ(mInput->mWheel, -1.0f);
    EXPECT_FALSE(gWheelMoved);
    mInput->Update();
    EXPECT_EQ(mInput->mWheel, 0.0f);
}

TEST_F(InputTest, ClearingTheTablesReportsHeldKeysAsReleased)
{
    mInput->mKeys[kAltKeyIndex] = 1;
    mInput->mMouseButtons[1] = 1;
    mInput->Update();
    // Only the current state is wiped here. The previous table still has the key down, so the next
    // update sees it go up and reports a normal release.
    mInput->ClearKeyAndMouseTables();
    EXPECT_EQ(mInput->mKeys[kAltKeyIndex], 0);
    EXPECT_EQ(mInput->mMouseButtons[1], 0);
    mInput->Update();
    EXPECT_EQ(mInput->mReleasedKeys[kAltKeyIndex], 1);
    EXPECT_FALSE(mInput->mbAnyKeyDown);
}

// ---- Pads -----------------------------------------------------------------------------------------------

XINPUT_GAMEPAD Sticks(int16_t lx, int16_t ly, int16_t rx = 0, int16_t ry = 0)
{
    // Value initialization clears the buttons and triggers, so only the sticks can have an effect.
    XINPUT_GAMEPAD pad{};
    pad.sThumbLX = lx;
    pad.sThumbLY = ly;
    pad.sThumbRX = rx;
    pad.sThumbRY = ry;
    return pad;
}

struct StickCase
{
    int16_t x, y;
    bool right; // the right stick, else the left
    float expectX, expectY;
};

// InputTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StickScaling : public InputTest, public ::testing::WithParamInterface<StickCase>
{
};

TEST_P(StickScaling, DeadZoneAndScale)
{
    const StickCase& c = GetParam();
    Connect(0, c.right ? Sticks(0, 0, c.x, c.y) : Sticks(c.x, c.y));
    ResetGamepads(); // finds the pad now rather than at the next two-second poll
    mInput->Update();
    ASSERT_TRUE(gGamepads[0].mbConnected);
    const KRVec2& stick = c.right ? gGamepads[0].mRightStick : gGamepads[0].mLeftStick;
    EXPECT_NEAR(stick.x, c.expectX, 1e-6f);
    EXPECT_NEAR(stick.y, c.expectY, 1e-6f);
}

// Each part of a unit vector at 45 degrees, about 0.7071.
const float kDiagonal = std::sqrt(0.5f);

// The left stick has a dead zone of 7849 and the remaining 32767 - 7849 = 24918 steps are spread
// over 0 to 1, so 7850 gives 1/24918. For the right stick it is 8689 and 24078, so 8700 gives
// 11/24078. The dead zone applies to the stick's length and not to each axis: (5000, 5000) has a
// length of about 7071 and reads zero. The raw value -32768 is one step past the range and is
// capped at -1.
INSTANTIATE_TEST_SUITE_P(
    Table, StickScaling,
    ::testing::Values(StickCase{32767, 0, false, 1.0f, 0.0f}, StickCase{-32768, 0, false, -1.0f, 0.0f},
                      StickCase{0, 32767, false, 0.0f, 1.0f}, StickCase{7849, 0, false, 0.0f, 0.0f},
                      StickCase{0, -7849, false, 0.0f, 0.0f}, StickCase{5000, 5000, false, 0.0f, 0.0f},
                      StickCase{7850, 0, false, 1.0f / 24918.0f, 0.0f},
                      // Beyond full deflection (a diagonal corner) the length is capped at 1.
                      StickCase{32767, 32767, false, kDiagonal, kDiagonal},
                      StickCase{8700, 0, true, (8700.0f - 8689.0f) / 24078.0f, 0.0f},
                      StickCase{8689, 0, true, 0.0f, 0.0f}, StickCase{0, 32767, true, 0.0f, 1.0f},
                      StickCase{-32768, 0, true, -1.0f, 0.0f}));

// Values up to the threshold of 30 read zero, and the other 255 - 30 = 225 steps are spread over 0
// to 1. A raw 128 therefore gives (128 - 30) / 225, about 0.436.
TEST_F(InputTest, TriggersUseTheThreshold)
{
    const struct
    {
        uint8_t raw;
        float expect;
    } cases[] = {{0, 0.0f}, {29, 0.0f}, {30, 0.0f}, {31, 1.0f / 225.0f}, {128, 98.0f / 225.0f}, {255, 1.0f}};
    for (const auto& c : cases)
    {
        XINPUT_GAMEPAD pad{};
        pad.bLeftTrigger = c.raw;
        pad.bRightTrigger = c.raw;
        Connect(0, pad);
        ResetGamepads();
        mInput->Update();
        EXPECT_FLOAT_EQ(gGamepads[0].mLeftTrigger, c.expect) << int(c.raw);
        EXPECT_FLOAT_EQ(gGamepads[0].mRightTrigger, c.expect) << int(c.raw);
    }
}

TEST_F(InputTest, PlugInIsFoundAtTheNextFullPollAndUnplugAtTheNextUpdate)
{
    mInput->Update();
    EXPECT_FALSE(gGamepads[1].mbConnected);

    Connect(1, Sticks(32767, 0));
    // Counts how often the source was asked for this pad, to show that a missing pad costs no
    // reading between two full polls.
    const int readsBefore = mPads.mReads[1];
    // Frame time 0.5 s: the poll clock reaches 2 s on the fourth update since Initialize.
    for (int frame = 0; frame < 2; ++frame)
    {
        mInput->Update();
        EXPECT_FALSE(gGamepads[1].mbConnected) << frame;
    }
    // An absent pad is not asked every frame.
    EXPECT_EQ(mPads.mReads[1], readsBefore);
    mInput->Update();
    EXPECT_TRUE(gGamepads[1].mbConnected);
    EXPECT_FLOAT_EQ(gGamepads[1].mLeftStick.x, 1.0f);

    // A connected pad is read in every update, so a failed reading shows its loss at once, without
    // waiting for a poll.
    mPads.mConnected[1] = false; // pulled out mid-match
    mInput->Update();
    EXPECT_FALSE(gGamepads[1].mbConnected);
    // Its last values stay for whoever forgets to look at the flag.
    EXPECT_FLOAT_EQ(gGamepads[1].mLeftStick.x, 1.0f);
    // The connected flag is checked before the stick, so the stale 1.0 cannot give a push.
    EXPECT_FALSE(StickPushed(1, 0));

    Connect(1, Sticks(0, 0));
    // Four updates of 0.5 s cover one whole poll period, wherever in the period the pad was
    // plugged in.
    for (int frame = 0; frame < 4 && !gGamepads[1].mbConnected; ++frame)
        mInput->Update();
    EXPECT_TRUE(gGamepads[1].mbConnected) << "plugged back, the pad is found within two seconds";
}

TEST_F(InputTest, ConnectionReportsGoToStandardOutputAboutEveryTwoSeconds)
{
    Connect(0);
    ResetGamepads();
    std::string out;
    ::testing::internal::CaptureStdout();
    mInput->Update();
    out = ::testing::internal::GetCapturedStdout();
    // Pads are numbered from 1 in the text, so index 0 prints as 1. The line is compared letter
    // for letter.
    EXPECT_EQ(out, " 1 Gamepad conected\n");
    EXPECT_TRUE(mInput->mPadConnected[0]);
    EXPECT_FALSE(mInput->mPadConnected[1]);

    // With 0.5 s frames the timer passes 2 s again five updates later.
    ::testing::internal::CaptureStdout();
    // Five silent updates and then the sixth with the report: at 0.5 s a frame the reports come 3
    // s apart, because the timer must pass the period and not just reach it.
    for (int frame = 0; frame < 5; ++frame)
        mInput->Update();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ::testing::internal::CaptureStdout();
    mInput->Update();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " 1 Gamepad conected\n");

    Connect(1);
    ResetGamepads();
    // Initialize puts both report timers back to 2.1, so both pads are due in the next update and
    // print in index order.
    ASSERT_TRUE(mInput->Initialize());
    ::testing::internal::CaptureStdout();
    mInput->Update();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " 1 Gamepad conected\n 2 Gamepad conected\n");
}

TEST_F(InputTest, NoPadNoReport)
{
    ::testing::internal::CaptureStdout();
    // Ten updates are 5 s, enough for the report timers to run out more than once, so the silence
    // comes from the missing pads.
    for (int frame = 0; frame < 10; ++frame)
        mInput->Update();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(InputTest, StickEdges)
{
    // x = 0.3 -> 0.9 -> 0.9 -> 0.2 on the scaled stick: raw = 7849 + v * 24918.
    auto raw = [](float v) { return static_cast<int16_t>(v < 0 ? -(7849 + -v * 24918) : 7849 + v * 24918); };
    // The helper above undoes the dead zone scaling: 0.9 becomes 7849 + 0.9 * 24918 = 30275 after
    // truncation, and 0.3 becomes 15324.
    Connect(0, Sticks(raw(0.3f), 0));
    ResetGamepads();
    mInput->Update();
    // The second update brings 0.3 into the previous state as well, so the jump to 0.9 is compared
    // with a resting value and not with the state left by the reset.
    mInput->Update();

    mPads.mPads[0] = Sticks(raw(0.9f), 0);
    mInput->Update();
    EXPECT_TRUE(StickPushed(0, 0));
    EXPECT_FALSE(StickReleased(0, 0));
    EXPECT_FALSE(StickPushed(0, 1));
    mInput->Update();
    EXPECT_FALSE(StickPushed(0, 0)) << "staying pushed is no new push";
    // A release needs the stick to come back from a pushed state; 0.2 lies on the resting side,
    // just as 0.3 did.
    mPads.mPads[0] = Sticks(raw(0.2f), 0);
    mInput->Update();
    EXPECT_TRUE(StickReleased(0, 0));

    // Direction 0, tested above, is positive x; 1 is negative x, 2 positive y and 3 negative y.
    const struct
    {
        int16_t x, y;
        int direction;
    } pushes[] = {{raw(-0.9f), 0, 1}, {0, raw(0.9f), 2}, {0, raw(-0.9f), 3}};
    for (const auto& p : pushes)
    {
        // Centring the stick first gives each push a resting previous state, without which no edge
        // would arise.
        mPads.mPads[0] = Sticks(0, 0);
        mInput->Update();
        mPads.mPads[0] = Sticks(p.x, p.y);
        mInput->Update();
        EXPECT_TRUE(StickPushed(0, p.direction)) << p.direction;
        mPads.mPads[0] = Sticks(0, 0);
        mInput->Update();
        EXPECT_TRUE(StickReleased(0, p.direction)) << p.direction;
    }
}

TEST_F(InputTest, StickEdgesRefuseBadPadsAndDirections)
{
    Connect(0, Sticks(32767, 0));
    ResetGamepads();
    // An edge is worked out from these two globals at the time of the call, so they can be set by
    // hand without an update.
    gPrevGamepads[0].mLeftStick = KRVec2(0.0f, 0.0f);
    gGamepads[0].mLeftStick = KRVec2(1.0f, 0.0f);
    // This call succeeds on the same state, so each refusal below is due to its arguments alone.
    EXPECT_TRUE(StickPushed(0, 0));
    EXPECT_FALSE(StickPushed(0, 4));
    EXPECT_FALSE(StickPushed(0, -1));
    EXPECT_FALSE(StickPushed(2, 0)); // not connected
    EXPECT_FALSE(StickPushed(4, 0));
    EXPECT_FALSE(StickReleased(4, 0));
    // The largest unsigned value, as a pad index of -1 would arrive, must be refused before it is
    // used as an index.
    EXPECT_FALSE(StickPushed(0xFFFFFFFFu, 0));
}

TEST_F(InputTest, ButtonMaskNamesTheFourteenButtons)
{
    const uint32_t named[] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                              0x0080, 0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000};
    for (uint32_t b : named)
        EXPECT_EQ(GamepadButtonMask(b), b);
    // Zero, two buttons at once, the two unnamed bits and anything beyond 16 bits give 0. A mask
    // counts only if it is exactly one named button.
    for (uint32_t b : {0x0000u, 0x0003u, 0x0400u, 0x0800u, 0x10000u, 0xFFFFFFFFu})
        EXPECT_EQ(GamepadButtonMask(b), 0u) << b;
}

TEST_F(InputTest, AnyPadButtonPressedLooksAtNewPressesOfPadsZeroAndOne)
{
    Connect(0);
    Connect(2);
    ResetGamepads();
    mInput->Update();
    EXPECT_FALSE(AnyPadButtonPressed());

    mPads.mPads[2].wButtons = XINPUT_GAMEPAD_A; // a third pad does not count
    mInput->Update();
    EXPECT_FALSE(AnyPadButtonPressed());

    mPads.mPads[0].wButtons = 0x0400; // not one of the named buttons
    mInput->Update();
    EXPECT_FALSE(AnyPadButtonPressed());

    // The unnamed bit stays down and START is new, so the check has to look at each named button
    // rather than compare the whole word.
    mPads.mPads[0].wButtons = 0x0400 | XINPUT_GAMEPAD_START;
    mInput->Update();
    EXPECT_TRUE(AnyPadButtonPressed());
    // The state is the same in both updates now, so nothing is newly pressed.
    mInput->Update();
    EXPECT_FALSE(AnyPadButtonPressed()) << "held is not pressed";
}

TEST_F(InputTest, ResetAndShutdownStopTheMotorsOfConnectedPadsOnly)
{
    Connect(0);
    Connect(3);
    ResetGamepads();
    // The first reset made the pads known and may have sent commands of its own. Only those of the
    // second reset are counted.
    mPads.mMotorCommands.clear();
    ResetGamepads();
    ASSERT_EQ(mPads.mMotorCommands.size(), 2u);
    EXPECT_EQ(mPads.mMotorCommands[0].first, 0u);
    EXPECT_EQ(mPads.mMotorCommands[1].first, 3u);
    for (const auto& command : mPads.mMotorCommands)
    {
        EXPECT_EQ(command.second.wLeftMotorSpeed, 0);
        EXPECT_EQ(command.second.wRightMotorSpeed, 0);
    }

    mPads.mMotorCommands.clear();
    // Deleting the singletons runs the destructor while the fake source is still set, so its stop
    // commands can be counted: one for each connected pad.
    DeleteAllSingletons(); // the input system's destructor
    EXPECT_EQ(mPads.mMotorCommands.size(), 2u);
}

} // namespace
