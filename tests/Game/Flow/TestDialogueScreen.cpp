// The versus dialogue screen on the real "FixedLobby" scene and our data: who stands where with which name,
// picture and line for each choice of the menus, how the lines are revealed, held and skipped on the shared
// clock, and where the screen goes next.
#include "DialogueTestSupport.h"

#include "Game/Flow/KRODialogueFiles.h"

#include <filesystem>
#include <fstream>

using namespace KRO;
using KROTest::DialogueSceneTest;
namespace DF = KRO::DialogueFiles;

namespace
{

// Expected texts come from the shipped files, so rewording a line breaks no test; what gets
// checked is the choice of file and key. "<missing>" keeps an absent line from matching an empty
// one on screen.
std::string FileLine(int character, int language, const char* key)
{
    return DF::Line(DF::LoadScript(DF::VersusPath(character, language)), key).value_or("<missing>");
}

class VersusScreen : public DialogueSceneTest
{
};

// The file columns are separate from the player columns because they can differ: Player 1 = 9
// reads the file of character 0.
struct LineupCase
{
    int player1, player2, language;
    const char *leftName, *rightName, *leftPicture, *rightPicture;
    int leftFile, rightFile; // character whose file gives the line, or -1 for the built-in line
};

class VersusLineup : public DialogueSceneTest, public ::testing::WithParamInterface<LineupCase>
{
};

TEST_P(VersusLineup, NamesPicturesAndLinesFollowTheSettings)
{
    const LineupCase& c = GetParam();
    // Settings must be in place before Load(). The checks run right after it without a frame, so
    // names, pictures and lines are all chosen during loading.
    UseSettings({{"Player1", c.player1}, {"Player2", c.player2}, {"Language", c.language}});
    ASSERT_NE(Load(), nullptr);
    ASSERT_NE(mManager->mLeftName, nullptr);
    ASSERT_NE(mManager->mRightName, nullptr);
    EXPECT_EQ(mManager->mLeftName->mText, c.leftName);
    EXPECT_EQ(mManager->mRightName->mText, c.rightName);
    EXPECT_EQ(TextureName(mManager->mLeftPortrait), c.leftPicture);
    EXPECT_EQ(TextureName(mManager->mRightPortrait), c.rightPicture);
    // The language is passed on unchanged. For 3 to 5 VersusPath itself falls back to the English
    // file, so the expected text follows the same rule.
    EXPECT_EQ(mManager->mLeftLine,
              c.leftFile < 0 ? DialogueManager::kBuiltInLeftLine : FileLine(c.leftFile, c.language, "Neutral_Left"));
    EXPECT_EQ(mManager->mRightLine, c.rightFile < 0 ? DialogueManager::kBuiltInRightLine
                                                    : FileLine(c.rightFile, c.language, "Neutral_Right"));
    EXPECT_EQ(mManager->mLeftEndLine, DialogueManager::kBuiltInEndLine) << "no end line before a fight";
    // The right portrait stands in front of the left one.
    EXPECT_EQ(mManager->mRightPortraitObject->GetComp<TransformComp>()->mLocal.position.z, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersusLineup,
    ::testing::Values(LineupCase{3, 0, 0, "Deborah", "Aira", "MafiaUserNeutral.png", "YokaiUserNeutral.png", 3, 0},
                      LineupCase{0, 3, 0, "Aira", "Deborah", "YokaiUserNeutral.png", "MafiaUserNeutral.png", 0, 3},
                      LineupCase{1, 2, 1, "Aylo", "Kai", "MothUserNeutral.png", "CatUserNeutral.png", 1, 2},
                      LineupCase{2, 2, 2, "Kai", "Kai", "CatUserNeutral.png", "CatUserNeutral.png", 2, 2},
                      // Languages without scripts speak the English lines.
                      LineupCase{2, 1, 3, "Kai", "Aylo", "CatUserNeutral.png", "MothUserNeutral.png", 2, 1},
                      LineupCase{3, 1, 4, "Deborah", "Aylo", "MafiaUserNeutral.png", "MothUserNeutral.png", 3, 1},
                      LineupCase{0, 2, 5, "Aira", "Kai", "YokaiUserNeutral.png", "CatUserNeutral.png", 0, 2},
                      // Player 1 outside the table counts as the first character; Player 2 outside it sets nothing, so
                      // the right side keeps the scene's name and picture and the built-in line.
                      LineupCase{9, 7, 0, "Aira", "Aylo", "YokaiUserNeutral.png", "MothUserNeutral.png", 0, -1},
                      LineupCase{-1, -3, 1, "Aira", "Aylo", "YokaiUserNeutral.png", "MothUserNeutral.png", 0, -1}),
    [](const ::testing::TestParamInfo<LineupCase>& info)
    {
        // Googletest accepts only letters, digits and underscores in these names, so a minus sign
        // becomes "m": the players -1 and -3 with language 1 give "P1_m1_P2_m3_Lang_1". The names
        // must also be unique, so two rows may not share all three settings.
        auto id = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
        return "P1_" + id(info.param.player1) + "_P2_" + id(info.param.player2) + "_Lang_" + id(info.param.language);
    });

TEST_F(VersusScreen, AfterAFightTheMoodAndTheLineFollowTheWinner)
{
    // Winner and Looser hold a side, not a character: 0 is the left player and 1 the right. With
    // Looser 0 the left character shows its "Loose" picture and line, with Winner 0 its "Win"
    // ones.
    const struct
    {
        int winner, looser;
        const char *picture, *key;
    } cases[] = {{1, 0, "MafiaUserLoose.png", "Loose"}, {0, 1, "MafiaUserWin.png", "Win"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        UseSettings({{"Player1", 3}, {"Player2", 1}, {"GameState", 1}, {"Winner", c.winner}, {"Looser", c.looser}});
        ASSERT_NE(Load(), nullptr);
        EXPECT_TRUE(mManager->mAfterFight);
        EXPECT_EQ(TextureName(mManager->mLeftPortrait), c.picture);
        EXPECT_EQ(mManager->mLeftEndLine, FileLine(3, 0, c.key));
        // The next round loads the lobby again under other settings, so the old scene goes first.
        // Load() then sets mManager anew.
        GetInstance<Scene>()->ClearScene();
    }
}

TEST_F(VersusScreen, BeforeAFightBothSpeakThenTheStageOfMapLoads)
{
    UseSettings({{"Player1", 1}, {"Player2", 3}, {"Map", 3}});
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(State(), "SetupDialogue");
    ASSERT_TRUE(RunUntil("FadingDialogue"));
    // During the fade the left speaker is already in place behind the overlay and the right one is
    // hidden. The overlay lies at depth 19, in front of the portrait at depth 2.
    EXPECT_FALSE(mManager->mRightPortraitObject->mEnabled);
    EXPECT_TRUE(mManager->mLeftPortraitObject->mEnabled);
    EXPECT_FLOAT_EQ(mManager->mOverlayTransform->mLocal.scale.x, 1920.0f);
    EXPECT_FLOAT_EQ(mManager->mOverlayTransform->mLocal.position.z, 19.0f);

    // The fade: one 0.01 step at most per frame and per 0.01 s, then a second with no overlay.
    int fadeFrames = 0;
    float previous = mManager->OverlayAlpha();
    while (State() == "FadingDialogue" && fadeFrames < 1000)
    {
        Frame();
        ++fadeFrames;
        // The frame may have left the state, so it is checked again before the step is compared.
        // Within the fade the alpha may only fall, by 0.01 at most, apart from float rounding.
        if (State() == "FadingDialogue")
        {
            EXPECT_GE(previous - mManager->OverlayAlpha(), -1e-6f);
            EXPECT_LE(previous - mManager->OverlayAlpha(), 0.0100001f);
            previous = mManager->OverlayAlpha();
        }
    }
    ASSERT_EQ(State(), "LeftDialogue");
    // 100 steps every second frame at 60 fps, then the 1 s hold.
    EXPECT_NEAR(fadeFrames, 200 + 60, 3);
    EXPECT_FALSE(mManager->mOverlayObject->mEnabled);
    EXPECT_EQ(mManager->mOverlay->mModulationColor.w, 0.0f);

    // One byte per frame.
    const std::string line = mManager->mLeftLine;
    // From 1 to the full length, because the first frame of the state already shows one byte. The
    // ASSERT stops at the first wrong frame instead of repeating the error for the rest of the
    // line.
    for (size_t i = 1; i <= line.size(); ++i)
    {
        Frame();
        ASSERT_EQ(Shown(), line.substr(0, i));
    }
    EXPECT_FLOAT_EQ(mManager->mTextTransform->mLocal.position.x, DialogueManager::kLeftTextX);
    // Held for 4 s, then the right speaker.
    int hold = 0;
    while (State() == "LeftDialogue" && hold < 1000)
    {
        Frame();
        ++hold;
    }
    // 4 s at 60 fps are 240 frames, and one more is needed to notice that the time is over.
    EXPECT_NEAR(hold, 4 * 60 + 1, 2);
    ASSERT_EQ(State(), "RightDialogue");
    EXPECT_FALSE(mManager->mLeftPortraitObject->mEnabled);
    EXPECT_TRUE(mManager->mRightPortraitObject->mEnabled);
    EXPECT_TRUE(mManager->mRightName->mOwner->mEnabled);
    EXPECT_FLOAT_EQ(mManager->mTextTransform->mLocal.position.x, DialogueManager::kRightTextX);
    EXPECT_FLOAT_EQ(mManager->mTextTransform->mLocal.position.y, DialogueManager::kRightTextY);

    // One frame per byte shows the whole right line. The limit of 400 frames below leaves room for
    // a hold like the left one, about 241 frames.
    Frames(static_cast<int>(mManager->mRightLine.size()));
    EXPECT_EQ(Shown(), mManager->mRightLine);
    ASSERT_TRUE(RunUntil("ExitDialogue", 400));
    // The overlay covers the screen on the 0-1 scale.
    EXPECT_TRUE(mManager->mOverlayObject->mEnabled);
    EXPECT_EQ(mManager->mOverlay->mModulationColor.w, 1.0f);
    EXPECT_FALSE(mManager->mRightPortraitObject->mEnabled);
    EXPECT_EQ(Shown(), "");

    const int wait = FramesUntilSceneRequest();
    // The exit waits 2 s, 120 frames, and only then requests the stage that belongs to Map 3.
    EXPECT_NEAR(wait, 2 * 60, 2);
    EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, "data/Scenes/BGMafia.json");
}

TEST_F(VersusScreen, ConfirmDuringTheLeftLineSkipsTheRightSpeaker)
{
    UseSettings({{"Player1", 2}, {"Player2", 0}, {"Map", 2}});
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(RunUntil("LeftDialogue"));
    Frames(5);
    EXPECT_EQ(Shown(), mManager->mLeftLine.substr(0, 5));
    // Time already on the shared clock shortens the exit wait.
    mManager->mTimer = 1.5f;
    Press(kVkSpace);
    Frame();
    Release(kVkSpace);
    EXPECT_EQ(State(), "ExitDialogue");
    EXPECT_EQ(Shown(), "");
    const int wait = FramesUntilSceneRequest();
    EXPECT_NEAR(wait, 30, 2);
    EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, "data/Scenes/BGCat.json");
    EXPECT_FALSE(mManager->mRightPortraitObject->mEnabled) << "the right speaker was never shown";
}

TEST_F(VersusScreen, SpaceHeldFromTheMenusSkipsAfterOneCharacter)
{
    UseSettings({{"Player1", 0}, {"Player2", 1}});
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(RunUntil("LeftDialogue"));
    // Sets the key's state directly instead of going through Press(), as if Space had been down
    // since before this screen. For Space being down is enough to skip; the pad's A button needs a
    // new press.
    GetInstance<Input>()->mKeys[kVkSpace] = 1;
    const std::string line = mManager->mLeftLine;
    Frame();
    EXPECT_EQ(State(), "ExitDialogue");
    // The character appended in that update was cleared again by the skip and the state's exit.
    EXPECT_EQ(Shown(), "");
    // The index stays at 1, which shows that the line was advanced before the skip was looked at
    // in the same update.
    EXPECT_EQ(mManager->mCharIndex, 1);
}

TEST_F(VersusScreen, APadAPressSkipsButAHeldAButtonDoesNot)
{
    UseSettings({{"Player1", 0}, {"Player2", 1}});
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(RunUntil("LeftDialogue"));
    // Index 1 is the second pad, so the skip is not tied to the first.
    gGamepads[1].mbConnected = true;
    gGamepads[1].mGamepad.wButtons = XINPUT_GAMEPAD_A;
    // A press is a button that is down now and was up in the previous state. Equal states mean it
    // is held, so the first update changes nothing; clearing the previous buttons turns the same
    // state into a press.
    gPrevGamepads[1] = gGamepads[1]; // held since the last frame
    KRO::GetInstance<KRO::LogicSystem>()->Update();
    EXPECT_EQ(State(), "LeftDialogue");
    gPrevGamepads[1].mGamepad.wButtons = 0; // newly pressed
    KRO::GetInstance<KRO::LogicSystem>()->Update();
    EXPECT_EQ(State(), "ExitDialogue");
}

TEST_F(VersusScreen, AnEmptyLineIsShownAtOnceAndItsHoldStarts)
{
    UseSettings({{"Player1", 0}, {"Player2", 1}});
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(RunUntil("LeftDialogue"));
    // Changed after the state was entered, so the state must read the line while it runs. The
    // clock is set to 0 as well, because time left on it would shorten the hold.
    mManager->mLeftLine = "";
    mManager->mTimer = 0.0f;
    int frames = 0;
    while (State() == "LeftDialogue" && frames < 1000)
    {
        Frame();
        ++frames;
    }
    EXPECT_EQ(State(), "RightDialogue");
    // With nothing to reveal, the whole stay is the hold: 4 * 60 + 1 = 241 frames.
    EXPECT_NEAR(frames, 4 * 60 + 1, 2);
}

TEST_F(VersusScreen, AfterAFightOnlyTheLeftSpeaksThenTheMainMenu)
{
    // Map is set on purpose: after a fight the screen must ignore it and go to the main menu, not
    // to the stage of Map 3.
    UseSettings({{"Player1", 1}, {"Player2", 2}, {"GameState", 1}, {"Winner", 0}, {"Looser", 1}, {"Map", 3}});
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(RunUntil("LeftDialogue"));
    const std::string line = FileLine(1, 0, "Win");
    Frames(static_cast<int>(line.size()));
    EXPECT_EQ(Shown(), line);
    ASSERT_TRUE(RunUntil("ExitDialogue", 400));
    EXPECT_FALSE(mManager->mRightPortraitObject->mEnabled);
    EXPECT_FALSE(mManager->mOverlayObject->mEnabled) << "after a fight the exit does not black the screen out";
    // A result of -1 means that no scene was requested within the limit, so 0 or more is enough
    // here.
    EXPECT_GE(FramesUntilSceneRequest(), 0);
    EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, "data/Scenes/MainMenu.json");
}

