/*
 * Flies a projectile sideways at the opposing fighter, lands at most one hit and then retires its
 * object by disabling it and clearing its tag. OnCreate binds the components and resources that
 * LateInitialize needs to start the flight animation, choose damage and reach by mName, and find
 * the target. Update then moves the projectile, tests the distance and checks for the end. mbHit
 * ties these steps together: once set, it stops the flight, bars a second hit and lets the end of
 * the animation retire the object.
 */
#include "Game/Fighters/KROBullet.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROBlockKeys.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFighter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{

// The target counts as a square 100 units wide centred on its body box, whatever size that box
// has.
constexpr float kTargetHalfSquare = 50.0f;
constexpr float kAirborneHeight = 200.0f;

// The fighter a projectile flies at on that object: one of the four characters, tried in this order, or
// another character class (a class of its own over Fighter).
Fighter* TargetOn(GameObject* object)
{
    // A missing component or one of another type makes the cast null, and the next name is tried.
    for (const char* type : {"Yokai", "Moth", "Cat", "Mafia"})
        if (auto* fighter = dynamic_cast<Fighter*>(object->GetComp(type)))
            return fighter;
    auto* fighter = object->GetComp<Fighter>(true);
    // A component that is exactly a Fighter is refused; it must be of a derived class.
    return fighter && fighter->GetType() != Fighter::GetStaticType() ? fighter : nullptr;
}

} // namespace

Bullet::Bullet()
{
    // Relies on the base class having put one machine in the list already, which gives the one
    // added here index 1.
    mMachines.emplace_back();
    mMachines[1].mActor = this;
}

Bullet::~Bullet() = default;

void Bullet::FromJson(const json& j)
{
    if (!j.is_object())
        return;
    const BlockKeys keys(j, "Bullet block");
    keys.Float("Velocity", mVelocity);
    keys.Float("Lifetime", mLifetime);
    keys.Int("Skin", mSkin);
    keys.String("SpineDataFile", mSpineDataFile);
    keys.Float("Playback Speed", mPlaybackSpeed);
    keys.String("mName", mName);
}

void Bullet::ToJson(json& j) const
{
    j["Velocity"] = mVelocity;
    j["Lifetime"] = mLifetime;
    j["Skin"] = mSkin;
    j["SpineDataFile"] = mSpineDataFile;
    // The live speed can differ from the member: a Cat2 runs its skeleton at 1.5 without changing
    // mPlaybackSpeed.
    j["Playback Speed"] = mSkeleton ? mSkeleton->mSpeed : mPlaybackSpeed;
    j["mName"] = mName;
    j["Add Delay"] = mAddDelay;
}

void Bullet::OnCreate()
{
    if (!mOwner)
        return;
    mTransform = mOwner->GetComp<TransformComp>();
    mSkeleton = mOwner->GetComp<SkeletonAnimComp>();
    ResourceManager* resources = GetInstance<ResourceManager>();
    // Assigned before the skeleton's own OnCreate is called below, so the data is in place by
    // then.
    if (mSkeleton)
        mSkeleton->mSpineData =
            resources->GetResource<SpineData>(mSpineDataFile.empty() ? "VFX.spinedata" : mSpineDataFile.c_str());
    mSkeletonRenderable = mOwner->GetComp<SkeletonRenderable>();
    if (mSkeletonRenderable)
        mSkeletonRenderable->mShaderProgram = resources->GetResource<ShaderProgram>("TextureMap.shader");
    for (Logic::StateMachine& machine : mMachines)
    {
        machine.mActor = this;
        for (Logic::State* state : machine.mStates)
            state->mActor = this;
    }
    // A projectile archetype without its skeleton components still flies and hits; it only shows nothing.
    if (mSkeleton)
        mSkeleton->OnCreate();
    if (mSkeletonRenderable)
        mSkeletonRenderable->OnCreate();
    mPlaybackSpeed = 1.0f;
    // Marks a projectile that can still hit; the tag is cleared on impact and in Spend.
    mOwner->mTag = "Bullet";
    BuildStates();
}

