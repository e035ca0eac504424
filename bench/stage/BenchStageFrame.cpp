// One fight frame on the test stage: two Cats (Player 1 scripted through the keys, walking in, attacking,
// blocking, jumping, dashing on a loop), the four spaces' cameras with their controllers, the hit-stop and the
// effects; timed are the frame's logic, rigid bodies, collision and space update plus the CPU side of drawing
// the four cameras (the GPU's share is waited for outside the timing). Reported beside the 16.7 ms budget.
#include "GfxBenchSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROScene.h"
#include "Fight/FrameDriver.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROFightEvents.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <chrono>

namespace
{

using namespace KRO;
using namespace KROTest::Fight;

void PlayerScript(int frame, Input& input)
{
    struct Press
    {
        int mFrom, mTo;
        int mKey;
    };
    static constexpr Press kScript[] = {
        {60, 100, 'D'},  {104, 110, 'F'}, {140, 146, 'G'}, {170, 210, kVkShift}, {220, 226, 'R'},
        {250, 256, 'W'}, {290, 296, 'D'}, {304, 310, 'D'}, {330, 360, 'A'},      {370, 376, 'F'},
    };
    const int t = frame % 420;
    for (const Press& p : kScript)
    {
        if (t == p.mFrom)
            input.mKeys[p.mKey] = 1;
        else if (t == p.mTo)
            input.mKeys[p.mKey] = 0;
    }
}

struct StageScene
{
    bool Build()
    {
        BenchSupport::GfxStart start;
        if (!BenchSupport::StartGfx(start))
            return false;
        mDriver = new FrameDriver(77u, true); // kept to the end of the process, as the engine's registries are
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->RegisterImporters();
        for (const char* folder : {"data/Images/", "data/Atlas/", "data/Archetypes/", "data/Shaders/"})
            resources->LoadFolder(folder);
        GetInstance<MainEngine>()->mSettings["Camera Shake"] = true;
        GetInstance<Scene>()->ChangeScene("TestStage");
        mDriver->Step(1);
        if (GetInstance<Scene>()->mSpaces.size() != 4)
            return false;
        mP1 = FindFighter("Player1");
        mP2 = FindFighter("Player2");
        if (!mP1 || !mP2)
            return false;
        mP1->mSkeleton->SetSkin("NEUTRAL");
        mP2->mSkeleton->SetSkin("CORRUPTED");
        mDriver->mKeyScript = PlayerScript;
        return true;
    }
    FrameDriver* mDriver = nullptr;
    Fighter* mP1 = nullptr;
    Fighter* mP2 = nullptr;
};

void BM_StageFrame(benchmark::State& state)
{
    StageScene& scene = BenchSupport::BuiltOnce<StageScene>();
    if (!scene.mDriver || !scene.mP1)
    {
        state.SkipWithError("no GL context or no stage");
        return;
    }
    Graphics* gfx = GetInstance<Graphics>();
    double logicSeconds = 0.0, drawSeconds = 0.0;
    for (auto _ : state)
    {
        // Nobody is knocked out: both are refilled at the start of every loop of the script.
        if (scene.mDriver->mFrame % 420 == 0)
            scene.mP1->mHealth = scene.mP2->mHealth = 1000.0f;
        const auto t0 = std::chrono::steady_clock::now();
        scene.mDriver->Step();
        const auto t1 = std::chrono::steady_clock::now();
        gfx->RenderCameras();
        const auto t2 = std::chrono::steady_clock::now();
        glFinish(); // the GPU's share stays out of the timing
        logicSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["logic_us"] = logicSeconds / n * 1e6;
    state.counters["draw_cpu_us"] = drawSeconds / n * 1e6;
    state.counters["budget_ratio"] = (logicSeconds + drawSeconds) / n / 0.0167;
}
BENCHMARK(BM_StageFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
