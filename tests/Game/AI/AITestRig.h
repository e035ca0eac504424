#pragma once
// What the computer-opponent tests drive: a scene space with the two fighters' objects (a bare Fighter on
// each, only its fields used), the AI component started the way its object starts it, scripted state
// reports from the opponent, a fake clock for the think pause and the seeded random service.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/AI/KROAIComp.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/KROGameRandom.h"
#include "Support/EngineTest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KROTest::AI
{

inline double gNow = 0.0;
inline double FakeNow()
{
    return gNow;
}

using Draws = std::vector<int32_t>;

// A draw as the roll it makes (0..100).
inline float RollOf(int32_t draw)
{
    return static_cast<float>(draw) / 32767.0f * 100.0f;
}

// Seeds the random service with the first seed whose next `count` draws satisfy `want`, so a test can ask
// for "Kick drawn, its chance passed" without replacing the service. Returns the draws that seed gives.
Draws SeedWhere(size_t count, const std::function<bool(const Draws&)>& want);

class AIRig
{
  public:
    // `aiSetting` < 0: no "AI" key in the settings.
    explicit AIRig(int aiSetting = -1);
    ~AIRig();

    // Declared first: it resets the singletons and records boxes and reports before anything below exists,
    // and resets them again after.
    KROTest::EngineReset mEngine;

    // The computer's object "Player2" at x 0 facing +1 with an AI component of type T; the opponent
    // "Player1" at x 2000. Both in the space "Main". Runs the component's OnCreate and LateInitialize.
    template <typename T> T* Start()
    {
        T* ai = mAIObject->AddComp<T>();
        mAI = ai;
        ai->OnCreate();
        ai->LateInitialize();
        ai->Update();
        Subscribe();
        return ai;
    }

    // The opponent reports `state` at world x `x`.
    void Report(const std::string& state, float x);
    // Places an object tagged "Bullet" at local x `x` (one per rig).
    void Bullet(float x);
    void SetAIX(float x);

    KRO::GameObject* mOpponentObject = nullptr;
    KRO::GameObject* mAIObject = nullptr;
    KRO::Fighter* mOpponent = nullptr;
    KRO::Fighter* mOwnFighter = nullptr;
    KRO::TransformComp* mOwnTransform = nullptr;
    KRO::AIComp* mAI = nullptr;
    KRO::GameObject* mBullet = nullptr;
    KRO::Space* mSpace = nullptr;
    std::vector<std::string> mSent; // every ChangeStateEvent the component sent, in order

  private:
    void Subscribe();
    bool OnChangeState(KRO::ChangeStateEvent* e);
};

} // namespace KROTest::AI
