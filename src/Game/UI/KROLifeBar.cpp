/*
 * Turns health events into the position of one skeleton bone. OnCreate gives the owner's skeleton
 * components their resources; LateInitialize then subscribes the handlers, looks up the bones and
 * measures their distance, so it has to come second. From there OnHealthInfo only stores a health
 * and switches the looping pose, while OnPostAnim does the moving from the stored healths each
 * time the skeleton reports an animation update. Unsubscribe serves both OnDestroy and the
 * destructor and may run twice.
 */
#include "Game/UI/KROLifeBar.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"

#include <cstring>

namespace KRO
{

namespace
{
// Where the divider rests when a side is down: the bar's two end stops.
constexpr float kEndStop = 610.0f;

spine::Bone* FindBone(SkeletonAnimComp* anim, const char* name)
{
    if (!anim || !anim->mSkeleton)
        return nullptr;
    return anim->mSkeleton->findBone(name);
}
} // namespace

LifeBar::~LifeBar()
{
    Unsubscribe();
}

void LifeBar::OnCreate()
{
    mLerpDuration = 0.3f;
    mP1Health = 0.0f;
    mP2Health = 0.0f;
    if (!mOwner)
        return;
    mTransform = mOwner->GetComp<TransformComp>();
    ResourceManager* resources = GetInstance<ResourceManager>();
    mSkeletonAnim = mOwner->GetComp<SkeletonAnimComp>();
    if (mSkeletonAnim)
        mSkeletonAnim->mSpineData = resources->GetResource<SpineData>("LifeBar.spinedata");
    mSkeletonRenderer = mOwner->GetComp<SkeletonRenderable>();
    if (mSkeletonRenderer)
        mSkeletonRenderer->mShaderProgram = resources->GetResource<ShaderProgram>("TextureMap.shader");
    // Both resource fields are filled before either component's OnCreate runs, the skeleton first
    // and its renderer second.
    if (mSkeletonAnim)
        mSkeletonAnim->OnCreate();
    if (mSkeletonRenderer)
        mSkeletonRenderer->OnCreate();
}

void LifeBar::LateInitialize()
{
    LogicComp::LateInitialize();
    // A second late start (a failed scene change re-runs it) must not deliver every event twice.
    EventSystem* events = GetInstance<EventSystem>();
    if (!mbHealthSubscribed)
    {
        events->Subscribe(nullptr, this, &LifeBar::OnHealthInfo);
        mbHealthSubscribed = true;
    }
    // This subscription is keyed by the component, so when the skeleton differs from the one of an
    // earlier late start, the old key is dropped first.
    if (mSkeletonAnim && mSubscribedAnim != mSkeletonAnim)
    {
        if (mSubscribedAnim)
            events->Unsubscribe(mSubscribedAnim, this, &LifeBar::OnPostAnim);
        events->Subscribe(mSkeletonAnim, this, &LifeBar::OnPostAnim);
        mSubscribedAnim = mSkeletonAnim;
    }

    mBarBone = FindBone(mSkeletonAnim, "lifebar_controler");
    spine::Bone* min = FindBone(mSkeletonAnim, "MIN");
    spine::Bone* max = FindBone(mSkeletonAnim, "MAX");
    // Without either end bone the travel is 0, which puts every target of the glide at x 0.
    mTravel = (min && max) ? max->getX() - min->getX() : 0.0f;

    BuildWinPoseNames();
    if (mSkeletonAnim)
    {
        // A mix applies to one direction only, so the pair is registered both ways; each switch
        // then blends over 0.1 seconds.
        mSkeletonAnim->SetMix(mP1WinPose.c_str(), mP2WinPose.c_str(), 0.1f);
        mSkeletonAnim->SetMix(mP2WinPose.c_str(), mP1WinPose.c_str(), 0.1f);
    }
    PlayPose(mP1WinPose);
    mCurrentX = 0.0f;
}

void LifeBar::OnDestroy()
{
    Unsubscribe();
}

std::string LifeBar::PosePart(int side, int character)
{
    static const char* const kLetters = "GPMYR";
    // The limit matches the five letters above: PosePart(0, 2) gives "P1M_", while index 5 gives
    // an empty part.
    if (character < 0 || character > 4)
        return "";
    std::string part = side == 0 ? "P1" : "P2";
    part += kLetters[character];
    part += '_';
    return part;
}

void LifeBar::BuildWinPoseNames()
{
    const json& settings = GetInstance<MainEngine>()->mSettings;
    const int p1 = ReadSettingInt(settings, "Player1", -1);
    const int p2 = ReadSettingInt(settings, "Player2", -1);
    // A mirror match has its own poses: the second fighter is drawn in the mirror part.
    const std::string prefix = PosePart(0, p1) + (p1 == p2 ? std::string("P2R_") : PosePart(1, p2));
    mP1WinPose = prefix + "P1Win";
    mP2WinPose = prefix + "P2Win";
}

bool LifeBar::OnHealthInfo(SendHealthInfoEvent* event)
{
    if (!event || !event->mTag)
        return false;
    if (std::strcmp(event->mTag, "Player1") == 0)
    {
        mP1Health = event->mHealth;
        PlayPose(mP1WinPose);
    }
    else if (std::strcmp(event->mTag, "Player2") == 0)
    {
        mP2Health = event->mHealth;
        PlayPose(mP2WinPose);
    }
    return false;
}

bool LifeBar::OnPostAnim(PostAnimEvent*)
{
    if (!mBarBone)
        return true;
    // Two zero healths would divide by zero and a negative one would push the share outside 0 to
    // 1, so both cases skip the glide. The end stops below are still applied.
    if (mP1Health >= 0.0f && mP2Health >= 0.0f && !(mP1Health == 0.0f && mP2Health == 0.0f))
    {
        // Targets are centred on 0: healths 75 and 25 with a travel of 1000 give 0.75 * 1000 - 500
        // = 250, and equal healths give 0.
        mTargetX = mP1Health / (mP1Health + mP2Health) * mTravel - mTravel * 0.5f;
        if (mTargetX != mCurrentX)
        {
            // The glide completes once the timer reaches the duration: with a fixed step that lands exactly on
            // it, a strict "exceeds" test would leave the bar stuck for the rest of the match.
            if (mLerpTimer < mLerpDuration)
            {
                // mCurrentX stays at the glide's starting point until the glide completes. From 0
                // to 250 with a duration of 0.3, a timer of 0.15 gives 125.
                mBarBone->setX(mCurrentX + (mTargetX - mCurrentX) * mLerpTimer / mLerpDuration);
                mLerpTimer += static_cast<float>(GetInstance<FRC>()->mDt);
            }
            else
            {
                mBarBone->setX(mTargetX);
                mCurrentX = mTargetX;
                mLerpTimer = 0.0f;
            }
        }
    }
    // These come after the glide so that a knocked-out side replaces the x just set; mCurrentX is
    // not changed by them.
    if (mP1Health <= 0.0f)
        mBarBone->setX(-kEndStop);
    if (mP2Health <= 0.0f)
        mBarBone->setX(kEndStop);
    return true;
}

void LifeBar::PlayPose(const std::string& name)
{
    // The pose loops on track 0, so it replaces the previous one there; a name without an
    // animation leaves the running pose alone.
    if (!mSkeletonAnim || !mSkeletonAnim->mAnimState)
        return;
    if (spine::Animation* pose = mSkeletonAnim->FindAnimation(name.c_str()))
        mSkeletonAnim->mAnimState->setAnimation(0, pose, true);
}

void LifeBar::Unsubscribe()
{
    // The keys are only compared, never followed, so a skeleton component already gone is harmless here.
    if (EventSystem* events = FindInstance<EventSystem>())
    {
        if (mbHealthSubscribed)
            events->Unsubscribe(nullptr, this, &LifeBar::OnHealthInfo);
        if (mSubscribedAnim)
            events->Unsubscribe(mSubscribedAnim, this, &LifeBar::OnPostAnim);
    }
    // Clearing both makes a second call do nothing and lets a later LateInitialize subscribe
    // again.
    mbHealthSubscribed = false;
    mSubscribedAnim = nullptr;
}

} // namespace KRO
