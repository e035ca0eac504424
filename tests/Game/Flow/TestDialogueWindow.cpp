// The versus lobby as a player meets it: the real engine, window and frame loop on an X server of its own, the
// game booted by its own game state and sent to "FixedLobby" before a fight. Screenshots of the back buffer go
// to build/artifacts: two while the left line is revealed (the second with more text on it) and one while the
// right speaker talks; a real Space key event through SDL's queue then moves on, and the screen asks for the
// stage of "Map".
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROWindow.h"
#include "Game/Flow/LobbyWindow.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KRO;
using namespace KROTest;

namespace
{

// What the frame loop saw, filled in at each buffer swap.
struct Watch
{
    std::vector<Shot> shots;
    bool pressed = false;
    int releaseAt = -1;
    int frames = 0;
    bool sawRightPortraitDuringLeft = false;
    std::vector<std::string> states;
    std::string requested;
    double started = 0;
};
Watch* gWatch = nullptr;

class WatchingEngine : public MainEngine
{
  protected:
    void Present() override
    {
        Watch& w = *gWatch;
        ++w.frames;
        Scene* scene = GetInstance<Scene>();
        if (DialogueManager* m = LobbyManager())
        {
            const Logic::State* current = m->mMachines.front().mCurrent;
            const std::string state = current ? current->mName : "";
            if (w.states.empty() || w.states.back() != state)
                w.states.push_back(state);
            const size_t shown = m->mText ? m->mText->mText.size() : 0;
            if (state == "LeftDialogue")
            {
                w.sawRightPortraitDuringLeft |= m->mRightPortraitObject && m->mRightPortraitObject->mEnabled;
                if (w.shots.size() == 0 && shown == 6)
                    w.shots.push_back(CaptureBackBuffer("dialogue_lobby_1_left_reveal.png"));
                if (w.shots.size() == 1 && shown == 30)
                    w.shots.push_back(CaptureBackBuffer("dialogue_lobby_2_left_more.png"));
            }
            if (state == "RightDialogue" && w.shots.size() == 2 && shown == 12 && !w.pressed)
            {
                w.shots.push_back(CaptureBackBuffer("dialogue_lobby_3_right.png"));
                PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
                w.pressed = true;
                w.releaseAt = w.frames + 5;
            }
            if (w.releaseAt == w.frames)
                PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
            if (scene->mbChangeScene && w.requested.empty())
                w.requested = scene->mNextScenePath;
        }
        MainEngine::Present();
        if (!w.requested.empty() || Now() - w.started > 60.0)
            GetInstance<Window>()->mbOpen = false;
    }
};

TEST(DialogueWindow, LobbyBeforeAFightSpeaksAndASpacePressMovesOnToTheStage)
{
    GameWindowRun run;
    Watch watch;
    gWatch = &watch;
    watch.started = Now();
    ASSERT_TRUE(run.Run(new WatchingEngine(),
                        {{"Language", 0},
                         {"Camera Shake", true},
                         {"Vsync", false},
                         {"Player1", 3},
                         {"Player2", 1},
                         {"Player1Skin", 0},
                         {"Player2Skin", 0},
                         {"Map", 1},
                         {"GameMode", 0},
                         {"GameState", 0}},
                        "FixedLobby"));

    // Every state of the screen in its order as the frames showed them ("SetupDialogue" is left in the first
    // update, before anything is drawn), the skip taken during the right line.
    const std::vector<std::string> expected = {"FadingDialogue", "LeftDialogue", "RightDialogue", "ExitDialogue"};
    EXPECT_EQ(watch.states, expected);
    EXPECT_FALSE(watch.sawRightPortraitDuringLeft);
    EXPECT_EQ(watch.requested, "data/Scenes/BGMoth.json");
    ASSERT_EQ(watch.shots.size(), 3u);
    for (const Shot& shot : watch.shots)
        EXPECT_TRUE(std::filesystem::exists(shot.path)) << shot.path;
    // More of the line in the second picture.
    const int first = PanelTextPixels(watch.shots[0]), second = PanelTextPixels(watch.shots[1]);
    EXPECT_GT(first, 200);
    EXPECT_GT(second, first * 3) << first << " then " << second;
    // Deborah stands on the left, Aylo on the right: two different pictures in their places, and the
    // right one is there only while it speaks.
    const std::vector<double> left = watch.shots[1].Mean(120, 180, 600, 560);
    const std::vector<double> right = watch.shots[2].Mean(1320, 180, 1800, 560);
    const std::vector<double> emptyRight = watch.shots[1].Mean(1320, 180, 1800, 560);
    double leftVsRight = 0, rightVsEmpty = 0;
    for (int c = 0; c < 3; ++c)
    {
        leftVsRight += std::abs(left[c] - right[c]);
        rightVsEmpty += std::abs(right[c] - emptyRight[c]);
    }
    EXPECT_GT(leftVsRight, 30.0);
    EXPECT_GT(rightVsEmpty, 30.0);

    gWatch = nullptr;
}

} // namespace
