// The game's modes walked from the intro as a player plays them, on real key events at a fixed frame time:
// each walk checks the scenes it passes through, in order, and what the settings file holds at its end, and
// leaves screenshots of its checkpoints in build/artifacts (walk_*.png).
#include "WalkSupport.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Platform/KROWindow.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROInGameStatesManager.h"

#include <set>

using namespace KRO;
using Scenes = std::vector<std::string>;

namespace KROTest::Walk
{
namespace
{

class WalkVersus : public WalkTest
{
};
class WalkComputer : public WalkTest
{
};
class WalkTraining : public WalkTest
{
};
class WalkStory : public WalkTest
{
};
class WalkCredits : public WalkTest
{
};
class WalkSettings : public WalkTest
{
};
class WalkExit : public WalkTest
{
};

TEST_F(WalkVersus, PlayerAgainstPlayerFromTheIntroToTheAfterFightDialogueAndBack)
{
    ASSERT_EQ(Scene(), "IntroScene");
    Frames(20);
    Shot("versus_intro");
    ASSERT_TRUE(UntilScene("MainMenu", 900)) << "the intro never ended";
    Frames(10);
    Shot("versus_main_menu");
    ASSERT_EQ(Cursor(), "PlayButton");
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("GameModeMenu"));
    Frames(5);
    ASSERT_EQ(Cursor(), "VersusButton");
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MenuCharacterMulti"));
    Frames(10);

    // Player 1 takes the Moth (D, Space), player 2 the Cat (Down, Enter).
    Press(SDLK_d);
    Press(SDLK_DOWN);
    Frames(5);
    Shot("versus_characters");
    Press(SDLK_SPACE);
    Press(SDLK_RETURN);
    Frames(10);
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MenuMapS")) << "no stage screen after both picks";
    EXPECT_EQ(Settings()["Player1"], 1);
    EXPECT_EQ(Settings()["Player2"], 2);
    Frames(10);
    // The Mafia's stage: right, then down.
    Press(SDLK_d);
    Press(SDLK_s);
    Frames(5);
    Shot("versus_stages");
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("FixedLobby"));
    // The left fighter's line before the fight, then Space skips the rest.
    ASSERT_TRUE(Until([&] { return LobbyState() == "LeftDialogue"; }, 300));
    Frames(40);
    Shot("versus_lobby_before");
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("BGMafia", 300)) << "the dialogue before the fight never led to the stage";
    PlayFight("versus");
    ASSERT_TRUE(UntilScene("FixedLobby", 300));
    Frames(150);
    Shot("versus_lobby_after");
    ASSERT_TRUE(UntilScene("MainMenu", 1200)) << "the dialogue after the fight never led to the main menu";

    EXPECT_EQ(TakeLoaded(), (Scenes{"IntroScene", "MainMenu", "GameModeMenu", "MenuCharacterMulti", "MenuMapS",
                                    "FixedLobby", "BGMafia", "FixedLobby", "MainMenu"}));
    const json saved = SavedSettings();
    EXPECT_EQ(saved.value("GameMode", -1), 0);
    EXPECT_EQ(saved.value("Player1", -1), 1);
    EXPECT_EQ(saved.value("Player2", -1), 2);
    EXPECT_EQ(saved.value("Map", -1), 3);
    EXPECT_EQ(saved.value("GameState", -1), 1);
    EXPECT_EQ(saved.value("Winner", -1), 0);
    EXPECT_EQ(saved.value("Looser", -1), 1);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(WalkComputer, AgainstTheComputerWithTheDifficultyPanel)
{
    SkipIntro();
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("GameModeMenu"));
    ASSERT_TRUE(MoveCursorTo("SingleButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MenuCharacterSingle"));
    Frames(3);
    // The player takes the Yokai for himself and the Mafia for the computer, both with the keys.
    Press(SDLK_SPACE);
    Press(SDLK_d);
    Press(SDLK_s);
    Press(SDLK_SPACE);
    Frames(3);
    ASSERT_EQ(Cursor(), "AIEasy") << "the difficulty panel did not open after the two picks";
    Shot("computer_difficulty");
    // The difficulty with pad 1: down twice, A.
    PressPad(0, XINPUT_GAMEPAD_DPAD_DOWN);
    PressPad(0, XINPUT_GAMEPAD_DPAD_DOWN);
    ASSERT_EQ(Cursor(), "AIHard");
    PressPad(0, XINPUT_GAMEPAD_A);
    EXPECT_EQ(Settings()["AI"], 2);
    Frames(3);
    Shot("computer_prompt");
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MenuMapS"));
    Frames(3);
    Press(SDLK_SPACE); // the Yokai's stage
    ASSERT_TRUE(UntilScene("FixedLobby"));
    // Space skips the lines before the fight.
    ASSERT_TRUE(Until([&] { return LobbyState() == "LeftDialogue"; }, 300));
    Frames(5);
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("BGYokai", 300));
    GameObject* opponent = Menu::FindNamed("Player2");
    ASSERT_NE(opponent, nullptr);
    EXPECT_NE(opponent->GetComp<AIComp>(true), nullptr) << "player 2 is not played by the computer";
    PlayFight("computer", true);
    ASSERT_TRUE(UntilScene("FixedLobby", 300));
    ASSERT_TRUE(Until([&] { return LobbyState() == "LeftDialogue"; }, 300));
    Frames(5);
    Shot("computer_lobby_after");
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MainMenu", 300));

    EXPECT_EQ(TakeLoaded(), (Scenes{"IntroScene", "MainMenu", "GameModeMenu", "MenuCharacterSingle", "MenuMapS",
                                    "FixedLobby", "BGYokai", "FixedLobby", "MainMenu"}));
    const json saved = SavedSettings();
    EXPECT_EQ(saved.value("GameMode", -1), 1);
    EXPECT_EQ(saved.value("Player1", -1), 0);
    EXPECT_EQ(saved.value("Player2", -1), 3);
    EXPECT_EQ(saved.value("Map", -1), 0);
    EXPECT_EQ(saved.value("AI", -1), 2);
    EXPECT_EQ(saved.value("Winner", -1), 0);
    EXPECT_EQ(saved.value("GameState", -1), 1);
}

