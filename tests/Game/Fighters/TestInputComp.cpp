// Player input through the real Input::Update: key frames written the way the window procedure writes
// them, pads through a scripted pad source, the specials' window on a fake clock.
#include "InputTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace KRO;
using KROTest::Input::InputRig;
using KROTest::Input::Player;

namespace
{

using Names = std::vector<std::string>;

// True for an empty list as well, as std::all_of is, so a test that needs the action to have
// happened must also check that the list is not empty.
bool AllAre(const Names& names, const std::string& name)
{
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return n == name; });
}

// The cast turns the iterator difference into an int, so the result compares with plain literals
// in EXPECT_EQ without a signedness mismatch.
int Count(const Names& names, const std::string& name)
{
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// ---------------------------------------------------------------------------------------------------------
// Keys of both players

struct KeyCase
{
    const char* mTag;
    // Virtual-key code; for letters and digits this equals the capital character, which is why the
    // cases can write 'W' or 'F'.
    int mCode;
    const char* mAction;
    bool mbHeldAction; // acts while held (block, walks) rather than once on the press
};

// Empty on purpose: it only ties the parameter type to a suite name for TEST_P and the
// instantiation below.
class InputKeys : public ::testing::TestWithParam<KeyCase>
{
};

// Puts both players in one rig, holds a single key for three frames and compares the per-frame
// action lists. Held actions and one-shot actions differ in the frame in which they first show, so
// each kind has its own branch.
TEST_P(InputKeys, KeyRaisesItsActionForItsPlayerOnly)
{
    const KeyCase& c = GetParam();
    InputRig rig;
    // This reference is still used after the second Add, so the rig has to keep its players at
    // fixed addresses.
    Player& me = rig.Add(c.mTag);
    // The other player, to show the key is not theirs.
    Player& other = rig.Add(std::string(c.mTag) == "Player2" ? "Player1" : "Player2");

    rig.Down(c.mCode);
    rig.Frames(3);

    if (c.mbHeldAction)
    {
        // AllAre would accept an empty list, so the first and the last frame are also checked for
        // having an action at all.
        EXPECT_FALSE(me.In(1).empty()) << "acts in the frame the key went down";
        EXPECT_TRUE(AllAre(me.In(1), c.mAction));
        EXPECT_TRUE(AllAre(me.In(2), c.mAction));
        EXPECT_TRUE(AllAre(me.In(3), c.mAction));
        EXPECT_FALSE(me.In(3).empty());
    }
    else
    {
        // The key's own event still sees the old state, so the press acts in the next frame, once.
        EXPECT_TRUE(me.In(1).empty());
        // Comparing whole lists demands exactly one action: a repeat within the frame, or a second
        // action beside it, fails here.
        EXPECT_EQ(me.In(2), Names{c.mAction});
        EXPECT_TRUE(me.In(3).empty());
    }
    // Looks at the other player's log over all three frames, not just the frame in which the
    // action is due.
    EXPECT_TRUE(other.mActions.empty()) << "the other player's component took the key";
}

// For the "Enemy" and empty tags the opponent is "Player2", because only the tag "Player2" picks
// "Player1" as its opponent. The opponent's keys therefore always differ from the key under test.
INSTANTIATE_TEST_SUITE_P(
    BothKeySets, InputKeys,
    ::testing::Values(KeyCase{"Player1", 'W', "JumpU", false}, KeyCase{"Player1", 'F', "Kick", false},
                      KeyCase{"Player1", 'G', "Horizontal", false}, KeyCase{"Player1", 'R', "Vertical", false},
                      KeyCase{"Player1", kVkShift, "Block", true}, KeyCase{"Player1", 'D', "WalkF", true},
                      KeyCase{"Player1", 'A', "WalkB", true}, KeyCase{"Player2", kVkUp, "JumpU", false},
                      KeyCase{"Player2", 'J', "Kick", false}, KeyCase{"Player2", 'L', "Horizontal", false},
                      KeyCase{"Player2", 'I', "Vertical", false}, KeyCase{"Player2", kVkOemPeriod, "Block", true},
                      KeyCase{"Player2", kVkRight, "WalkF", true}, KeyCase{"Player2", kVkLeft, "WalkB", true},
                      // Any tag but "Player2" plays with the first player's keys.
                      KeyCase{"Enemy", 'F', "Kick", false}, KeyCase{"", 'D', "WalkF", true}));

// Fixes the order of the watch list: up, down, left, right, block, kick, horizontal, vertical,
// then two zeros. For player 1 that reads W, S, A, D, Shift, F, G, R, so 87 is 'W' and 70 is 'F'.
TEST(InputComp, SlotsWatchListAndSpecialsStartFromTheTag)
{
    InputRig rig;
    // Passing false adds the component without a character to link, so the specials checked below
    // are in the form they have before any facing applies.
    Player& p1 = rig.Add("Player1", false);
    Player& p2 = rig.Add("Player2", false);
    EXPECT_TRUE(p1.mInput->mbIsPlayer1);
    EXPECT_FALSE(p2.mInput->mbIsPlayer1);
    EXPECT_EQ(p1.mInput->mWatchList, (std::vector<int>{87, 83, 65, 68, 16, 70, 71, 82, 0, 0}));
    EXPECT_EQ(p2.mInput->mWatchList, (std::vector<int>{38, 40, 37, 39, 190, 74, 76, 73, 0, 0}));
    // An ASSERT rather than an EXPECT, because the lines below index the vector and must not run
    // on a shorter one.
    ASSERT_EQ(p1.mInput->mSpecials.size(), 2u);
    EXPECT_EQ(p1.mInput->mSpecials[0].mName, "Special1");
    EXPECT_EQ(p1.mInput->mSpecials[0].mSequence, (std::vector<int>{83, 68, 70}));
    EXPECT_EQ(p1.mInput->mSpecials[1].mName, "Special2");
    EXPECT_EQ(p1.mInput->mSpecials[1].mSequence, (std::vector<int>{65, 68, 82}));
}

// Two rules of precedence, each in its own rig so that keys held in the first half cannot affect
// the second.
TEST(InputComp, LeftWithRightIsIdleAndBlockBeatsAnAttack)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Down('A');
    rig.Down('D');
    rig.Frames(3);
    EXPECT_FALSE(p.mActions.empty());
    EXPECT_TRUE(AllAre(p.Names(), "Idle"));

    InputRig rig2;
    Player& q = rig2.Add("Player1");
    rig2.Down(kVkShift);
    // Shift gets a frame of its own, so the block is already held when F goes down.
    rig2.Frame();
    rig2.Down('F');
    rig2.Frames(3);
    EXPECT_FALSE(q.mActions.empty());
    EXPECT_TRUE(AllAre(q.Names(), "Block")) << "Kick must never come through while Shift is held";
}

