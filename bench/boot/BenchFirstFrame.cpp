// Time from process start to the first presented frame of the real boot: what main does (single-instance
// lock, settings, every system, the game state's boot of our data set, the first scene's late start) up to
// the first buffer swap. One boot per process, so the process start is really this boot's; boot_timing.sh
// runs it several times. Needs an X display; run from the repository root.
//
// Counters: since_exec_ms (from the kernel's start time of the process, 10 ms steps), since_main_ms
// (from the first code of this program, microsecond steps), and one <stage>_ms per stage of the start (see
// below) with after_gl_ms, the sum of every stage after the GL context.
#include "Engine/Core/KROBootTimeline.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Platform/KROSingleInstance.h"
#include "Engine/Platform/KROWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;
const Clock::time_point gProgramStart = Clock::now();

double BootClockSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// When the kernel started this process, on the boot clock; negative when unknown.
double ProcessStartSeconds()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22, counted after the command name, which is in parentheses and may hold blanks.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    size_t pos = close + 2;
    for (int field = 3; field < 22 && pos != std::string::npos; ++field)
        pos = text.find(' ', pos) + 1;
    if (pos == std::string::npos || pos == 0)
        return -1.0;
    const double ticks = std::stod(text.substr(pos, text.find(' ', pos) - pos));
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct FirstFrame
{
    bool mSeen = false;
    Clock::time_point mAt;
    double mBootClock = 0.0;
    double mCpuSeconds = 0.0; // processor time of the process at that moment
};
FirstFrame gFirst;

// The real engine; it stops after the first frame is on screen.
class TimedEngine : public KRO::MainEngine
{
  protected:
    void Present() override
    {
        MainEngine::Present();
        if (!gFirst.mSeen)
        {
            gFirst.mSeen = true;
            gFirst.mAt = Clock::now();
            gFirst.mBootClock = BootClockSeconds();
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            gFirst.mCpuSeconds = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
        }
        KRO::GetInstance<KRO::Window>()->mbOpen = false;
    }
};

void BM_ProcessStartToFirstFrame(benchmark::State& state)
{
    using namespace KRO;
    const double processStart = ProcessStartSeconds();
    for (auto _ : state)
    {
        if (AcquireSingleInstance(GetSettingsFolder()) == InstanceCheck::AlreadyRunning)
        {
            state.SkipWithError("another copy of the game is running under this settings folder");
            return;
        }
        auto* engine = new TimedEngine();
        SingletonRegistry()[MainEngine::GetStaticType()] = engine;
        LoadSettingsAtStart(engine->mSettings);
        if (!engine->Initialize())
        {
            state.SkipWithError("the engine did not start (is there an X display?)");
            return;
        }
        engine->Run(new Editor());
        DeleteAllSingletons();
        ShutdownPlatform();
        if (!gFirst.mSeen)
        {
            state.SkipWithError("no frame was presented (did the boot find data/Scenes/IntroScene.json?)");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(gFirst.mAt - gProgramStart).count());
    }
    state.counters["since_main_ms"] = 1000.0 * std::chrono::duration<double>(gFirst.mAt - gProgramStart).count();
    // The stages, each from the end of the one before: up to the GL context (window, input, clock,
    // importers, graphics and GUI), language tables, audio, the remaining systems, component registration,
    // the resource scan, the start of the texture decode (the pictures decode in the background from there;
    // the first scene's own pictures are decoded when it asks for them, in its time), the first scene (less its
    // font bakes, shown apart as fonts),
    // full screen, the scene start, the rest of the editor's load, the late start and the first frame.
    // <stage>_ms is the time on the clock; <stage>_cpu_ms the processor time of every thread of the process,
    // the steadier figure on a busy machine. after_gl_ms is everything after the GL context.
    auto last = gProgramStart;
    double lastCpu = 0.0;
    std::chrono::steady_clock::time_point glReady{};
    double glReadyCpu = 0.0;
    for (const BootMark& mark : BootMarks())
    {
        double ms = 1000.0 * std::chrono::duration<double>(mark.mAt - last).count();
        const double cpuMs = 1000.0 * (mark.mCpuSeconds - lastCpu);
        if (mark.mStage == "first_scene")
            ms -= 1000.0 * BootStageTime("fonts"); // its processor time keeps the fonts
        state.counters[mark.mStage + "_ms"] = ms;
        if (mark.mStage != "window" && mark.mStage != "gl_context")
            state.counters[mark.mStage + "_cpu_ms"] = cpuMs;
        if (mark.mStage == "gl_context")
        {
            glReady = mark.mAt;
            glReadyCpu = mark.mCpuSeconds;
        }
        last = mark.mAt;
        lastCpu = mark.mCpuSeconds;
    }
    state.counters["fonts_ms"] = 1000.0 * BootStageTime("fonts");
    // The main thread's wait at the finish of the background decode, after the first frame (not part of it).
    state.counters["texture_wait_ms"] = 1000.0 * BootStageTime("texture_wait");
    // The fonts baked ahead of their import, each on a thread of its own: its own time there (fonts_ms is then
    // the main thread's part: the wait for the bake and the fill of its texture).
    if (BootStagePieces("font_bake") > 0)
        state.counters["font_bake_ms"] = 1000.0 * BootStageTime("font_bake") / BootStagePieces("font_bake");
    // Each font's atlas ready for drawing: rasterised, checked against its PNG and in its texture.
    if (BootStagePieces("fonts") > 0)
        state.counters["ms_per_atlas"] = 1000.0 * BootStageTime("fonts") / BootStagePieces("fonts");
    const double cpuAtFrame = gFirst.mCpuSeconds;
    state.counters["first_frame_cpu_ms"] = 1000.0 * (cpuAtFrame - lastCpu);
    state.counters["first_frame_ms"] = 1000.0 * std::chrono::duration<double>(gFirst.mAt - last).count();
    if (glReadyCpu > 0.0)
        state.counters["after_gl_cpu_ms"] = 1000.0 * (cpuAtFrame - glReadyCpu);
    if (glReady != std::chrono::steady_clock::time_point{})
        state.counters["after_gl_ms"] = 1000.0 * std::chrono::duration<double>(gFirst.mAt - glReady).count();
    if (processStart >= 0.0)
        state.counters["since_exec_ms"] = 1000.0 * (gFirst.mBootClock - processStart);
}

} // namespace

BENCHMARK(BM_ProcessStartToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
