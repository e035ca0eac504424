// The match flow on a small fight scene in the fight harness: the spawner's two real fighters, the match flow,
// the UI objects it looks up, the fake clock. Sounds are recorded where the flow sends them (its own object).
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROSoundImporter.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FrameDriver.h"
#include "GLTestContext.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Flow/KROInGameStates.h"
#include "Game/Flow/KROInGameStatesManager.h"
#include "Game/UI/KROMatchSwitches.h"
#include "Game/UI/KROMenuCommon.h"
#include "MatchTestSupport.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

using namespace KRO;
using namespace KROTest::Fight;
using namespace KROTest::Match;
using KROTest::MakeScratchFolder;
using KROTest::XdgDataHomeOverride;

namespace
{

// The object under test, placed into the spawner's scene by Load and found again by its name
// "Match". The JSON gives it no tag, yet the first test expects one, so the tag has to be set
// while the scene loads.
const char* kManager = R"({"name": "Match", "components": [
    {"_type": "TransformComp", "Position": [0.0, 0.0, 0.0], "Scale": [1.0, 1.0], "Rotation": 0.0},
    {"_type": "InGameStatesManager"}]})";

// Name and tag are pasted into the JSON as they are, without escaping, so they must not contain
// quotes or backslashes. The colour starts at full alpha; a lower alpha seen later was set by the
// match.
std::string UIObject(const std::string& name, const std::string& tag)
{
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [
        {"_type": "TransformComp", "Position": [0.0, 0.0, 0.0], "Scale": [1.0, 1.0], "Rotation": 0.0},
        {"_type": "Renderable", "Color R": 1.0, "Color G": 1.0, "Color B": 1.0, "Color A": 1.0}]})";
}

// Returns the objects as a comma-separated run without the enclosing brackets, ready to be put
// into a JSON array by SpawnerScene.
std::string UIObjects()
{
    std::string ui;
    auto add = [&](const std::string& name, const std::string& tag)
    {
        // The separator goes before an object, and not before the first one: JSON allows neither a
        // leading nor a trailing comma.
        if (!ui.empty())
            ui += ",";
        ui += UIObject(name, tag);
    };
    for (const char* name : {"vr", "BlackBG", "LWin1", "LWin2", "RWin1", "RWin2"})
        add(name, "");
    add("LeftPortrait", "LIcon");
    add("RightPortrait", "RIcon");
    // For these pages the tag carries the identity, and the object's name is derived from it:
    // "Pause" becomes the object "PausePage".
    for (const char* tag :
         {"Pause", "Settings", "ScreenSettings", "Controls1", "Controls2", "SoundSettings", "LanguageSettings"})
        add(std::string(tag) + "Page", tag);
    return ui;
}

// The clock is a text renderer, whose mesh needs a GL context even when nothing is drawn.
struct GLContextFirst
{
    // Does nothing when there is no context. The fixture's constructor cannot skip a test, so that
    // case is left to SetUp.
    GLContextFirst()
    {
        if (KRO::Test::GLTestContext* gl = KRO::Test::GLTestContext::Get())
            gl->Bind();
    }
};