// Frames are counted by hand from the start of the rig: D is held in 1 to 3 and released in 4,
// frame 5 is quiet, Shift is held in 6 and 7 and released in 8. Adding a frame anywhere shifts
// every later number.
TEST(InputComp, ReleasesRaiseIdle)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Down('D');
    rig.Frames(3);
    rig.Up('D');
    rig.Frame(); // frame 4
    EXPECT_EQ(p.In(4), Names{"Idle"});
    rig.Frame();
    EXPECT_TRUE(p.In(5).empty()) << "a release shows in one frame only";

    rig.Down(kVkShift);
    rig.Frames(2);
    rig.Up(kVkShift);
    rig.Frame(); // frame 8
    EXPECT_EQ(p.In(8), Names{"Idle"});
}

// Uses Count instead of whole-list equality because D stays held, so walk actions may stand beside
// the Kick in the same frame.
TEST(InputComp, AttackWhileWalkingActsInTheNextFrame)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Down('D');
    rig.Frames(2);
    rig.Down('F');
    rig.Frame(); // 3: F down; the table shows it pressed only after F's own event
    EXPECT_EQ(Count(p.In(3), "Kick"), 0);
    rig.Frame(); // 4
    // At least one, not exactly one: with two keys down the test leaves open how often the Kick is
    // raised within this frame.
    EXPECT_GE(Count(p.In(4), "Kick"), 1);
    rig.Frame(); // 5
    EXPECT_EQ(Count(p.In(5), "Kick"), 0);
    EXPECT_TRUE(AllAre(p.In(5), "WalkF"));
}

