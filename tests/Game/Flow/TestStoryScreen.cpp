// The story on the dialogue screen, with our English story and with small scripts of the tests' own put in
// place of the loaded ones: commands, speaker switches, background steps and phrases, questions and answers,
// the fights' set-up, the screens after a fight and the end screen; the whole story played through; and the
// pause menu's pages as our archetypes make them, walked through with their own buttons.
#include "DialogueTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Audio/KROAudio.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Language/KROLanguage.h"
#include "Game/Flow/KRODialogueFiles.h"
#include "Game/Flow/KROInitGameMode.h"
#include "Game/Flow/KROStoryQuestionState.h"
#include "Game/Flow/KROStoryStates.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROMenuCommon.h"
#include "Game/UI/KROPanelButtons.h"
#include "Game/UI/KROSlider.h"
#include "Game/UI/KROSliderButton.h"

#include <fstream>
#include <map>

using namespace KRO;
using KROTest::DialogueSceneTest;
using KROTest::MakeScratchFolder;
using KROTest::RemoveScratchFolder;
using KROTest::XdgDataHomeOverride;

namespace
{

class StoryScreen : public DialogueSceneTest
{
  protected:
    // A story screen as the game-mode menu starts it: the story reset, then the lobby.
    DialogueManager* StartStory(const nlohmann::json& overrides = nlohmann::json::object(),
                                const std::string& scene = "data/Scenes/CorruptedLobby.json")
    {
        UseSettings({{"GameMode", 2}});
        InitGameMode reset;
        reset.LateInitialize();
        // The overrides come after the reset, which would otherwise set keys such as "GameState"
        // or "QuestionDialogueNum" back to 0. A caller that passes {} hands over a json null, not
        // an empty object, and update() throws on null, hence the check.
        if (overrides.is_object())
            GetInstance<MainEngine>()->mSettings.update(overrides);
        return Load(scene);
    }
    static json& Settings() { return GetInstance<MainEngine>()->mSettings; }
    // The cast is unchecked, so the name must belong to a state that really is a StoryScriptState,
    // as the left and right speakers' states are.
    StoryScriptState* ScriptState(const char* name) const
    {
        return static_cast<StoryScriptState*>(mManager->mMachines.front().GetState(name));
    }
    // Frames until the state's text equals `line` (typing at one byte per 0.05 s).
    bool TypeOut(const std::string& line, int limit = 2000)
    {
        // The text is compared before each frame, so a line that already stands there costs no
        // frame, and the loop stops in the very frame the line is complete. At 60 fps a byte takes
        // 3 frames, so the default limit covers about 660 bytes.
        for (int i = 0; i < limit && Shown() != line; ++i)
            Frame();
        return Shown() == line;
    }
    // Exactly one frame sees the key down. On return the key is up, but no frame has run with it
    // up yet; callers that need one call Frame() themselves.
    void Tap(uint8_t key)
    {
        Press(key);
        Frame();
        Release(key);
    }
};

TEST_F(StoryScreen, TheStoryScreenTellsTheCatsSideAndLoadsTheScripts)
{
    // "Player1" is deliberately set to 0: the story is told from the cat's side, so loading the
    // screen has to change it to 2.
    ASSERT_NE(StartStory({{"Player1", 0}, {"Language", 0}}), nullptr);
    EXPECT_TRUE(mManager->mbStoryMode);
    EXPECT_EQ(Settings()["Player1"], 2);
    EXPECT_EQ(mManager->mLeftName->mText, "Kai");
    EXPECT_EQ(TextureName(mManager->mLeftPortrait), "CatUserNeutral.png");
    EXPECT_EQ(TextureName(mManager->mRightPortrait), "HackerUserNeutral.png");
    EXPECT_EQ(mManager->mStoryLeft, DialogueFiles::LoadScript("data/Dialogues/StoryModeCatLeft.json"));
    EXPECT_FALSE(mManager->mStoryRight.empty());
    EXPECT_TRUE(mManager->mBedroom->mEnabled);
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "CatBedroom.png");
    // The numbers are the lines about to be played, not the ones just finished: 30 in the left set
    // means that the background changes on moving from Dialogue_29 to Dialogue_30.
    EXPECT_EQ(mManager->mLeftBackgroundSteps, (std::set<int>{30}));
    EXPECT_EQ(mManager->mRightBackgroundSteps, (std::set<int>{46, 60}));
    EXPECT_EQ(mManager->mSpeakerPortraits["Zero"]["Loose"]->mName, "HackerUserLoose.png");
    EXPECT_EQ(mManager->mSpeakerPortraits["Deborah"]["Win"]->mName, "MafiaUserWin.png");
    // Fading in, then the state named by "StartDialogue", with the right name of "PrevCharacter".
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    EXPECT_EQ(mManager->mRightName->mText, "KittyAI");
}

TEST_F(StoryScreen, LanguagesWithoutStoryScriptsTellTheEnglishStory)
{
    const json english = DialogueFiles::LoadScript("data/Dialogues/StoryModeCatLeft.json");
    for (int language : {1, 2, 3, 4, 5})
    {
        SCOPED_TRACE(language);
        ASSERT_NE(StartStory({{"Language", language}}), nullptr);
        // Whether a language has a script of its own is looked up on disk, so the test still holds
        // when a translation is added: its own file is then expected instead of the English one.
        const std::string own = DialogueFiles::StoryLeftPath(language);
        if (!std::filesystem::exists(own))
            EXPECT_EQ(mManager->mStoryLeft, english);
        else
            EXPECT_EQ(mManager->mStoryLeft, DialogueFiles::LoadScript(own));
        GetInstance<Scene>()->ClearScene();
    }
}

TEST_F(StoryScreen, TheScriptsLoadWithoutALeftPortraitInTheScene)
{
    nlohmann::json scene;
    ASSERT_TRUE(std::ifstream("data/Scenes/CorruptedLobby.json") >> scene);
    auto& objects = scene["spaces"][0]["children"];
    // Erasing from the array invalidates the iterator, so the loop has to end right after it. One
    // removed object is enough, as the null check on the left portrait below confirms.
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it)["tag"] == "LUser")
        {
            objects.erase(it);
            break;
        }
    const std::string folder = KROTest::MakeScratchFolder("kro_story");
    const std::string path = folder + "/NoLeftPortrait.json";
    std::ofstream(path) << scene.dump(2);
    ASSERT_NE(StartStory({}, path), nullptr);
    KROTest::RemoveScratchFolder(folder);
    EXPECT_EQ(mManager->mLeftPortraitObject, nullptr);
    EXPECT_FALSE(mManager->mStoryLeft.empty());
    EXPECT_FALSE(mManager->mStoryRight.empty());
}

