/*
 * Holds both fighters still for a moment after a hit. The impact handler switches off their
 * components and notes each one in a shared list. The per-frame update then counts the time and,
 * once it is up, uses that list to restore the fighters. Impacts are ignored until the late lookup
 * has found both fighters.
 */
#include "Game/Fighters/KROFrameFreeze.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Game/Fighters/KROFightEvents.h"

#include <algorithm>

namespace KRO
{

namespace
{

GameObject* FindTagged(const char* tag)
{
    // Spaces are searched in list order and the first match wins.
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* object = FindByTag(tag, space))
            return object;
    return nullptr;
}

} // namespace

void FrameFreeze::OnCreate()
{
    GetInstance<EventSystem>()->Subscribe(nullptr, this, &FrameFreeze::OnImpact);
}

void FrameFreeze::LateInitialize()
{
    mPlayer1 = FindTagged("Player1");
    mPlayer2 = FindTagged("Player2");
}

void FrameFreeze::OnDestroy()
{
    GetInstance<EventSystem>()->Unsubscribe(nullptr, this, &FrameFreeze::OnImpact);
}

bool FrameFreeze::OnImpact(ImpactEvent* event)
{
    if (!mPlayer1 || !mPlayer2 || !event)
        return false;
    Freeze(mPlayer1);
    Freeze(mPlayer2);
    // A strength of 60 gives 60 / 100 / 3 = 0.2 seconds.
    mFreezeLength = event->mStrength / 100.0f / 3.0f;
    mbFreezing = true;
    return false;
}

void FrameFreeze::Freeze(GameObject* fighter)
{
    for (IComp* comp : fighter->mComponents)
    {
        // Skipping what is already off also keeps a second impact during a freeze from listing a
        // component twice.
        if (!comp || comp->GetType()->mName == "SkeletonRenderable" || !comp->mEnabled)
            continue;
        // This component must not sit on a fighter: it would switch itself off here, and its
        // Update has to run to end the freeze.
        comp->SetEnabled(false);
        mSwitchedOff.push_back({fighter, comp});
    }
}

void FrameFreeze::Update()
{
    if (!mbFreezing)
        return;
    mFreezeTime += static_cast<float>(GetInstance<FRC>()->mDt);
    if (mFreezeTime <= mFreezeLength)
        return;
    Release(mPlayer1);
    Release(mPlayer2);
    // Cleared only after both releases, since each picks its own fighter's entries from the one
    // list.
    mSwitchedOff.clear();
    mbFreezing = false;
    mFreezeTime = 0.0f;
}

void FrameFreeze::Release(GameObject* fighter)
{
    if (!fighter)
        return;
    for (const Switched& switched : mSwitchedOff)
    {
        if (switched.mObject != fighter)
            continue;
        // A component removed during the freeze is gone from the list and must not be touched.
        const auto& comps = fighter->mComponents;
        // Compares pointers only; the component is not dereferenced until it is found.
        if (std::find(comps.begin(), comps.end(), switched.mComp) == comps.end())
            continue;
        if (switched.mComp->GetType()->mName != "Renderable")
            switched.mComp->SetEnabled(true);
    }
    if (auto* renderer = fighter->GetComp<SkeletonRenderable>())
        renderer->mShaderProgram = GetInstance<ResourceManager>()->GetResource<ShaderProgram>("TextureMap.shader");
}

} // namespace KRO
