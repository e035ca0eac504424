// The window procedure and the window's bookkeeping without a native window: messages built as SDL delivers
// them go straight into Window::WindowProc. The real window is tested in TestWindow.cpp under X.
#include "PlatformTestSupport.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

using namespace KRO;
using KROTest::FakePadSource;
using KROTest::KeyMessage;
using KROTest::MouseButtonMessage;
using KROTest::WheelMessage;
using KROTest::WindowEventRecorder;
using KROTest::WindowMessage;

namespace
{

// Drives Window::WindowProc with hand-built SDL events and checks what they change: Input's key
// and mouse tables, MainEngine's pause flag, the frame clock's start time, and the size, style and
// open flag of the window. No native window exists, so results must be there as soon as Send
// returns, without a pump. Where presses and releases are worked out from one frame to the next, a
// test calls Input::Update between messages, and that order matters. A second fixture builds on
// the first and makes Window::Create fail by choosing SDL's video driver.
class WindowProcTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mEngine.Begin();
        SetPadSource(&mPads);
        mWindow = GetInstance<Window>();
        mInput = GetInstance<Input>();
        mInput->Initialize();
    }
    void TearDown() override
    {
        mEngine.End();
        SetPadSource(nullptr);
        // Reset here and not in the test that sets it, so an early exit from that test cannot
        // leave FakeNow behind.
        SetClockSource(nullptr);
    }
    void Send(const SDL_Event& e) { mWindow->WindowProc(e); }

    KROTest::EngineReset mEngine;
    FakePadSource mPads;
    Window* mWindow = nullptr;
    Input* mInput = nullptr;
};

TEST_F(WindowProcTest, KeysLandAtTheirVirtualKeyAndAltAtIndexTen)
{
    Send(KeyMessage(SDLK_LALT, true));
    // Both Alt keys share kAltKeyIndex; the slot at their virtual key, kVkMenu, must stay 0.
    EXPECT_EQ(mInput->mKeys[kAltKeyIndex], 1);
    EXPECT_EQ(mInput->mKeys[kVkMenu], 0);
    Send(KeyMessage(SDLK_F4, true));
    EXPECT_EQ(mInput->mKeys[kVkF4], 1);
    Send(KeyMessage(SDLK_LALT, false));
    EXPECT_EQ(mInput->mKeys[kAltKeyIndex], 0);
    EXPECT_EQ(mInput->mKeys[kVkMenu], 0);
    Send(KeyMessage(SDLK_RALT, true));
    EXPECT_EQ(mInput->mKeys[kAltKeyIndex], 1);

    Send(KeyMessage(SDLK_w, true, SDL_SCANCODE_W));
    EXPECT_EQ(mInput->mKeys['W'], 1);
    Send(KeyMessage(SDLK_w, false, SDL_SCANCODE_W));
    EXPECT_EQ(mInput->mKeys['W'], 0);
}

TEST_F(WindowProcTest, KeysWithoutAVirtualKeyChangeNothing)
{
    // The copy is bounded by mKeys and not by this buffer, so 256 must not be smaller than that
    // table.
    uint8_t before[256];
    std::copy(std::begin(mInput->mKeys), std::end(mInput->mKeys), before);
    Send(KeyMessage(SDLK_CALCULATOR, true, SDL_SCANCODE_CALCULATOR));
    Send(KeyMessage(SDLK_UNKNOWN, true, SDL_SCANCODE_UNKNOWN));
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(mInput->mKeys)));
}