// ---------------------------------------------------------------------------------------------------------
// Pads

struct PadCase
{
    const char* mTag;
    // Index of the pad in the pad source. Player 1 listens to pad 0 and player 2 to pad 1, as the
    // cases below show.
    unsigned mPad;
    // Bit mask of XINPUT_GAMEPAD_* buttons; 0 leaves the buttons at rest, so that only the stick
    // acts.
    uint16_t mButtons;
    float mX, mY;
    const char* mAction; // null: the component raises nothing
};

class InputPads : public ::testing::TestWithParam<PadCase>
{
};

// Frame 1 shows the pad connected and at rest, which makes the state set for frame 2 a change.
// Unlike an attack key, which acts one frame after it goes down, a pad button acts in the very
// frame it appears.
TEST_P(InputPads, OwnPadActsInTheFrameItChanges)
{
    const PadCase& c = GetParam();
    InputRig rig;
    Player& p = rig.Add(c.mTag);
    rig.Pad(c.mPad, 0);
    rig.Frame();
    rig.Pad(c.mPad, c.mButtons, c.mX, c.mY);
    rig.Frame(); // 2
    if (c.mAction)
    {
        ASSERT_FALSE(p.In(2).empty());
        // Only the first action of the frame is compared; further ones in the same frame are not
        // ruled out.
        EXPECT_EQ(p.In(2).front(), c.mAction);
    }
    else
    {
        EXPECT_TRUE(p.mActions.empty()) << "the other player's pad reached this player";
    }
}

// Typed as uint16_t to fit the mButtons field without narrowing inside the braces of the cases.
constexpr uint16_t kUp = XINPUT_GAMEPAD_DPAD_UP, kRight = XINPUT_GAMEPAD_DPAD_RIGHT, kLeft = XINPUT_GAMEPAD_DPAD_LEFT,
                   kDown = XINPUT_GAMEPAD_DPAD_DOWN, kA = XINPUT_GAMEPAD_A, kB = XINPUT_GAMEPAD_B,
                   kX = XINPUT_GAMEPAD_X, kY = XINPUT_GAMEPAD_Y;

// A stick at 0.8 must act like the matching d-pad button. The three cases with a null action feed
// a pad that is not the player's own: the other player's pad twice, and pad 2, which belongs to
// neither.
INSTANTIATE_TEST_SUITE_P(
    BothPads, InputPads,
    ::testing::Values(PadCase{"Player1", 0, kA, 0, 0, "Block"}, PadCase{"Player1", 0, kX, 0, 0, "Kick"},
                      PadCase{"Player1", 0, kB, 0, 0, "Horizontal"}, PadCase{"Player1", 0, kY, 0, 0, "Vertical"},
                      PadCase{"Player1", 0, kUp, 0, 0, "JumpU"}, PadCase{"Player1", 0, 0, 0, 0.8f, "JumpU"},
                      PadCase{"Player1", 0, kRight, 0, 0, "WalkF"}, PadCase{"Player1", 0, 0, 0.8f, 0, "WalkF"},
                      PadCase{"Player1", 0, kLeft, 0, 0, "WalkB"}, PadCase{"Player1", 0, 0, -0.8f, 0, "WalkB"},
                      PadCase{"Player2", 1, kA, 0, 0, "Block"}, PadCase{"Player2", 1, kX, 0, 0, "Kick"},
                      PadCase{"Player2", 1, kY, 0, 0, "Vertical"}, PadCase{"Player2", 1, 0, 0.8f, 0, "WalkF"},
                      PadCase{"Player2", 1, kUp, 0, 0, "JumpU"}, PadCase{"Player1", 1, kX, 0, 0, nullptr},
                      PadCase{"Player2", 0, kA, 0, 0, nullptr}, PadCase{"Player1", 2, kX, 0, 0, nullptr}));

