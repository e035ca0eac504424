// The two character screens on the game's own scenes, driven by real key presses through the menu navigation:
// the settings reset, the pick count and the prompts, the skins on every preview, the frames that follow the
// cursors, and on the one-player screen the marks, the spinning markers, the hints and the computer's
// difficulty panel (in the mode against the computer, not in training).
#include "Support/ScreenTestScene.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Engine/Animation/spine/Skin.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KROCharacterSeletManager.h"
#include "Game/Flow/KROSingleCharacterSeletManager.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROPickButtons.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

using namespace KRO;

namespace
{

// Length of one frame in seconds at sixty frames per second, the usual step in these tests.
constexpr double k60 = 1.0 / 60.0;
const char* kMapScene = "data/Scenes/MenuMapS.json";

// A missing preview, skeleton or skin gives an empty string, so a comparison with a skin name
// fails with a readable message instead of crashing.
std::string SkinOf(const SkeletonAnimComp* preview)
{
    const spine::Skin* skin = preview && preview->mSkeleton ? preview->mSkeleton->getSkin() : nullptr;
    return skin ? skin->getName() : std::string();
}

class SelectionTest : public KROTest::ScreenTest
{
  protected:
    // A key pressed for one frame and let go the next, as a hand does it.
    void Press(uint8_t key)
    {
        // The release gets a frame of its own so that a second Press of the same key counts as a
        // new press. Without it, two picks in a row with Space would look like one long hold.
        Hold(key);
        Step(k60);
        Release(key);
        Step(k60);
    }
    // The stage screen was asked for; a press takes two frames, so the change may be carried out already.
    static bool WentToStages() { return PendingScene() == kMapScene || SceneName() == "MenuMapS"; }
    // Reads the object's own flag. An object that is not in the scene counts as not shown.
    bool Shown(const char* name) const
    {
        GameObject* object = Find(name);
        return object && object->mEnabled;
    }
    // The prompts are switched by their text component, so its flag is read here and not the
    // object's.
    bool TextShown(const char* name) const
    {
        GameObject* object = Find(name);
        const LangText* text = object ? object->GetComp<LangText>() : nullptr;
        return text && text->mEnabled;
    }
    // k counts from 0 while the scene names count from 1: Button(3) is "FrameCh4". The object must
    // exist in the loaded scene, as nothing is checked here.
    CharacterButton* Button(int k) const { return Find("FrameCh" + std::to_string(k + 1))->GetComp<CharacterButton>(); }
    SkeletonAnimComp* Preview(const std::string& name) const { return Find(name)->GetComp<SkeletonAnimComp>(); }
};

// ---- Two players ------------------------------------------------------------------------------------------------

class MultiTest : public SelectionTest
{
  protected:
    // The settings are written before the scene loads, so the screen starts from them. A fatal
    // failure in the base set-up leaves only that function, hence the explicit check before going
    // on.
    void SetUp() override
    {
        SelectionTest::SetUp();
        if (HasFatalFailure())
            return;
        Settings()["GameMode"] = 0;
        // This and the fight state start at 1 so that the reset to 0 can be seen; starting from 0,
        // a screen that reset nothing would pass as well.
        Settings()["Player1Skin"] = 1;
        Settings()["GameState"] = 1;
        ASSERT_TRUE(LoadScene("data/Scenes/MenuCharacterMulti.json"));
        GameObject* object = Find("SelectionManager");
        ASSERT_NE(object, nullptr);
        mManager = object->GetComp<CharacterSeletManager>();
        ASSERT_NE(mManager, nullptr);
        // The set-up state, then the first update of the screen.
        Step(k60);
        Step(k60);
    }
    // Points into the loaded scene, so it must not be used once the stage screen has replaced that
    // scene.
    CharacterSeletManager* mManager = nullptr;
};

TEST_F(MultiTest, StartsWithTheSkinsAndTheFightStateResetAndSaved)
{
    EXPECT_EQ(Settings()["GameState"], 0);
    EXPECT_EQ(Settings()["Player1Skin"], 0);
    EXPECT_EQ(Settings()["Player2Skin"], 0);
    nlohmann::json saved;
    // The file is read back from disk, because the values in memory alone would not show that the
    // reset was saved.
    std::ifstream(GetSettingsFilePath()) >> saved;
    EXPECT_EQ(saved["GameState"], 0);
    EXPECT_EQ(saved["Player1Skin"], 0);
    const Logic::StateMachine& machine = mManager->mMachines[0];
    // An ASSERT, since the next line indexes the fourth state.
    ASSERT_EQ(machine.mStates.size(), 5u);
    EXPECT_EQ(machine.mStates[3]->mName, "RightChSelt");
    EXPECT_EQ(machine.mCurrent->mName, "LeftChSelt");
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NE(mManager->mScreen.mButtons[k], nullptr) << k;
        EXPECT_NE(mManager->mScreen.mLeftPreviews[k], nullptr) << k;
        EXPECT_NE(mManager->mScreen.mRightPreviews[k], nullptr) << k;
    }
    EXPECT_FALSE(TextShown("CTkey"));
    EXPECT_FALSE(TextShown("CTgamepad"));
}