TEST_F(StoryScreen, AfterAStoryFightTheScreenOpensOnTheResult)
{
    // Player 0 is Kai, the side the story is told from. Winner 0 with looser 1 is therefore a won
    // fight, and the reverse a lost one.
    const struct
    {
        int winner, looser;
        const char* first;
    } cases[] = {{0, 1, "MissionComplete"}, {1, 0, "GameOver"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        ASSERT_NE(
            StartStory({{"GameState", 1}, {"Winner", c.winner}, {"Looser", c.looser}}, "data/Scenes/FixedLobby.json"),
            nullptr);
        EXPECT_EQ(State(), c.first);
        // The looser's number doubles as the flag for a win: 1 means the opponent lost, so the
        // mission card is expected, and 0 means Kai lost.
        GameObject* card = c.looser ? mManager->mMissionComplete : mManager->mGameOver;
        EXPECT_TRUE(card->mEnabled);
        EXPECT_FALSE(mManager->mLeftName->mOwner->mEnabled);
        const int frames = FramesUntilSceneRequest(300);
        if (c.looser)
        {
            // -1 stands for no scene request within the 300 frames. After a win the story goes on
            // in the same lobby, so the card has to be gone and another state running by then.
            EXPECT_EQ(frames, -1);
            EXPECT_NE(State(), c.first);
            EXPECT_FALSE(card->mEnabled);
        }
        else
        {
            // The lost fight's card stays for 3 s, which is 180 frames at 60 fps, and then the
            // main menu is requested.
            EXPECT_NEAR(frames, 3 * 60, 3);
            EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, "data/Scenes/MainMenu.json");
        }
        GetInstance<Scene>()->ClearScene();
    }
}

// ---- Small scripts of our own ---------------------------------------------------------------------------------

class StoryScripts : public StoryScreen
{
  protected:
    // Starts the story screen with `left` and `right` in place of the loaded scripts, at the given lines.
    void Use(const json& left, const json& right, int leftLine = 0, int rightLine = 0,
             const json& more = json::object())
    {
        // The start lines travel through the settings and so must be there before the load, while
        // the scripts can only be replaced after it, because loading fills them from the files.
        // Keys in `more` are merged last and win over the line numbers.
        json overrides = {{"LeftDialogueNum", leftLine}, {"RightDialogueNum", rightLine}};
        overrides.update(more);
        ASSERT_NE(StartStory(overrides), nullptr);
        mManager->mStoryLeft = left;
        mManager->mStoryRight = right;
    }
};

TEST_F(StoryScripts, ALineFeedAtTheEndHandsTheTurnOverAndSpaceSkipsTyping)
{
    Use({{"Welcome", "Hi"}, {"Dialogue_0", "One"}, {"Dialogue_1", "Two\n"}, {"Dialogue_2", "Three"}},
        {{"Dialogue_0", "Name:Zero:Loose"}, {"Dialogue_1", "Back to you\n"}});
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    EXPECT_TRUE(TypeOut("One"));
    Tap(kVkSpace);
    EXPECT_EQ(ScriptState("StoryModeCatLeft")->mLineIndex, 1);
    Frames(10);
    EXPECT_FALSE(Shown().empty());
    EXPECT_NE(Shown(), "Two\n") << "still typing";
    Tap(kVkSpace); // moves on mid-line; the line ended with a line feed
    EXPECT_EQ(State(), "StoryModeCatRight");
    EXPECT_EQ(Settings()["LeftDialogueNum"], 2);
    // The speaker switch is never shown: Zero with the losing portrait.
    EXPECT_EQ(mManager->mRightName->mText, "Zero");
    EXPECT_EQ(TextureName(mManager->mRightPortrait), "HackerUserLoose.png");
    EXPECT_TRUE(mManager->mRightPortrait->mEnabled);
    EXPECT_FLOAT_EQ(mManager->mRightName->mOwner->GetComp<TransformComp>()->mLocal.scale.x, 0.4f);
    EXPECT_TRUE(TypeOut("Back to you\n"));
    Tap(kVkSpace);
    EXPECT_EQ(State(), "StoryModeCatLeft");
    EXPECT_EQ(Settings()["RightDialogueNum"], 2);
    EXPECT_TRUE(TypeOut("Three"));
}

TEST_F(StoryScripts, SpeakerSwitches)
{
    // The expected name scale and portrait differ by speaker: only KittyAI speaks without a
    // portrait, and AiraCorrupted appears under the plain name Aira. The last row holds the values
    // the screen has before any switch, 0.55 among them, which is how an unknown speaker shows
    // that nothing was touched.
    const struct
    {
        const char* line;
        const char *name, *picture;
        float scale;
        bool portrait;
    } cases[] = {
        {"Name:KittyAI:Neutral", "KittyAI", "HackerUserNeutral.png", 0.3f, false},
        {"Name:Deborah:Win", "Deborah", "MafiaUserWin.png", 0.275f, true},
        {"Name:Aira:Loose", "Aira", "YokaiUserLoose.png", 0.4f, true},
        {"Name:Aylo:Neutral", "Aylo", "MothUserNeutral.png", 0.4f, true},
        {"Name:AiraCorrupted:Win", "Aira", "YokaiUserWin.png", 0.4f, true},
        // A speaker the story does not know changes nothing.
        {"Name:Nobody:Neutral", "KittyAI", "HackerUserNeutral.png", 0.55f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The left line ends with a line feed, so a single Space gives the turn to the right side,
        // whose first line is the switch under test.
        Use({{"Welcome", ""}, {"Dialogue_0", "Hello\n"}}, {{"Dialogue_0", c.line}, {"Dialogue_1", "Spoken"}});
        ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
        Tap(kVkSpace);
        ASSERT_EQ(State(), "StoryModeCatRight");
        EXPECT_EQ(mManager->mRightName->mText, c.name);
        EXPECT_EQ(TextureName(mManager->mRightPortrait), c.picture);
        EXPECT_EQ(mManager->mRightPortrait->mEnabled, c.portrait);
        EXPECT_FLOAT_EQ(mManager->mRightName->mOwner->GetComp<TransformComp>()->mLocal.scale.x, c.scale);
        // The switch is used up in the same frame the right speaker takes over, even when the
        // speaker is unknown. The index therefore already points at "Spoken".
        EXPECT_EQ(ScriptState("StoryModeCatRight")->mLineIndex, 1);
        EXPECT_TRUE(TypeOut("Spoken"));
        GetInstance<Scene>()->ClearScene();
    }
}

TEST_F(StoryScripts, TheBackgroundStepAfterLeftLine29ShowsThePhrase)
{
    json left = {{"Welcome", ""}};
    for (int i = 0; i < 32; ++i)
        left["Dialogue_" + std::to_string(i)] = "Line " + std::to_string(i);
    for (bool handOver : {false, true})
    {
        SCOPED_TRACE(handOver);
        if (handOver)
            left["Dialogue_29"] = "Line 29\n";
        Use(left, {{"Dialogue_0", "Right line"}}, 29, 0, {{"BackgroundID", 1}});
        ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
        Tap(kVkSpace);
        EXPECT_EQ(Settings()["BackgroundID"], 2);
        EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "MothBedroom.png");
        EXPECT_EQ(mManager->mPhrase, "<You received an invitation>");
        EXPECT_EQ(mManager->mPhraseThenRight, 0);
        if (handOver)
        {
            EXPECT_EQ(State(), "StoryModeCatRight") << "the right speaker starts at once";
        }
        else
        {
            ASSERT_EQ(State(), "Frase");
            EXPECT_TRUE(TypeOut("<You received an invitation>"));
            EXPECT_EQ(mManager->mText->mAlignment, 4);
            Tap(kVkSpace);
            EXPECT_EQ(State(), "StoryModeCatLeft");
            // The phrase screen types with alignment 4. The dialogue has to get its 1 back on
            // return, or the next lines would be laid out like a phrase.
            EXPECT_EQ(mManager->mText->mAlignment, 1);
            EXPECT_TRUE(TypeOut("Line 30"));
        }
        GetInstance<Scene>()->ClearScene();
    }
}