// A pad state stays in force until the next call to Pad, so the frames add up as follows: A held
// in 1 and 2, released in 3; stick left in 4 and 5, centred in 6; stick right in 7 and 8, centred
// in 9.
TEST(InputComp, PadReleasesEndWalksAndBlocks)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Pad(0, kA);
    rig.Frames(2);
    rig.Pad(0, 0);
    rig.Frame(); // 3
    EXPECT_EQ(p.In(3), Names{"Idle"});

    // A stick let go of -x in one poll still ends the walk back.
    rig.Pad(0, 0, -1.0f);
    rig.Frames(2);
    // The walk is raised again in each frame the stick is held, once per frame, so the second held
    // frame shows exactly one WalkB.
    EXPECT_EQ(p.In(5), Names{"WalkB"});
    rig.Pad(0, 0, 0.0f);
    rig.Frame(); // 6
    EXPECT_EQ(p.In(6), Names{"Idle"});

    rig.Pad(0, 0, 1.0f);
    rig.Frames(2);
    rig.Pad(0, 0, 0.0f);
    rig.Frame(); // 9
    EXPECT_EQ(p.In(9), Names{"Idle"});
}

TEST(InputComp, UnpluggedPadReadsAsNothing)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Pad(0, kA);
    rig.Frame();
    ASSERT_EQ(p.Names(), Names{"Block"});
    // Drops the Block from before the unplugging, so that anything found at the end was raised by
    // the stale button or by its disappearance.
    p.mActions.clear();
    rig.Unplug(0); // the button stays down in the last record the pad gave
    rig.Frames(5);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(p.mActions.empty()) << p.mActions.front().mName;
}

// The slots hold button masks while the pad is the device and key codes while the keyboard is. The
// same slot is read in both states to show that it is rewritten on each change.
TEST(InputComp, PadAndKeyboardTakeTurnsAsTheDevice)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Pad(0, 0);
    rig.Frame();
    rig.Pad(0, XINPUT_GAMEPAD_START);
    rig.Frame();
    EXPECT_TRUE(p.mInput->mbPadActive);
    EXPECT_EQ(p.mInput->mSlots[InputComp::kBlock], XINPUT_GAMEPAD_A);
    EXPECT_EQ(p.mInput->mSlots[InputComp::kRight], XINPUT_GAMEPAD_DPAD_RIGHT);
    p.mActions.clear();

    // The pad's d-pad right mask is 8, Backspace's key code: while the pad is the device no key is read.
    const int frame = rig.mFrame + 1;
    rig.Down(kVkBack);
    // Start is still held on the pad in this frame, so a button that is merely held does not keep
    // the pad the device once a key is down. The change happens in this frame, yet the frame
    // itself raises no action.
    rig.Frame();
    EXPECT_TRUE(p.In(frame).empty());
    EXPECT_FALSE(p.mInput->mbPadActive) << "a held key makes the keyboard the device";
    EXPECT_EQ(p.mInput->mSlots[InputComp::kRight], 'D');
    // Backspace is let go before D is pressed, so the WalkF below comes from D alone.
    rig.Up(kVkBack);
    rig.Frame();

    rig.Down('D');
    rig.Frame();
    EXPECT_EQ(p.In(rig.mFrame), Names{"WalkF"});
}

// The device is kept per component. If player 2's button also switched player 1 to the pad, player
// 1's slots would hold masks, the release of 'D' would match none of them, and the walk would
// never end in Idle.
TEST(InputComp, OtherPlayersPadLeavesTheKeyboardTheDevice)
{
    InputRig rig;
    Player& p1 = rig.Add("Player1");
    Player& p2 = rig.Add("Player2");
    rig.Pad(1, 0);
    rig.Down('D');
    rig.Frames(2);
    rig.Pad(1, kX); // player 2 presses a button while player 1 walks on the keyboard
    rig.Frame();
    EXPECT_FALSE(p1.mInput->mbPadActive);
    EXPECT_TRUE(p2.mInput->mbPadActive);
    rig.Up('D');
    rig.Frame();
    EXPECT_EQ(p1.In(rig.mFrame), Names{"Idle"}) << "player 1's release must not be lost";
}