// Runs a whole match frame by frame on the fake clock. Load builds the scene and connects the two
// channels a test uses: sounds sent to the match object are collected in mSounds, and keys queued
// in mPendingKeys are written into the input by the driver's key script. After that a test steps
// with mDriver, RunTo or Tap, and reads or overwrites the match's own fields, such as the round
// time or the healths, to reach a situation without playing it out.
class MatchFlowTest : public ::testing::Test
{
  protected:
    // googletest does not run the test body after a skip in SetUp, so the tests need no check of
    // their own for the GL context.
    void SetUp() override
    {
        if (!KRO::Test::GLTestContext::Get())
            GTEST_SKIP() << KRO::Test::GLTestContext::Error();
    }
    // Can be called again within one test for a fresh match; mMatch then points to the new
    // manager, while mSounds keeps what was recorded before. In the modes used here, 1 and 3 give
    // Player 2 an AI, 2 shows the Hacker's portrait and 3 is training.
    void Load(int p1 = 2, int p2 = 2, int mode = 0, const std::string& sceneName = "MatchTest")
    {
        // Settings, skeletons and the font all have to be in place before the scene loads, since
        // its objects take them up while they start.
        SetMatchSettings(p1, p2, 0, 0, mode);
        ProvideMatchSkeletons();
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->AddImporter(".ttf", new FontInfoImporter());
        resources->LoadResource("data/Fonts/Mars Landing.ttf", true, false);
        ASSERT_TRUE(LoadFightScene(SpawnerScene(kManager, UIObjects(), sceneName)));
        GameObject* object = FindFighterObject("Match");
        ASSERT_NE(object, nullptr);
        mMatch = object->GetComp<InGameStatesManager>();
        ASSERT_NE(mMatch, nullptr);
        // The subscription needs the object, so it follows the scene load: sounds sent during the
        // load itself are not in mSounds.
        GetInstance<EventSystem>()->Subscribe(object, this, &MatchFlowTest::OnSound);
        // Entries are applied in the order they were queued and then dropped. A key keeps its last
        // value until another entry changes it, so a press needs a matching release.
        mDriver.mKeyScript = [this](int, Input& input)
        {
            for (auto [key, down] : mPendingKeys)
                input.mKeys[key] = down ? 1 : 0;
            mPendingKeys.clear();
        };
    }
    bool OnSound(SFXEvent* event)
    {
        mSounds.push_back(event->mSoundName);
        return false;
    }
    // Looks for the current state's pointer among the machine's states and returns that state's
    // name. With no current state nothing matches and the result is empty, without a null pointer
    // being followed.
    std::string State() const
    {
        const Logic::StateMachine& machine = mMatch->mMachines[0];
        for (Logic::State* s : machine.mStates)
            if (s == machine.mCurrent)
                return s->mName;
        return "";
    }
    // The default limit of 2400 frames is 40 seconds at 60 frames a second. The result is false
    // when the state was not reached in that time, so callers wrap it in an ASSERT.
    bool RunTo(const std::string& state, int maxFrames = 2400)
    {
        return mDriver.StepUntil([&] { return State() == state; }, maxFrames);
    }
    // A key down for one frame (written before the next frame's input update), then up again.
    void Tap(uint8_t key)
    {
        mPendingKeys.push_back({key, true});
        mDriver.Step();
        mPendingKeys.push_back({key, false});
        mDriver.Step();
    }
    std::string Clock() const { return mMatch->mTimerText ? mMatch->mTimerText->mText : "<none>"; }
    // The component, its animation state and the track entry can each be null; in those cases the
    // name is empty, and the EXPECT reports that instead of the test crashing.
    std::string AnnouncerAnimation() const
    {
        spine::TrackEntry* entry = mMatch->mAnnouncerAnim && mMatch->mAnnouncerAnim->mAnimState
                                       ? mMatch->mAnnouncerAnim->mAnimState->getCurrent(0)
                                       : nullptr;
        return entry && entry->getAnimation() ? std::string(entry->getAnimation()->getName()) : "";
    }
    std::string PortraitName(int side) const
    {
        Renderable* r = side == 0 ? mMatch->mLeftPortrait : mMatch->mRightPortrait;
        return r && r->mTexture ? r->mTexture->mName : "";
    }
    Fighter* P(int side) const { return mMatch->Player(side); }

    // Members are constructed in the order of declaration, so the GL context is bound before the
    // driver and anything loaded later. Keep mGL first.
    GLContextFirst mGL;
    FrameDriver mDriver;
    InGameStatesManager* mMatch = nullptr;
    std::vector<std::string> mSounds;
    std::vector<std::pair<uint8_t, bool>> mPendingKeys;
};