// The calls build on each other: several checks expect the picture or phrase that an earlier call
// left behind, so their order cannot be changed.
TEST_F(StoryScripts, BackgroundsAndPhrasesByStepAndLanguage)
{
    ASSERT_NE(StartStory({{"Language", 2}}), nullptr);
    mManager->SetBackground(4);
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "CatBedroom.png");
    EXPECT_EQ(mManager->mPhrase, "<Gonbidapena Airari bidali zaio> \n <Gonbidapena Aylori bidali zaio> \n "
                                 "<Gonbidapena Deborahri bidali zaio>");
    // This flag says who speaks after the phrase: 1 leads to the right speaker, while the 0 of
    // step 2 in the test above leads back to the left one.
    EXPECT_EQ(mManager->mPhraseThenRight, 1);
    mManager->SetBackground(3);
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "MafiaBedroom.png");
    EXPECT_EQ(mManager->mPhrase, "<Gonbidapen bat jaso duzu>");
    EXPECT_EQ(mManager->mPhraseThenRight, 1);
    mManager->SetBackground(1);
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "YokaiBedroom.png");
    EXPECT_EQ(mManager->mPhrase, "<Gonbidapen bat jaso duzu>") << "no phrase of its own";
    // 7 is no background step. The picture of the call before stays, and nothing fails.
    mManager->SetBackground(7);
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "YokaiBedroom.png");
    // The language is read from the settings at each call, so changing it here is enough. The
    // picture still follows the step; only the phrase is left alone.
    Settings()["Language"] = 4;
    mManager->SetBackground(2);
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "MothBedroom.png");
    EXPECT_EQ(mManager->mPhrase, "<Gonbidapen bat jaso duzu>") << "languages without phrases keep the last one";
}

TEST_F(StoryScripts, GameStartSetsUpTheNextFightOfTheStory)
{
    // The number of fights already begun picks the row. Difficulty rises from 0 to 3 in step with
    // it, but the opponents come in the order 0, 1, 3, 2, so the opponent cannot be derived from
    // the progress.
    const struct
    {
        int progress, opponent, difficulty;
        const char* stage;
    } cases[] = {{0, 0, 0, "BGYokai"}, {1, 1, 1, "BGMoth"}, {2, 3, 2, "BGMafia"}, {3, 2, 3, "BGCat"}};
    for (const auto& c : cases)
        for (bool resumeRight : {false, true})
        {
            SCOPED_TRACE(c.stage);
            // The two spellings show that the command is found inside a longer line, and that a
            // line feed at its end decides who resumes after the fight: with it the right speaker,
            // without it the left.
            Use({{"Welcome", ""}, {"Dialogue_0", resumeRight ? "GameStart\n" : "--GameStart--"}, {"Dialogue_1", "x"}},
                {});
            // Set after Use(), because the story reset inside it puts the progress back to 0.
            GetInstance<MainEngine>()->mStoryProgress = c.progress;
            ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
            // A name other than the starting "KittyAI", so that "PrevCharacter" below shows the
            // name on screen was stored and not the reset value.
            mManager->mRightName->SetText("Aylo");
            Frame();
            EXPECT_EQ(State(), "ExitDialogue");
            EXPECT_EQ(Settings()["Player2"], c.opponent);
            EXPECT_EQ(Settings()["AI"], c.difficulty);
            EXPECT_EQ(Settings()["Player2Skin"], 1);
            EXPECT_EQ(Settings()["StartDialogue"], resumeRight ? "StoryModeCatRight" : "StoryModeCatLeft");
            EXPECT_EQ(Settings()["PrevCharacter"], "Aylo");
            EXPECT_EQ(Settings()["LeftDialogueNum"], 1);
            EXPECT_EQ(GetInstance<MainEngine>()->mStoryProgress, c.progress + 1);
            EXPECT_TRUE(GetInstance<Scene>()->mbChangeScene);
            EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, std::string("data/Scenes/") + c.stage + ".json");
            GetInstance<Scene>()->ClearScene();
        }
    // A fifth fight sets nothing up.
    Use({{"Welcome", ""}, {"Dialogue_0", "GameStart"}}, {});
    // Progress 0 to 3 covers the four fights, so 4 lies past the end. "Player2" is set to a known
    // value to show that it is left alone, yet the counter still goes up to 5.
    GetInstance<MainEngine>()->mStoryProgress = 4;
    Settings()["Player2"] = 1;
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    Frame();
    EXPECT_FALSE(GetInstance<Scene>()->mbChangeScene);
    EXPECT_EQ(Settings()["Player2"], 1);
    EXPECT_EQ(GetInstance<MainEngine>()->mStoryProgress, 5);
}

TEST_F(StoryScripts, MissingLinesAreSkippedAndAnEmptyScriptStillPauses)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "A"}, {"Dialogue_2", "C"}, {"Dialogue_3", "D"}}, {});
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    EXPECT_TRUE(TypeOut("A"));
    Tap(kVkSpace);
    EXPECT_TRUE(TypeOut("C")) << "Dialogue_1 is missing and passed over";
    GetInstance<Scene>()->ClearScene();

    // With nothing to play the pause page still opens, so the player can always leave.
    Use(json::object(), json::object());
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    Tap(kVkEscape);
    EXPECT_EQ(State(), "Pause");
    // Gives the pause page an update with Escape up, so that the next tap is a press of its own.
    Frame();
    Tap(kVkEscape);
    EXPECT_EQ(State(), "StoryModeCatLeft");
    GetInstance<Scene>()->ClearScene();

    // A screen whose data has no pause page never leaves a story state waiting for a menu that cannot open.
    Use(json::object(), json::object());
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    // Entry 6 is the pause page. It is taken away only once the story state runs, which leaves
    // Escape with nothing to open.
    mManager->mMenus[6] = nullptr;
    Tap(kVkEscape);
    EXPECT_EQ(State(), "StoryModeCatLeft");
    // A name left here would mean that the screen still waits to come back from a pause that never
    // began.
    EXPECT_TRUE(mManager->mReturnState.empty());
}

