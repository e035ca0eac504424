// Replays: a fight recorded as both players' raw input by frame (keys and pads, written through the fight
// harness before Input::Update) together with its random seed, played again twice from scratch, gives the same
// state hash in every frame as the recording run; the computer against the computer replays from its seed
// alone. All four characters, on their generated skeletons (the real event timings), headless at a fixed frame
// time; the health ledger holds in every frame of every run. On a difference the failure names the first
// differing frame and the fields that differ.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/CharacterScenes.h"
#include "Fight/FrameDriver.h"
#include "Fight/HealthLedger.h"
#include "Fight/InputRecording.h"
#include "Fight/StateHash.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROCharacterProfiles.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROInputComp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

constexpr int kFrames = 1500;         // 25 s at 60 frames per second
constexpr int kComputerFrames = 2400; // 40 s: the computer thinks between its attacks

struct Pairing
{
    int mPlayer1;
    int mPlayer2;
};

// Each side's fighter type and control component.
std::string Type(int id)
{
    return Characters::ById(id)->mType;
}

// A scripted player of its own: walks in, then kicks, slashes, blocks, jumps, backs off and presses pad
// buttons (which feed the special-move buffer), from its own generator. Only its output is recorded, so the
// replays never run it.
class ScriptedPlayer
{
  public:
    explicit ScriptedPlayer(std::uint32_t seed) : mState(seed) {}

    PlayerInput Next(float towardOpponent)
    {
        if (mHold > 0)
        {
            --mHold;
            return mCurrent;
        }
        if (mGap > 0)
        {
            --mGap;
            return PlayerInput{};
        }
        mCurrent = PlayerInput{};
        const int toward = towardOpponent > 0.0f ? InputComp::kRight : InputComp::kLeft;
        const int away = toward == InputComp::kRight ? InputComp::kLeft : InputComp::kRight;
        const std::uint32_t r = Draw() % 100;
        mGap = 1 + static_cast<int>(Draw() % 4);
        if (std::fabs(towardOpponent) > 450.0f)
        {
            if (r < 75)
                Press(toward, 12);
            else if (r < 90)
                Press(InputComp::kJump, 2, toward);
            else
                mGap += 6;
            return Next(towardOpponent);
        }
        static const std::uint16_t kPadButtons[] = {XINPUT_GAMEPAD_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_LEFT,
                                                    XINPUT_GAMEPAD_DPAD_DOWN, XINPUT_GAMEPAD_X, XINPUT_GAMEPAD_Y};
        if (r < 22)
            Press(InputComp::kKick, 2);
        else if (r < 40)
            Press(InputComp::kHorizontal, 2);
        else if (r < 55)
            Press(InputComp::kVertical, 2);
        else if (r < 67)
            Press(InputComp::kBlock, 20);
        else if (r < 75)
            Press(away, 8);
        else if (r < 82)
            Press(InputComp::kJump, 2);
        else if (r < 94)
        {
            mCurrent.mPadButtons = kPadButtons[Draw() % 5];
            mHold = 2;
        }
        else
            mGap += 6;
        return Next(towardOpponent);
    }

  private:
    std::uint32_t Draw()
    {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }
    void Press(int slot, int frames, int alsoSlot = -1)
    {
        mCurrent.mKeys = static_cast<std::uint8_t>(1u << slot);
        if (alsoSlot >= 0)
            mCurrent.mKeys = static_cast<std::uint8_t>(mCurrent.mKeys | (1u << alsoSlot));
        mHold = frames;
    }

    std::uint32_t mState;
    PlayerInput mCurrent;
    int mHold = 0;
    int mGap = 0;
};

float TowardOpponent(int side)
{
    Fighter* self = FindFighter(side == 0 ? "Player1" : "Player2");
    Fighter* other = FindFighter(side == 0 ? "Player2" : "Player1");
    if (!self || !other || !self->mTransform || !other->mTransform)
        return 0.0f;
    return other->mTransform->mLocal.position.x - self->mTransform->mLocal.position.x;
}

struct RunResult
{
    FightTrace mTrace;
    int mHealthChanges = 0; // frames in which a health moved
    std::string mLedgerBreak;
};

