// The frame loop with recording stand-ins for the systems' steps and no native window: the order of the
// steps, what a paused pass skips, the first frame time, Alt+F4, F11, and the life of the game state.
#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROQuitSignal.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROScene.h"
#include "Support/NoPads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

std::vector<std::string> gLog;

using KROTest::NoPads;

// Each system step logs its name; a test hooks code into any step by name, and ends the run after N passes.
class RecordingEngine : public MainEngine
{
  public:
    using Hook = std::function<void(int pass)>;

    void Step(const std::string& name)
    {
        gLog.push_back(name);
        if (auto it = mHooks.find(name); it != mHooks.end())
            it->second(mPass);
    }

    std::map<std::string, Hook> mHooks;
    int mPass = 0;
    int mPassesToRun = 1;
    bool mbRealLogic = false; // run the logic system's own step after logging it

  protected:
    void LoadPendingScene(IGameState*) override
    {
        ++mPass;
        Step("scene");
    }
    void UpdateLogic() override
    {
        Step("logic");
        if (mbRealLogic)
            MainEngine::UpdateLogic();
    }
    void UpdatePhysics() override { Step("physics"); }
    void UpdateAudio() override { Step("audio"); }
    void UpdateColliders() override { Step("colliders"); }
    void ResolveCollisions() override { Step("collision"); }
    void DrawColliderOutlines() override { Step("outlines"); }
    void UpdateSpaces() override { Step("spaces"); }
    void Render(bool editorView) override { Step(editorView ? "render-editor" : "render-cameras"); }
    void ClearDebugLines() override { Step("debuglines"); }
    void RenderGui() override { Step("gui"); }
    void Present() override
    {
        Step("present");
        MainEngine::Present();
        if (mPass >= mPassesToRun)
            GetInstance<Window>()->mbOpen = false;
    }
    void LateInitializeSpaces() override { Step("late-init"); }
    void ReleaseAudio() override { Step("release-audio"); }
    void ClearScene() override { Step("clear-scene"); }
};

class RecordingState : public IGameState
{
  public:
    ~RecordingState() override { gLog.push_back("state-deleted"); }
    void Update() override { gLog.push_back("state-update"); }
    void Load() override { gLog.push_back("load"); }
    void Unload() override { gLog.push_back("unload"); }
    void OnSceneStart() override { gLog.push_back("scene-start"); }
    void LoadResources() override { gLog.push_back("load-resources"); }
    void FreeResources() override { gLog.push_back("free-resources"); }
};

// A logic component that counts its updates and may bring a new one into the list during its own update.
class CountingComp : public LogicComp
{
  public:
    void Update() override
    {
        ++mUpdates;
        if (mOnUpdate)
            mOnUpdate();
    }
    int mUpdates = 0;
    std::function<void()> mOnUpdate;
};

class FrameLoopTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DeleteAllSingletons();
        gLog.clear();
        gEditorMode = false;
        SetPadSource(&mNoPads);
        SetMessageBoxRecording(true, BoxAnswer::Ok);
        // The recording engine stands in as the MainEngine singleton, so the window procedure pauses it.
        mEngine = new RecordingEngine();
        SingletonRegistry()[MainEngine::GetStaticType()] = mEngine;
        GetInstance<Input>()->Initialize();
        GetInstance<FRC>()->Initialize();
    }
    void TearDown() override
    {
        DeleteAllSingletons();
        SetPadSource(nullptr);
        SetClockSource(nullptr);
        SetMessageBoxRecording(false);
        gEditorMode = false;
    }

    // The log of pass `pass` (1-based): from its "scene" step to its "present".
    std::vector<std::string> Pass(int pass) const
    {
        std::vector<std::string> out;
        int seen = 0;
        for (const std::string& entry : gLog)
        {
            if (entry == "scene")
                ++seen;
            if (seen == pass)
                out.push_back(entry);
            if (seen == pass && entry == "present")
                break;
        }
        return out;
    }
    static void Press(SDL_Keycode key, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        GetInstance<Window>()->WindowProc(e);
    }
    static void Focus(bool gained)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        GetInstance<Window>()->WindowProc(e);
    }

    NoPads mNoPads;
    RecordingEngine* mEngine = nullptr;
};