TEST_F(StoryScripts, TheWelcomeScreenPlaysTheLoadingAnimationAndSpaceCutsItShort)
{
    // "Welcome" plays two parts: as the text of Dialogue_0 it is the command that opens the
    // welcome state, and as a key of the script it holds the text typed there, "Hi Kai".
    Use({{"Welcome", "Hi Kai"}, {"Dialogue_0", "Welcome"}, {"Dialogue_1", "After"}}, {});
    ASSERT_TRUE(RunUntil("StoryModeCatWelcome", 400));
    auto* welcome = static_cast<State_StoryModeWelcome*>(mManager->mMachines.front().GetState("StoryModeCatWelcome"));
    // Also guards the check below: 10 frames are about 0.17 s, well inside an animation longer
    // than 1 s.
    EXPECT_GT(welcome->mAnimationLength, 1.0f);
    EXPECT_TRUE(mManager->mLoadingScreen->mEnabled);
    EXPECT_TRUE(mManager->mBlackScreen->mEnabled);
    EXPECT_FALSE(mManager->mBedroom->mEnabled);
    EXPECT_FALSE(mManager->mLeftPortraitObject->mEnabled);
    Frames(10);
    EXPECT_EQ(Shown(), "") << "nothing is typed while the animation runs";
    Tap(kVkSpace);
    EXPECT_FALSE(mManager->mLoadingScreen->mEnabled);
    EXPECT_FALSE(mManager->mBlackScreen->mEnabled);
    EXPECT_TRUE(TypeOut("Hi Kai", 200));
    EXPECT_EQ(mManager->mText->mAlignment, 4);
    // No key is pressed here: once the text is complete, the welcome state goes back to the story
    // by itself.
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 20));
    EXPECT_EQ(mManager->mText->mAlignment, 1);
    EXPECT_TRUE(mManager->mLeftPortraitObject->mEnabled);
    EXPECT_TRUE(TypeOut("After")) << "the line after the Welcome command";
}

class StoryQuestion : public StoryScripts
{
  protected:
    State_StoryModeQuestion* Question() const
    {
        // Unchecked like the cast in ScriptState(); the state is looked up anew at each call,
        // since every load brings a new manager.
        return static_cast<State_StoryModeQuestion*>(mManager->mMachines.front().GetState("StoryModeCatQuestion"));
    }
    // The question state with a fixed answer document (the state keeps a loaded one when no file is there).
    void AskWith(const json& answer, int question = 5)
    {
        // "Invitation" is the command that opens the question state. The default question number 5
        // is meant to have no answer file, so that confirming does not replace the document set
        // below.
        Use({{"Welcome", ""}, {"Dialogue_0", "Invitation"}, {"Dialogue_1", "Left again"}},
            {{"Dialogue_0", "Right again"}}, 0, 0, {{"QuestionDialogueNum", question}});
        ASSERT_TRUE(RunUntil("StoryModeCatQuestion", 400));
        Question()->mAnswerDocument = answer;
    }
};

TEST_F(StoryQuestion, TheFirstQuestionInSpanishAndItsAnswerByRow)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "Invitation"}, {"Dialogue_1", "Left again"}}, {}, 0, 0,
        {{"Language", 1}, {"BackgroundID", 0}});
    ASSERT_TRUE(RunUntil("StoryModeCatQuestion", 400));
    EXPECT_TRUE(mManager->mInvitationBoxObject->mEnabled);
    EXPECT_EQ(mManager->mInvitationText->mText, "Invitacion a una \n sala privada");
    EXPECT_EQ(mManager->mInvitationBox->Row(), 0);
    // S twice is the upper row again; once more is the lower row.
    for (int i = 0; i < 3; ++i)
        Tap('S');
    // The box has two rows, so three presses go 0, 1, 0, 1. The state's answer and the arrow's row
    // are kept separately and have to agree.
    EXPECT_EQ(Question()->mAnswer, 1);
    EXPECT_EQ(mManager->mInvitationBox->Row(), 1) << "the arrow keeps in step";
    // Pad 1's A confirms without skipping the first answer line.
    gGamepads[0].mbConnected = true;
    // The pad is used because a confirming Space would also count as a press to move on and pass
    // over the first answer line, as the next test shows.
    gGamepads[0].mGamepad.wButtons = XINPUT_GAMEPAD_A;
    Frame();
    gGamepads[0].mGamepad.wButtons = 0;
    EXPECT_TRUE(Question()->mbAnswerChosen);
    EXPECT_FALSE(mManager->mInvitationBoxObject->mEnabled) << "the box hides in the confirming frame";
    // The file name is made of question, answer and language: question 0 answered with row 1 in
    // Spanish gives Answer_0_1_es.
    EXPECT_EQ(Question()->mAnswerDocument, DialogueFiles::LoadScript("data/Dialogues/Answer_0_1_es.json"));
    // Confirming also advances the background from 0 to 1, which brings the yokai's room.
    EXPECT_EQ(Settings()["BackgroundID"], 1);
    EXPECT_TRUE(mManager->mBedroom->mEnabled);
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "YokaiBedroom.png");
    EXPECT_EQ(mManager->mRightName->mText, "AI");
    EXPECT_FALSE(mManager->mRightPortrait->mEnabled);
    EXPECT_TRUE(TypeOut(*DialogueFiles::Line(Question()->mAnswerDocument, "Left_0")));
}

TEST_F(StoryQuestion, TheSecondQuestionsTextAndASpaceConfirmSkipsTheFirstLine)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "Invitation"}}, {}, 0, 0, {{"Language", 1}, {"QuestionDialogueNum", 1}});
    ASSERT_TRUE(RunUntil("StoryModeCatQuestion", 400));
    EXPECT_EQ(mManager->mInvitationText->mText, "Aira te desafia a una \n batalla");
    Tap(kVkSpace);
    EXPECT_EQ(Question()->mAnswer, 0);
    EXPECT_EQ(Question()->mLeftCount, 1) << "the confirming Space also passed over Left_0";
    const json answer = DialogueFiles::LoadScript("data/Dialogues/Answer_1_0_es.json");
    // Left_0 ends with a line feed, so the right side speaks next.
    EXPECT_EQ(Question()->mKeyPrefix, "Right_");
    EXPECT_TRUE(TypeOut(*DialogueFiles::Line(answer, "Right_0")));
    Tap(kVkSpace);
    // One more update after the last line, by which the state must have left for the story.
    Frame();
    EXPECT_EQ(State(), "StoryModeCatLeft") << "the last line ends without a line feed";
    EXPECT_EQ(Settings()["QuestionDialogueNum"], 2);
}