// Space acts for player 1 and Return for player 2. Both cursors start on the first character, so
// both picks land on Button(0), which keeps a separate flag for each player.
TEST_F(MultiTest, OnePickShowsNoPromptAndBothPicksNeedANewPressToGoOn)
{
    Press(kVkSpace); // player 1 takes the Yokai
    EXPECT_TRUE(Button(0)->mbChosenByP1);
    // Twelve frames without input, to show that the prompt does not come up late after a single
    // pick.
    Run(0.2, k60);
    EXPECT_FALSE(TextShown("CTkey"));
    Press(kVkReturn); // a confirm with one pick made does nothing here, but player 2 picks with it
    EXPECT_EQ(PendingScene(), "");
    EXPECT_TRUE(Button(0)->mbChosenByP2);
    EXPECT_TRUE(TextShown("CTkey"));
    EXPECT_FALSE(TextShown("CTgamepad"));
    // A new press once both have picked goes on to the stage screen (and no further: the stage screen takes
    // nothing from the press that brought it).
    Press(kVkSpace);
    EXPECT_TRUE(WentToStages());
    Run(0.2, k60);
    EXPECT_EQ(SceneName(), "MenuMapS");
}

TEST_F(MultiTest, WithAPadOnTheFirstPortThePadPromptShows)
{
    // The pad is connected with no button down. The picks still come from the keyboard, so the
    // pad's presence alone decides which prompt appears.
    SetPad(0, true);
    Press(kVkSpace);
    Press(kVkReturn);
    EXPECT_TRUE(TextShown("CTgamepad"));
    EXPECT_FALSE(TextShown("CTkey"));
    // One frame with the button held is enough to confirm. As no second frame follows, the request
    // is still pending and can be compared directly.
    SetPad(0, true, XINPUT_GAMEPAD_A);
    Step(k60);
    EXPECT_EQ(PendingScene(), kMapScene);
}

TEST_F(MultiTest, ASkinChangeShowsAtOnceOnAllFourPreviewsOfThatSide)
{
    for (const char* name : {"LeftYokai", "LeftMoth", "LeftCat", "LeftMafia", "RightYokai", "RightMafia"})
        EXPECT_EQ(SkinOf(Preview(name)), "NEUTRAL") << name;
    // Player 1 walks down to the skin button and toggles his skin.
    Press('S');
    Press('S');
    // If the cursor were still on a character, the Space below would pick that character instead
    // of toggling the skin.
    ASSERT_TRUE(Find("LeftArrow")->GetComp<SkinButton>()->mbUnderCursor1);
    Press(kVkSpace);
    EXPECT_EQ(Settings()["Player1Skin"], 1);
    // Three of these four previews sit in hidden frames. They change too, so the right skin is
    // already on when the cursor moves to them.
    for (const char* name : {"LeftYokai", "LeftMoth", "LeftCat", "LeftMafia"})
        EXPECT_EQ(SkinOf(Preview(name)), "CORRUPTED") << name;
    for (const char* name : {"RightYokai", "RightMoth", "RightCat", "RightMafia"})
        EXPECT_EQ(SkinOf(Preview(name)), "NEUTRAL") << name;
}

