// The Cat stage in the real engine and window (run under X, e.g. xvfb-run, from the repository root): one whole
// stage frame (logic, physics, collision, every space drawn, the swap) against the 16.7 ms budget of a 60 Hz
// frame, and the stage scene's load against the same load of the intro scene.
#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROScene.h"
#include "Support/NoPads.h"
#include "Support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace
{

using namespace KRO;

class StageEngine : public MainEngine
{
  public:
    void Step(IGameState* state) { RunFrame(state); }
};

struct Booted
{
    Booted()
    {
        DeleteAllSingletons();
        SetPadSource(&mPads);
        SetMessageBoxRecording(true, BoxAnswer::Ok);
        mScratch = KROTest::MakeScratchFolder("bench_stage");
        mXdg.Set(mScratch);
        mEngine = new StageEngine();
        SingletonRegistry()[MainEngine::GetStaticType()] = mEngine;
        mEngine->mSettings = {{"Language", 0}, {"Camera Shake", true}, {"Vsync", false},   {"Player1", 2},
                              {"Player2", 3},  {"Player1Skin", 0},     {"Player2Skin", 0}, {"Map", 2},
                              {"GameMode", 1}};
        mbReady = mEngine->Initialize();
        mState = new Editor();
        mState->Load();
        GetInstance<Scene>()->LateInitializeSpaces();
        mEngine->Step(mState);
    }
    ~Booted()
    {
        mState->Unload();
        delete mState;
        DeleteAllSingletons();
        ShutdownPlatform();
        SetPadSource(nullptr);
        SetMessageBoxRecording(false);
        mXdg.Restore();
        KROTest::RemoveScratchFolder(mScratch);
    }
    // Seconds for the frame that carries out a change to `name`.
    double Load(const char* name)
    {
        GetInstance<Scene>()->ChangeScene(name);
        const auto began = std::chrono::steady_clock::now();
        mEngine->Step(mState);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }

    KROTest::NoPads mPads;
    KROTest::XdgDataHomeOverride mXdg;
    std::string mScratch;
    StageEngine* mEngine = nullptr;
    Editor* mState = nullptr;
    bool mbReady = false;
};

void BM_StageFrame(benchmark::State& state)
{
    Booted boot;
    if (!boot.mbReady)
    {
        state.SkipWithError("the engine did not start (no X display?)");
        return;
    }
    boot.Load("BGCat");
    for (int i = 0; i < 120; ++i) // into the countdown, the fighters idling
        boot.mEngine->Step(boot.mState);
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state)
        boot.mEngine->Step(boot.mState);
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / state.iterations();
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["budget_ratio"] = perFrame / 0.0167;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_StageLoad(benchmark::State& state)
{
    Booted boot;
    if (!boot.mbReady)
    {
        state.SkipWithError("the engine did not start (no X display?)");
        return;
    }
    double stage = 0.0, intro = 0.0;
    int loads = 0;
    for (auto _ : state)
    {
        intro += boot.Load("IntroScene");
        stage += boot.Load("BGCat");
        ++loads;
    }
    state.counters["stage_load_ms"] = stage / loads * 1e3;
    state.counters["intro_load_ms"] = intro / loads * 1e3;
    state.counters["load_ratio"] = stage / intro;
}
BENCHMARK(BM_StageLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