TEST_F(VersusScreen, TheExitGoesToTheStageOfMapOnce)
{
    const struct
    {
        // Maps outside 0 to 3, here 4 and -1, fall back to the first stage.
        int map;
        const char* scene;
    } cases[] = {{0, "BGYokai"}, {1, "BGMoth"}, {2, "BGCat"}, {3, "BGMafia"}, {4, "BGYokai"}, {-1, "BGYokai"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.map);
        UseSettings({{"Map", c.map}});
        ASSERT_NE(Load(), nullptr);
        EXPECT_EQ(mManager->ExitSceneName(), c.scene);
        // Jumps straight to the last state, so neither the fade nor the lines have to play for
        // each of the six maps.
        mManager->mMachines.front().ChangeState("ExitDialogue");
        Frame();
        ASSERT_GE(FramesUntilSceneRequest(), 0);
        EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, std::string("data/Scenes/") + c.scene + ".json");
        // No scene of that name loads here; the screen does not ask again every 2 s.
        GetInstance<Scene>()->mbChangeScene = false;
        EXPECT_EQ(FramesUntilSceneRequest(5 * 60), -1);
        GetInstance<Scene>()->ClearScene();
    }
}

TEST_F(VersusScreen, ASceneWithoutOverlayGetsOne)
{
    // FixedLobby without its "BlackBG" object.
    nlohmann::json scene;
    ASSERT_TRUE(std::ifstream("data/Scenes/FixedLobby.json") >> scene);
    auto& objects = scene["spaces"][0]["children"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it)["name"] == "BlackBG")
        {
            // erase() makes `it` invalid, so the loop has to stop right here.
            objects.erase(it);
            break;
        }
    const std::string folder = KROTest::MakeScratchFolder("kro_lobby");
    const std::string path = folder + "/NoOverlayLobby.json";
    // The temporary stream closes at the end of the statement, so Load() below finds the complete
    // file.
    std::ofstream(path) << scene.dump(2);
    UseSettings({});
    ASSERT_NE(Load(path), nullptr);
    KROTest::RemoveScratchFolder(folder);
    ASSERT_NE(mManager->mOverlayObject, nullptr);
    EXPECT_EQ(mManager->mOverlayObject->mName, "BlackBG");
    // The overlay made at run time must not be saved with the scene, or a saved lobby would gain
    // an object it did not have.
    EXPECT_FALSE(mManager->mOverlayObject->mbSave);
    EXPECT_EQ(TextureName(mManager->mOverlay), "BlackBG.png");
    EXPECT_FLOAT_EQ(mManager->mOverlayTransform->mLocal.scale.y, 1080.0f);
    EXPECT_FLOAT_EQ(mManager->mOverlayTransform->mLocal.position.z, 19.0f);
    EXPECT_EQ(mManager->mOverlay->mModulationColor.w, 1.0f);
    EXPECT_TRUE(mManager->mOverlay->mbGfxListed);
    // Runs the whole fade to show that the added overlay also works, not only that it exists.
    EXPECT_TRUE(RunUntil("LeftDialogue"));
}