TEST_F(MatchFlowTest, TheMatchOpensThroughItsStatesToTheFightWithTheCountdown)
{
    Load();
    EXPECT_EQ(State(), "Setup");
    EXPECT_EQ(mMatch->mOwner->mTag, "InGameStateManager");
    EXPECT_TRUE(GetInstance<Input>()->mbLocked);
    std::vector<std::string> states{State()};
    std::vector<std::string> texts;
    std::vector<int> textFrames;
    // The condition runs once per frame, so it doubles as a recorder: it notes a state or a clock
    // text only when it differs from the last one noted, together with the frame number for the
    // texts. Its return value ends the run at "GameLoop".
    const bool reached = mDriver.StepUntil(
        [&]
        {
            if (State() != states.back())
                states.push_back(State());
            if (mMatch->mTimerText && (texts.empty() || texts.back() != Clock()))
            {
                texts.push_back(Clock());
                textFrames.push_back(mDriver.mFrame);
            }
            return State() == "GameLoop";
        },
        2400);
    ASSERT_TRUE(reached) << State() << " [" << Clock() << "] " << AnnouncerAnimation() << " step "
                         << mMatch->mCountdownStep;
    EXPECT_EQ(states, (std::vector<std::string>{"Setup", "Fading", "Delay", "Counter", "GameStart", "GameLoop"}));
    EXPECT_EQ(mSounds, (std::vector<std::string>{"SILENCE.wav", "round1.wav", "3.wav", "2.wav", "1.wav", "fight.wav"}));
    // "3", "2", "1" one 0.8 s step each; "1" stays a second step; then the fight marker.
    ASSERT_GE(texts.size(), 5u);
    // Index 0 is whatever the clock showed before the countdown, so the countdown itself starts at
    // index 1.
    EXPECT_EQ(texts[1], "3");
    EXPECT_EQ(texts[2], "2");
    EXPECT_EQ(texts[3], "1");
    EXPECT_EQ(texts[4], "Fight! ");
    // 0.8 s is 48 frames, and the tolerance of 0.04 s allows two frames either way.
    EXPECT_NEAR((textFrames[2] - textFrames[1]) / 60.0, 0.8, 0.04);
    EXPECT_NEAR((textFrames[3] - textFrames[2]) / 60.0, 0.8, 0.04);
    // Two steps of 0.8 s make 1.6 s; the expected 1.65 s leaves about three frames for the change
    // to the fight marker.
    EXPECT_NEAR((textFrames[4] - textFrames[3]) / 60.0, 1.65, 0.07);
    EXPECT_FALSE(GetInstance<Input>()->mbLocked);
    // mHealths holds pointers to the healths, so other tests can write through them to decide a
    // round.
    EXPECT_FLOAT_EQ(*mMatch->mHealths[0], 1000.0f);
    EXPECT_FLOAT_EQ(*mMatch->mHealths[1], 1000.0f);
}

TEST_F(MatchFlowTest, TheClockShowsWholeSecondsFrom59DownTo0)
{
    Load();
    ASSERT_TRUE(RunTo("GameLoop"));
    mDriver.Step();
    EXPECT_EQ(Clock(), "59");
    // Together with the step above, these are 60 frames, after which "59" must still stand; two
    // more must bring "58". That pins the change to a window of two frames.
    mDriver.Step(59);
    EXPECT_EQ(Clock(), "59");
    mDriver.Step(2);
    EXPECT_EQ(Clock(), "58");
    // One frame later about 0.88 s are left. The clock cuts the fraction off, so it shows "0"
    // while the round is still running; rounding would show "1".
    mMatch->mRoundTime = 0.9f;
    mDriver.Step();
    EXPECT_EQ(Clock(), "0");
    EXPECT_EQ(State(), "GameLoop");
}

TEST_F(MatchFlowTest, ATimeOutWithEqualHealthGoesToPlayerOneAndTheLoserChosenThenFalls)
{
    Load();
    ASSERT_TRUE(RunTo("GameLoop"));
    // Less than one frame of 1/60 s is left, so the next step runs the time out. The healths are
    // untouched and therefore equal.
    mMatch->mRoundTime = 0.01f;
    mDriver.Step();
    EXPECT_EQ(State(), "RoundEnd");
    EXPECT_EQ(mMatch->mLeftWins, 1);
    EXPECT_EQ(mMatch->mRightWins, 0);
    EXPECT_EQ(mMatch->mRoundLoser, 1);
    // GetState returns the base type; the cast is valid because "RoundEnd" is a State_RoundEnd,
    // and it gives access to the fighter chosen to fall.
    auto* roundEnd = static_cast<State_RoundEnd*>(mMatch->mMachines[0].GetState("RoundEnd"));
    EXPECT_EQ(roundEnd->mFalling, P(1)); // the loser, not the healthier winner
    EXPECT_EQ(mSounds.back(), "KO.wav");
    EXPECT_EQ(AnnouncerAnimation(), "KOenter");
    // The marker of the winner lights.
    EXPECT_FLOAT_EQ(FindFighterObject("LWin1")->GetComp<Renderable>(true)->mModulationColor.w, 1.0f);
    EXPECT_FLOAT_EQ(FindFighterObject("RWin1")->GetComp<Renderable>(true)->mModulationColor.w, 0.5f);
    // The slow motion is visible one frame after the round end is entered, and it must be gone
    // again by "GameEnd", or the next round would run at half speed.
    mDriver.Step();
    EXPECT_FLOAT_EQ(GetInstance<FRC>()->mTimeScale, 0.5f);
    ASSERT_TRUE(RunTo("GameEnd"));
    EXPECT_FLOAT_EQ(GetInstance<FRC>()->mTimeScale, 1.0f);
    ASSERT_TRUE(RunTo("Delay"));
    ASSERT_TRUE(RunTo("Counter"));
    // One win has been counted, so the next round is announced as the second.
    EXPECT_EQ(AnnouncerAnimation(), "ROUND2enter");
}