TEST_F(WalkTraining, TrainingIsEnteredFromTheStageScreenAndLeftThroughThePauseMenu)
{
    SkipIntro();
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("GameModeMenu"));
    ASSERT_TRUE(MoveCursorTo("TrainingButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MenuCharacterSingle"));
    Frames(3);
    Press(SDLK_d); // the Moth for the player
    Press(SDLK_SPACE);
    Press(SDLK_s); // the Cat as the dummy: the second cursor starts on the Yokai
    Press(SDLK_SPACE);
    Frames(3);
    EXPECT_EQ(Menu::FindNamed("AISelection")->mEnabled, false) << "training shows the difficulty panel";
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MenuMapS"));
    Frames(3);
    Press(SDLK_s); // the Cat's stage
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("BGCat", 60)) << "training went elsewhere than straight to the stage";
    ASSERT_TRUE(Until([] { return MatchState() == "GameLoop"; }, 1200));
    // Training never ends a round: neither a clock run out nor a dummy with no health left stops it.
    Match()->mRoundTime = 0.5f;
    ASSERT_NE(Match()->mHealths[1], nullptr);
    *Match()->mHealths[1] = 0.0f;
    Frames(150);
    ASSERT_EQ(MatchState(), "GameLoop");
    Shot("training_play");
    Press(SDLK_ESCAPE);
    ASSERT_EQ(MatchState(), "Pause");
    ASSERT_EQ(Cursor(), "PauseResume");
    Shot("training_pause");
    ASSERT_TRUE(MoveCursorTo("PauseMainMenu", SDLK_w));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MainMenu", 60));

    EXPECT_EQ(TakeLoaded(), (Scenes{"IntroScene", "MainMenu", "GameModeMenu", "MenuCharacterSingle", "MenuMapS",
                                    "BGCat", "MainMenu"}));
    const json saved = SavedSettings();
    EXPECT_EQ(saved.value("GameMode", -1), 3);
    EXPECT_EQ(saved.value("Player1", -1), 1);
    EXPECT_EQ(saved.value("Player2", -1), 2);
    EXPECT_EQ(saved.value("Map", -1), 2);
    EXPECT_FALSE(saved.contains("Winner")) << "training saved a result";
}