// D moves the first cursor and the arrow keys the second. Each move must swap the frame on its own
// side and leave the other side alone.
TEST_F(MultiTest, EachSidesFrameFollowsItsPlayersCursor)
{
    EXPECT_TRUE(Shown("LeftFrameAira"));
    EXPECT_FALSE(Shown("LeftFrameAylo"));
    EXPECT_TRUE(Shown("RightFrameAira"));
    Press('D');
    EXPECT_TRUE(Shown("LeftFrameAylo"));
    EXPECT_FALSE(Shown("LeftFrameAira"));
    EXPECT_TRUE(Shown("RightFrameAira"));
    // Down and then right takes the second cursor from the Yokai to the Mafia, diagonally across
    // the buttons.
    Press(kVkDown);
    Press(kVkRight);
    EXPECT_TRUE(Shown("RightFrameMafia"));
    EXPECT_FALSE(Shown("RightFrameAira"));
    // The preview inside a shown frame animates; those of hidden frames are off with their frame.
    EXPECT_TRUE(Preview("RightMafia")->mEnabled);
    EXPECT_FALSE(Preview("RightYokai")->mEnabled);
}

TEST_F(MultiTest, OnTheConfirmingFrameSkinsAndFramesAreLeftAlone)
{
    Press(kVkSpace);
    Press(kVkReturn);
    ASSERT_TRUE(TextShown("CTkey"));
    // The skin and the cursor flags are changed directly, behind the navigation's back. On an
    // ordinary frame the previews and frames would follow them; on the frame that confirms they
    // must keep their old state.
    mManager->mScreen.mSkins->mSkin1 = 1;
    Button(0)->mbUnderCursor1 = false;
    Button(3)->mbUnderCursor1 = true;
    // Hold and a single step, not Press: the release frame could already carry out the scene
    // change, and the previews looked up below would be gone.
    Hold(kVkSpace);
    Step(k60);
    EXPECT_EQ(PendingScene(), kMapScene);
    EXPECT_EQ(SkinOf(Preview("LeftYokai")), "NEUTRAL");
    EXPECT_TRUE(Shown("LeftFrameAira"));
    EXPECT_FALSE(Shown("LeftFrameMafia"));
}

// ---- One player ---------------------------------------------------------------------------------------------

class SingleTest : public SelectionTest
{
  protected:
    // Called by each test instead of SetUp, because the game mode differs between tests and has to
    // be set before the scene loads. The two steps let the set-up state and the first update run.
    void Start(int gameMode)
    {
        Settings()["GameMode"] = gameMode;
        ASSERT_TRUE(LoadScene("data/Scenes/MenuCharacterSingle.json"));
        GameObject* object = Find("SelectionManager");
        ASSERT_NE(object, nullptr);
        mManager = object->GetComp<SingleCharacterSeletManager>();
        ASSERT_NE(mManager, nullptr);
        Step(k60);
        Step(k60);
    }
    // A panel that was not found counts as hidden.
    bool PanelShown() const { return mManager->mPanel && mManager->mPanel->mEnabled; }
    float Rotation(const char* marker) const { return Find(marker)->GetComp<TransformComp>()->mLocal.rotation; }
    // Only the x scale is read.
    float Size(const char* marker) const { return Find(marker)->GetComp<TransformComp>()->mLocal.scale.x; }

    SingleCharacterSeletManager* mManager = nullptr;
};

TEST_F(SingleTest, InTrainingThePromptFollowsTheSecondPickWithoutAPanel)
{
    Start(3);
    // Makes sure that the panel exists, so that the checks below mean hidden and not missing.
    ASSERT_NE(mManager->mPanel, nullptr);
    EXPECT_FALSE(PanelShown());
    // On this screen one player makes both picks with the same key: the first Space chooses the
    // left side, the second the right.
    Press(kVkSpace);
    Press(kVkSpace);
    EXPECT_EQ(mManager->mScreen.CountPicks(), 2);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(TextShown("CTkey"));
    Press(kVkSpace);
    EXPECT_TRUE(WentToStages());
}