TEST_F(MatchFlowTest, AKnockOutInTheAirWaitsForTheLanding)
{
    Load();
    ASSERT_TRUE(RunTo("GameLoop"));
    TransformComp* p2 = mMatch->mFighterTransforms[1];
    p2->mLocal.position.y = 600.0f;
    // The local position was written directly, so the world transform is brought up to date by
    // hand before the next frame uses it.
    p2->UpdateWorld();
    *mMatch->mHealths[1] = 0.0f;
    mDriver.Step();
    EXPECT_EQ(State(), "GameLoop");
    EXPECT_FALSE(P(1)->CheckGrounded(true));
    // 600 frames give the fighter ten seconds to fall from the height of 600 and touch the ground.
    ASSERT_TRUE(RunTo("RoundEnd", 600));
    EXPECT_TRUE(P(1)->CheckGrounded(true));
    EXPECT_EQ(mMatch->mLeftWins, 1);
}

TEST_F(MatchFlowTest, NoRoundEndsWhileBothFightersAreFallingEvenAtZero)
{
    Load();
    ASSERT_TRUE(RunTo("GameLoop"));
    P(0)->mActionMachine->ChangeState("FallDown");
    P(1)->mActionMachine->ChangeState("FallDown");
    // The state change is asked for above and checked after a frame, so that the test goes on with
    // both fighters really in "FallDown".
    mDriver.Step();
    ASSERT_EQ(P(0)->CurrentStateName(), "FallDown");
    ASSERT_EQ(P(1)->CurrentStateName(), "FallDown");
    // With the time already at 0, a step would normally end the round; here it only takes the
    // clock below 0.
    mMatch->mRoundTime = 0.0f;
    const float before = mMatch->mRoundTime;
    mDriver.Step();
    EXPECT_EQ(State(), "GameLoop");
    EXPECT_LT(mMatch->mRoundTime, before); // the clock keeps running
}

TEST_F(MatchFlowTest, EachRoundHasItsWordsAndVoice)
{
    struct Case
    {
        int left, right;
        const char* word;
        std::vector<std::string> sounds;
    };
    // The word follows from the wins so far: none gives round 1, one gives round 2, and one on
    // each side gives the final round.
    const Case cases[] = {{0, 0, "ROUND1enter", {"SILENCE.wav", "round1.wav"}},
                          {1, 0, "ROUND2enter", {"SILENCE.wav", "round2.wav"}},
                          {1, 1, "FINALROUNDenter", {"SILENCE.wav", "finalround.wav"}}};
    for (const Case& c : cases)
    {
        Load();
        ASSERT_TRUE(RunTo("Delay"));
        // The wins are planted during "Delay", before "Counter" chooses the word and the voice.
        // Clearing mSounds drops what was recorded on the way here and in the earlier cases.
        mMatch->mLeftWins = c.left;
        mMatch->mRightWins = c.right;
        mSounds.clear();
        ASSERT_TRUE(RunTo("Counter"));
        EXPECT_EQ(AnnouncerAnimation(), c.word);
        EXPECT_EQ(mSounds, c.sounds);
        // The round word is longer than a countdown step: the countdown is not cut short by it.
        spine::Animation* word = mMatch->mAnnouncerAnim->FindAnimation(c.word);
        ASSERT_NE(word, nullptr);
        EXPECT_GT(word->getDuration(), 0.8f);
    }
}

