// The story's first minutes as a player meets them: the real engine, window and frame loop on an X server of
// its own, the game booted by its own game state and sent to "CorruptedLobby" in story mode. Real key events go
// through SDL's queue; screenshots of the back buffer go to build/artifacts: the loading animation of the
// welcome screen, Kai's first line, KittyAI's answer and the first question with its arrow on the lower row.
// And the pause menu over Kai's first line: to the language page with the keys, Spanish, back, and on with the
// line (a picture of the language page in Spanish).
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Language/KROLanguage.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROWindow.h"
#include "Game/Flow/KROInvitationBox.h"
#include "Game/Flow/KROStoryQuestionState.h"
#include "Game/Flow/LobbyWindow.h"
#include "Support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace KRO;
using namespace KROTest;

namespace
{

// The settings of a story at its start, before the first fight.
const json kStoryStart = {{"Language", 0},
                          {"Camera Shake", true},
                          {"Vsync", false},
                          {"Player1", 0},
                          {"Player2", 0},
                          {"Player1Skin", 0},
                          {"Player2Skin", 0},
                          {"Map", 0},
                          {"GameMode", 2},
                          {"GameState", 0},
                          {"LeftDialogueNum", 0},
                          {"RightDialogueNum", 0},
                          {"QuestionDialogueNum", 0},
                          {"StartDialogue", "StoryModeCatLeft"},
                          {"PrevCharacter", "KittyAI"},
                          {"BackgroundID", 0}};

// What the frame loop saw, filled in at each buffer swap.
struct Watch
{
    std::vector<Shot> shots;
    int releaseAt = -1;
    SDL_Keycode held = 0;
    int frames = 0;
    std::vector<std::string> states;
    std::string question;
    bool done = false;
    double started = 0;
    double questionAt = 0;
};
Watch* gWatch = nullptr;

// A press as a hand makes it: down now, up a few frames later.
void Tap(Watch& w, SDL_Keycode key, SDL_Scancode scancode)
{
    if (w.held)
        return;
    PushKey(key, scancode, true);
    w.held = key;
    w.releaseAt = w.frames + 4;
}

class WatchingEngine : public MainEngine
{
  protected:
    void Present() override
    {
        Watch& w = *gWatch;
        ++w.frames;
        if (w.held && w.releaseAt == w.frames)
        {
            PushKey(w.held, w.held == SDLK_SPACE ? SDL_SCANCODE_SPACE : SDL_SCANCODE_S, false);
            w.held = 0;
        }
        if (DialogueManager* m = LobbyManager())
        {
            Logic::State* current = m->mMachines.front().mCurrent;
            const std::string state = current ? current->mName : "";
            if (w.states.empty() || w.states.back() != state)
                w.states.push_back(state);
            const std::string shown = m->mText ? m->mText->mText : "";
            if (state == "StoryModeCatWelcome" && w.shots.empty() && current->mTimeInState > 0.8f)
                w.shots.push_back(CaptureBackBuffer("story_1_loading.png"));
            if (state == "StoryModeCatLeft" && w.shots.size() == 1 && shown.size() > 20)
                w.shots.push_back(CaptureBackBuffer("story_2_kai.png"));
            if (state == "StoryModeCatRight" && w.shots.size() == 2 && shown.size() > 30)
                w.shots.push_back(CaptureBackBuffer("story_3_kittyai.png"));
            // Read on: Space once a line is out (the story moves one byte per 0.05 s).
            const bool readLeft = state == "StoryModeCatLeft" && w.shots.size() >= 2;
            const bool readRight = state == "StoryModeCatRight" && w.shots.size() >= 3;
            if ((readLeft || readRight) && shown.size() > 12)
                Tap(w, SDLK_SPACE, SDL_SCANCODE_SPACE);
            if (state == "StoryModeCatQuestion" && w.shots.size() == 3)
            {
                // S once the last Space is up: the arrow and the answer go to the lower row.
                if (w.questionAt == 0 && !w.held)
                {
                    w.questionAt = Now();
                    Tap(w, SDLK_s, SDL_SCANCODE_S);
                }
                else if (w.questionAt != 0 && Now() - w.questionAt > 0.5 && !w.held)
                {
                    w.question = m->mInvitationText ? m->mInvitationText->mText : "";
                    auto* question = static_cast<State_StoryModeQuestion*>(current);
                    if (question->mAnswer == 1 && m->mInvitationBox && m->mInvitationBox->Row() == 1)
                        w.shots.push_back(CaptureBackBuffer("story_4_question.png"));
                    w.done = true;
                }
            }
        }
        MainEngine::Present();
        if (w.done || Now() - w.started > 90.0)
            GetInstance<Window>()->mbOpen = false;
    }
};

TEST(StoryWindow, TheStoryWelcomesKaiAndAsksTheFirstQuestion)
{
    GameWindowRun run;
    Watch watch;
    gWatch = &watch;
    watch.started = Now();
    ASSERT_TRUE(run.Run(new WatchingEngine(), kStoryStart, "CorruptedLobby"));

    const std::vector<std::string> expected = {"FadingDialogue",    "StoryModeCatLeft",    "StoryModeCatWelcome",
                                               "StoryModeCatLeft",  "StoryModeCatRight",   "StoryModeCatLeft",
                                               "StoryModeCatRight", "StoryModeCatLeft",    "StoryModeCatRight",
                                               "StoryModeCatLeft",  "StoryModeCatQuestion"};
    EXPECT_EQ(watch.states, expected);
    EXPECT_EQ(watch.question, "Invitation to a private \n room");
    ASSERT_EQ(watch.shots.size(), 4u);
    for (const Shot& shot : watch.shots)
        EXPECT_TRUE(std::filesystem::exists(shot.path)) << shot.path;
    // Kai's line is on the panel; the question box covers the middle of the screen.
    EXPECT_GT(PanelTextPixels(watch.shots[1]), 500);
    const std::vector<double> before = watch.shots[2].Mean(560, 380, 1360, 640);
    const std::vector<double> box = watch.shots[3].Mean(560, 380, 1360, 640);
    double change = 0;
    for (int c = 0; c < 3; ++c)
        change += std::abs(before[c] - box[c]);
    EXPECT_GT(change, 20.0);

    gWatch = nullptr;
}

} // namespace