// ---------------------------------------------------------------------------------------------------------
// Dashes

struct DashCase
{
    const char* mTag;
    int mCode;
    const char* mWalk;
    const char* mDash;
    // Counted so that the key goes down in frame release + mRepressFrame; it has to be at least 1.
    int mRepressFrame; // frames after the release frame (1/64 s each)
};

class InputDashes : public ::testing::TestWithParam<DashCase>
{
};

// Walks, lets go, presses again after the given delay and holds the key for 40 frames. The choice
// between walk and dash follows the clock in each held frame, not just at the press: a press at
// frame 3 walks in 3 to 6, dashes in 7 to 19 and walks again from 20.
TEST_P(InputDashes, SecondPressDashesOnlyInsideTheWindow)
{
    const DashCase& c = GetParam();
    InputRig rig;
    Player& p = rig.Add(c.mTag);
    rig.Down(c.mCode);
    rig.Frames(10);
    rig.Up(c.mCode);
    rig.Frame();
    const int release = rig.mFrame;
    // Stops one frame early because the Frame after Down is the one that shows the key. For a
    // re-press at 13 the loop runs 12 frames, and the 40 held frames are then release + 13 to
    // release + 52, the range checked below.
    while (rig.mFrame < release + c.mRepressFrame - 1)
        rig.Frame();
    rig.Down(c.mCode);
    for (int i = 0; i < 40; ++i)
        rig.Frame();

    // The clock reads j/64 s in the frame j frames after the release; 0.1 < j/64 < 0.3 means 7 <= j <= 19.
    for (int j = c.mRepressFrame; j < c.mRepressFrame + 40; ++j)
    {
        const Names names = p.In(release + j);
        ASSERT_FALSE(names.empty()) << "frame " << j;
        // The bounds in frames: 6/64 = 0.094 is too early, 7/64 = 0.109 is inside, 19/64 = 0.297
        // is inside and 20/64 = 0.313 is too late.
        const char* expected = (j >= 7 && j <= 19) ? c.mDash : c.mWalk;
        EXPECT_TRUE(AllAre(names, expected)) << "frame " << j << " after the release: " << names.front();
    }
}

// Re-presses 0.2 s, 0.05 s and 0.4 s after the release, for both directions and both players.
INSTANTIATE_TEST_SUITE_P(Windows, InputDashes,
                         ::testing::Values(DashCase{"Player1", 'D', "WalkF", "DashF", 13},
                                           DashCase{"Player1", 'D', "WalkF", "DashF", 3},
                                           DashCase{"Player1", 'D', "WalkF", "DashF", 26},
                                           DashCase{"Player1", 'A', "WalkB", "DashB", 13},
                                           DashCase{"Player1", 'A', "WalkB", "DashB", 3},
                                           DashCase{"Player2", kVkRight, "WalkF", "DashF", 13},
                                           DashCase{"Player2", kVkLeft, "WalkB", "DashB", 3},
                                           DashCase{"Player2", kVkLeft, "WalkB", "DashB", 26}));

// Both halves press again 10 frames after the release, which is 10/64 = 0.156 s and so inside the
// dash window. The right side is tried with the d-pad and the left with the stick.
TEST(InputComp, PadDashWithTheDpadAndTheStick)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Pad(0, kRight);
    rig.Frames(5);
    rig.Pad(0, 0);
    rig.Frame();
    const int release = rig.mFrame;
    rig.Frames(9);
    rig.Pad(0, kRight);
    rig.Frame(); // 10 frames after the release
    EXPECT_EQ(p.In(release + 10), Names{"DashF"});

    rig.Pad(0, 0, -0.9f);
    rig.Frames(5);
    rig.Pad(0, 0, 0.0f);
    rig.Frame();
    const int stickRelease = rig.mFrame;
    rig.Frames(9);
    rig.Pad(0, 0, -0.9f);
    rig.Frame();
    EXPECT_EQ(p.In(stickRelease + 10), Names{"DashB"});
}

// ---------------------------------------------------------------------------------------------------------
// Specials

