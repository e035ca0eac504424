// The whole game started and ended as the program does: the engine's systems, the game state's boot into the
// intro, a round of menu scenes (main menu, game modes, main menu, ...) and the orderly shutdown, then every
// singleton deleted. A menu scene holds the same objects and the systems the same lists every time it is on,
// and the sanitizer pass runs this with leak detection on, so whatever the game forgets to free at its end
// fails there.
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROScene.h"
#include "Support/GameWindow.h"
#include "Support/SceneCensus.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

// The scenes the test walks through, in order, and what it saw in each (taken a few frames after the change,
// once the scene's components made what they make at their start).
const std::vector<std::string> kWalk = {"MainMenu", "GameModeMenu", "MainMenu", "GameModeMenu", "MainMenu"};
constexpr int kFramesPerScene = 6;

struct Walk
{
    std::vector<KROTest::SceneCensus> seen;
    int frames = 0;
    double started = 0;
};
Walk* gWalk = nullptr;

class WalkingEngine : public MainEngine
{
  protected:
    void Present() override
    {
        MainEngine::Present();
        Walk& w = *gWalk;
        ++w.frames;
        Scene* scene = GetInstance<Scene>();
        if (w.frames % kFramesPerScene != 0 || scene->mbChangeScene)
            return;
        const size_t step = static_cast<size_t>(w.frames / kFramesPerScene) - 1;
        if (step > 0)
            w.seen.push_back(KROTest::TakeSceneCensus());
        if (step < kWalk.size())
            scene->ChangeScene(kWalk[step]);
        else
            GetInstance<Window>()->mbOpen = false;
        // A boot that never gets going must not hold the suite up.
        if (Now() - w.started > 120.0)
            GetInstance<Window>()->mbOpen = false;
    }
};

TEST(GameShutdown, MenuScenesComeBackAlikeAndTheGameEndsWithNothingLeft)
{
    KROTest::GameWindowRun run;
    Walk walk;
    gWalk = &walk;
    walk.started = Now();
    // The boot stays in the intro; the walk asks for every scene itself.
    ASSERT_TRUE(run.Run(new WalkingEngine(),
                        {{"Language", 0},
                         {"Camera Shake", true},
                         {"Vsync", false},
                         {"Player1", 0},
                         {"Player2", 1},
                         {"Player1Skin", 0},
                         {"Player2Skin", 0},
                         {"Map", 0},
                         {"GameMode", 0},
                         {"GameState", 0}},
                        ""));

    ASSERT_EQ(walk.seen.size(), kWalk.size());
    for (size_t i = 0; i < kWalk.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(walk.seen[i].scene, kWalk[i]);
        EXPECT_GT(walk.seen[i].objects, 1);
    }
    // The same scene, the same census, however often it was left and entered.
    for (size_t i = 2; i < kWalk.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(walk.seen[i], walk.seen[i - 2]);
    }
    EXPECT_TRUE(RecordedMessageBoxes().empty());

    // The program's own end: every singleton goes, then the platform layer.
    run.End();
    EXPECT_EQ(FindInstance<Scene>(), nullptr);
    gWalk = nullptr;
}

} // namespace