TEST_F(MatchFlowTest, TheAnnouncerFollowsEachEnterWithItsHold)
{
    Load();
    ASSERT_TRUE(RunTo("Counter"));
    EXPECT_EQ(AnnouncerAnimation(), "ROUND1enter");
    // Run until the fight word has played through: its hold follows.
    ASSERT_TRUE(mDriver.StepUntil([&] { return AnnouncerAnimation() == "FIGHThold"; }, 900));
    // A word needs both animations: "enter" plays once and "hold" takes over from it, so a missing
    // one would leave the announcer without its second half.
    for (const char* name :
         {"ROUND1", "ROUND2", "FINALROUND", "FIGHT", "KO", "AIRAWIN", "AYLOWIN", "KAIWIN", "DEBORAHWIN", "YOULOSE"})
    {
        EXPECT_NE(mMatch->mAnnouncerAnim->FindAnimation((std::string(name) + "enter").c_str()), nullptr) << name;
        EXPECT_NE(mMatch->mAnnouncerAnim->FindAnimation((std::string(name) + "hold").c_str()), nullptr) << name;
    }
}

TEST_F(MatchFlowTest, TwoKnockOutsWinTheMatchTheResultIsSavedBeforeTheWinPoseAndTheLobbyFollows)
{
    const std::string scratch = MakeScratchFolder("match");
    XdgDataHomeOverride home;
    // The result is written to the settings file, so the data folder is redirected before the
    // match loads, and the test leaves the user's own settings alone. Cleanup is declared last and
    // destroyed first, also when an ASSERT leaves the test early.
    home.Set(scratch);
    struct Cleanup
    {
        std::string path;
        ~Cleanup() { KROTest::RemoveScratchFolder(path); }
    } cleanup{scratch};
    Load(1, 3);
    // Player 1 gets the whole 2000 and Player 2 nothing, which ends a round within five frames.
    // The second pass first runs through the end of round one and the next countdown to reach
    // "GameLoop" again.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(RunTo("GameLoop"));
        *mMatch->mHealths[1] = 0.0f;
        *mMatch->mHealths[0] = 2000.0f;
        ASSERT_TRUE(RunTo("RoundEnd", 5));
    }
    // The second win decides the match, so the winner's word is already playing at this round end,
    // where an undecided match plays "KOenter".
    EXPECT_EQ(AnnouncerAnimation(), "AYLOWINenter"); // Player 1 is the Moth
    ASSERT_TRUE(RunTo("EndingWinner"));
    const json& settings = GetInstance<MainEngine>()->mSettings;
    // Winner and Looser hold player indices, 0 for Player 1, not character numbers. Memory and
    // file are both checked at "EndingWinner", before the run goes on to the lobby.
    EXPECT_EQ(settings["Winner"], 0);
    EXPECT_EQ(settings["Looser"], 1);
    EXPECT_EQ(settings["GameState"], 1);
    json saved;
    ASSERT_EQ(ReadJsonFile(saved, GetSettingsFilePath()), JsonReadResult::Loaded);
    EXPECT_EQ(saved["Winner"], 0);
    EXPECT_EQ(saved["Looser"], 1);
    EXPECT_EQ(saved["GameState"], 1);
    ASSERT_TRUE(RunTo("EndingScreen"));
    EXPECT_TRUE(GetInstance<Scene>()->mbChangeScene);
    EXPECT_NE(GetInstance<Scene>()->mNextScenePath.find("FixedLobby"), std::string::npos);
}

TEST_F(MatchFlowTest, PlayerTwoWinningBothRoundsWritesTheOtherWay)
{
    const std::string scratch = MakeScratchFolder("match");
    XdgDataHomeOverride home;
    home.Set(scratch);
    struct Cleanup
    {
        std::string path;
        ~Cleanup() { KROTest::RemoveScratchFolder(path); }
    } cleanup{scratch};
    // Player 2's character is number 2, whose word is "KAIWIN"; the healths are swapped against
    // the test above, so the two indices must swap as well.
    Load(0, 2);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(RunTo("GameLoop"));
        *mMatch->mHealths[0] = 0.0f;
        *mMatch->mHealths[1] = 2000.0f;
        ASSERT_TRUE(RunTo("RoundEnd", 5));
    }
    EXPECT_EQ(AnnouncerAnimation(), "KAIWINenter");
    ASSERT_TRUE(RunTo("EndingWinner"));
    EXPECT_EQ(GetInstance<MainEngine>()->mSettings["Winner"], 1);
    EXPECT_EQ(GetInstance<MainEngine>()->mSettings["Looser"], 0);
}