struct SpecialCase
{
    const char* mTag;
    // 1 when facing right, -1 when facing left.
    int mFacing;
    // Keys in the order pressed. The test calls back() on this list, so it must not be empty.
    std::vector<int> mKeys;
    const char* mSpecial; // null: no special
    const char* mAttack;  // the last key's own action, a frame later
};

class InputSpecials : public ::testing::TestWithParam<SpecialCase>
{
};

// All keys but the last are tapped; the last is held over two frames, so the special and the key's
// own attack can be told apart by frame. The special belongs to the frame of the press, the attack
// to the one after.
TEST_P(InputSpecials, ThirdPressRaisesTheSpecialInItsUpdate)
{
    const SpecialCase& c = GetParam();
    InputRig rig;
    Player& p = rig.Add(c.mTag, true, c.mFacing);
    for (size_t i = 0; i + 1 < c.mKeys.size(); ++i)
        rig.Tap(c.mKeys[i]);
    rig.Down(c.mKeys.back());
    rig.Frame();
    const int last = rig.mFrame;
    rig.Frame();

    std::vector<KROTest::Input::Action> specials;
    // rfind with position 0 can only match at the start of the name, which makes it a prefix test
    // that catches both specials.
    for (const auto& a : p.mActions)
        if (a.mName.rfind("Special", 0) == 0)
            specials.push_back(a);
    if (!c.mSpecial)
    {
        EXPECT_TRUE(specials.empty()) << specials.front().mName;
    }
    else
    {
        ASSERT_EQ(specials.size(), 1u);
        EXPECT_EQ(specials[0].mName, c.mSpecial);
        EXPECT_EQ(specials[0].mFrame, last);
        EXPECT_FALSE(specials[0].mbFromInput) << "specials come from the logic update";
    }
    EXPECT_EQ(Count(p.In(last + 1), c.mAttack), 1) << "the key's attack comes from the next frame's input";
    EXPECT_EQ(Count(p.In(last), c.mAttack), 0);
}

// Facing left swaps left and right in the sequences: Special1 becomes S, A, F and Special2 becomes
// D, A, R. S, D, A, F yields nothing because the extra A separates D from F, so the keys must
// follow each other directly.
INSTANTIATE_TEST_SUITE_P(BothFacings, InputSpecials,
                         ::testing::Values(SpecialCase{"Player1", 1, {'S', 'D', 'F'}, "Special1", "Kick"},
                                           SpecialCase{"Player1", 1, {'A', 'D', 'R'}, "Special2", "Vertical"},
                                           SpecialCase{"Player1", -1, {'S', 'A', 'F'}, "Special1", "Kick"},
                                           SpecialCase{"Player1", -1, {'D', 'A', 'R'}, "Special2", "Vertical"},
                                           SpecialCase{"Player1", -1, {'S', 'D', 'F'}, nullptr, "Kick"},
                                           SpecialCase{"Player1", 1, {'S', 'D', 'A', 'F'}, nullptr, "Kick"},
                                           SpecialCase{"Player2", 1, {kVkDown, kVkRight, 'J'}, "Special1", "Kick"},
                                           SpecialCase{"Player2", -1, {kVkDown, kVkLeft, 'J'}, "Special1", "Kick"},
                                           SpecialCase{"Player2", -1, {kVkRight, kVkLeft, 'I'}, "Special2", "Vertical"},
                                           SpecialCase{
                                               "Player2", 1, {kVkLeft, kVkRight, 'I'}, "Special2", "Vertical"}));

TEST(InputComp, FirstSpecialAfterALongPauseCounts)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.Wait(10.0); // the buffer stays empty all along
    rig.Tap('S');
    rig.Tap('D');
    rig.Tap('F');
    EXPECT_EQ(Count(p.Names(), "Special1"), 1);

    // 3.5 s is longer than the sequence window of three seconds. The log is not cleared, so the
    // count below is the total of both rounds.
    rig.Wait(3.5); // and once more after a pause that follows a special
    rig.Tap('S');
    rig.Tap('D');
    rig.Tap('F');
    EXPECT_EQ(Count(p.Names(), "Special1"), 2);
}

