// Start-up with the real window under X: the systems that exist come up configured, and the "Vsync" setting
// reaches the context.
#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Support/EngineTest.h"
#include "Support/NoPads.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace KRO;

namespace
{

using KROTest::NoPads;

// Each test runs MainEngine::Initialize against a real window and GL context, then reads back the
// state left in the Window, Input and FRC singletons. Settings go into the engine before
// Initialize, since the swap interval is checked right after it. Teardown has a fixed order: the
// singletons end first, then the platform shuts down, and the pad source is taken away last.
class StartupGLTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        mEngine.Begin(BoxAnswer::Ok);
        SetPadSource(&mNoPads);
    }
    void TearDown() override
    {
        mEngine.End();
        ShutdownPlatform();
        // The source points at a member of this fixture, so it must not stay set once the fixture
        // is gone.
        SetPadSource(nullptr);
    }
    KROTest::EngineReset mEngine;
    NoPads mNoPads;
};

TEST_F(StartupGLTest, InitializeBringsUpWindowInputAndTheLimitedFrameClock)
{
    MainEngine* engine = GetInstance<MainEngine>();
    engine->mSettings = json::object({{"Vsync", true}});
    ASSERT_TRUE(engine->Initialize());
    EXPECT_TRUE(RecordedMessageBoxes().empty());

    Window* window = GetInstance<Window>();
    EXPECT_TRUE(window->mbOpen);
    EXPECT_NE(gWindowHandle, nullptr);
    EXPECT_TRUE(window->HasGLContext());
    EXPECT_EQ(window->mWidth, 1920);

    EXPECT_EQ(GetInstance<Input>()->mPadConnected.size(), 2u);

    FRC* frc = GetInstance<FRC>();
    EXPECT_TRUE(frc->mbLimitFrameRate);
    EXPECT_EQ(frc->mMaxFps, 2000.0);
    // The shortest frame is 1 / 2000 fps = 0.0005 s, and the clock's first step starts at that
    // same value.
    EXPECT_DOUBLE_EQ(frc->mMinFrameTime, 0.0005);
    EXPECT_DOUBLE_EQ(frc->mDt, 0.0005);
    EXPECT_EQ(window->mSwapInterval, 1);
}

TEST_F(StartupGLTest, VsyncSettingIsAppliedWhateverTheDriverDefault)
{
    const struct
    {
        json settings;
        int interval;
    } cases[] = {
        {json::object({{"Vsync", false}}), 0}, {json::object({{"Vsync", true}}), 1}, {json::object(), 1}, // no key: on
    };
    for (const auto& c : cases)
    {
        // Fetched anew in each pass, because the deletion at the end of the previous one destroyed
        // the engine.
        MainEngine* engine = GetInstance<MainEngine>();
        engine->mSettings = c.settings;
        ASSERT_TRUE(engine->Initialize());
        EXPECT_EQ(GetInstance<Window>()->mSwapInterval, c.interval) << c.settings.dump();
        DeleteAllSingletons();
        // With singletons and platform both gone, the next case starts from nothing and cannot
        // inherit this one's swap interval.
        ShutdownPlatform();
    }
}

TEST_F(StartupGLTest, OneFrameOfTheRealLoopPresentsAndEnds)
{
    MainEngine* engine = GetInstance<MainEngine>();
    ASSERT_TRUE(engine->Initialize());
    // A quit request waiting in the queue ends the loop after its first pass.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Pushed after Initialize, as SDL takes events only while its queue is running; 1 means the
    // event was queued.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // Run deletes the state it is given, so it has to come from new.
    engine->Run(new IGameState());
    EXPECT_FALSE(GetInstance<Window>()->mbOpen);
    EXPECT_EQ(GetInstance<FRC>()->mFrameCount, 1);
}

} // namespace