TEST_F(StoryQuestion, AMenuLineFlashesTheCorruptedMenuForASecond)
{
    // Four lines cover each ending: plain text, the "Menu" command, a line feed that turns to the
    // right side, and a last line whose line feed decides where the story goes on.
    AskWith({{"Left_0", "Hello"}, {"Left_1", "Menu"}, {"Left_2", "After the menu\n"}, {"Right_0", "Bye\n"}});
    gGamepads[0].mbConnected = true;
    gGamepads[0].mGamepad.wButtons = XINPUT_GAMEPAD_A;
    Frame();
    gGamepads[0].mGamepad.wButtons = 0;
    ASSERT_TRUE(TypeOut("Hello"));
    Tap(kVkSpace);
    Frame();
    EXPECT_TRUE(mManager->mCorruptedMenu->mEnabled);
    // "Menu" is used up like a spoken line but never typed: Left_0 and Left_1 are gone, so the
    // count is 2 while the menu is still showing.
    EXPECT_EQ(Question()->mLeftCount, 2);
    int frames = 0;
    while (mManager->mCorruptedMenu->mEnabled && frames < 200)
    {
        Frame();
        ++frames;
    }
    // The menu stays for one second, 60 frames at 60 fps, with no key pressed. The margin allows
    // for the frames on which it appears and goes.
    EXPECT_NEAR(frames, 60, 3);
    EXPECT_TRUE(TypeOut("After the menu\n"));
    Tap(kVkSpace);
    EXPECT_EQ(Question()->mKeyPrefix, "Right_");
    EXPECT_TRUE(mManager->mRightPortraitObject->mEnabled);
    EXPECT_FALSE(mManager->mLeftPortraitObject->mEnabled);
    EXPECT_TRUE(TypeOut("Bye\n"));
    Tap(kVkSpace);
    Frame();
    EXPECT_EQ(State(), "StoryModeCatRight") << "the last line ends with a line feed";
    EXPECT_TRUE(TypeOut("Right again"));
}

TEST_F(StoryScripts, TheEndScreenZoomsInThenPlaysTheLastPhrases)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "GameEnd"}}, {});
    ASSERT_TRUE(RunUntil("GameEnd", 400));
    auto* end = static_cast<State_StoryEndScreen*>(mManager->mMachines.front().GetState("GameEnd"));
    EXPECT_EQ(TextureName(mManager->mBedroomRenderable), "Storymode_FinalScreen.png");
    EXPECT_EQ(mManager->mRightName->mText, "Zero");
    EXPECT_EQ(TextureName(mManager->mRightPortrait), "HackerUserLoose.png");
    ASSERT_NE(end->mCameraTransform, nullptr);
    // The camera starts at a quarter of its scale and grows to 1, a way of 0.75. In steps of 0.01
    // that makes the 75 steps counted below.
    EXPECT_FLOAT_EQ(end->mCameraTransform->mLocal.scale.x, 0.25f);
    int frames = 0;
    while (!end->mbZoomDone && frames < 1000)
    {
        Frame();
        ++frames;
    }
    // 75 steps of 0.01, each when the clock has reached 0.02 s: every third frame at 60 fps.
    EXPECT_NEAR(frames, 75 * 3, 6);
    EXPECT_FLOAT_EQ(end->mCameraTransform->mLocal.scale.x, 1.0f);
    EXPECT_TRUE(mManager->mRightPortraitObject->mEnabled);
    const json last = DialogueFiles::LoadScript("data/Dialogues/StoryModeLastFrase.json");
    ASSERT_FALSE(last.empty());
    // The number of entries is taken as the number of lines, so the file may hold only Dialogue_0,
    // Dialogue_1 and so on, without a gap. Any other key would make the last lookup miss.
    for (size_t i = 0; i < last.size(); ++i)
    {
        EXPECT_TRUE(TypeOut(*DialogueFiles::Line(last, "Dialogue_" + std::to_string(i))));
        Tap(kVkSpace);
    }
    EXPECT_GE(FramesUntilSceneRequest(5), 0);
    EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, "data/Scenes/MainMenu.json");

    // Without phrases the main menu follows the zoom at once.
    GetInstance<Scene>()->ClearScene();
    Use({{"Welcome", ""}, {"Dialogue_0", "GameEnd"}}, {});
    ASSERT_TRUE(RunUntil("GameEnd", 400));
    end = static_cast<State_StoryEndScreen*>(mManager->mMachines.front().GetState("GameEnd"));
    // Emptied while the zoom is still running, so the state finds no phrase when it comes to play
    // the first one.
    end->mPhrases = json::object();
    while (!end->mbZoomDone)
        Frame();
    // The request does not come in the frame that ends the zoom but in the next one, hence a check
    // on each side of a single Frame().
    EXPECT_FALSE(GetInstance<Scene>()->mbChangeScene);
    Frame();
    EXPECT_TRUE(GetInstance<Scene>()->mbChangeScene);
    EXPECT_EQ(GetInstance<Scene>()->mNextScenePath, "data/Scenes/MainMenu.json");
}

// ---- Our story, from the game-mode menu to the main menu --------------------------------------------------------

class StoryPlayThrough : public StoryScreen, public ::testing::WithParamInterface<int>
{
};

