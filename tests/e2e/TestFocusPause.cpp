// The engine's real start-up, window and frame loop on a private X server with a window manager (started by
// fraygrove_e2e.sh), with the keyboard focus moved to another program's window and back by xdotool, as a
// user's click would. Until the game's systems exist nothing on screen shows the pause, so the engine's
// simulation and paused-view steps are counted instead.
#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Support/EngineTest.h"
#include "Support/NoPads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace KRO;
using namespace std::chrono_literals;

namespace
{

std::atomic<int> gPasses{0};
std::atomic<int> gSimulatedPasses{0};
std::atomic<int> gPausedPasses{0};
std::atomic<bool> gPaused{false};
std::atomic<bool> gStop{false};

class CountingEngine : public MainEngine
{
  protected:
    void UpdateLogic() override { ++gSimulatedPasses; }
    void DrawColliderOutlines() override { ++gPausedPasses; }
    void Present() override
    {
        MainEngine::Present();
        gPaused = mbPaused;
        ++gPasses;
        if (gStop)
            GetInstance<Window>()->mbOpen = false;
    }
};

using KROTest::NoPads;

// Runs a shell command; its standard output without the final line end.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

template <typename Pred> bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        if (pred())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return pred();
}

// The simulation steps keep coming: a few more passes within 3 s (a loaded machine draws slowly).
bool SimulationAdvances()
{
    const int before = gSimulatedPasses;
    return WaitFor([before] { return gSimulatedPasses >= before + 3; }, 3000ms);
}

// Not one simulation step over half a second.
bool SimulationStill()
{
    const int before = gSimulatedPasses;
    std::this_thread::sleep_for(500ms);
    return gSimulatedPasses == before;
}

TEST(FocusEndToEnd, FocusLossPausesAndFocusGainResumes)
{
    KROTest::EngineReset reset;
    reset.Begin();
    NoPads noPads;
    SetPadSource(&noPads);
    auto* engine = new CountingEngine();
    SingletonRegistry()[MainEngine::GetStaticType()] = engine;
    ASSERT_TRUE(engine->Initialize());

    std::mutex mutex;
    std::vector<std::string> failures;
    auto check = [&](bool ok, const std::string& what)
    {
        if (!ok)
        {
            std::lock_guard<std::mutex> lock(mutex);
            failures.push_back(what);
        }
        return ok;
    };

    std::thread driver(
        [&]
        {
            const std::string game = Shell("xdotool search --sync --name '^Fraygrove$' | head -n 1");
            if (check(!game.empty(), "no Fraygrove window"))
            {
                Shell("xdotool windowactivate --sync " + game);
                check(WaitFor([] { return !gPaused && gPasses > 3; }), "the focused game is paused");
                check(SimulationAdvances(), "the focused game does not simulate");

                // Another program's window takes the focus.
                const std::string pid = Shell(
                    "xmessage -title FocusThief -geometry 300x100+100+100 'focus thief' >/dev/null 2>&1 & echo $!");
                const std::string thief = Shell("xdotool search --sync --name '^FocusThief$' | head -n 1");
                if (check(!thief.empty(), "no second window"))
                {
                    Shell("xdotool windowactivate --sync " + thief);
                    check(WaitFor([] { return gPaused.load(); }), "losing the focus did not pause");
                    const int pausedBefore = gPausedPasses;
                    check(SimulationStill(), "the simulation ran while paused");
                    check(WaitFor([pausedBefore] { return gPausedPasses >= pausedBefore + 3; }),
                          "the paused view was not drawn");

                    Shell("xdotool windowactivate --sync " + game);
                    check(WaitFor([] { return !gPaused; }), "regaining the focus did not resume");
                    check(SimulationAdvances(), "the simulation did not resume");
                }
                if (!pid.empty())
                    Shell("kill " + pid);
            }
            gStop = true;
        });

    engine->Run(new IGameState());
    driver.join();
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    EXPECT_GT(gPasses, 0);

    reset.End();
    ShutdownPlatform();
    SetPadSource(nullptr);
}

} // namespace