// A Tap takes three frames, so S and D fill frames 1 to 6 and the waits of 185 and 187 frames put
// F in 192 and 194. Frame 193 would be exactly 192/64 = 3 s; the test leaves that edge open.
TEST(InputComp, SequenceWindowIsThreeSecondsFromTheFirstPress)
{
    // S and D, then F just inside the window: the special.
    {
        InputRig rig;
        Player& p = rig.Add("Player1");
        rig.Tap('S'); // S goes down in frame 1
        rig.Tap('D');
        rig.Frames(185); // F goes down in frame 192: 191/64 s = 2.98 s after S
        rig.Tap('F');
        EXPECT_EQ(Count(p.Names(), "Special1"), 1);
    }
    // F just outside it: the buffer is emptied first, F alone stays; only the Kick.
    {
        InputRig rig;
        Player& p = rig.Add("Player1");
        rig.Tap('S');
        rig.Tap('D');
        rig.Frames(187); // F in frame 194: 193/64 s = 3.02 s
        rig.Tap('F');
        EXPECT_EQ(Count(p.Names(), "Special1"), 0);
        EXPECT_EQ(Count(p.Names(), "Kick"), 1);
        // The late F starts a new sequence instead of being dropped together with the old keys.
        EXPECT_EQ(p.mInput->mSequenceBuffer, (std::vector<int>{'F'}));
    }
}

TEST(InputComp, PadSpecialsComeFromTheOwnPadOnly)
{
    // One press takes two frames: the state itself, then the pad at rest, so that the next call
    // counts as a new press even for the same button.
    auto press = [](InputRig& rig, unsigned pad, uint16_t buttons, float x = 0, float y = 0)
    {
        rig.Pad(pad, buttons, x, y);
        rig.Frame();
        rig.Pad(pad, 0);
        rig.Frame();
    };
    InputRig rig;
    Player& p1 = rig.Add("Player1", true, 1);
    // Player 2 faces left, so the same pad input means different things to the two players, and a
    // sequence that reaches the wrong buffer shows up as a special.
    Player& p2 = rig.Add("Player2", true, -1);
    rig.Pad(0, 0);
    rig.Pad(1, 0);
    rig.Frame();
    // Both pads become the device first, so the slots hold masks when the sequence starts.
    press(rig, 0, XINPUT_GAMEPAD_START);
    press(rig, 1, XINPUT_GAMEPAD_START);

    // Player 2's pad plays down, right, X: player 1 (facing right) would read that as its Special1.
    press(rig, 1, kDown);
    press(rig, 1, kRight);
    press(rig, 1, kX);
    EXPECT_EQ(Count(p1.Names(), "Special1"), 0) << "the other pad fed player 1's buffer";
    EXPECT_EQ(Count(p2.Names(), "Special1"), 0) << "down, back, X is no special for player 2";

    // Player 2 facing left: down, left, X with the stick.
    press(rig, 1, 0, 0, -0.9f);
    press(rig, 1, 0, -0.9f, 0);
    press(rig, 1, kX);
    EXPECT_EQ(Count(p2.Names(), "Special1"), 1);
    EXPECT_EQ(Count(p1.Names(), "Special1"), 0);

    press(rig, 0, kLeft);
    press(rig, 0, kRight);
    press(rig, 0, kY);
    // Player 1 faces right, so left, right, Y is its Special2. This also shows that player 1's own
    // pad does feed its buffer, which the zero counts above could not prove.
    EXPECT_EQ(Count(p1.Names(), "Special2"), 1);
    EXPECT_EQ(Count(p2.Names(), "Special2"), 0);
}

// ---------------------------------------------------------------------------------------------------------
// Lock, pause, no character, the developer's trace, removal

TEST(InputComp, LockSilencesTheHandlerButNotTheSpecials)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    rig.mInput->mbLocked = true;
    rig.Down('D');
    rig.Frames(3);
    rig.Up('D');
    rig.Frame();
    rig.Tap('S');
    rig.Tap('D');
    rig.Tap('F');
    EXPECT_EQ(p.Names(), Names{"Special1"});
}