TEST_F(SingleTest, AgainstTheComputerThePanelNeedsItsOwnConfirmationFirst)
{
    Start(1);
    Press(kVkSpace);
    Press(kVkSpace);
    ASSERT_EQ(mManager->mScreen.CountPicks(), 2);
    // The second pick opens the panel, and the prompt is held back until the panel has been
    // answered.
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(TextShown("CTkey"));
    // Enter does not answer the panel.
    Press(kVkReturn);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(PendingScene(), "");
    // Space answers it (the panel's own cursor stands on Easy) but does not leave the screen too.
    Press(kVkSpace);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(mManager->mbPanelConfirmed);
    // The fallback of -1 tells a setting that was never written from the expected 0.
    EXPECT_EQ(ReadSettingInt(Settings(), "AI", -1), 0);
    EXPECT_EQ(PendingScene(), "");
    EXPECT_TRUE(TextShown("CTkey"));
    Press(kVkSpace);
    EXPECT_TRUE(WentToStages());
}

TEST_F(SingleTest, DroppingBelowTwoPicksHidesThePanelAndForgetsItsAnswer)
{
    Start(1);
    Press(kVkSpace);
    Press(kVkSpace);
    // The third Space answers the panel, after the two that made the picks.
    Press(kVkSpace);
    ASSERT_TRUE(mManager->mbPanelConfirmed);
    // The flag is cleared on all four buttons, so the test need not know where the second cursor
    // stood. The count drops from two to one.
    for (int k = 0; k < 4; ++k)
        Button(k)->mbChosenByP2 = false;
    Step(k60);
    EXPECT_FALSE(mManager->mbPanelConfirmed);
    EXPECT_FALSE(PanelShown());
    // With two picks again the panel has to ask anew, because its earlier answer was dropped with
    // the pick.
    Button(0)->mbChosenByP2 = true;
    Step(k60);
    EXPECT_TRUE(PanelShown());
}

TEST_F(SingleTest, MarksShowThePicksOfEachSide)
{
    Start(3);
    Press('D'); // the Moth
    Press(kVkSpace);
    EXPECT_TRUE(Shown("MothL"));
    EXPECT_FALSE(Shown("YokaiL"));
    EXPECT_FALSE(Shown("MothR"));
    Press(kVkSpace); // the opponent, where the second cursor stands
    // The marks are counted and not named, so the test does not depend on where the second cursor
    // starts: one pick must show exactly one mark.
    int right = 0;
    for (const char* mark : {"YokaiR", "MothR", "CatR", "MafiaR"})
        right += Shown(mark) ? 1 : 0;
    EXPECT_EQ(right, 1);
}

TEST_F(SingleTest, TheHintsFollowThePad)
{
    Start(3);
    EXPECT_TRUE(TextShown("PressSpaceS"));
    EXPECT_TRUE(TextShown("PressX"));
    EXPECT_FALSE(TextShown("PressAS"));
    // The pad is noticed at the next update, hence the step before the hints are read again.
    SetPad(0, true);
    Step(k60);
    EXPECT_TRUE(TextShown("PressAS"));
    EXPECT_TRUE(TextShown("PressB"));
    EXPECT_FALSE(TextShown("PressSpaceS"));
}