TEST_F(VersusScreen, TheLobbyArchetypesAreInstancedHiddenAndUnsaved)
{
    UseSettings({});
    ASSERT_NE(Load(), nullptr);
    for (GameObject* object :
         {mManager->mInvitationBoxObject, mManager->mCorruptedMenu, mManager->mLoadingScreen, mManager->mBlackScreen,
          mManager->mBedroom, mManager->mMissionComplete, mManager->mGameOver})
    {
        ASSERT_NE(object, nullptr);
        SCOPED_TRACE(object->mName);
        EXPECT_FALSE(object->mEnabled);
        EXPECT_FALSE(object->mbSave);
        // These objects sit directly under the manager's space and not under the manager, so its
        // own transform does not move them.
        EXPECT_EQ(object->mParent, mManager->mOwner->mSpace);
    }
    EXPECT_NE(mManager->mBedroomRenderable, nullptr);
    ASSERT_NE(mManager->mInvitationText, nullptr);
    EXPECT_EQ(mManager->mInvitationText->mAlignment, 4);
    // The loading screen's skeleton has the animation the story's welcome plays.
    auto* loading = mManager->mLoadingScreen->GetComp<SkeletonAnimComp>();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(loading->FindAnimation("Loading animation"), nullptr);
    // The identical lobby of the story.
    GetInstance<Scene>()->ClearScene();
    ASSERT_NE(Load("data/Scenes/CorruptedLobby.json"), nullptr);
    EXPECT_NE(mManager->mLeftPortrait, nullptr);
    EXPECT_NE(mManager->mRightName, nullptr);
}

} // namespace