TEST(InputComp, PauseSilencesTheHandler)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    GetInstance<MainEngine>()->mbPaused = true;
    rig.Down(kVkShift);
    rig.Down('F');
    rig.Frames(3);
    // Checks only actions raised by the handler; whether the logic update raises anything during a
    // pause is left open.
    for (const auto& a : p.mActions)
        EXPECT_FALSE(a.mbFromInput) << a.mName;
}

// Without a character there is no facing and there are no dash clocks. Jumps, attacks and blocks
// still work because they need neither.
TEST(InputComp, WithoutACharacterNoWalksDashesOrFacing)
{
    InputRig rig;
    Player& p = rig.Add("Player1", false);
    EXPECT_FALSE(p.mInput->IsLinked());
    rig.Down('D');
    rig.Frames(3);
    rig.Up('D');
    rig.Frames(2);
    rig.Down('A');
    rig.Frames(3);
    rig.Up('A');
    rig.Frame();
    // Releases may raise Idle, so Idle is the one name allowed; a walk or a dash in either
    // direction fails.
    for (const std::string& name : p.Names())
        EXPECT_TRUE(name == "Idle") << name;

    p.mActions.clear();
    rig.Tap('W');
    rig.Tap('F');
    rig.Down(kVkShift);
    rig.Frame();
    rig.Up(kVkShift);
    rig.Frame();
    const Names names = p.Names();
    EXPECT_EQ(Count(names, "JumpU"), 1);
    EXPECT_EQ(Count(names, "Kick"), 1);
    EXPECT_GE(Count(names, "Block"), 1);

    // The specials keep their first form: S, D, F works whatever the facing, S, A, F never.
    p.mActions.clear();
    // Both sequences go into one log, so a count of 1 means that S, D, F worked and S, A, F did
    // not; were both accepted, it would be 2.
    rig.Tap('S');
    rig.Tap('A');
    rig.Tap('F');
    rig.Tap('S');
    rig.Tap('D');
    rig.Tap('F');
    EXPECT_EQ(Count(p.Names(), "Special1"), 1);
}

// Builds the object by hand because it needs two characters. Both are added before OnCreate and
// LateInitialize run, so either could be linked. The pointers must lead into the last one's
// fields, and the test deletes the object itself.
TEST(InputComp, LinksTheLastCharacterFound)
{
    InputRig rig;
    auto* object = new GameObject();
    object->mTag = "Player1";
    auto* first = object->AddComp<KROTest::Input::Yokai>();
    auto* last = object->AddComp<KROTest::Input::Mafia>();
    auto* input = object->AddComp<InputComp>();
    input->OnCreate();
    input->LateInitialize();
    EXPECT_EQ(input->mFacing, &last->mFacing);
    EXPECT_EQ(input->mLeftClock, &last->mLeftClock);
    EXPECT_NE(input->mRightClock, &first->mRightClock);
    delete object;
}

TEST(InputComp, SequenceTraceOnlyInTheEditorMode)
{
    InputRig rig;
    rig.Add("Player1");
    ::testing::internal::CaptureStdout();
    rig.Tap('S');
    // Each capture has to be fetched before the next one starts, since gtest allows only one
    // capture of stdout at a time.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    gEditorMode = true;
    ::testing::internal::CaptureStdout();
    rig.Down('D');
    rig.Frame();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The flag is a global, so it is put back before the test ends; otherwise later tests would
    // print the trace too.
    gEditorMode = false;
    // The trace prints the whole buffer, not just the new key: 83 is the S tapped while the trace
    // was off, 68 the D just pressed.
    EXPECT_EQ(out, "83, 68, \n");
}

TEST(InputComp, RemovedComponentHearsNoMoreInput)
{
    InputRig rig;
    Player& p = rig.Add("Player1");
    p.mObject->RemoveComp(p.mInput); // deletes it; a handler left behind would reach freed memory
    // The player's record would otherwise keep a pointer to the deleted component.
    p.mInput = nullptr;
    rig.Down('F');
    rig.Down(kVkShift);
    rig.Frames(3);
    EXPECT_TRUE(p.mActions.empty());
}

} // namespace