TEST_F(WindowProcTest, KeyRepeatKeepsTheKeyHeld)
{
    Send(KeyMessage(SDLK_F11, true));
    mInput->Update();
    // A message sets the entry to 1; Update turns it into 2 in the frame of the press and back to
    // 1 while the key is held. 0 means up. A repeat taken for a new press would show 2 again at
    // the next check.
    EXPECT_EQ(mInput->mKeys[kVkF11], 2);
    SDL_Event repeat = KeyMessage(SDLK_F11, true);
    repeat.key.repeat = 1;
    Send(repeat);
    mInput->Update();
    EXPECT_EQ(mInput->mKeys[kVkF11], 1) << "a held key's repeats are no new presses";

    // The focus goes away and comes back while the key stays held: its repeats must not press it anew.
    Send(WindowMessage(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(WindowMessage(SDL_WINDOWEVENT_FOCUS_GAINED));
    mInput->Update();
    Send(repeat);
    mInput->Update();
    EXPECT_EQ(mInput->mKeys[kVkF11], 0);
    EXPECT_TRUE(mInput->mPressedKeys.empty());
}

TEST_F(WindowProcTest, MouseButtonsAndWheel)
{
    Send(MouseButtonMessage(SDL_BUTTON_LEFT, true));
    Send(MouseButtonMessage(SDL_BUTTON_RIGHT, true));
    Send(MouseButtonMessage(SDL_BUTTON_MIDDLE, true));
    // The extra button has no entry checked here; it must not disturb the three before it. SDL
    // numbers middle before right, while the table keeps left, right, middle.
    Send(MouseButtonMessage(SDL_BUTTON_X1, true));
    EXPECT_EQ(mInput->mMouseButtons[0], 1);
    EXPECT_EQ(mInput->mMouseButtons[1], 1);
    EXPECT_EQ(mInput->mMouseButtons[2], 1);
    Send(MouseButtonMessage(SDL_BUTTON_RIGHT, false));
    EXPECT_EQ(mInput->mMouseButtons[1], 0);

    Send(WheelMessage(1.0f));
    EXPECT_EQ(mInput->mWheel, 1.0f);
    EXPECT_TRUE(gWheelMoved);
    Send(WheelMessage(-1.0f));
    // The second step replaces the first and is not added to it: 1 and then -1 gives -1, not 0.
    EXPECT_EQ(mInput->mWheel, -1.0f);
    // A desktop set to natural scrolling reports flipped steps; a notch away from the user is still +1.
    Send(WheelMessage(-1.0f, true));
    EXPECT_EQ(mInput->mWheel, 1.0f);
    Send(WheelMessage(0.5f));
    EXPECT_EQ(mInput->mWheel, 0.5f);
}

TEST_F(WindowProcTest, FocusLossPausesAndClearsHeldKeysFocusGainResumes)
{
    MainEngine* engine = GetInstance<MainEngine>();
    Send(KeyMessage(SDLK_LALT, true));
    Send(KeyMessage(SDLK_d, true, SDL_SCANCODE_D));
    Send(MouseButtonMessage(SDL_BUTTON_LEFT, true));
    // Makes the keys count as held in a finished frame, so that the Update after the focus change
    // has a press to report as released.
    mInput->Update();

    Send(WindowMessage(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(engine->mbPaused);
    EXPECT_EQ(mInput->mKeys[kAltKeyIndex], 0);
    EXPECT_EQ(mInput->mKeys['D'], 0);
    EXPECT_EQ(mInput->mMouseButtons[0], 0);

    // The key-ups happen in the other program; after switching back, F4 alone must not read as Alt+F4.
    Send(WindowMessage(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine->mbPaused);
    Send(KeyMessage(SDLK_F4, true));
    mInput->Update();
    EXPECT_EQ(mInput->mKeys[kAltKeyIndex], 0);
    EXPECT_EQ(mInput->mReleasedKeys[kAltKeyIndex], 1);
    EXPECT_EQ(mInput->mReleasedKeys['D'], 1);
}

TEST_F(WindowProcTest, MinimisingPausesAndKeepsTheLastRealSize)
{
    WindowEventRecorder events;
    Send(WindowMessage(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 900));
    Send(WindowMessage(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(GetInstance<MainEngine>()->mbPaused);
    EXPECT_EQ(mWindow->mWidth, 1600);
    EXPECT_EQ(mWindow->mHeight, 900);
    // The one event is from the size change; minimising must not send a size of its own.
    EXPECT_EQ(events.mEvents.size(), 1u);
}

TEST_F(WindowProcTest, SizeChangesAreStoredAndBroadcast)
{
    WindowEventRecorder events;
    Send(WindowMessage(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720));
    EXPECT_EQ(mWindow->mWidth, 1280);
    EXPECT_EQ(mWindow->mHeight, 720);
    EXPECT_EQ(mWindow->mOuterWidth, 1280); // no frame without a native window
    ASSERT_EQ(events.mEvents.size(), 1u);
    EXPECT_EQ(events.mEvents[0], std::make_pair(1280.0f, 720.0f));
    EXPECT_FALSE(events.mFlags[0]);
}

// A clock that stands still until a test moves it. It is at namespace scope because the clock
// source is a plain function, which cannot carry state passed in by the test.
double gFakeNow = 0.0;
double FakeNow()
{
    return gFakeNow;
}

TEST_F(WindowProcTest, MovingOrResizingRestartsTheFrameClock)
{
    SetClockSource(&FakeNow);
    FRC* frc = GetInstance<FRC>();
    frc->mFrameStartTime = 1.0;
    gFakeNow = 7.5;
    Send(WindowMessage(SDL_WINDOWEVENT_MOVED, 40, 40));
    EXPECT_EQ(frc->mFrameStartTime, 7.5);
    gFakeNow = 9.0;
    Send(WindowMessage(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    EXPECT_EQ(frc->mFrameStartTime, 9.0);
    gFakeNow = 11.0;
    // A repaint is not a move or resize, so the start time has to stay at 9.0 although the clock
    // says 11.0.
    Send(WindowMessage(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_EQ(frc->mFrameStartTime, 9.0);
}

TEST_F(WindowProcTest, CloseAndQuitEndTheLoop)
{
    EXPECT_TRUE(mWindow->mbOpen);
    Send(WindowMessage(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(mWindow->mbOpen);
    // Opened again by hand, or the quit check below would pass on the flag the close message left.
    mWindow->mbOpen = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_FALSE(mWindow->mbOpen);
}

TEST_F(WindowProcTest, AQuickAltF4TapInOnePumpClosesTheWindow)
{
    // No Update is called in this test, so the closing has to happen in WindowProc while the
    // messages arrive.
    Send(KeyMessage(SDLK_F4, true));
    Send(KeyMessage(SDLK_F4, false));
    EXPECT_TRUE(mWindow->mbOpen) << "F4 alone closes nothing";

    // Press and release both arrive before the frame loop looks at the key table.
    Send(KeyMessage(SDLK_LALT, true));
    Send(KeyMessage(SDLK_F4, true));
    Send(KeyMessage(SDLK_F4, false));
    Send(KeyMessage(SDLK_LALT, false));
    EXPECT_FALSE(mWindow->mbOpen);
}

TEST_F(WindowProcTest, FullScreenBookkeepingAndEvents)
{
    WindowEventRecorder events;
    mWindow->SetSize(1600, 900);
    // SetSize sends its own event, which would spoil the counts below.
    events.mEvents.clear();

    mWindow->SetFullscreen(false); // already windowed: nothing
    EXPECT_TRUE(events.mEvents.empty());

    mWindow->SetFullscreen(true);
    EXPECT_TRUE(mWindow->mbFullscreen);
    EXPECT_EQ(mWindow->mStyle, kFullscreenStyle);
    EXPECT_EQ(mWindow->mSavedWidth, 1600);
    EXPECT_EQ(mWindow->mSavedHeight, 900);
    mWindow->SetFullscreen(true); // the second call changes nothing and sends nothing
    EXPECT_EQ(events.mEvents.size(), 1u);

    mWindow->SetFullscreen(false);
    EXPECT_FALSE(mWindow->mbFullscreen);
    EXPECT_EQ(mWindow->mStyle, kWindowedStyle);
    EXPECT_EQ(mWindow->mWidth, 1600);
    EXPECT_EQ(mWindow->mHeight, 900);
    ASSERT_EQ(events.mEvents.size(), 2u);
    EXPECT_EQ(events.mEvents[1], std::make_pair(1600.0f, 900.0f));
}

// Start-up failures, with SDL's video driver chosen so that they happen for real.
class WindowCreateFailure : public WindowProcTest
{
  protected:
    void SetUp() override
    {
        WindowProcTest::SetUp();
        SetMessageBoxRecording(true, BoxAnswer::Ok);
        // The text is copied, since a later setenv may invalidate what getenv returned.
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            mOldDriver = old;
    }
    void TearDown() override
    {
        // SDL's video side is shut down while the test's driver is still named in the environment;
        // the old value then applies to the next start.
        ShutdownPlatform();
        // Empty stands for not set before, so the variable is removed rather than set to nothing.
        if (mOldDriver.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", mOldDriver.c_str(), 1);
        WindowProcTest::TearDown();
    }
    std::string mOldDriver;
};

TEST_F(WindowCreateFailure, NoVideoSystemShowsTheRegistrationBox)
{
    // SDL looks at this variable when its video system starts, so it has to be set before Create.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(mWindow->Create());
    EXPECT_FALSE(mWindow->mbOpen);
    EXPECT_EQ(gWindowHandle, nullptr);
    // One box: Create must give up at the first failure and not go on to the window's own error.
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mCaption, "Windows Desktop Guided Tour");
    EXPECT_EQ(RecordedMessageBoxes()[0].mText, "Call to RegisterClassEx failed!");
}

TEST_F(WindowCreateFailure, NoOpenGLWindowShowsTheCreationBox)
{
    // SDL's dummy video driver starts, but has no OpenGL: the window cannot be made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(mWindow->Create());
    EXPECT_FALSE(mWindow->mbOpen);
    EXPECT_EQ(gWindowHandle, nullptr);
    EXPECT_FALSE(mWindow->HasGLContext());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mCaption, "Windows Desktop Guided Tour");
    EXPECT_EQ(RecordedMessageBoxes()[0].mText, "Call to CreateWindow failed!");
    // Nothing is left to misuse afterwards.
    mWindow->SwapBuffers();
    // With no window or context these calls must simply come back, and SetVsync has to answer
    // false.
    mWindow->SetSize(100, 100);
    EXPECT_FALSE(mWindow->SetVsync(true));
}

} // namespace