const std::vector<std::string> kRunningPass = {"scene",      "logic",     "physics", "audio",
                                               "colliders",  "collision", "spaces",  "render-cameras",
                                               "debuglines", "gui",       "present"};
const std::vector<std::string> kPausedPass = {"scene",      "outlines", "spaces", "render-editor",
                                              "debuglines", "gui",      "present"};

TEST_F(FrameLoopTest, OneRunInOrder)
{
    mEngine->mPassesToRun = 1;
    mEngine->Run(new RecordingState());
    std::vector<std::string> expected = {"load-resources", "load", "late-init"};
    expected.insert(expected.end(), kRunningPass.begin(), kRunningPass.end());
    expected.insert(expected.end(), {"unload", "release-audio", "clear-scene", "free-resources", "state-deleted"});
    EXPECT_EQ(gLog, expected);
}

TEST_F(FrameLoopTest, NullStateDoesNothing)
{
    mEngine->Run(nullptr);
    EXPECT_TRUE(gLog.empty());
    EXPECT_TRUE(GetInstance<Window>()->mbOpen);
}

TEST_F(FrameLoopTest, PausedPassesSkipTheSimulationAndDrawTheEditorView)
{
    mEngine->mPassesToRun = 3;
    // The window procedure pauses and resumes between passes, as on a focus loss and gain.
    mEngine->mHooks["scene"] = [](int pass)
    {
        if (pass == 2)
            Focus(false);
        if (pass == 3)
            Focus(true);
    };
    mEngine->Run(new IGameState());
    EXPECT_EQ(Pass(1), kRunningPass);
    EXPECT_EQ(Pass(2), kPausedPass);
    EXPECT_EQ(Pass(3), kRunningPass);
}

TEST_F(FrameLoopTest, PauseDuringTheSimulationShowsTheOutlinesInTheSamePass)
{
    mEngine->mPassesToRun = 1;
    mEngine->mHooks["logic"] = [this](int) { mEngine->mbPaused = true; };
    mEngine->Run(new IGameState());
    EXPECT_EQ(Pass(1),
              (std::vector<std::string>{"scene", "logic", "physics", "audio", "colliders", "collision", "outlines",
                                        "spaces", "render-editor", "debuglines", "gui", "present"}));
}