// Plays the shipped scripts with nothing replaced, once for each language. Stages, phrases and
// speakers are collected along the way and compared at the end.
TEST_P(StoryPlayThrough, OurStoryPlaysThroughItsFourFightsToTheEnd)
{
    const int language = GetParam();
    ASSERT_NE(StartStory({{"Language", language}}), nullptr);
    std::vector<std::string> stages, phrases, speakers;
    bool phraseSeen = false;
    int frames = 0;
    // The bound is 1000 s at 60 fps. A story that gets stuck ends here and fails the check on the
    // frame count, where it would otherwise hang.
    for (; frames < 60000; ++frames)
    {
        const std::string state = State();
        ASSERT_EQ(Shown().find("Name:"), std::string::npos) << Shown();
        ASSERT_EQ(Shown().find("GameStart"), std::string::npos);
        // The phrase each visit of the phrase screen types.
        if (state != "Frase")
            phraseSeen = false;
        else if (!phraseSeen)
        {
            // A visit to the phrase screen lasts many frames. The flag records its phrase once and
            // is cleared in every other state, so two visits with the same phrase still count as
            // two.
            phrases.push_back(mManager->mPhrase);
            phraseSeen = true;
        }
        // A name is added only when it differs from the last one, so the list holds changes of
        // speaker and not one entry per frame.
        if (mManager->mRightName && mManager->mRightName->mOwner->mEnabled &&
            (speakers.empty() || speakers.back() != mManager->mRightName->mText))
            speakers.push_back(mManager->mRightName->mText);
        // A player who reads fast: Space every third frame.
        if (frames % 3 == 0)
            Press(kVkSpace);
        // Space is down in one frame out of three. The two frames with it up make each press a new
        // one.
        Frame();
        Release(kVkSpace);
        Scene* scene = GetInstance<Scene>();
        if (!scene->mbChangeScene)
            continue;
        // Copied, because the scene is cleared further down, before the next lobby is loaded.
        const std::string next = scene->mNextScenePath;
        if (next == "data/Scenes/MainMenu.json")
            break;
        // The fight, won by Kai; the match flow then sends the game to the lobby.
        stages.push_back(next);
        // Only the result of the fight may be added here. The keys the story resumes from, such as
        // "StartDialogue" and the line numbers, have to survive, or the lobby would begin the
        // story again.
        UseSettingsKeep({{"GameState", 1}, {"Winner", 0}, {"Looser", 1}});
        scene->ClearScene();
        ASSERT_NE(Load("data/Scenes/FixedLobby.json"), nullptr);
        EXPECT_EQ(State(), "MissionComplete");
    }
    EXPECT_LT(frames, 60000);
    EXPECT_EQ(State(), "GameEnd");
    EXPECT_EQ(stages, (std::vector<std::string>{"data/Scenes/BGYokai.json", "data/Scenes/BGMoth.json",
                                                "data/Scenes/BGMafia.json", "data/Scenes/BGCat.json"}));
    // Three phrases for four background steps: step 1 comes with the answer to the first question
    // and has no phrase, steps 2 and 3 bring the invitation, and step 4 lists the invites sent.
    // The rows follow the language numbers 0 to 2.
    const std::vector<std::vector<std::string>> expectedPhrases = {
        {"<You received an invitation>", "<You received an invitation>",
         "<Invite sent to Aira> \n <Invite sent to Aylo> \n <Invite sent to Deborah>"},
        {"<Has recibido una invitacion>", "<Has recibido una invitacion>",
         "<Invitacion enviada a Aira> \n <Invitacion enviada a Aylo> \n <Invitacion enviada a Deborah>"},
        {"<Gonbidapen bat jaso duzu>", "<Gonbidapen bat jaso duzu>",
         "<Gonbidapena Airari bidali zaio> \n <Gonbidapena Aylori bidali zaio> \n <Gonbidapena Deborahri bidali "
         "zaio>"}};
    EXPECT_EQ(phrases, expectedPhrases[static_cast<size_t>(language)]);
    EXPECT_EQ(Settings()["BackgroundID"], 4);
    EXPECT_EQ(Settings()["QuestionDialogueNum"], 2);
    EXPECT_EQ(GetInstance<MainEngine>()->mStoryProgress, 4);
    // Only the presence of each speaker is checked, not the order. "AI" is the name shown while a
    // question is being answered.
    for (const char* who : {"KittyAI", "AI", "Aira", "Zero", "Aylo", "Deborah"})
        EXPECT_NE(std::find(speakers.begin(), speakers.end(), who), speakers.end()) << who;
}

// English, Spanish and Basque, each with its own scripts.
INSTANTIATE_TEST_SUITE_P(Languages, StoryPlayThrough, ::testing::Values(0, 1, 2));

} // namespace

namespace
{

// The pause menu and its pages, with plain stand-in objects for the menu archetypes.
class StoryPause : public StoryScripts
{
  protected:
    // Call it after Use(), because it needs the manager of the loaded screen. It replaces whatever
    // pages the load put into the manager.
    void WithMenus()
    {
        // The index is the page: 0 settings, 1 screen, 2 and 3 the second and first controls page,
        // 4 sound, 5 language, 6 pause.
        for (int i = 0; i < 7; ++i)
        {
            auto* menu = new GameObject;
            menu->mName = "Menu" + std::to_string(i);
            mManager->mOwner->mSpace->AddChild(menu);
            // Pages start hidden; the state that owns a page is expected to show it.
            menu->SetEnabled(false);
            mManager->mMenus[i] = menu;
        }
        // The pause page's resume button.
        auto* resume = new GameObject;
        resume->mName = "Resume";
        mManager->mMenus[6]->AddChild(resume);
        mManager->mResumeButton = resume->AddComp<StateButton>();
    }
};

TEST_F(StoryPause, EscapeOpensThePauseAndTheLineResumesWhereItStopped)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "A long line to be typed"}}, {});
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    WithMenus();
    // 30 frames are half a second, so at 0.05 s a byte at most about 10 of the line's 23
    // characters stand there. The pause has to hit a line that is only partly typed.
    Frames(30);
    const std::string before = Shown();
    ASSERT_FALSE(before.empty());
    Tap(kVkEscape);
    EXPECT_EQ(State(), "Pause");
    EXPECT_EQ(mManager->mReturnState, "StoryModeCatLeft");
    EXPECT_TRUE(mManager->mMenus[6]->mEnabled);
    // The lock has to hold through all the pages and opens only on the return to the story, which
    // is why it is checked again on the way.
    EXPECT_TRUE(GetInstance<Input>()->mbLocked);
    EXPECT_EQ(Shown(), before) << "the paused line stays on screen";
    // Settings, then its sound page, as the menus' buttons would ask; back three times.
    mManager->mMachines.front().ChangeState("Settings");
    // The state change is asked for from outside the machine; after this frame the old page must
    // be hidden and the new one shown.
    Frame();
    EXPECT_FALSE(mManager->mMenus[6]->mEnabled);
    EXPECT_TRUE(mManager->mMenus[0]->mEnabled);
    EXPECT_TRUE(GetInstance<Input>()->mbLocked);
    mManager->mMachines.front().ChangeState("SoundMenu");
    Frame();
    EXPECT_TRUE(mManager->mMenus[4]->mEnabled);
    // The way back from the sound page, one level for each Escape: settings, pause, then the state
    // that was paused.
    const char* backs[] = {"Settings", "Pause", "StoryModeCatLeft"};
    for (const char* back : backs)
    {
        // A frame with Escape up, so that each tap in the loop counts as a new press.
        Frame();
        Tap(kVkEscape);
        EXPECT_EQ(State(), back);
    }
    EXPECT_FALSE(GetInstance<Input>()->mbLocked);
    EXPECT_TRUE(mManager->mReturnState.empty());
    for (GameObject* menu : mManager->mMenus)
        EXPECT_FALSE(menu->mEnabled);
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(mManager->mLeftPortraitObject->mEnabled);
    EXPECT_TRUE(TypeOut("A long line to be typed")) << "typing goes on from the same character";
}

