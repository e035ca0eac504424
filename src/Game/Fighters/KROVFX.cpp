/*
 * Runs one effect from start to removal: it finds the skeleton on its owner, starts the named
 * animation, and measures how long it lasts. Two routes end it, the elapsed time checked in Update
 * and a skeleton event arriving in callback; both meet in RequestDestroy. The handle is released
 * on every way out, so whoever counts effects by handle stops counting this one.
 */
#include "Game/Fighters/KROVFX.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROBlockKeys.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"

#include <nlohmann/json.hpp>

namespace KRO
{

VFX::~VFX()
{
    // Covers an object deleted without OnDestroy having run; otherwise the handle is already empty
    // here.
    EffectHandles::Release(mHandle);
}

void VFX::FromJson(const json& j)
{
    BlockKeys(j, "VFX block").String("animationName", mAnimationName);
}

void VFX::ToJson(json& j) const
{
    std::string name = mAnimationName;
    if (mSkeleton && mSkeleton->mAnimState)
        if (spine::TrackEntry* entry = mSkeleton->mAnimState->getCurrent(0))
            if (entry->getAnimation())
                name = entry->getAnimation()->getName();
    j["animationName"] = name;
}

void VFX::OnCreate()
{
    mSkeleton = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    mSkeletonRenderable = mOwner ? mOwner->GetComp<SkeletonRenderable>() : nullptr;
}

void VFX::LateInitialize()
{
    LogicComp::LateInitialize();
    // Reset first, so a missing skeleton leaves 0 and not a duration from an earlier run.
    mDuration = 0.0f;
    if (!mSkeleton || !mSkeleton->mSkeleton || !mSkeleton->mAnimState)
        return;
    mSkeleton->mSkeleton->setToSetupPose();
    mSkeleton->mAnimState->setListener(this);
    if (spine::Animation* animation = mSkeleton->FindAnimation(mAnimationName.c_str()))
        mSkeleton->mAnimState->setAnimation(0, animation, true);
    // The duration is read from the track, not from mAnimationName: if that name was not found,
    // whatever already played on track 0 decides the lifetime.
    if (spine::TrackEntry* entry = mSkeleton->mAnimState->getCurrent(0))
        if (spine::Animation* playing = entry->getAnimation())
            if (spine::Animation* found = mSkeleton->FindAnimation(playing->getName().c_str()))
                mDuration = found->getDuration();
}

void VFX::OnDestroy()
{
    // The skeleton component may already be gone (components go in list order), so it is not touched here.
    EffectHandles::Release(mHandle);
    mHandle = {};
}

void VFX::Update()
{
    if (mLife.GetElapsed() > mDuration)
        RequestDestroy();
}

void VFX::callback(spine::AnimationState*, spine::EventType type, spine::TrackEntry*, spine::Event* event)
{
    // The type is tested first because start, end and similar notifications carry no event data to
    // read.
    if (type == spine::EventType_Event && event && event->getData().getName() == "Timer ends")
        RequestDestroy();
}

void VFX::RequestDestroy()
{
    EffectHandles::Release(mHandle);
    mHandle = {};
    // Both end routes can fire for the same effect; the pending flag makes the second request stop
    // here.
    if (!mOwner || mOwner->mbPendingDestroy || !mOwner->mSpace)
        return;
    mOwner->mSpace->DestroyObject(mOwner);
}

} // namespace KRO