TEST_F(FrameLoopTest, InputIsReadBeforeTheSimulationAndAlsoWhilePaused)
{
    mEngine->mPassesToRun = 2;
    mEngine->mbPaused = true;
    std::vector<int> seen;
    Press(SDLK_SPACE, true);
    mEngine->mHooks["spaces"] = [&seen](int) { seen.push_back(GetInstance<Input>()->mKeys[kVkSpace]); };
    mEngine->Run(new IGameState());
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

double gClock = 100.0;
double FakeClock()
{
    // Every reading moves time on a little, so the limiter's spin ends.
    gClock += 0.001;
    return gClock;
}

TEST_F(FrameLoopTest, FirstPassSeesTheNominalFrameTimeAndSceneLoadsDoNotCount)
{
    SetClockSource(&FakeClock);
    GetInstance<FRC>()->mDt = 0.25; // whatever an earlier run left
    std::vector<double> dts;
    std::vector<int> counts;
    mEngine->mPassesToRun = 3;
    mEngine->mHooks["logic"] = [&](int)
    {
        dts.push_back(GetInstance<FRC>()->mDt);
        counts.push_back(GetInstance<FRC>()->mFrameCount);
    };
    // A long scene load in the second pass: ten seconds before the frame clock starts.
    mEngine->mHooks["scene"] = [](int pass)
    {
        if (pass == 2)
            gClock += 10.0;
    };
    mEngine->Run(new IGameState());
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_DOUBLE_EQ(dts[0], 0.0005);
    EXPECT_EQ(counts[0], 0);
    EXPECT_GE(dts[1], 0.0005);
    EXPECT_LT(dts[1], 1.0);
    EXPECT_GE(dts[2], 0.0005);
    EXPECT_LT(dts[2], 1.0) << "the scene load of pass 2 is not part of its frame";
    EXPECT_EQ(GetInstance<FRC>()->mFrameCount, 3);
}

TEST_F(FrameLoopTest, ComponentJoiningDuringTheLogicPassIsUpdatedInTheSamePass)
{
    std::vector<LogicComp*>& list = GetInstance<LogicSystem>()->mComponents;
    CountingComp first, joiner, disabled;
    disabled.mEnabled = false;
    list.push_back(&first);
    list.push_back(&disabled);
    first.mOnUpdate = [&]
    {
        if (first.mUpdates == 1)
            list.push_back(&joiner); // a projectile spawned by a fighter, say
    };
    mEngine->mbRealLogic = true;
    mEngine->mPassesToRun = 2;
    std::vector<int> joinerAfterPass;
    mEngine->mHooks["physics"] = [&](int) { joinerAfterPass.push_back(joiner.mUpdates); };
    mEngine->Run(new IGameState());
    EXPECT_EQ(joinerAfterPass, (std::vector<int>{1, 2}));
    EXPECT_EQ(first.mUpdates, 2);
    EXPECT_EQ(disabled.mUpdates, 0);
    list.clear();
}

TEST_F(FrameLoopTest, PausedPassesLeaveLogicComponentsAlone)
{
    CountingComp comp;
    GetInstance<LogicSystem>()->mComponents.push_back(&comp);
    mEngine->mbRealLogic = true;
    mEngine->mPassesToRun = 3;
    mEngine->mHooks["scene"] = [](int pass)
    {
        if (pass == 2)
            Focus(false);
        if (pass == 3)
            Focus(true);
    };
    mEngine->Run(new IGameState());
    EXPECT_EQ(comp.mUpdates, 2);
    GetInstance<LogicSystem>()->mComponents.clear();
}

TEST_F(FrameLoopTest, AltF4EndsTheLoopAfterTheCurrentPassWhichStillRendersAndSwaps)
{
    mEngine->mPassesToRun = 100;
    // Messages given to the window procedure in the scene step are seen by that pass's input update, as
    // the ones the pump dispatches are.
    mEngine->mHooks["scene"] = [](int pass)
    {
        if (pass == 1)
        {
            Press(SDLK_LALT, true);
            Press(SDLK_F4, true);
        }
    };
    std::vector<bool> openAtRender;
    mEngine->mHooks["render-cameras"] = [&](int) { openAtRender.push_back(GetInstance<Window>()->mbOpen); };
    mEngine->Run(new IGameState());
    // The window procedure closes on the Alt+F4 press itself, so the pass it arrived in is the last one, and
    // it still runs whole.
    EXPECT_EQ(Pass(1), kRunningPass);
    EXPECT_EQ(Pass(2), std::vector<std::string>{});
    EXPECT_EQ(openAtRender, (std::vector<bool>{false}));
}

TEST_F(FrameLoopTest, AQuitRequestEndsTheLoopAfterTheCurrentPass)
{
    mEngine->mPassesToRun = 100;
    mEngine->mHooks["scene"] = [](int pass)
    {
        if (pass == 2)
            RequestQuit();
    };
    mEngine->Run(new IGameState());
    const bool requested = QuitRequested();
    ClearQuitRequest();
    EXPECT_TRUE(requested);
    EXPECT_EQ(Pass(2), kRunningPass);
    EXPECT_EQ(Pass(3), std::vector<std::string>{});
}

TEST_F(FrameLoopTest, AQuitRequestedDuringTheBootRunsNoPass)
{
    mEngine->mPassesToRun = 100;
    RequestQuit();
    mEngine->Run(new IGameState());
    ClearQuitRequest();
    EXPECT_EQ(Pass(1), std::vector<std::string>{});
}

TEST_F(FrameLoopTest, AltOrF4AloneDoesNotEndTheLoop)
{
    mEngine->mPassesToRun = 4;
    mEngine->mHooks["scene"] = [](int pass)
    {
        if (pass == 1)
            Press(SDLK_F4, true);
        if (pass == 2)
        {
            Press(SDLK_F4, false);
            Press(SDLK_RALT, true);
        }
    };
    mEngine->Run(new IGameState());
    EXPECT_EQ(Pass(4), kRunningPass);
}

TEST_F(FrameLoopTest, F11TogglesFullScreenOncePerPress)
{
    Window* window = GetInstance<Window>();
    // As the boot leaves it: full screen, which the scene's flag already says.
    window->SetFullscreen(true);
    ASSERT_TRUE(GetInstance<Scene>()->mbFullscreen);
    std::vector<bool> fullscreen;
    mEngine->mPassesToRun = 6;
    mEngine->mHooks["scene"] = [](int pass)
    {
        SDL_Event e{};
        switch (pass)
        {
        case 1:
            Press(SDLK_F11, true);
            break;
        case 2: // held: the desktop repeats the key-down
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F11;
            e.key.repeat = 1;
            GetInstance<Window>()->WindowProc(e);
            break;
        case 3:
            Press(SDLK_F11, false);
            break;
        case 4:
            Press(SDLK_F11, true);
            break;
        default:
            break;
        }
    };
    mEngine->mHooks["render-cameras"] = [&](int) { fullscreen.push_back(window->mbFullscreen); };
    mEngine->Run(new IGameState());
    EXPECT_EQ(fullscreen, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_TRUE(GetInstance<Scene>()->mbFullscreen);
}

TEST_F(FrameLoopTest, GameStateUpdateRunsOnlyInEditorMode)
{
    mEngine->mPassesToRun = 2;
    mEngine->Run(new RecordingState());
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "state-update"), 0);

    gLog.clear();
    GetInstance<Window>()->mbOpen = true;
    mEngine->mPass = 0;
    gEditorMode = true;
    mEngine->Run(new RecordingState());
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "state-update"), 2);
    // The editor panels come after the simulation and before the spaces, and the view is the editor's.
    const std::vector<std::string> pass = Pass(1);
    const std::vector<std::string> expected = {"scene",         "logic",      "physics",      "audio",
                                               "colliders",     "collision",  "state-update", "spaces",
                                               "render-editor", "debuglines", "gui",          "present"};
    EXPECT_EQ(pass, expected);
}

