// The real window under X (the test run's Xvfb, no window manager): creation with its GL context, sizes,
// full screen (with and without a window manager's mark), the cursor position and messages pushed through
// SDL's own queue.
#include "FakeWindowManager.h"
#include "PlatformTestSupport.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindowManagerCheck.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace KRO;
using KROTest::FakePadSource;
using KROTest::KeyMessage;
using KROTest::WindowEventRecorder;
using KROTest::WindowMessage;

namespace
{

// Opens a real window through Window::Create and compares three views of it: what SDL reports, the
// fields Window keeps, and the size events caught by the recorder. Because the X server answers
// late, several tests call Settle, which waits and pumps, before they read SDL's values;
// broadcasts that must come at once are checked before it. The cursor and message tests carry on
// into Input and MainEngine. The recorder is made before the window so that it also catches the
// events of its creation.
class WindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        mEngine.Begin(BoxAnswer::Ok);
        SetPadSource(&mPads);
        mEvents = new WindowEventRecorder();
        mWindow = GetInstance<Window>();
        ASSERT_TRUE(mWindow->Create()) << "needs an X display";
        GetInstance<Input>()->Initialize();
    }
    void TearDown() override
    {
        // The recorder and the fake pads outlive End and ShutdownPlatform, so nothing still being
        // torn down can reach a deleted object.
        mEngine.End();
        ShutdownPlatform();
        delete mEvents;
        SetPadSource(nullptr);
    }

    // Lets the X server deliver what it has and pumps it through the window procedure.
    void Settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i)
        {
            // Ten rounds of 20 ms give the server about 200 ms; Settle(2) gives 40 ms.
            SDL_Delay(20);
            mWindow->PumpMessages();
        }
    }
    // SDL_PushEvent answers 1 for queued, 0 for filtered out and a negative value for an error, so
    // the comparison is with 1. A failed ASSERT here leaves Push but not the test that called it.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    uint32_t Id() const { return SDL_GetWindowID(gWindowHandle); }

    KROTest::EngineReset mEngine;
    FakePadSource mPads;
    WindowEventRecorder* mEvents = nullptr;
    Window* mWindow = nullptr;
};

TEST_F(WindowTest, CreateOpensFraygroveWithAGL33CoreContext)
{
    ASSERT_NE(gWindowHandle, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(gWindowHandle), "Fraygrove");
    EXPECT_TRUE(mWindow->mbOpen);
    EXPECT_TRUE(mWindow->HasGLContext());
    ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_EQ(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    EXPECT_TRUE(SDL_GetWindowFlags(gWindowHandle) & SDL_WINDOW_SHOWN);

    Settle();
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(gWindowHandle, &w, &h);
    SDL_GetWindowPosition(gWindowHandle, &x, &y);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(mWindow->mWidth, 1920);
    EXPECT_EQ(mWindow->mHeight, 1080);
    EXPECT_EQ(mWindow->mPosX, 10);
    EXPECT_EQ(mWindow->mPosY, 10);
    // mCurrentResolution starts as 1280x720 although the window opens at 1920x1080; the two are
    // separate values. mResolutions is keyed by height.
    EXPECT_EQ(mWindow->mCurrentResolution, (std::vector<int32_t>{1280, 720}));
    ASSERT_EQ(mWindow->mResolutions.size(), 3u);
    EXPECT_EQ(mWindow->mResolutions.at(1080), (std::vector<int32_t>{1920, 1080}));
    EXPECT_EQ(mWindow->mResolutions.at(900), (std::vector<int32_t>{1600, 900}));
    EXPECT_EQ(mWindow->mResolutions.at(720), (std::vector<int32_t>{1280, 720}));
    ASSERT_FALSE(mEvents->mEvents.empty());
    EXPECT_EQ(mEvents->mEvents.back(), std::make_pair(1920.0f, 1080.0f));

    int dw = 0, dh = 0;
    mWindow->GetDrawableSize(dw, dh);
    EXPECT_EQ(dw, 1920);
    EXPECT_EQ(dh, 1080);
}

TEST_F(WindowTest, SetSizeBroadcastsAtOnceAndTheRealSizeFollows)
{
    Settle();
    // Drops the events of creation, which Settle has just let arrive, so the count below belongs
    // to SetSize alone. It is checked before the next Settle, so the broadcast has to come from
    // the call itself and not from the server's answer.
    mEvents->mEvents.clear();
    mWindow->SetSize(1280, 720);
    ASSERT_EQ(mEvents->mEvents.size(), 1u);
    EXPECT_EQ(mEvents->mEvents[0], std::make_pair(1280.0f, 720.0f));
    Settle();
    EXPECT_EQ(mWindow->mWidth, 1280);
    EXPECT_EQ(mWindow->mHeight, 720);
    EXPECT_EQ(mEvents->mEvents.back(), std::make_pair(1280.0f, 720.0f));
    int x = 0, y = 0;
    SDL_GetWindowPosition(gWindowHandle, &x, &y);
    EXPECT_EQ(x, 10) << "resizing does not move the window";
    int dw = 0, dh = 0;
    mWindow->GetDrawableSize(dw, dh);
    EXPECT_EQ(dw, 1280);
    EXPECT_EQ(dh, 720);
}

TEST_F(WindowTest, FullScreenCoversTheDisplayAndComesBackWithTheSameClientSize)
{
    mWindow->SetSize(1600, 900);
    Settle();
    mEvents->mEvents.clear();

    mWindow->SetFullscreen(true);
    // A repeated request must not store the full-screen size as the windowed one, or the return to
    // 1600x900 below would fail.
    mWindow->SetFullscreen(true);
    ASSERT_EQ(mEvents->mEvents.size(), 1u) << "the second call sends nothing";
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(mEvents->mEvents[0], std::make_pair(float(display.w), float(display.h)));
    Settle();
    // Positions start at -1 so that a call that fills in nothing cannot pass for a display at 0,0.
    int fw = 0, fh = 0, fx = -1, fy = -1;
    SDL_GetWindowSize(gWindowHandle, &fw, &fh);
    SDL_GetWindowPosition(gWindowHandle, &fx, &fy);
    EXPECT_EQ(std::make_tuple(fx, fy, fw, fh), std::make_tuple(display.x, display.y, display.w, display.h));
    // No window manager here: SDL is not asked (it would only wait for an answer that never comes).
    EXPECT_FALSE(SDL_GetWindowFlags(gWindowHandle) & SDL_WINDOW_FULLSCREEN);

    mWindow->SetFullscreen(false);
    Settle();
    EXPECT_FALSE(SDL_GetWindowFlags(gWindowHandle) & SDL_WINDOW_FULLSCREEN);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(gWindowHandle, &w, &h);
    SDL_GetWindowPosition(gWindowHandle, &x, &y);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 900);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(mWindow->mWidth, 1600);
    EXPECT_EQ(mWindow->mHeight, 900);
}