TEST_F(MatchFlowTest, PortraitsFollowTheHealthsAndTheStoryShowsTheHacker)
{
    Load(2, 3, 0);
    EXPECT_EQ(PortraitName(0), "CatNeutralIcon2.png");
    EXPECT_EQ(PortraitName(1), "MafiaNeutralIcon2.png");
    ASSERT_TRUE(RunTo("GameLoop"));
    *mMatch->mHealths[0] = 1200.0f;
    *mMatch->mHealths[1] = 800.0f;
    // The portraits follow the healths one frame after they change: 1200 against 800 turns both
    // neutral icons into a winning and a losing one.
    mDriver.Step();
    EXPECT_EQ(PortraitName(0), "CatWinIcon2.png");
    EXPECT_EQ(PortraitName(1), "MafiaLooseIcon2.png");

    Load(2, 3, 2);
    EXPECT_EQ(PortraitName(1), "HackerNeutralIcon.png");
    EXPECT_FLOAT_EQ(mMatch->mRightPortrait->mTransform->mLocal.position.x, 583.0f);
    // The negative x scale mirrors the picture.
    EXPECT_FLOAT_EQ(mMatch->mRightPortrait->mTransform->mLocal.scale.x, -167.0f);
    // The second argument counts the players from 1. Player 1 has character 2 and gets that
    // character's win word; a win of Player 2 in this mode is announced as a defeat.
    mMatch->Announce(true, 1);
    EXPECT_EQ(AnnouncerAnimation(), "KAIWINenter");
    mMatch->Announce(true, 2);
    EXPECT_EQ(AnnouncerAnimation(), "YOULOSEenter");
}

TEST_F(MatchFlowTest, TrainingHasNoClockNoKnockOutAFrozenOpponentAndCtrlQ)
{
    Load(2, 0, 3);
    EXPECT_TRUE(mMatch->mbTraining);
    EXPECT_TRUE(FindFighter("Player1")->mbTraining); // read by each fighter at its late start
    EXPECT_TRUE(FindFighter("Player2")->mbTraining);
    ASSERT_TRUE(RunTo("GameLoop"));
    ASSERT_NE(mMatch->mOpponentAI, nullptr);
    EXPECT_TRUE(mMatch->mOpponentAI->mbInactive);
    *mMatch->mHealths[1] = 0.0f;
    // Two seconds at zero health would end a normal round; in training the state, the blank clock
    // and the neutral portraits must all stay as they are.
    mDriver.Step(120);
    EXPECT_EQ(State(), "GameLoop");
    EXPECT_EQ(Clock(), "");
    EXPECT_EQ(PortraitName(0), "CatNeutralIcon2.png");
    EXPECT_EQ(PortraitName(1), "YokaiNeutralIcon2.png");

    struct Case
    {
        float p1x, p2x;
    };
    // Player 2 is put at 200 when Player 1 stands at 0 or -99, but at 0 when Player 1 stands at
    // -100 or 350. The first and third pairs of numbers show both outcomes; -99 and -100 mark the
    // exact edge on the left.
    for (const Case c : {Case{0.0f, 200.0f}, Case{-99.0f, 200.0f}, Case{-100.0f, 0.0f}, Case{350.0f, 0.0f}})
    {
        mMatch->mFighterTransforms[0]->mLocal.position.x = c.p1x;
        // 777 is neither of the two target places, so a key press that did nothing would show.
        mMatch->mFighterTransforms[1]->mLocal.position.x = 777.0f;
        mPendingKeys.push_back({kVkControl, true});
        mPendingKeys.push_back({'Q', true});
        mDriver.Step();
        EXPECT_FLOAT_EQ(mMatch->mFighterTransforms[1]->mLocal.position.x, c.p2x) << c.p1x;
        // The keys go up for a frame, so that the next case is a new press and not a held one.
        mPendingKeys.push_back({kVkControl, false});
        mPendingKeys.push_back({'Q', false});
        mDriver.Step();
    }
    // Q alone does nothing.
    mMatch->mFighterTransforms[1]->mLocal.position.x = 777.0f;
    mMatch->mFighterTransforms[0]->mLocal.position.x = 0.0f;
    Tap('Q');
    // The tolerance of 30 lets the fighter drift a little during the two frames of the tap; the
    // places Ctrl+Q uses, 0 and 200, are far outside it.
    EXPECT_NEAR(mMatch->mFighterTransforms[1]->mLocal.position.x, 777.0f, 30.0f);
}

