// One fight frame: two test fighters walking and attacking, with the logic (state machines, skeleton
// advance, events), the rigid bodies and the collision pass, beside the 60 Hz frame budget.
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FrameDriver.h"
#include "Fight/TestFighter.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace
{

using namespace KROTest::Fight;

void Command(KRO::Fighter* f, const char* name)
{
    KRO::InputCompEvent e(true, name);
    f->OnInputCompEvent(&e);
}

void BM_FightFrame(benchmark::State& state)
{
    FrameDriver driver;
    LoadFightScene(TwoFighterScene());
    KRO::Fighter* p1 = FindFighter("Player1");
    KRO::Fighter* p2 = FindFighter("Player2");
    int frame = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // A short script on a loop: walk in, attack, chain, step back to the start marks.
        const int phase = frame % 120;
        if (phase == 0)
        {
            p1->mTransform->mLocal.position.x = -600.0f;
            p2->mTransform->mLocal.position.x = 500.0f;
            Command(p1, "WalkF");
            Command(p2, "WalkF");
        }
        else if (phase == 30)
        {
            Command(p1, "Kick");
            Command(p2, "Horizontal");
        }
        else if (phase == 40)
        {
            Command(p1, "Vertical");
            Command(p2, "Kick");
        }
        driver.Step();
        ++frame;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = perFrame * 1e6;
    // The frame's share of the 16.7 ms budget of a 60 Hz frame.
    state.counters["budget_ratio"] = perFrame / 0.0167;
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

} // namespace