TEST_F(StoryPause, TheControlsPagesGoBackToThePause)
{
    // "StartDialogue" names the right speaker's state, so the screen opens there and the pause has
    // to remember that state, not the left one.
    Use({{"Welcome", ""}, {"Dialogue_0", "Line"}}, {{"Dialogue_0", "Right line"}}, 0, 0,
        {{"StartDialogue", "StoryModeCatRight"}});
    ASSERT_TRUE(RunUntil("StoryModeCatRight", 400));
    WithMenus();
    gGamepads[0].mbConnected = true;
    gGamepads[0].mGamepad.wButtons = XINPUT_GAMEPAD_START;
    Frame();
    gGamepads[0].mGamepad.wButtons = 0;
    ASSERT_EQ(State(), "Pause");
    EXPECT_EQ(mManager->mReturnState, "StoryModeCatRight");
    // B leads from either controls page straight to the pause. The second page's own Back button
    // behaves differently and goes to the first page, as the walk through the real pages shows.
    for (const char* page : {"Controls1", "Controls2"})
    {
        mManager->mMachines.front().ChangeState(page);
        Frame();
        EXPECT_EQ(State(), page);
        // Pad 2's B goes back too.
        gGamepads[1].mbConnected = true;
        gGamepads[1].mGamepad.wButtons = XINPUT_GAMEPAD_B;
        Frame();
        gGamepads[1].mGamepad.wButtons = 0;
        Frame();
        EXPECT_EQ(State(), "Pause");
    }
    // The resume button asks for the paused state.
    ASSERT_NE(mManager->mResumeButton, nullptr);
    // Pausing writes the name of the interrupted state into the button, so the same button can
    // resume either speaker.
    EXPECT_EQ(mManager->mResumeButton->mStateName, "StoryModeCatRight");
    mManager->mMachines.front().ChangeState(mManager->mResumeButton->mStateName);
    Frame();
    EXPECT_EQ(State(), "StoryModeCatRight");
    EXPECT_FALSE(GetInstance<Input>()->mbLocked);
    EXPECT_TRUE(TypeOut("Right line"));
}

} // namespace

namespace
{

TEST_F(StoryPause, OurPausePageResumesThroughItsButton)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "A line to come back to"}}, {});
    ASSERT_NE(mManager->mMenus[6], nullptr) << "InGamePause.arch";
    ASSERT_NE(mManager->mResumeButton, nullptr);
    EXPECT_FALSE(mManager->mMenus[6]->mEnabled);
    EXPECT_FALSE(mManager->mMenus[6]->mbSave);
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    Frames(20);
    const std::string before = Shown();
    Tap(kVkEscape);
    ASSERT_EQ(State(), "Pause");
    // Lets the page run once with Escape up before Space is pressed on it.
    Frame();
    EXPECT_TRUE(mManager->mMenus[6]->mEnabled);
    EXPECT_EQ(mManager->mResumeButton->mStateName, "StoryModeCatLeft");
    // The page's first button is Resume: Space confirms it.
    Tap(kVkSpace);
    Frame();
    EXPECT_EQ(State(), "StoryModeCatLeft");
    EXPECT_FALSE(mManager->mMenus[6]->mEnabled);
    EXPECT_FALSE(GetInstance<Input>()->mbLocked);
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(TypeOut("A line to come back to"));
}

} // namespace

namespace
{

// The pause menu and its pages as our archetypes make them, driven through their own buttons with the keys.
class StoryPauseMenus : public StoryPause
{
  protected:
    // The data folder is redirected before any button can save, so the settings land in the
    // scratch folder. The language is then initialised from freshly set settings and does not
    // depend on an earlier test.
    void SetUp() override
    {
        StoryPause::SetUp();
        mScratch = MakeScratchFolder("story_pause");
        ASSERT_FALSE(mScratch.empty());
        mXdg.Set(mScratch); // the language and tick buttons save the settings
        UseSettings({{"GameMode", 2}});
        GetInstance<Language>()->Initialize(GetInstance<MainEngine>()->mSettings);
    }
    void TearDown() override
    {
        // The language is global, so it goes back to English for the tests that follow. This
        // happens while the data folder is still redirected; the folder is deleted only after the
        // redirection has ended.
        GetInstance<Language>()->SetLanguage(0);
        StoryPause::TearDown();
        mXdg.Restore();
        RemoveScratchFolder(mScratch);
    }

    // The page's navigation (on the page's root).
    ButtonsManager* Navigation(int menu) const { return mManager->mMenus[menu]->GetComp<ButtonsManager>(); }
    // An empty name stands for a page without navigation or without a cursor. It matches no
    // button, so Choose() then fails at its assertion.
    std::string Cursor(int menu) const
    {
        ButtonsManager* nav = Navigation(menu);
        return nav && nav->mCursor1 ? nav->mCursor1->mOwner->mName : std::string();
    }
    // Moves the page's cursor down to the button and confirms it with Space.
    void Choose(int menu, const std::string& button)
    {
        // Twelve moves are more than the seven buttons of the largest page, so a button that
        // cannot be reached ends in the assertion below and not in an endless loop.
        for (int i = 0; i < 12 && Cursor(menu) != button; ++i)
        {
            Tap('S');
            Frame();
        }
        ASSERT_EQ(Cursor(menu), button);
        Tap(kVkSpace);
        Frame();
    }
    template <typename T> T* Comp(const std::string& name) const
    {
        // The search goes by name alone, so it relies on no name occurring twice in the scene,
        // which the next test checks. The result is null when the object is missing.
        GameObject* object = Menu::FindNamed(name);
        return object ? object->GetComp<T>() : nullptr;
    }

    std::string mScratch;
    XdgDataHomeOverride mXdg;
};

TEST_F(StoryPauseMenus, EachPageIsItsOwnArchetypeWithItsTagAndNoNameTwiceInTheScene)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "Line"}}, {});
    // Both tables are indexed like mMenus, so their order has to follow the page numbers: entry 6,
    // for example, is the pause page with its four buttons.
    const char* tags[7] = {"Settings",      "ScreenSettings",   "Controls2", "Controls1",
                           "SoundSettings", "LanguageSettings", "Pause"};
    const int buttons[7] = {6, 4, 1, 2, 3, 7, 4};
    for (int i = 0; i < 7; ++i)
    {
        GameObject* menu = mManager->mMenus[i];
        ASSERT_NE(menu, nullptr) << i;
        EXPECT_EQ(menu->mTag, tags[i]);
        EXPECT_FALSE(menu->mEnabled) << tags[i];
        EXPECT_FALSE(menu->mbSave) << tags[i];
        ButtonsManager* nav = Navigation(i);
        ASSERT_NE(nav, nullptr) << tags[i];
        // Every listed name found its own button of this page: the first one holds the cursor.
        EXPECT_EQ(nav->mButtons.size(), static_cast<size_t>(buttons[i])) << tags[i];
        // A button belongs to the page when it sits on the page's root or directly below it.
        // Finding one elsewhere would mean that a listed name matched a button of another page.
        for (Button* button : nav->mButtons)
            EXPECT_TRUE(button->mOwner == menu || button->mOwner->mParent == menu) << button->mOwner->mName;
        EXPECT_EQ(nav->mCursor1, nav->mButtons.front()) << tags[i];
    }
    EXPECT_EQ(mManager->mMenus[0]->GetComp<TransformComp>()->mLocal.position.z, 15.0f);
    EXPECT_EQ(mManager->mResumeButton, Comp<StateButton>("Resume"));
    // Counts the objects of every space, hidden pages included, since a lookup by name could
    // otherwise land on the wrong page.
    std::map<std::string, int> names;
    for (Space* space : GetInstance<Scene>()->mSpaces)
        for (GameObject* object : space->GetDescendants())
            ++names[object->mName];
    for (const auto& [name, count] : names)
        EXPECT_EQ(count, 1) << name;
}