TEST_F(SingleTest, TheMarkerOfTheSideBeingChosenSpinsAndIsTheLargerOne)
{
    Start(3);
    EXPECT_TRUE(Shown("SelectingL"));
    EXPECT_TRUE(Shown("SelectingR"));
    EXPECT_EQ(Size("SelectingL"), 40.0f);
    EXPECT_EQ(Size("SelectingR"), 30.0f);
    // The angle falls as the marker turns, so the later value is subtracted from the earlier one
    // to get a positive turn of about 1.8 for each second.
    const float left = Rotation("SelectingL");
    Run(1.0, k60);
    EXPECT_NEAR(left - Rotation("SelectingL"), 1.8f, 0.05f);
    EXPECT_EQ(Rotation("SelectingR"), 0.0f);
    Press(kVkSpace);
    // After the first pick the roles swap: the left marker hides and returns to size 30, while the
    // right one grows to 40 and starts to turn.
    EXPECT_FALSE(Shown("SelectingL"));
    EXPECT_TRUE(Shown("SelectingR"));
    EXPECT_EQ(Size("SelectingL"), 30.0f);
    EXPECT_EQ(Size("SelectingR"), 40.0f);
    const float right = Rotation("SelectingR");
    Run(1.0, k60);
    EXPECT_NEAR(right - Rotation("SelectingR"), 1.8f, 0.05f);
    Press(kVkSpace);
    EXPECT_FALSE(Shown("SelectingR"));
    // Once both sides are chosen, the right marker goes back to its resting angle and size as well
    // as being hidden.
    EXPECT_EQ(Rotation("SelectingR"), 0.0f);
    EXPECT_EQ(Size("SelectingR"), 30.0f);
}

// Adds a frame rate as the test parameter to the one-player fixture, so Start and Rotation can be
// used unchanged.
class MarkerAtRate : public SingleTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(MarkerAtRate, TurnsTheSameAngleEverySecondAtAnyFrameRate)
{
    Start(3);
    const float before = Rotation("SelectingL");
    // The same two seconds are cut into steps of different length: 60 steps at 30 frames per
    // second, 2000 at 1000. Both must add up to 2 x 1.8 = 3.6; a fixed turn per frame would not.
    Run(2.0, 1.0 / GetParam());
    EXPECT_NEAR(before - Rotation("SelectingL"), 3.6f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, MarkerAtRate, ::testing::Values(30.0, 60.0, 240.0, 1000.0));

TEST_F(SingleTest, AfterTheFirstPickTheLeftSideIsOffAndTheRightFrameFollowsTheSecondCursor)
{
    Start(3);
    EXPECT_TRUE(Shown("LeftFrameAira"));
    // Before the first pick the right side shows nothing, and the preview in its hidden frame is
    // off too.
    EXPECT_FALSE(Shown("RightFrameAira"));
    EXPECT_FALSE(Preview("RightYokai")->mEnabled);
    Press(kVkSpace);
    for (const char* frame : {"LeftFrameAira", "LeftFrameAylo", "LeftFrameCat", "LeftFrameMafia"})
        EXPECT_FALSE(Shown(frame)) << frame;
    EXPECT_FALSE(Preview("LeftYokai")->mEnabled);
    ButtonsManager* navigation = Find("ButtonManager")->GetComp<ButtonsManager>();
    ASSERT_NE(navigation->mCursor2, nullptr);
    // After the first pick the keys that moved the first cursor move the second one.
    Press('D');
    Press('S');
    // The cursor points to a general button, so the cast also checks that it stands on a
    // character. The expected frame is then taken from that button, without assuming where the two
    // moves lead.
    const CharacterButton* under = dynamic_cast<CharacterButton*>(navigation->mCursor2);
    ASSERT_NE(under, nullptr);
    // Both lists follow the character index, so entry 1 pairs RightFrameAylo with RightMoth.
    const char* frames[] = {"RightFrameAira", "RightFrameAylo", "RightFrameCat", "RightFrameMafia"};
    EXPECT_TRUE(Shown(frames[under->mCharacter])) << under->mCharacter;
    const char* previews[] = {"RightYokai", "RightMoth", "RightCat", "RightMafia"};
    EXPECT_TRUE(Preview(previews[under->mCharacter])->mEnabled);
}

TEST_F(SingleTest, SkinsFollowBothChoicesOnTheOnePlayerScreenToo)
{
    Start(3);
    // Set directly instead of through the skin button; the next update must carry it to all four
    // right previews, though no pick has been made and their frames are hidden.
    mManager->mScreen.mSkins->mSkin2 = 1;
    Step(k60);
    for (const char* name : {"RightYokai", "RightMoth", "RightCat", "RightMafia"})
        EXPECT_EQ(SkinOf(Preview(name)), "CORRUPTED") << name;
    // The left side keeps its own skin.
    EXPECT_EQ(SkinOf(Preview("LeftCat")), "NEUTRAL");
}

} // namespace
