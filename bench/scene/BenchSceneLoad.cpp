// Cost of loading a scene of N sprites (a transform and a renderable each, every other one with a rigid body
// and a collider, depths spread over 16 layers) and of clearing it again, beside the JSON parse of the same
// text alone. One iteration does all three in turn, so the ratios come from one run:
//   BM_LoadAndClear/N   counters parse_ms, load_ms (objects made and initialised from the parsed document),
//                       clear_ms, x_parse ((parse + load + clear) / parse)
// Needs a display (run under Xvfb with Mesa).
#include "GfxBenchSupport.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <nlohmann/json.hpp>

#include <chrono>

using namespace KRO;
using namespace KRO::BenchSupport;

namespace
{

std::string SceneText(int count)
{
    json objects = json::array();
    for (int i = 0; i < count; ++i)
    {
        json components = json::array();
        components.push_back({{"_type", "TransformComp"},
                              {"Position",
                               {static_cast<float>(i % 100) * 12.0f, static_cast<float>(i / 100) * 12.0f,
                                static_cast<float>((i * 7) % 16)}},
                              {"Rotation", 0.0},
                              {"Scale", {10.0, 10.0}}});
        components.push_back({{"_type", "Renderable"},
                              {"Model", "Quad.model"},
                              {"ShaderProgram", "TextureMap.shader"},
                              {"Texture", "KRO.png"},
                              {"Color R", 1.0},
                              {"Color G", 1.0},
                              {"Color B", 1.0},
                              {"Color A", 1.0}});
        if (i % 2 == 0)
        {
            components.push_back({{"_type", "RigidBody"}});
            components.push_back({{"_type", "Collider"}, {"Scale", {10.0, 10.0}}});
        }
        objects.push_back(
            {{"name", "Sprite" + std::to_string(i)}, {"tag", ""}, {"children", nullptr}, {"components", components}});
    }
    json space = {{"name", "Main"}, {"tag", ""}, {"children", objects}, {"components", json::array()}};
    return json{{"name", "Bench"}, {"spaces", json::array({space})}}.dump();
}

struct Ready
{
    bool Build()
    {
        if (!StartGfx(mStart))
            return false;
        // Every renderable asks for the noise picture as it is made; the game has it loaded from its boot, so
        // the scene here must not pay for a missing file once per sprite.
        auto* noise = new Texture;
        noise->Load("data/Images/noise_map.png");
        Provide<Texture>("noise_map.png", noise);
        Factory* factory = GetInstance<Factory>();
        factory->Register<TransformComp>();
        factory->Register<Renderable>();
        factory->Register<RigidBody>();
        factory->Register<Collider>();
        return true;
    }
    GfxStart mStart;
};

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadAndClear(benchmark::State& state)
{
    if (!BuiltOnce<Ready>().mStart.mGL)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    Scene* scene = GetInstance<Scene>();
    double parse = 0.0, load = 0.0, clear = 0.0;
    size_t objects = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        json document = json::parse(text);
        parse += Since(start);
        start = std::chrono::steady_clock::now();
        scene->ReadScene(document, "bench");
        scene->LateInitializeSpaces();
        load += Since(start);
        objects = scene->mSpaces.empty() ? 0 : scene->mSpaces[0]->mChildren.size();
        start = std::chrono::steady_clock::now();
        scene->ClearScene();
        clear += Since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["parse_ms"] = 1e3 * parse / n;
    state.counters["load_ms"] = 1e3 * load / n;
    state.counters["clear_ms"] = 1e3 * clear / n;
    state.counters["x_parse"] = (parse + load + clear) / parse;
}
BENCHMARK(BM_LoadAndClear)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