namespace
{

class InvitationArrow : public DialogueSceneTest
{
  protected:
    // Returns null if the scene does not load or has no box, and each test checks for that first.
    // The box is loaded disabled, so it has to be enabled before it can react to keys.
    InvitationBox* Start()
    {
        UseSettings({});
        if (!Load())
            return nullptr;
        InvitationBox* box = mManager->mInvitationBox;
        if (box)
            mManager->mInvitationBoxObject->SetEnabled(true);
        return box;
    }
    static float ArrowY(const InvitationBox* box) { return box->mArrowTransform->mWorld.position.y; }
};

TEST_F(InvitationArrow, WAndSBothMoveTheArrowToTheOtherRow)
{
    InvitationBox* box = Start();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->mArrowTransform, nullptr);
    const float first = box->mFirstRow.y;
    EXPECT_EQ(box->mOwner->mTag, "InvitationArrow");
    EXPECT_EQ(box->mOwner->mParent, mManager->mInvitationBoxObject);
    // With only two rows both keys simply switch: W from row 0 goes to row 1, and a second W goes
    // back. The steps cover each key from each row.
    const struct
    {
        uint8_t key;
        int row;
    } steps[] = {{'W', 1}, {'W', 0}, {'S', 1}, {'S', 0}, {'S', 1}, {'W', 0}};
    for (const auto& step : steps)
    {
        Press(step.key);
        Frame();
        EXPECT_EQ(box->Row(), step.row);
        // World y points up, so row 1 lies kRowGap below the first row.
        EXPECT_FLOAT_EQ(ArrowY(box), step.row == 0 ? first : first - InvitationBox::kRowGap);
        EXPECT_FLOAT_EQ(box->mArrowTransform->mWorld.position.z, InvitationBox::kArrowDepth);
        EXPECT_FLOAT_EQ(box->mArrowTransform->mWorld.position.x, box->mFirstRow.x);
    }
    // Held keys move nothing.
    GetInstance<Input>()->mKeys['S'] = 1;
    Frame();
    EXPECT_EQ(box->Row(), 0);
}