TEST_F(MatchFlowTest, TheToggleSwitchesReachTheOpponentAndTheSavedFlag)
{
    Load(2, 0, 3);
    ASSERT_TRUE(RunTo("GameLoop"));
    // Both switches are callables that can be empty, so they are checked before the calls below.
    ASSERT_TRUE(MatchSwitches::gSetAIInactive);
    ASSERT_TRUE(MatchSwitches::gSetSavedAIFreeze);
    // The training menu's toggle: the saved flag changes and "GameLoop" is entered anew, which hands it over.
    Tap(kVkEscape);
    ASSERT_EQ(State(), "Pause");
    MatchSwitches::gSetSavedAIFreeze(mMatch, false);
    mMatch->mMachines[0].ChangeState("GameLoop");
    mDriver.Step();
    EXPECT_EQ(State(), "GameLoop");
    EXPECT_FALSE(mMatch->mOpponentAI->mbInactive);
    // This switch acts on the AI directly: the flag is read back without a frame in between.
    MatchSwitches::gSetAIInactive(mMatch->mOpponentAI, true);
    EXPECT_TRUE(mMatch->mOpponentAI->mbInactive);
}

TEST_F(MatchFlowTest, ThePauseChainGoesBackOneLevelPerEscapeAndRestoresEverything)
{
    Load(2, 3, 1);
    ASSERT_TRUE(RunTo("GameLoop"));
    ASSERT_NE(mMatch->mOpponentAI, nullptr);
    ASSERT_FALSE(mMatch->mOpponentAI->mbInactive);
    // Two different speeds show that resuming gives each fighter back its own time scale; a plain
    // reset to 1 would fail for Player 2.
    P(0)->mTimeScale = 1.0f;
    P(1)->mTimeScale = 0.75f;
    Tap(kVkEscape);
    ASSERT_EQ(State(), "Pause");
    EXPECT_TRUE(GetInstance<Input>()->mbLocked);
    EXPECT_TRUE(mMatch->mOpponentAI->mbInactive);
    EXPECT_FLOAT_EQ(P(0)->mSkeleton->mSpeed, 0.0f);
    EXPECT_FLOAT_EQ(P(1)->mSkeleton->mSpeed, 0.0f);
    EXPECT_TRUE(mMatch->mPauseMenu->mEnabled);
    EXPECT_FALSE(mMatch->mTimerText->mEnabled);
    const float clock = mMatch->mRoundTime;
    mDriver.Step(30);
    EXPECT_FLOAT_EQ(mMatch->mRoundTime, clock); // the clock stands while paused

    // Deeper through state buttons, as the pages' buttons do.
    mMatch->mMachines[0].ChangeState("Settings");
    mDriver.Step();
    EXPECT_EQ(State(), "Settings");
    EXPECT_FALSE(mMatch->mPauseMenu->mEnabled);
    EXPECT_TRUE(mMatch->mSettingsMenu->mEnabled);
    mMatch->mMachines[0].ChangeState("SoundMenu");
    mDriver.Step();
    EXPECT_EQ(State(), "SoundMenu");
    EXPECT_TRUE(mMatch->mSoundMenu->mEnabled);
    EXPECT_TRUE(GetInstance<Input>()->mbLocked);

    // From here Escape is pressed three times, one level each: sound page, settings, pause, fight.
    // It has to work although the input is locked during the pause.
    Tap(kVkEscape);
    EXPECT_EQ(State(), "Settings");
    EXPECT_FALSE(mMatch->mSoundMenu->mEnabled);
    Tap(kVkEscape);
    EXPECT_EQ(State(), "Pause");
    Tap(kVkEscape);
    EXPECT_EQ(State(), "GameLoop");
    EXPECT_FALSE(GetInstance<Input>()->mbLocked);
    EXPECT_FALSE(mMatch->mOpponentAI->mbInactive);
    EXPECT_TRUE(mMatch->mTimerText->mEnabled);
    EXPECT_FLOAT_EQ(P(0)->mSkeleton->mSpeed, 1.0f);
    EXPECT_FLOAT_EQ(P(1)->mSkeleton->mSpeed, 0.75f);
}

