// The versus lobby as a player meets it: the real engine, window and frame loop on an X server of its own, the
// game booted by its own game state and sent to "FixedLobby" before a fight. Screenshots of the back buffer go
// to build/artifacts: two while the left line is revealed (the second with more text on it) and one while the
// right speaker talks; a real Space key event through SDL's queue then moves on, and the screen asks for the
// stage of "Map".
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
    bool pressed = false;
    int releaseAt = -1;
    int frames = 0;
    bool sawRightPortraitDuringLeft = false;
    std::vector<std::string> states;
    std::string requested;
    double started = 0;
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

void PushKey(bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(gWindowHandle);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_SPACE;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The game as main starts it, sent on to the lobby once it has booted.
class LobbyGame : public Editor
{
  public:
    void Load() override
    {
        Editor::Load();
        GetInstance<Scene>()->ChangeScene("FixedLobby");
    }
};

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
                    w.shots.push_back(Capture("dialogue_lobby_1_left_reveal.png"));
                if (w.shots.size() == 1 && shown == 30)
                    w.shots.push_back(Capture("dialogue_lobby_2_left_more.png"));
            }
            if (state == "RightDialogue" && w.shots.size() == 2 && shown == 12 && !w.pressed)
            {
                w.shots.push_back(Capture("dialogue_lobby_3_right.png"));
                PushKey(true);
                w.pressed = true;
                w.releaseAt = w.frames + 5;
            }
            if (w.releaseAt == w.frames)
                PushKey(false);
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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    KROTest::NoPads noPads;
    SetPadSource(&noPads);
    SetMessageBoxRecording(true);
    Watch watch;
    gWatch = &watch;
    watch.started = Now();

    auto* engine = new WatchingEngine();
    SingletonRegistry()[MainEngine::GetStaticType()] = engine;
    engine->mSettings = {{"Language", 0}, {"Camera Shake", true}, {"Vsync", false},   {"Player1", 3},
                         {"Player2", 1},  {"Player1Skin", 0},     {"Player2Skin", 0}, {"Map", 1},
                         {"GameMode", 0}, {"GameState", 0}};
    ASSERT_TRUE(engine->Initialize());
    engine->Run(new LobbyGame());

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
    const int first = watch.shots[0].TextPixels(), second = watch.shots[1].TextPixels();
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

    DeleteAllSingletons();
    ShutdownPlatform();
    SetMessageBoxRecording(false);
    SetPadSource(nullptr);
    gWatch = nullptr;
}

} // namespace
