// One computer-opponent decision (a state report through the event system into AIComp, with its rolls and
// the command it sends) and one input update (Input::Update with both players' InputComp handlers, then both
// components' updates), in nanoseconds.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FightClock.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROInputComp.h"
#include "Game/KROGameRandom.h"
#include "NoPads.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace
{

using namespace KRO;

GameObject* FighterObject(Space* space, const char* tag, float x)
{
    auto* object = new GameObject();
    object->mTag = tag;
    object->mName = tag;
    auto* transform = object->AddComp<TransformComp>();
    transform->mLocal.position.x = transform->mWorld.position.x = x;
    object->AddComp<Fighter>();
    space->AddChild(object);
    return object;
}

void BM_AIDecision(benchmark::State& state)
{
    DeleteAllSingletons();
    KROTest::Fight::FakeClock::Install();
    GameRandom::Seed(7);
    GetInstance<MainEngine>()->mSettings = json{{"AI", 2}};
    Space* space = GetInstance<Scene>()->GetOrCreateSpace("Main");
    GameObject* opponent = FighterObject(space, "Player1", 1500.0f);
    GameObject* computer = FighterObject(space, "Player2", 0.0f);
    auto* ai = computer->AddComp<YokaiAIComp>();
    ai->OnCreate();
    ai->LateInitialize();
    ai->Update();
    // The reports a fight brings: idling afar and near, attacks in and out of reach, a jump.
    const char* states[] = {"Idle", "Kick", "WalkF", "Horizontal", "Idle", "JumpPrep", "Vertical", "Block"};
    const float xs[] = {1500.0f, 400.0f, 900.0f, 760.0f, 300.0f, 600.0f, 450.0f, 200.0f};
    StateInfoEvent report;
    EventSystem* events = GetInstance<EventSystem>();
    int i = 0;
    for (auto _ : state)
    {
        report.mStateName = states[i & 7];
        report.mX = xs[i & 7];
        events->Trigger(report, opponent);
        KROTest::Fight::FakeClock::Advance(0.1); // think pauses end now and then
        ++i;
    }
    GetInstance<Scene>()->DestroySpaces();
    DeleteAllSingletons();
    KROTest::Fight::FakeClock::Uninstall();
}
BENCHMARK(BM_AIDecision)->Unit(benchmark::kNanosecond);

void BM_InputUpdate(benchmark::State& state)
{
    DeleteAllSingletons();
    KROTest::Fight::FakeClock::Install();
    KROTest::NoPads pads;
    SetPadSource(&pads);
    GetInstance<FRC>()->mDt = 1.0 / 60.0;
    Input* input = GetInstance<Input>();
    input->Initialize();
    GameObject* objects[2];
    InputComp* comps[2];
    for (int p = 0; p < 2; ++p)
    {
        objects[p] = new GameObject();
        objects[p]->mTag = p == 0 ? "Player1" : "Player2";
        objects[p]->AddComp<Fighter>();
        comps[p] = objects[p]->AddComp<InputComp>();
        comps[p]->OnCreate();
        comps[p]->LateInitialize();
    }
    // A walk held by each player, and the first player's Kick tapped every eighth frame.
    input->mKeys['D'] = 1;
    input->mKeys[kVkLeft] = 1;
    int frame = 0;
    for (auto _ : state)
    {
        input->mKeys['F'] = (frame & 7) < 2 ? 1 : 0;
        input->Update();
        comps[0]->Update();
        comps[1]->Update();
        KROTest::Fight::FakeClock::Advance(1.0 / 60.0);
        ++frame;
    }
    delete objects[0];
    delete objects[1];
    DeleteAllSingletons();
    SetPadSource(nullptr);
    KROTest::Fight::FakeClock::Uninstall();
}
BENCHMARK(BM_InputUpdate)->Unit(benchmark::kNanosecond);

} // namespace
