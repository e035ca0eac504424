/*
 * Sets a fighter up from its profile and turns its animation events into projectiles and hits.
 * OnCreate attaches resources and makes sure the skeleton exists; LateInitialize then relies on
 * that skeleton for cross-fades and for measuring state durations, and calls the character's own
 * BuildStates. While fighting, OnSpineEvent uses the current action id to pick the projectile or
 * the row of the hit table. Change requests are rewrapped as input commands, so they share one
 * path with the player's.
 */
#include "Game/Fighters/KROCharacter.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighterStates.h"

namespace KRO
{

void CharacterFighter::OnCreate()
{
    Fighter::OnCreate();
    if (!mOwner)
        return;
    ResourceManager* resources = GetInstance<ResourceManager>();
    mSkeleton = mOwner->GetComp<SkeletonAnimComp>();
    if (mSkeleton)
        mSkeleton->mSpineData = resources->GetResource<SpineData>(mProfile.mSkeleton);
    mSkeletonRenderable = mOwner->GetComp<SkeletonRenderable>();
    if (mSkeletonRenderable)
        mSkeletonRenderable->mShaderProgram = resources->GetResource<ShaderProgram>(mProfile.mShader);
    // The skeleton must exist from here on, whatever the component order of the file.
    if (mSkeleton && !mSkeleton->mTransform)
    {
        // A null mTransform is taken to mean that the skeleton's OnCreate has not run yet. The
        // renderable follows the skeleton, and is left alone when the skeleton was already set up.
        mSkeleton->OnCreate();
        if (mSkeletonRenderable)
            mSkeletonRenderable->OnCreate();
    }
    // The flag is only ever cleared here; for other tags or profiles it keeps the value it had.
    if (mProfile.mbClearsPlayer2 && mOwner->mTag == "Player2")
        mbIsPlayer1 = false;
    for (const Characters::Sound& sound : mProfile.mSounds)
        mSounds[sound.mActionId] = sound.mFile;
    mCharacterId = mProfile.mCharacterId;
}

void CharacterFighter::LateInitialize()
{
    if (mOwner && mProfile.mObjectScale > 0.0f)
    {
        // Falls back to a lookup because the Fighter's LateInitialize has not run yet at this
        // point.
        TransformComp* own = mTransform ? mTransform : mOwner->GetComp<TransformComp>();
        if (own)
            own->mLocal.scale = KRVec2(mProfile.mObjectScale, mProfile.mObjectScale);
    }
    Fighter::LateInitialize();
    if (!mOwner)
        return;
    if (mBodyBox)
    {
        mBodyBox->mLocal.scale = mProfile.mbOwnBodyBoxSize ? KRVec2(1000.0f, 1000.0f) : mDefaultBodyBoxScale;
        mBodyBox->mLocal.position = KRVec3(0.0f, 500.0f, 0.0f);
    }
    IComp* input = mbHasInputComp ? mOwner->GetComp("InputComp", true) : nullptr;
    SubscribeFightEvents(input, mOwner->GetComp(mProfile.mAIComp));

    if (mSkeleton && mSkeleton->mSkeleton && mSkeleton->mAnimState)
    {
        for (const Characters::Mix& mix : mProfile.mMixes)
            if (mSkeleton->FindAnimation(mix.mFrom) && mSkeleton->FindAnimation(mix.mTo))
                mSkeleton->SetMix(mix.mFrom, mix.mTo, mix.mSeconds);
        if (mProfile.mbStartsIdleItself)
        {
            mSkeleton->mSkeleton->setToSetupPose();
            PlayAnimation("Idle", true);
        }
        mSkeleton->mAnimState->setListener(this);
    }

    BuildStates();

    const bool hasSkeleton = mSkeleton && mSkeleton->mSkeleton;
    // Measures one animation in seconds. A null name counts as 0 without a message, which lets a
    // profile row leave out either animation. A missing animation is reported only when a skeleton
    // is loaded, so a missing skeleton does not produce a message for each row.
    auto length = [&](const char* animation, const char* key)
    {
        if (!animation)
            return 0.0f;
        spine::Animation* found = mSkeleton ? mSkeleton->FindAnimation(animation) : nullptr;
        if (found)
            return found->getDuration();
        if (hasSkeleton)
            Report(mProfile.mType, "the skeleton \"%s\" has no \"%s\"; the state \"%s\" counts it as 0 s",
                   mProfile.mSkeleton, animation, key);
        return 0.0f;
    };
    // A state's length is the sum of up to two animations and a fixed part: 0.8 s, 0.3 s and 0.1 s
    // give 1.2 s.
    for (const Characters::Duration& d : mProfile.mDurations)
        mStateDurations[d.mKey] = length(d.mAnimation, d.mKey) + length(d.mPlus, d.mKey) + d.mSeconds;
    for (const char* attack : {"Kick", "Horizontal", "Vertical"})
        mCounterMoves[attack] = {"Block"};

    // The profile's speeds are read by position, so their order there must match these eight
    // assignments. The first also sets the initial playback speed.
    const float* s = mProfile.mSpeeds;
    mTimeScale = s[0];
    mVerticalTimeScale = s[1];
    mKickTimeScale = s[2];
    mHorizontalTimeScale = s[3];
    mSpecial1TimeScale = s[4];
    mSpecial2TimeScale = s[5];
    mDashTimeScale = s[6];
    mWalkTimeScale = s[7];
    SetPlaybackSpeed(s[0]);
    // A profile value of zero or less keeps the dash speed the fighter already has.
    if (mProfile.mDashSpeed > 0.0f)
        mDashSpeed = mProfile.mDashSpeed;
}

void CharacterFighter::OnDestroy()
{
    UnsubscribeFightEvents();
    Fighter::OnDestroy();
}

bool CharacterFighter::OnChangeStateEvent(ChangeStateEvent* event)
{
    if (!event || event->mName == CurrentStateName())
        return false;
    // The character's own command handling, so the computer's commands take the same special rules as keys.
    InputCompEvent command(true, event->mName);
    // The command lives on the stack, so it is valid only during this call.
    OnInputCompEvent(&command);
    return false;
}

void CharacterFighter::OnSpineEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                                    spine::Event* event)
{
    Fighter::OnSpineEvent(state, type, entry, event);
    if (type != spine::EventType_Event || !event)
        return;
    const spine::String& name = event->getData().getName();
    // The first row with this event name ends the handling, even when its action id does not match
    // and nothing is thrown. Two rows for one event name would therefore leave the second unused,
    // and a row named "hit" would keep the hit below from being sent.
    for (const Characters::EventProjectile& p : mProfile.mEventProjectiles)
        if (name == p.mEvent)
        {
            if (mActionId == p.mActionId)
                SpawnProjectile(p.mArchetype, KRVec3(p.mX, p.mY, p.mZ), mbIsPlayer1);
            return;
        }
    if (name != "hit")
        return;
    // Cleared before the table lookup, so this also happens for an action that has no hit row.
    mbAttackIncoming = false;
    mbCanAct = false;
    const Characters::Hit* row = mProfile.FindHit(mActionId);
    if (!row)
        return;
    // The range test relies on the jump phases having consecutive action ids. The box is moved
    // before the event is sent, so it is already in place for the hit.
    if (mActionId >= ActionId::kJumpPrep && mActionId <= ActionId::kJumpLanding)
        PlaceAttackBox(mProfile.mJumpBoxX, mProfile.mJumpBoxY, 800.0f, 800.0f);
    HitEvent hit;
    hit.mAttackKind = row->mKind;
    hit.mbAttackerIsPlayer1 = mbIsPlayer1;
    hit.mDamage = row->mDamage;
    hit.mReaction = row->mReaction;
    GetInstance<EventSystem>()->Trigger(hit, this);
}