TEST_F(InvitationArrow, TheRowsStayApartUnderAScaledBox)
{
    InvitationBox* box = Start();
    ASSERT_NE(box, nullptr);
    // A box drawn at another size: the arrow's world position goes through the parent's scale both ways.
    auto* root = mManager->mInvitationBoxObject->GetComp<TransformComp>();
    // 1.37 and 0.91 have no exact binary form, so a height turned into local units and back can
    // differ in its last bits. Row() must still tell the rows apart, which an exact comparison
    // could fail to do.
    root->mLocal.scale = KRVec2(1.37f, 0.91f);
    root->mLocal.position = KRVec3(13.3f, 61.7f, 1.5f);
    Frame();
    // The box was set up under the old root. After a frame with the new scale and position it is
    // initialised again, before the first key.
    box->LateInitialize();
    for (int i = 0; i < 7; ++i)
    {
        // Starts with S: round 0 goes to row 1, round 1 with W back to row 0, so after round i the
        // row is (i + 1) % 2. Seven rounds give small errors a chance to add up.
        Press(i % 2 ? 'W' : 'S');
        Frame();
        EXPECT_EQ(box->Row(), (i + 1) % 2) << i;
    }
}

TEST_F(InvitationArrow, ConfirmHidesTheWholeBox)
{
    InvitationBox* box = Start();
    ASSERT_NE(box, nullptr);
    gGamepads[0].mbConnected = true;
    gGamepads[0].mGamepad.wButtons = XINPUT_GAMEPAD_DPAD_DOWN;
    Frame();
    EXPECT_EQ(box->Row(), 1) << "pad 1's d-pad moves it too";
    // The d-pad is let go before Space is pressed, so the confirm arrives alone, with the arrow on
    // the second row.
    gGamepads[0].mGamepad.wButtons = 0;
    Frame();
    Press(kVkSpace);
    Frame();
    EXPECT_FALSE(mManager->mInvitationBoxObject->mEnabled);
    // The arrow's object is a child of the box, so hiding the box must switch off this component
    // as well; otherwise it would go on reading keys unseen.
    EXPECT_FALSE(box->mEnabled);
}

} // namespace