// ---- Start-up ------------------------------------------------------------------------------------------

class StartupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DeleteAllSingletons();
        SetPadSource(&mNoPads);
        SetMessageBoxRecording(true, BoxAnswer::Ok);
        ClearRecordedMessageBoxes();
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            mOldDriver = old;
    }
    void TearDown() override
    {
        DeleteAllSingletons();
        ShutdownPlatform();
        if (mOldDriver.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", mOldDriver.c_str(), 1);
        ClearRecordedMessageBoxes();
        SetMessageBoxRecording(false);
        SetPadSource(nullptr);
    }
    NoPads mNoPads;
    std::string mOldDriver;
};

TEST_F(StartupTest, AFailingWindowStopsStartUpBeforeTheLaterSystems)
{
    // SDL's dummy video driver has no OpenGL, so the window cannot be made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    MainEngine* engine = GetInstance<MainEngine>();
    EXPECT_FALSE(engine->Initialize());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mText, "Call to CreateWindow failed!");
    // The input system and the frame-rate controller were not started.
    EXPECT_TRUE(GetInstance<Input>()->mPadConnected.empty());
    EXPECT_EQ(GetInstance<FRC>()->mMaxFps, 0.0);
    EXPECT_FALSE(GetInstance<Window>()->mbOpen);
}

} // namespace
