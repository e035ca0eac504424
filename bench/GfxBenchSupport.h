#pragma once
// What the GL benchmarks share: the window and graphics start-up, the resources every scene draws with, a
// counter of the GL draw calls, and the two timed loops of a frame (the CPU's submission alone, and the wait
// for the GPU plus the buffer swap). Needs a display (run under Xvfb with Mesa).
#include "AllocationCounter.h"
#include "Support/GLTestContext.h"

#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROResourceManager.h"

#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/Transform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace KRO::BenchSupport
{

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Files `object` under `name` in the resource manager, owned by it.
template <typename T> TResource<T>* Provide(const std::string& name, T* object)
{
    TResource<T>* resource = GetInstance<ResourceManager>()->GetResource<T>(name.c_str());
    object->mName = name;
    resource->SetRawResource(object, true);
    return resource;
}

// The GL context and the resources a scene of textured quads is made of.
struct GfxStart
{
    Test::GLTestContext* mGL = nullptr;
    TResource<Model>* mQuad = nullptr;
    TResource<ShaderProgram>* mProgram = nullptr; // "TextureMap.shader"
    TResource<Texture>* mTexture = nullptr;       // "KRO.png"
};

// Opens the GL test context at kWidth x kHeight as the engine's window (message boxes recorded, a 60 Hz
// step), loads the four shaders, starts the graphics system and files the quad, the texture-map program and
// data/Images/KRO.png. False when there is no context or the graphics system does not start.
bool StartGfx(GfxStart& start);

// From now on every glDrawElementsBaseVertex and glDrawElementsInstancedBaseVertex of the engine is counted.
void CountDrawCalls();

// Times Graphics::RenderCameras alone (the GPU's share is waited for outside the timing) and reports the draw
// calls of one frame as "draw_calls". `ready` false (no GL context) skips the benchmark.
void RunSubmitFrames(benchmark::State& state, bool ready);

// Times the wait for the GPU plus the buffer swap of `gl`, the frame itself submitted outside the timing.
void RunFinishAndSwap(benchmark::State& state, bool ready, Test::GLTestContext* gl);

// The yardstick of the draw path: the same quads as one vertex buffer, transformed on the CPU, sent and drawn in
// one call with the texture-map program.
class BatchedQuads
{
  public:
    // Up to `capacity` quads; needs the context of StartGfx.
    explicit BatchedQuads(int capacity);
    ~BatchedQuads();
    // One frame: the window cleared, every quad's six corners placed by its world transform, one upload and one
    // draw through `viewProj` with `texture` on unit 0.
    void Submit(const std::vector<Transform>& quads, const KRMtx44& viewProj, const GfxStart& start);

  private:
    Model* mModel = nullptr;
};

// Wall-clock milliseconds of `work`.
template <typename F> double MillisecondsOf(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The counters of a pass measured against one batched draw of the same quads: pass_ms, batched_ms, x_batched,
// allocs_per_frame (of the last pass) and allocs_total (every allocation of the process so far, the proof that
// the counter counts). `pass` and `batched` are summed over the iterations. Inline, so that only the benchmarks
// that use it link the allocation counter.
inline void ReportAgainstBatched(benchmark::State& state, double pass, double batched, int64_t allocations)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["pass_ms"] = pass / n;
    state.counters["batched_ms"] = batched / n;
    state.counters["x_batched"] = pass / batched;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations);
    state.counters["allocs_total"] = static_cast<double>(AllocationCount());
}

// One scene of type S, built on first use and left to the end of the process: the engine's registries it fills
// are themselves statics that may be gone before any destructor of ours would run.
template <typename S> S& BuiltOnce()
{
    static S* scene = new S;
    static bool built = scene->Build();
    if (!built)
        std::fprintf(stderr, "no GL 3.3 context: %s\n", Test::GLTestContext::Error().c_str());
    return *scene;
}

} // namespace KRO::BenchSupport