void Bullet::LateInitialize()
{
    // Rebuilt from empty so that mSkin indexes the skeleton's own animation order, even after a
    // second run.
    mAnimationNames.clear();
    if (mSkeleton && mSkeleton->mSkeleton)
        for (spine::Animation* animation : mSkeleton->mSkeleton->getData()->getAnimations())
            mAnimationNames.push_back(animation->getName());

    if (mSkeleton && mSkeleton->mSkeleton && mSkeleton->mAnimState)
    {
        mSkeleton->mSkeleton->setToSetupPose();
        // The flight animation by index; an index outside the list plays nothing.
        if (mSkin >= 0 && static_cast<size_t>(mSkin) < mAnimationNames.size())
            Play(mAnimationNames[static_cast<size_t>(mSkin)].c_str(), true);
        else
            Report("Bullet", "\"%s\": skin %d is not an animation index (%zu animations)", mName.c_str(), mSkin,
                   mAnimationNames.size());
        mSkeleton->mAnimState->setListener(this);
        mSkeleton->mSpeed = mPlaybackSpeed;
    }

    if (mName == "Cat")
    {
        mDamage = 10;
        mReach = 200;
    }
    else if (mName == "Cat2")
    {
        mDamage = 80;
        mReach = 200;
        if (mSkeletonRenderable)
            mSkeletonRenderable->mModulationColor.w = 0.0f;
        // Has to follow the general speed assignment above, which would otherwise overwrite it.
        // The colour's fourth component stays 0 until Update sets it to 1 on impact.
        if (mSkeleton)
            mSkeleton->mSpeed = 1.5f;
    }
    else if (mName == "Moth")
    {
        mDamage = 10;
        mReach = 100;
    }
    else if (mName == "Mafia")
    {
        mDamage = 80;
        mReach = 250;
    }
    mbHit = false;

    mTarget = nullptr;
    mTargetBodyBox = nullptr;
    mDirection = 1;
    const char* tag = mbOwnerIsPlayer1 ? "Player2" : "Player1";
    for (Space* space : GetInstance<Scene>()->mSpaces)
    {
        GameObject* object = FindByTag(tag, space);
        if (!object)
            continue;
        mTarget = TargetOn(object);
        // The first space with a tagged object settles the search, even if that object carries no
        // usable fighter and mTarget stays null.
        break;
    }
    // Without a target the projectile keeps direction 1, skips the hit test and flies until its
    // lifetime runs out.
    if (!mTarget)
        return;
    mTargetBodyBox = mTarget->mBodyBox;
    // Flies against the way the target faces at this moment: facing 1 gives direction -1 and a
    // mirrored x scale. A target that turns later does not change the course.
    mDirection = -mTarget->mFacing;
    if (mDirection == -1 && mTransform)
        mTransform->mLocal.scale.x = -mTransform->mLocal.scale.x;
}

void Bullet::OnDestroy()
{
    // The skeleton is compared with the one the owner holds now before it is dereferenced, since
    // it may have been removed first. A listener set by someone else is left alone.
    if (mOwner && mSkeleton && mOwner->GetComp<SkeletonAnimComp>() == mSkeleton && mSkeleton->mAnimState &&
        mSkeleton->mAnimState->getListener() == this)
        mSkeleton->mAnimState->setListener(nullptr);
}

void Bullet::Update()
{
    LogicComp::Update();
    const float dt = static_cast<float>(GetInstance<FRC>()->mDt);
    // Keeps counting after a hit, so a short remaining lifetime cuts the impact animation off.
    mLifetime -= dt;
    if (mVelocity != 0.0f && !mbHit && mTransform)
        mTransform->mLocal.position.x += mVelocity * dt * static_cast<float>(mDirection);

    if (mTarget && mTargetBodyBox && mTransform)
    {
        const KRVec2 p(mTransform->mWorld.position.x, mTransform->mWorld.position.y);
        const KRVec2 t(mTargetBodyBox->mWorld.position.x, mTargetBodyBox->mWorld.position.y);
        // The point of the square nearest to the projectile; inside the square the distance is 0.
        // With the target at x 0, the projectile at x 300 and equal heights, q.x is 50 and the
        // distance 250, so a Mafia projectile (reach 250) hits and a Cat one (200) does not yet.
        const KRVec2 q(std::clamp(p.x, t.x - kTargetHalfSquare, t.x + kTargetHalfSquare),
                       std::clamp(p.y, t.y - kTargetHalfSquare, t.y + kTargetHalfSquare));
        const float distance = std::hypot(q.x - p.x, q.y - p.y);
        if (static_cast<float>(mReach) >= distance && !mbHit)
        {
            mbHit = true;
            if (mOwner)
                mOwner->mTag.clear();
            // An invincible target still gets the TakeDamage call, with 0, but no reaction and no
            // shader change.
            const bool blocked =
                mTarget->mVulnerabilityMachine && mTarget->mVulnerabilityMachine->mName == "Invincible";
            if (blocked)
            {
                mTarget->TakeDamage(0.0f);
            }
            else
            {
                mTarget->TakeDamage(static_cast<float>(mDamage));
                const char* reaction = ChooseReaction();
                // The reaction is null for an unlisted name on a grounded, unstunned target, which
                // then keeps its current action.
                if (reaction && mTarget->mActionMachine)
                    mTarget->mActionMachine->ChangeState(reaction);
            }
            if (mName == "Cat")
            {
                // Played once from the start, so AnimationEnded holds back Spend until the clip
                // has run through. Names without an impact clip are disabled at once.
                Play("cat minibomb floor", false);
            }
            else if (mName == "Cat2")
            {
                if (mSkeletonRenderable)
                    mSkeletonRenderable->mModulationColor.w = 1.0f;
                Play("cat yarn bomb", false);
            }
            else if (mOwner)
            {
                mOwner->SetEnabled(false);
            }
        }
    }
    // Spent after its hit animation, or when its time is up, with or without a target.
    if (mbHit && AnimationEnded())
        Spend();
    if (mLifetime <= 0.0f)
        Spend();
}