// One run from scratch: a fresh harness seeded with `seed`, the pairing's scene with `comp1` / `comp2` as the
// control components, `frames` frames with `input` writing each frame's raw input (may be empty) and `poke`
// called after each frame (a test's deliberate disturbance; may be empty).
RunResult PlayFight(const Pairing& pairing, std::uint32_t seed, const std::string& comp1, const std::string& comp2,
                    int frames, const std::function<void(int, Input&, ScriptedPads&)>& input,
                    const std::function<void(int)>& poke = {})
{
    RunResult result;
    FrameDriver driver(seed);
    EXPECT_TRUE(RegisterDataSkeletons()) << "the build's data step makes the skeletons";
    GetInstance<MainEngine>()->mSettings["AI"] = 3;
    // The Cat's and the Mafia's opponents are known to the factory from their first typed create on, as the
    // spawner makes them.
    delete GetInstance<Factory>()->Create<CatAIComp>();
    delete GetInstance<Factory>()->Create<MafiaAIComp>();
    EXPECT_TRUE(LoadFightScene(CharacterPairScene(Type(pairing.mPlayer1), Type(pairing.mPlayer2), comp1, comp2)));
    Fighter* one = FindFighter("Player1");
    Fighter* two = FindFighter("Player2");
    if (!one || !two)
    {
        ADD_FAILURE() << "the fighters are missing";
        return result;
    }
    if (input)
        driver.mKeyScript = [&](int frame, Input& in) { input(frame, in, driver.mPads); };
    HealthLedger ledger;
    ledger.Rebase(*one, *two);
    float last[2] = {one->mHealth, two->mHealth};
    for (int i = 0; i < frames; ++i)
    {
        driver.Step();
        if (poke)
            poke(i);
        result.mTrace.Add(CaptureFight());
        if (const std::string broken = ledger.Check(*one, *two); !broken.empty() && result.mLedgerBreak.empty())
            result.mLedgerBreak = "frame " + std::to_string(i) + ": " + broken;
        if (one->mHealth != last[0] || two->mHealth != last[1])
            ++result.mHealthChanges;
        last[0] = one->mHealth;
        last[1] = two->mHealth;
        // Kept in the fight: both back to full before either could be knocked out (no hit takes more than 240).
        if (one->mHealth < 300.0f || two->mHealth < 300.0f)
        {
            one->mHealth = two->mHealth = 1000.0f;
            ledger.Rebase(*one, *two);
            last[0] = last[1] = 1000.0f;
        }
    }
    return result;
}

std::string PairingName(const ::testing::TestParamInfo<Pairing>& info)
{
    return Type(info.param.mPlayer1) + "_vs_" + Type(info.param.mPlayer2);
}