TEST_F(WindowTest, AWindowManagersMarkSaysWhetherOneRuns)
{
    EXPECT_FALSE(WindowManagerRunning(gWindowHandle)) << "the test's X server runs none";
    EXPECT_FALSE(WindowManagerRunning(nullptr));
    {
        KROTest::FakeWindowManagerMark mark(gWindowHandle);
        EXPECT_TRUE(WindowManagerRunning(gWindowHandle));
        // A mark that remains but names a dead window must not count, as after a window manager
        // that ended without tidying up.
        mark.LeaveStale();
        EXPECT_FALSE(WindowManagerRunning(gWindowHandle)) << "the root names a window that is gone";
    }
    EXPECT_FALSE(WindowManagerRunning(gWindowHandle));
}

TEST_F(WindowTest, WithAWindowManagerFullScreenIsAskedOfIt)
{
    Settle();
    // Has to stand before SetFullscreen, which goes through SDL when a window manager is found.
    KROTest::FakeWindowManagerMark mark(gWindowHandle);
    mWindow->SetFullscreen(true);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit plus one more, so
    // comparing the masked value with the whole constant tells desktop full screen from a mode
    // change; a non-zero test would accept both.
    EXPECT_EQ(SDL_GetWindowFlags(gWindowHandle) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    // Read without a Settle: the fields must already hold the display's size when SetFullscreen
    // returns.
    EXPECT_EQ(std::make_pair(mWindow->mWidth, mWindow->mHeight), std::make_pair(display.w, display.h));
    mWindow->SetFullscreen(false);
    EXPECT_FALSE(SDL_GetWindowFlags(gWindowHandle) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(WindowTest, WindowedModeAfterFullScreenFitsOnTheDisplay)
{
    // The start size is the display's own, at +10+10: as it was, the window would run off the screen.
    Settle();
    mWindow->SetFullscreen(true);
    Settle();
    mWindow->SetFullscreen(false);
    Settle();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(gWindowHandle, &w, &h);
    SDL_GetWindowPosition(gWindowHandle, &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 10));
    // At x = 10 a width of 1920 would end at 1930; on a usable area 1920 wide from 0 the width may
    // be 1910 at most.
    EXPECT_LE(x + w, usable.x + usable.w);
    EXPECT_LE(y + h, usable.y + usable.h);
    EXPECT_EQ(mWindow->mWidth, w);
    EXPECT_EQ(mWindow->mHeight, h);
}

TEST_F(WindowTest, ARefusedSwapIntervalIsReportedOnce)
{
    // Capturing begins after Create, so the one report has to come from these two calls. It is
    // ended before the skip, so that stderr is back to normal on either way out.
    testing::internal::CaptureStderr();
    const bool first = mWindow->SetVsync(true);
    const bool second = mWindow->SetVsync(false);
    const std::string err = testing::internal::GetCapturedStderr();
    if (first && second)
        GTEST_SKIP() << "this driver takes the swap interval";
    const std::string line = "the \"Vsync\" setting has no effect";
    const size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    // Searches on from one past the first hit, so a second report is found if there is one.
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "reported once: " << err;
}

TEST_F(WindowTest, CursorPositionIsCentredWithYUp)
{
    Settle();
    Input* input = GetInstance<Input>();
    SDL_WarpMouseInWindow(gWindowHandle, 0, 0);
    Settle(2);
    input->Update();
    EXPECT_TRUE(input->mbMouseInWindow);
    // x is client x minus half the width, y is half the height minus client y: (0, 0) gives (-960,
    // 540) and the centre (960, 540) gives (0, 0).
    EXPECT_FLOAT_EQ(input->mMousePos.x, -960.0f);
    EXPECT_FLOAT_EQ(input->mMousePos.y, 540.0f);

    SDL_WarpMouseInWindow(gWindowHandle, 960, 540);
    Settle(2);
    input->Update();
    EXPECT_FLOAT_EQ(input->mMousePos.x, 0.0f);
    EXPECT_FLOAT_EQ(input->mMousePos.y, 0.0f);

    // Left of the window (it sits at x = 10): outside, and still measured.
    SDL_WarpMouseGlobal(0, 300);
    Settle(2);
    input->Update();
    EXPECT_FALSE(input->mbMouseInWindow);
    // Screen x 0 is client x -10, and -10 - 960 = -970; the position is not clamped to the window.
    EXPECT_FLOAT_EQ(input->mMousePos.x, -970.0f);
}

TEST_F(WindowTest, MessagesThroughSDLsQueueReachTheWindowProcedure)
{
    Settle();
    Input* input = GetInstance<Input>();
    MainEngine* engine = GetInstance<MainEngine>();

    Push(KeyMessage(SDLK_LALT, true, SDL_SCANCODE_LALT, Id()));
    mWindow->PumpMessages();
    EXPECT_EQ(input->mKeys[kAltKeyIndex], 1);

    Push(WindowMessage(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, Id()));
    mWindow->PumpMessages();
    EXPECT_TRUE(engine->mbPaused);
    EXPECT_EQ(input->mKeys[kAltKeyIndex], 0);
    Push(WindowMessage(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, Id()));
    mWindow->PumpMessages();
    EXPECT_FALSE(engine->mbPaused);

    // Another window of the process (an id that is not ours) does not steer the game.
    Push(WindowMessage(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, Id() + 100));
    Push(KeyMessage(SDLK_F4, true, SDL_SCANCODE_F4, Id() + 100));
    mWindow->PumpMessages();
    EXPECT_FALSE(engine->mbPaused);
    EXPECT_EQ(input->mKeys[kVkF4], 0);

    // SDL_QUIT carries no window id, so the check for our own window must not hold it back.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    mWindow->PumpMessages();
    EXPECT_FALSE(mWindow->mbOpen);
}

TEST_F(WindowTest, VsyncAndSwapWorkOnTheContext)
{
    EXPECT_TRUE(mWindow->MakeContextCurrent());
    // mSwapInterval keeps what was asked for, whether or not the driver accepts it.
    mWindow->SetVsync(false);
    EXPECT_EQ(mWindow->mSwapInterval, 0);
    mWindow->SetVsync(true);
    EXPECT_EQ(mWindow->mSwapInterval, 1);
    // Drivers without swap control (Xvfb's) refuse the interval; a driver that takes it reports it back.
    if (SDL_GL_SetSwapInterval(1) == 0)
    {
        EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    }
    mWindow->SwapBuffers();
    mWindow->SwapBuffers();
}

TEST_F(WindowTest, TheWindowCanBeMadeAgainAfterThePlatformShutsDown)
{
    // This deletes the Window behind mWindow, so the pointer is fetched anew before its next use.
    DeleteAllSingletons();
    ShutdownPlatform();
    EXPECT_EQ(gWindowHandle, nullptr);
    mWindow = GetInstance<Window>();
    ASSERT_TRUE(mWindow->Create());
    EXPECT_NE(gWindowHandle, nullptr);
    EXPECT_TRUE(mWindow->HasGLContext());
}

} // namespace
