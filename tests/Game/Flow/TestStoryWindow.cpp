// The story's first minutes as a player meets them: the real engine, window and frame loop on an X server of
// its own, the game booted by its own game state and sent to "CorruptedLobby" in story mode. Real key events go
// through SDL's queue; screenshots of the back buffer go to build/artifacts: the loading animation of the
// welcome screen, Kai's first line, KittyAI's answer and the first question with its arrow on the lower row.
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROInvitationBox.h"
#include "Game/Flow/KROStoryQuestionState.h"
#include "Support/NoPads.h"

#include <GL/glew.h>
#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

struct Shot
{
    std::vector<uint8_t> pixels; // RGBA, bottom row first
    int width = 0, height = 0;
    std::string path;

    // Pixels in the line panel (the lower part of the screen, right of the left portrait) as bright as the text.
    int TextPixels() const
    {
        int count = 0;
        for (int y = 0; y < height * 330 / 1080; ++y)
            for (int x = width * 100 / 1920; x < width; ++x)
            {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                count += p[0] > 200 && p[1] > 190 && p[2] > 170;
            }
        return count;
    }
    // Mean colour of a rectangle given in 1920 x 1080 screen pixels from the top-left.
    std::vector<double> Mean(int x0, int y0, int x1, int y1) const
    {
        std::vector<double> sum(3, 0.0);
        long n = 0;
        for (int y = y0 * height / 1080; y < y1 * height / 1080; ++y)
            for (int x = x0 * width / 1920; x < x1 * width / 1920; ++x)
            {
                const uint8_t* p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c];
                ++n;
            }
        for (double& v : sum)
            v /= n ? n : 1;
        return sum;
    }
};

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

DialogueManager* LobbyManager()
{
    Scene* scene = GetInstance<Scene>();
    if (scene->mSpaces.empty() || scene->mSpaces.front()->mName != "Main")
        return nullptr;
    GameObject* object = FindGameStateManagerObject();
    return object ? object->GetComp<DialogueManager>() : nullptr;
}

Shot Capture(const std::string& name)
{
    Shot shot;
    Window* window = GetInstance<Window>();
    window->GetDrawableSize(shot.width, shot.height);
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.pixels.data());
    std::filesystem::create_directories(KRO_ARTIFACT_DIR);
    shot.path = std::string(KRO_ARTIFACT_DIR) + "/" + name;
    const int stride = shot.width * 4;
    stbi_flip_vertically_on_write(1);
    stbi_write_png(shot.path.c_str(), shot.width, shot.height, 4, shot.pixels.data(), stride);
    return shot;
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(gWindowHandle);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A press as a hand makes it: down now, up a few frames later.
void Tap(Watch& w, SDL_Keycode key, SDL_Scancode scancode)
{
    if (w.held)
        return;
    PushKey(key, scancode, true);
    w.held = key;
    w.releaseAt = w.frames + 4;
}

class StoryGame : public Editor
{
  public:
    void Load() override
    {
        Editor::Load();
        GetInstance<Scene>()->ChangeScene("CorruptedLobby");
    }
};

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
                w.shots.push_back(Capture("story_1_loading.png"));
            if (state == "StoryModeCatLeft" && w.shots.size() == 1 && shown.size() > 20)
                w.shots.push_back(Capture("story_2_kai.png"));
            if (state == "StoryModeCatRight" && w.shots.size() == 2 && shown.size() > 30)
                w.shots.push_back(Capture("story_3_kittyai.png"));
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
                        w.shots.push_back(Capture("story_4_question.png"));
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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    KROTest::NoPads noPads;
    SetPadSource(&noPads);
    SetMessageBoxRecording(true);
    Watch watch;
    gWatch = &watch;
    watch.started = Now();

    auto* engine = new WatchingEngine();
    SingletonRegistry()[MainEngine::GetStaticType()] = engine;
    engine->mSettings = {{"Language", 0},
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
    ASSERT_TRUE(engine->Initialize());
    engine->Run(new StoryGame());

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
    EXPECT_GT(watch.shots[1].TextPixels(), 500);
    const std::vector<double> before = watch.shots[2].Mean(560, 380, 1360, 640);
    const std::vector<double> box = watch.shots[3].Mean(560, 380, 1360, 640);
    double change = 0;
    for (int c = 0; c < 3; ++c)
        change += std::abs(before[c] - box[c]);
    EXPECT_GT(change, 20.0);

    DeleteAllSingletons();
    ShutdownPlatform();
    SetMessageBoxRecording(false);
    SetPadSource(nullptr);
    gWatch = nullptr;
}

} // namespace