// Needs a non-null mTarget. The tests are in order of priority: height first, then an existing
// stun, then the projectile's name. A target 250 above the floor falls down even while stunned,
// and a Moth hit on a stunned grounded target gives GetHitLow instead of a new stun. Besides
// returning the name, it changes the target's shader, even when the result is null.
const char* Bullet::ChooseReaction()
{
    const char* reaction = nullptr;
    // Checking mCurrent first keeps a missing current state from matching a null lookup.
    const bool stunned = mTarget->mActionMachine && mTarget->mActionMachine->mCurrent &&
                         mTarget->mActionMachine->mCurrent == mTarget->mActionMachine->GetState("Stunned");
    // Without a floor there is no height to judge by.
    if (mTarget->mFloorTransform && mTarget->mTransform &&
        mTarget->mTransform->mLocal.position.y > mTarget->mFloorTransform->mLocal.position.y + kAirborneHeight)
        reaction = "FallDown";
    else if (stunned)
        reaction = "GetHitLow";
    else if (mName == "Cat")
        reaction = "GetHitLow";
    else if (mName == "Cat2" || mName == "Mafia")
        reaction = "GetHitHigh";
    else if (mName == "Moth")
        reaction = "Stunned";
    if (mTarget->mSkeletonRenderable)
        mTarget->mSkeletonRenderable->mShaderProgram =
            GetInstance<ResourceManager>()->GetResource<ShaderProgram>("GlitchEffectscopia.shader");
    return reaction;
}

// Having nothing to play counts as ended, so a projectile without a skeleton is spent right after
// its hit.
bool Bullet::AnimationEnded() const
{
    if (!mSkeleton || !mSkeleton->mAnimState)
        return true;
    const spine::TrackEntry* entry = mSkeleton->mAnimState->getCurrent(0);
    if (!entry)
        return true;
    // Track time starts at zero for each entry, so it is compared with the clip's length: a clip
    // from 0.2 to 0.8 ends at 0.6. It keeps growing through loops, so a looping clip counts as
    // ended after one pass.
    return entry->getTrackTime() >= entry->getAnimationEnd() - entry->getAnimationStart();
}

// An unknown name leaves the current animation running. Track 0 is the one AnimationEnded reads.
void Bullet::Play(const char* name, bool loop)
{
    if (!mSkeleton || !mSkeleton->mAnimState)
        return;
    if (spine::Animation* animation = mSkeleton->FindAnimation(name))
        mSkeleton->mAnimState->setAnimation(0, animation, loop);
}

// May run twice in one Update, when the animation and the lifetime end together; repeating it
// changes nothing.
void Bullet::Spend()
{
    if (!mOwner)
        return;
    mOwner->SetEnabled(false);
    mOwner->mTag.clear();
}

// The animation state's listener interface needs this, but its events are ignored; Update polls
// AnimationEnded instead.
void Bullet::callback(spine::AnimationState*, spine::EventType, spine::TrackEntry*, spine::Event*) {}

} // namespace KRO