TEST_F(WalkStory, TheStoryFromItsFirstLineThroughAFightAQuestionAndItsEndBackToTheMainMenu)
{
    SkipIntro();
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("GameModeMenu"));
    ASSERT_TRUE(MoveCursorTo("StoryButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("CorruptedLobby"));
    std::vector<std::string> states;
    std::set<std::string> shots;
    auto shotOnce = [&](const std::string& name)
    {
        if (shots.insert(name).second)
            Shot(name);
    };
    // Reads on with Space whenever the screen waits for it, until `done`.
    auto read = [&](const std::function<bool()>& done)
    {
        return Until(
            [&]
            {
                if (done())
                    return true;
                const std::string state = LobbyState();
                if (states.empty() || states.back() != state)
                    states.push_back(state);
                if (state == "StoryModeCatQuestion")
                    shotOnce("story_question");
                if (state == "GameEnd")
                    shotOnce("story_end");
                Press(SDLK_SPACE);
                Frames(2);
                return false;
            },
            3000);
    };
    // The opening, both questions, and the first fight of the story, won by a knock-out.
    ASSERT_TRUE(read([] { return Match() != nullptr; })) << "the story stopped in " << LobbyState();
    EXPECT_EQ(Scene(), "BGYokai");
    PlayFight("story", true);
    ASSERT_TRUE(UntilScene("FixedLobby", 300));
    ASSERT_TRUE(Until([] { return LobbyState() == "MissionComplete"; }, 300));
    // The card is up once the screen's black has cleared.
    Frames(15);
    ASSERT_EQ(LobbyState(), "MissionComplete");
    Shot("story_mission_complete");
    // "MISSION COMPLETE", then the story goes on where it stopped.
    ASSERT_TRUE(read([] { return LobbyState() == "StoryModeCatLeft" || LobbyState() == "StoryModeCatRight"; }));
    EXPECT_EQ(Settings()["LeftDialogueNum"], 13);
    EXPECT_EQ(GetInstance<MainEngine>()->mStoryProgress, 1);

    // The middle of the story, its second to fourth fights, is left out: the story is put where the win of
    // its last fight leaves it (the place it keeps in the settings), and the lobby entered as that stage does.
    Settings()["LeftDialogueNum"] = 53;
    Settings()["RightDialogueNum"] = 65;
    Settings()["StartDialogue"] = "StoryModeCatLeft";
    Settings()["GameState"] = 1;
    Settings()["Winner"] = 0;
    Settings()["Looser"] = 1;
    GetInstance<MainEngine>()->mStoryProgress = 4;
    GetInstance<KRO::Scene>()->ChangeScene("FixedLobby");
    Frames(2);
    ASSERT_TRUE(read([] { return Scene() == "MainMenu"; })) << "the story's end stopped in " << LobbyState();

    const std::set<std::string> seen(states.begin(), states.end());
    for (const char* state : {"StoryModeCatWelcome", "StoryModeCatLeft", "StoryModeCatRight", "StoryModeCatQuestion",
                              "MissionComplete", "GameEnd"})
        EXPECT_TRUE(seen.count(state)) << state << " never came";
    EXPECT_EQ(TakeLoaded(), (Scenes{"IntroScene", "MainMenu", "GameModeMenu", "CorruptedLobby", "BGYokai", "FixedLobby",
                                    "FixedLobby", "MainMenu"}));
    const json saved = SavedSettings();
    EXPECT_EQ(saved.value("GameMode", -1), 2);
    EXPECT_EQ(saved.value("Winner", -1), 0);
}

TEST_F(WalkCredits, TheCreditsHeldDownRunToTheirEndAndReturnToTheMainMenu)
{
    SkipIntro();
    ASSERT_TRUE(MoveCursorTo("CreditsButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("Credits"));
    mScreenStep = 0.25;
    Frames(8);
    Shot("credits_start");
    PushKey(SDLK_DOWN, true);
    Frames(60);
    Shot("credits_middle");
    ASSERT_TRUE(UntilScene("MainMenu", 600)) << "the credits never ended";
    PushKey(SDLK_DOWN, false);
    Frames(2);
    EXPECT_EQ(TakeLoaded(), (Scenes{"IntroScene", "MainMenu", "Credits", "MainMenu"}));
}

TEST_F(WalkSettings, LanguageSoundResolutionCameraShakeAndVsyncChangedInTheSettingsMenus)
{
    SkipIntro();
    const json before = SavedSettings();
    EXPECT_EQ(before.value("Language", -1), 0);
    EXPECT_EQ(before.value("Camera Shake", false), true);
    EXPECT_EQ(before.value("Vsync", false), true);

    ASSERT_TRUE(MoveCursorTo("SettingsButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("SettignsMenu"));
    Frames(2);
    // Language: Spanish, then back with Escape.
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("Language"));
    ASSERT_TRUE(MoveCursorTo("SpanishButton", SDLK_s));
    Press(SDLK_SPACE);
    Frames(2);
    Shot("settings_language");
    EXPECT_EQ(SavedSettings().value("Language", -1), 1);
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(UntilScene("SettignsMenu"));
    Frames(2);

    // Sound: the game volume down, the music up, each edited between two confirms.
    ASSERT_TRUE(MoveCursorTo("SoundButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("SoundMenu"));
    Frames(2);
    Audio* audio = GetInstance<Audio>();
    const float master = audio->mMasterVolume, music = audio->GetGroupVolume(0);
    Press(SDLK_SPACE);
    Press(SDLK_a, 20);
    Press(SDLK_SPACE);
    ASSERT_TRUE(MoveCursorTo("MusicVolumeButton", SDLK_s));
    Press(SDLK_SPACE);
    Press(SDLK_d, 10);
    Press(SDLK_SPACE);
    Shot("settings_sound");
    EXPECT_LT(audio->mMasterVolume, master - 0.1f);
    EXPECT_GT(audio->GetGroupVolume(0), music + 0.05f);
    ASSERT_TRUE(MoveCursorTo("BackButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("SettignsMenu"));
    Frames(2);

    // Resolution: only a window changes size, so F11 first.
    Press(SDLK_F11);
    Frames(5);
    ASSERT_TRUE(MoveCursorTo("ScreenButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("ScreenResolution"));
    ASSERT_TRUE(MoveCursorTo("Res720Button", SDLK_s));
    Press(SDLK_SPACE);
    Frames(5);
    Window* window = GetInstance<Window>();
    EXPECT_EQ(window->mCurrentResolution, (std::vector<int32_t>{1280, 720}));
    EXPECT_EQ(window->mHeight, 720);
    Shot("settings_resolution");
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(UntilScene("SettignsMenu"));
    Frames(2);

    // Camera shake and vsync off.
    ASSERT_TRUE(MoveCursorTo("CameraShakeButton", SDLK_s));
    Press(SDLK_SPACE);
    ASSERT_TRUE(MoveCursorTo("VsyncButton", SDLK_s));
    Press(SDLK_SPACE);
    Frames(2);
    Shot("settings_ticks");
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(UntilScene("MainMenu"));

    EXPECT_EQ(TakeLoaded(), (Scenes{"IntroScene", "MainMenu", "SettignsMenu", "Language", "SettignsMenu", "SoundMenu",
                                    "SettignsMenu", "ScreenResolution", "SettignsMenu", "MainMenu"}));
    const json saved = SavedSettings();
    EXPECT_EQ(saved.value("Language", -1), 1);
    EXPECT_EQ(saved.value("Camera Shake", true), false);
    EXPECT_EQ(saved.value("Vsync", true), false);
    // Everything else as the first start wrote it.
    json rest = saved, first = before;
    for (const char* key : {"Language", "Camera Shake", "Vsync"})
    {
        rest.erase(key);
        first.erase(key);
    }
    EXPECT_EQ(rest, first);
}

TEST_F(WalkExit, ExitAsksFirstAndYesClosesTheGame)
{
    SkipIntro();
    const json before = SavedSettings();
    ASSERT_TRUE(MoveCursorTo("ExitButton", SDLK_w));
    Press(SDLK_SPACE);
    Frames(2);
    ASSERT_EQ(Cursor(), "No") << "no warning box over the main menu";
    Shot("exit_warning");
    // No: the box closes and the main menu has its cursor again.
    Press(SDLK_SPACE);
    Frames(2);
    EXPECT_EQ(Cursor(), "ExitButton");
    ASSERT_TRUE(GetInstance<Window>()->mbOpen);
    // Again, and Yes.
    Press(SDLK_SPACE);
    Frames(2);
    ASSERT_EQ(Cursor(), "No");
    Press(SDLK_d);
    ASSERT_EQ(Cursor(), "Yes");
    Press(SDLK_SPACE);
    EXPECT_FALSE(GetInstance<Window>()->mbOpen) << "Yes did not close the game";
    EXPECT_EQ(TakeLoaded(), (Scenes{"IntroScene", "MainMenu"}));
    EXPECT_EQ(SavedSettings(), before);
}

} // namespace
} // namespace KROTest::Walk