void CharacterFighter::PlaceAttackBox(float x, float y, float width, float height)
{
    // Replaces the whole local transform, so any earlier scale or rotation of the box is lost.
    if (mAttackBoxTransform)
        mAttackBoxTransform->mLocal = Transform(KRVec3(x, y, 0.0f), KRVec2(width, height), 0.0f);
}

bool CharacterFighter::TakesCommands() const
{
    // Without an action machine no command is taken.
    if (!mActionMachine || GetInstance<Input>()->mbLocked)
        return false;
    return mActionMachine->mNext == mActionMachine->mCurrent;
}

void CharacterFighter::InstallStates(std::initializer_list<std::pair<const char*, Logic::State*>> states)
{
    if (!mActionMachine || !mVulnerabilityMachine)
    {
        // The states arrive as raw pointers owned by this call, so they are deleted here when
        // there is no machine to add them to.
        for (const auto& state : states)
            delete state.second;
        return;
    }
    Logic::StateMachine& m = *mActionMachine;
    for (const auto& [name, state] : states)
        m.AddState(name, state);
    // Looked up by name, so this has to come after the states are added and before the reset.
    m.mInitial = m.GetState("Idle");
    m.Reset();

    Logic::StateMachine& v = *mVulnerabilityMachine;
    v.AddState("Vulnerable", new State_Vulnerable);
    v.AddState("Invincible", new State_Invincible);
    v.mInitial = v.GetState("Vulnerable");
    // The state is selected explicitly as well as being made the initial one, and then the machine
    // is reset.
    v.ChangeState("Vulnerable");
    v.Reset();
}

} // namespace KRO