namespace
{

// The pause menu in the real window: keys in, one after the other, each once the state before it shows.
struct PauseStep
{
    const char* state; // the state the key waits for
    SDL_Keycode key;
    SDL_Scancode scancode;
};

const PauseStep kPauseSteps[] = {
    {"StoryModeCatLeft", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}, // the pause page, cursor on Resume
    {"Pause", SDLK_s, SDL_SCANCODE_S},                      // to Settings
    {"Pause", SDLK_SPACE, SDL_SCANCODE_SPACE},              // the settings page
    {"Settings", SDLK_SPACE, SDL_SCANCODE_SPACE},           // its first button: the language page
    {"LanguageMenu", SDLK_s, SDL_SCANCODE_S},               // to Spanish
    {"LanguageMenu", SDLK_SPACE, SDL_SCANCODE_SPACE},       // Spanish
    {"LanguageMenu", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},     // back to the settings page
    {"Settings", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},         // back to the pause page
    {"Pause", SDLK_w, SDL_SCANCODE_W},                      // up to Resume
    {"Pause", SDLK_SPACE, SDL_SCANCODE_SPACE},              // and on with the story
};

struct PauseWatch
{
    size_t step = 0;
    SDL_Keycode held = 0;
    SDL_Scancode heldScancode = SDL_SCANCODE_UNKNOWN;
    int releaseAt = -1;
    int nextAt = 0;
    int frames = 0;
    std::vector<std::string> states;
    std::string atPause, afterResume, languageTitle;
    int languageAfter = -1;
    std::string shot;
    bool done = false;
    double started = 0;
    double resumedAt = 0;
};
PauseWatch* gPause = nullptr;

class PauseWatchingEngine : public MainEngine
{
  protected:
    void Present() override
    {
        PauseWatch& w = *gPause;
        ++w.frames;
        if (w.held && w.releaseAt == w.frames)
        {
            PushKey(w.held, w.heldScancode, false);
            w.held = 0;
            w.nextAt = w.frames + 4;
        }
        if (DialogueManager* m = LobbyManager())
        {
            Logic::State* current = m->mMachines.front().mCurrent;
            const std::string state = current ? current->mName : "";
            if (w.states.empty() || w.states.back() != state)
                w.states.push_back(state);
            const std::string shown = m->mText ? m->mText->mText : "";
            if (w.step < std::size(kPauseSteps))
            {
                const PauseStep& step = kPauseSteps[w.step];
                const bool lineOut = w.step > 0 || shown.size() > 12;
                if (!w.held && w.frames >= w.nextAt && state == step.state && lineOut)
                {
                    if (w.step == 0)
                        w.atPause = shown;
                    if (w.step == 6)
                    {
                        // The Spanish language page, as the player sees it.
                        w.languageAfter = GetInstance<Language>()->mCurrent;
                        GameObject* title = FindObject("LanguageTitle", m->mOwner->mSpace);
                        auto* text = title ? title->GetComp<LangText>() : nullptr;
                        w.languageTitle = text ? text->mText : "";
                        w.shot = CaptureBackBuffer("story_pause_language.png").path;
                    }
                    PushKey(step.key, step.scancode, true);
                    w.held = step.key;
                    w.heldScancode = step.scancode;
                    w.releaseAt = w.frames + 4;
                    ++w.step;
                }
            }
            else if (!w.held && state == "StoryModeCatLeft")
            {
                if (w.resumedAt == 0)
                    w.resumedAt = Now();
                else if (Now() - w.resumedAt > 0.6)
                {
                    w.afterResume = shown;
                    w.done = true;
                }
            }
        }
        MainEngine::Present();
        if (w.done || Now() - w.started > 90.0)
            GetInstance<Window>()->mbOpen = false;
    }
};

TEST(StoryWindow, ThePauseMenuChangesTheLanguageAndTheLineGoesOn)
{
    GameWindowRun run;
    const std::string scratch = KROTest::MakeScratchFolder("story_pause_window");
    ASSERT_FALSE(scratch.empty());
    KROTest::XdgDataHomeOverride xdg;
    xdg.Set(scratch); // the language button saves the settings
    PauseWatch watch;
    gPause = &watch;
    watch.started = Now();
    ASSERT_TRUE(run.Run(new PauseWatchingEngine(), kStoryStart, "CorruptedLobby"));

    EXPECT_TRUE(watch.done) << "steps taken: " << watch.step;
    const std::vector<std::string> expected = {
        "FadingDialogue", "StoryModeCatLeft", "StoryModeCatWelcome", "StoryModeCatLeft",
        "Pause",          "Settings",         "LanguageMenu",        "Settings",
        "Pause",          "StoryModeCatLeft"};
    EXPECT_EQ(watch.states, expected);
    EXPECT_EQ(watch.languageAfter, 1);
    EXPECT_EQ(watch.languageTitle, "Idioma");
    EXPECT_TRUE(std::filesystem::exists(watch.shot)) << watch.shot;
    // The line goes on from where it stopped.
    ASSERT_FALSE(watch.atPause.empty());
    EXPECT_EQ(watch.afterResume.compare(0, watch.atPause.size(), watch.atPause), 0) << watch.afterResume;
    EXPECT_GT(watch.afterResume.size(), watch.atPause.size());

    run.End();
    gPause = nullptr;
    xdg.Restore();
    KROTest::RemoveScratchFolder(scratch);
}

} // namespace
