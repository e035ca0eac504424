// The game's modes walked from the intro as a player plays them, on real key events at a fixed frame time:
// each walk checks the scenes it passes through, in order, and what the settings file holds at its end, and
// leaves screenshots of its checkpoints in build/artifacts (walk_*.png).
#include "WalkSupport.h"

#include "Engine/Platform/KROWindow.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROInGameStatesManager.h"

using namespace KRO;
using Scenes = std::vector<std::string>;

namespace KROTest::Walk
{
namespace
{

class WalkVersus : public WalkTest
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
    Frames(150);
    Shot("versus_lobby_before");
    ASSERT_TRUE(UntilScene("BGMafia", 1200)) << "the dialogue before the fight never led to the stage";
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

} // namespace
} // namespace KROTest::Walk