TEST_F(StoryPauseMenus, TheButtonsWalkEveryPageAndBackAndTheLineGoesOnAtTheSameCharacter)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "A long line to be typed out"}}, {});
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    Frames(30);
    const std::string before = Shown();
    ASSERT_FALSE(before.empty());
    Tap(kVkEscape);
    Frame();
    ASSERT_EQ(State(), "Pause");
    EXPECT_EQ(Cursor(6), "Resume");

    // Each step: the page's button, the state it leads to and the page shown there.
    struct Step
    {
        int menu;
        const char* button;
        const char* state;
        int shown;
    };
    // The rows form one chain: each starts on the page the row before has opened, going 6, 0, 5,
    // 0, 4, 0, 1, 0, 6, 3, 2, 3 and back to 6. A new row has to fit between its neighbours.
    const Step steps[] = {
        {6, "PauseSettings", "Settings", 0},  {0, "SettingsLanguage", "LanguageMenu", 5},
        {5, "LanguageBack", "Settings", 0},   {0, "SettingsSound", "SoundMenu", 4},
        {4, "SoundBack", "Settings", 0},      {0, "SettingsScreen", "ScreenMenu", 1},
        {1, "ScreenBack", "Settings", 0},     {0, "SettingsBack", "Pause", 6},
        {6, "PauseControls", "Controls1", 3}, {3, "Controls1Next", "Controls2", 2},
        {2, "Controls2Back", "Controls1", 3}, {3, "Controls1Back", "Pause", 6},
    };
    for (const Step& step : steps)
    {
        Choose(step.menu, step.button);
        ASSERT_EQ(State(), step.state) << step.button;
        // All seven pages are checked after each step, so a page that stays open behind the new
        // one is noticed as well.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(mManager->mMenus[i]->mEnabled, i == step.shown) << step.button << " menu " << i;
        EXPECT_TRUE(GetInstance<Input>()->mbLocked) << step.button;
        EXPECT_EQ(Shown(), before) << step.button;
    }
    // The confirm that opened a page was not taken by the page's first button as well.
    EXPECT_FALSE(Comp<SliderButton>("SoundMaster")->mbEditing);
    // Still English, although the walk opened the language page with Space: that press must not
    // have picked a language there too.
    EXPECT_EQ(GetInstance<Language>()->mCurrent, 0);

    // Escape from a page goes one page up; Resume goes back to the story.
    Choose(6, "PauseSettings");
    Tap(kVkEscape);
    Frame();
    EXPECT_EQ(State(), "Pause");
    Choose(6, "Resume");
    EXPECT_EQ(State(), "StoryModeCatLeft");
    EXPECT_FALSE(GetInstance<Input>()->mbLocked);
    for (GameObject* menu : mManager->mMenus)
        EXPECT_FALSE(menu->mEnabled) << menu->mName;
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(GetInstance<Scene>()->mbChangeScene) << "Escape on a page never leaves the lobby";
    EXPECT_TRUE(TypeOut("A long line to be typed out")) << "typing goes on from the same character";
}

TEST_F(StoryPauseMenus, TheLanguageAndTheVolumeChosenInThePauseApplyAtOnce)
{
    Use({{"Welcome", ""}, {"Dialogue_0", "A line"}}, {});
    ASSERT_TRUE(RunUntil("StoryModeCatLeft", 400));
    Tap(kVkEscape);
    Frame();
    Choose(6, "PauseSettings");
    Choose(0, "SettingsLanguage");
    // Choosing a language stays on the language page; it takes the Escape below to get back to the
    // settings.
    Choose(5, "LanguageSpanish");
    EXPECT_EQ(GetInstance<Language>()->mCurrent, 1);
    EXPECT_EQ(GetInstance<MainEngine>()->mSettings["Language"], 1);
    // Every page is re-texted, the hidden ones too.
    for (const char* name : {"LanguageBackLabel", "PauseTitle", "SettingsSoundLabel", "Controls2Row1Label"})
    {
        auto* text = Comp<LangText>(name);
        ASSERT_NE(text, nullptr) << name;
        // The expected text is looked up by the label's own keys, so the test does not depend on
        // the wording of each translation. The title below is the one fixed word, and proves that
        // Spanish is really in use.
        EXPECT_EQ(text->mText, LangText::LookUp(text->mKey, text->mInnerKey)) << name;
    }
    EXPECT_EQ(Comp<LangText>("LanguageTitle")->mText, "Idioma");
    Tap(kVkEscape);
    Frame();
    ASSERT_EQ(State(), "Settings");

    // The master volume: Space takes the slider, A held lowers it, Space gives the cursor back.
    Choose(0, "SettingsSound");
    ASSERT_EQ(State(), "SoundMenu");
    Audio* audio = GetInstance<Audio>();
    audio->SetMasterVolume(0.5f);
    auto* master = Comp<VolumeSlider>("SoundMasterSlider");
    ASSERT_NE(master, nullptr);
    // Volume and slider are put at the same value by hand, so the check that they agree after the
    // move starts from a matching pair.
    master->mFill = 0.5f;
    ASSERT_EQ(Cursor(4), "SoundMaster");
    Tap(kVkSpace);
    Frame();
    EXPECT_TRUE(Comp<SliderButton>("SoundMaster")->mbEditing);
    // While the slider is being edited the page's cursor is switched off, so keys go to the slider
    // and do not move between buttons.
    EXPECT_FALSE(Navigation(4)->mbNavigation);
    Press(kVkA);
    Frames(20);
    Release(kVkA);
    Frame();
    // Twenty frames with A held take the volume from 0.5 to about 0.3, which is 0.01 a frame. The
    // tolerance allows for one frame more or less.
    EXPECT_NEAR(audio->mMasterVolume, 0.3f, 0.015f);
    EXPECT_NEAR(master->mFill, audio->mMasterVolume, 1e-6f);
    Tap(kVkSpace);
    Frame();
    EXPECT_FALSE(Comp<SliderButton>("SoundMaster")->mbEditing);
    EXPECT_TRUE(Navigation(4)->mbNavigation);
    // The cursor moves again and Back leads to the settings page.
    Choose(4, "SoundBack");
    EXPECT_EQ(State(), "Settings");
    // The audio system outlives the scene, so the volume is put back to the value set at the start
    // of this part.
    audio->SetMasterVolume(0.5f);
}

} // namespace