// Each character once on each side.
const Pairing kPairings[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

class RecordedReplay : public ::testing::TestWithParam<Pairing>
{
};

TEST_P(RecordedReplay, TwoReplaysOfTheRecordedInputGiveTheRecordingsStateHashInEveryFrame)
{
    const Pairing pairing = GetParam();
    InputRecording recording;
    recording.mSeed =
        7000u + 10u * static_cast<std::uint32_t>(pairing.mPlayer1) + static_cast<std::uint32_t>(pairing.mPlayer2);

    // The recording run: two scripted players, their raw input kept frame by frame.
    ScriptedPlayer players[2] = {ScriptedPlayer(recording.mSeed * 3u + 1u), ScriptedPlayer(recording.mSeed * 5u + 2u)};
    const RunResult recorded = PlayFight(pairing, recording.mSeed, "InputComp", "InputComp", kFrames,
                                         [&](int frame, Input& input, ScriptedPads& pads)
                                         {
                                             FrameInput in;
                                             for (int side = 0; side < 2; ++side)
                                                 in.mPlayers[side] = players[side].Next(TowardOpponent(side));
                                             recording.mFrames.push_back(in);
                                             recording.Apply(frame, input, pads);
                                         });
    ASSERT_EQ(recording.mFrames.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(recorded.mLedgerBreak, "");
    // A replay only proves something when the fight moved: hits landed.
    EXPECT_GT(recorded.mHealthChanges, 0);

    auto replay = [&](int frame, Input& input, ScriptedPads& pads) { recording.Apply(frame, input, pads); };
    const RunResult first = PlayFight(pairing, recording.mSeed, "InputComp", "InputComp", kFrames, replay);
    const RunResult second = PlayFight(pairing, recording.mSeed, "InputComp", "InputComp", kFrames, replay);
    EXPECT_EQ(first.mTrace.Compare(second.mTrace), "");
    EXPECT_EQ(recorded.mTrace.Compare(first.mTrace), "");
    EXPECT_EQ(first.mLedgerBreak, "");
}

INSTANTIATE_TEST_SUITE_P(FourCharacters, RecordedReplay, ::testing::ValuesIn(kPairings), PairingName);

class ComputerReplay : public ::testing::TestWithParam<Pairing>
{
};

TEST_P(ComputerReplay, TheComputerAgainstTheComputerReplaysFromItsSeedAndAnotherSeedPlaysOtherwise)
{
    const Pairing pairing = GetParam();
    const std::string ai1 = Characters::ById(pairing.mPlayer1)->mAIComp;
    const std::string ai2 = Characters::ById(pairing.mPlayer2)->mAIComp;
    const std::uint32_t seed = 9100u + static_cast<std::uint32_t>(pairing.mPlayer1);
    const RunResult first = PlayFight(pairing, seed, ai1, ai2, kComputerFrames, {});
    const RunResult second = PlayFight(pairing, seed, ai1, ai2, kComputerFrames, {});
    EXPECT_GT(first.mHealthChanges, 0);
    EXPECT_EQ(first.mLedgerBreak, "");
    EXPECT_EQ(first.mTrace.Compare(second.mTrace), "");
    // The computer's rolls come from the seeded service: another seed is another fight.
    const RunResult other = PlayFight(pairing, seed + 1u, ai1, ai2, kComputerFrames, {});
    EXPECT_GE(first.mTrace.FirstDifference(other.mTrace), 0);
}

INSTANTIATE_TEST_SUITE_P(FourCharacters, ComputerReplay, ::testing::ValuesIn(kPairings), PairingName);

TEST(ReplayComparison, ADisturbedRunIsReportedAtItsFirstDifferingFrameWithTheFieldThatDiffers)
{
    const Pairing pairing{2, 3};
    const std::string ai1 = Characters::ById(2)->mAIComp;
    const std::string ai2 = Characters::ById(3)->mAIComp;
    const RunResult plain = PlayFight(pairing, 4242u, ai1, ai2, 400, {});
    // One ulp on Player 2's x after frame 250.
    const RunResult nudged = PlayFight(pairing, 4242u, ai1, ai2, 400, {},
                                       [](int frame)
                                       {
                                           if (frame != 250)
                                               return;
                                           float& x = FindFighter("Player2")->mTransform->mLocal.position.x;
                                           x = std::nextafter(x, x + 1.0f);
                                       });
    EXPECT_EQ(plain.mTrace.FirstDifference(nudged.mTrace), 250);
    const std::string message = plain.mTrace.Compare(nudged.mTrace);
    EXPECT_NE(message.find("first differing frame 250"), std::string::npos) << message;
    EXPECT_NE(message.find("Player2.x "), std::string::npos) << message;
    EXPECT_EQ(message.find("Player1."), std::string::npos) << message;
}

TEST(ReplayComparison, StateHashesTellApartEveryFieldAndTheSignOfZero)
{
    FightState base;
    base.mFighters[0].mbPresent = base.mFighters[1].mbPresent = true;
    base.mFighters[0].mHealth = base.mFighters[1].mHealth = 1000.0f;
    base.mFighters[0].mActionState = base.mFighters[1].mActionState = "Idle";
    const std::uint64_t h = HashFight(base);
    const std::function<void(FighterState&)> changes[] = {
        [](FighterState& f) { f.mX = -0.0f; },
        [](FighterState& f) { f.mY += 1.0f; },
        [](FighterState& f) { f.mVelocityX = 1e-30f; },
        [](FighterState& f) { f.mVelocityY = -1.0f; },
        [](FighterState& f) { f.mHealth = std::nextafter(1000.0f, 0.0f); },
        [](FighterState& f) { f.mFacing = -1; },
        [](FighterState& f) { f.mActionId = 3; },
        [](FighterState& f) { f.mbKnockedOut = true; },
        [](FighterState& f) { f.mbGrounded = true; },
        [](FighterState& f) { f.mActionState = "Idl"; },
        [](FighterState& f) { f.mActionTime = 0.5f; },
        [](FighterState& f) { f.mVulnerabilityState = "Invincible"; },
        [](FighterState& f) { f.mAnimationTime = 0.25f; },
        [](FighterState& f) { f.mHealth = std::nanf(""); },
    };
    for (int side = 0; side < 2; ++side)
        for (size_t i = 0; i < std::size(changes); ++i)
        {
            FightState changed = base;
            changes[i](changed.mFighters[side]);
            EXPECT_NE(HashFight(changed), h) << "side " << side << " change " << i;
            EXPECT_NE(Difference(base, changed), "") << "side " << side << " change " << i;
        }
    EXPECT_EQ(Difference(base, base), "");
    FightState swapped = base;
    swapped.mFighters[0].mX = 5.0f;
    FightState other = base;
    other.mFighters[1].mX = 5.0f;
    EXPECT_NE(HashFight(swapped), HashFight(other)) << "the sides are told apart";
}

} // namespace
} // namespace KROTest::Fight