TEST_F(MatchFlowTest, PadBOnEitherPadGoesBackAndAHeldBDoesNotRepeat)
{
    // Pads are found by the periodic full poll: both are plugged in before the match's first seconds.
    mDriver.mPads.mbConnected[0] = mDriver.mPads.mbConnected[1] = true;
    Load(2, 3, 1);
    ASSERT_TRUE(RunTo("GameLoop"));
    for (int pad = 0; pad < 2; ++pad)
    {
        Tap(kVkEscape);
        mMatch->mMachines[0].ChangeState("Controls1");
        mDriver.Step();
        ASSERT_EQ(State(), "Controls1");
        // 0x2000 is the bit of the B button in XInput's button mask.
        mDriver.mPads.mPads[pad].wButtons = 0x2000;
        mDriver.Step(2);
        EXPECT_EQ(State(), "Pause") << "pad " << pad;
        // Ten more frames with B held must not go back another level: without a check for a new
        // press, the fight would already be running again.
        mDriver.Step(10); // still held
        EXPECT_EQ(State(), "Pause") << "pad " << pad;
        mDriver.mPads.mPads[pad].wButtons = 0;
        mDriver.Step();
        mDriver.mPads.mPads[pad].wButtons = 0x2000;
        mDriver.Step(2);
        EXPECT_EQ(State(), "GameLoop") << "pad " << pad;
        // The release leaves no button down for the second pad's turn, which starts from
        // "GameLoop" like the first.
        mDriver.mPads.mPads[pad].wButtons = 0;
        mDriver.Step();
    }
}

TEST_F(MatchFlowTest, ARoundEndBeatsAPauseAskedInTheSameFrame)
{
    Load();
    ASSERT_TRUE(RunTo("GameLoop"));
    // Time running out and Escape fall into the same frame; if the pause won, the round's end
    // would be put off.
    mMatch->mRoundTime = 0.01f;
    mPendingKeys.push_back({kVkEscape, true});
    mDriver.Step();
    EXPECT_EQ(State(), "RoundEnd");
}

// ---- Stage music -----------------------------------------------------------------------------------------

struct StageMusicCase
{
    const char* mScene;
    const char* mMusic;
    bool mbPresent; // false: every stage's music is there but this one
};

// googletest prints a parameter with this operator, for example "BGCat without Cat_Music.mp3". It
// is found through the parameter's type, so it stays in the same namespace.
std::ostream& operator<<(std::ostream& out, const StageMusicCase& c)
{
    return out << c.mScene << (c.mbPresent ? " with " : " without ") << c.mMusic;
}

class StageMusicTest : public MatchFlowTest, public ::testing::WithParamInterface<StageMusicCase>
{
};

// On the real audio layer (SDL's dummy driver under the tests): with every stage's music present the stage
// plays a music; with only its own file missing it plays none, so the one it asks for is its own.
TEST_P(StageMusicTest, EachStageAsksForItsOwnMusic)
{
    // The audio system must be running before the importer loads sounds, and the music must be
    // loaded before the scene, since the stage has asked for it by the time Load returns.
    const StageMusicCase& c = GetParam();
    Audio* audio = GetInstance<Audio>();
    ASSERT_TRUE(audio->InitSystem());
    ResourceManager* resources = GetInstance<ResourceManager>();
    resources->AddImporter(".mp3", new SoundImporter());
    for (const char* music : {"Yokai_Music.mp3", "Moth_Music.mp3", "Cat_Music.mp3", "Mafia_Music.mp3"})
        if (c.mbPresent || std::string(music) != c.mMusic)
            resources->LoadResource((std::string("data/Music/") + music).c_str(), true, false);
    // Checks the setup itself: if the music were present in a "without" case, a null channel below
    // would prove nothing about which file the stage asks for.
    ASSERT_EQ(resources->GetResource<Sound>(c.mMusic)->GetRawResource() != nullptr, c.mbPresent);

    Load(2, 3, 1, c.mScene);
    FMOD::Channel* music = GetInstance<MainEngine>()->mMusicChannel;
    // The other three musics are loaded here, so a stage that asked for one of them would have a
    // channel.
    if (!c.mbPresent)
    {
        EXPECT_EQ(music, nullptr);
        return;
    }
    ASSERT_NE(music, nullptr);
    mDriver.Step(5);
    bool playing = false;
    EXPECT_EQ(music->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
}

// clang-format off
const StageMusicCase kStageMusicCases[] = {
    {"BGYokai", "Yokai_Music.mp3", true}, {"BGYokai", "Yokai_Music.mp3", false},
    {"BGMoth", "Moth_Music.mp3", true},   {"BGMoth", "Moth_Music.mp3", false},
    {"BGCat", "Cat_Music.mp3", true},     {"BGCat", "Cat_Music.mp3", false},
    {"BGMafia", "Mafia_Music.mp3", true}, {"BGMafia", "Mafia_Music.mp3", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(MatchFlow, StageMusicTest, ::testing::ValuesIn(kStageMusicCases));

} // namespace
