#include "Game/Fighters/KROCat.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROCatStates.h"
#include "Game/Fighters/KROFightEvents.h"

#include <cstdio>
#include <utility>

namespace KRO
{

namespace
{

const std::pair<int, const char*> kSounds[] = {
    {3, "CAT JUMP UP.wav"},
    {6, "CAT JUMP END.wav"},
    {7, "CAT_WALK_F.mp3"},
    {8, "CAT_WALK_B.mp3"},
    {10, "DASH F CAT.wav"},
    {13, "DASH B CAT.wav"},
    {15, "CAT VERTICAL.wav"},
    {17, "CAT FAST ATTACK.wav"},
    {20, "CAT VERTICAL.wav"},
    {23, "CAT HORIZONTAL.wav"},
    {25, "CAT SPECIAL 1.wav"},
    {26, "MOTH SWORD SPECIAL 2.wav"},
    {27, "BLOCK CAT.wav"},
    {28, "YOKAI_GROUND_IMPACT_FALL_DOWN.wav"},
    {29, "GETTING_HIT_LOW_YOKAI.wav"},
    {30, "GETTING_HIT_HIGH_YOKAI.wav"},
};

struct Mix
{
    const char* mFrom;
    const char* mTo;
    float mSeconds;
};

const Mix kMixes[] = {
    {"Idle", "Block_2idle", 0.1f}, {"Idle", "Idle_break", 0.1f},   {"Idle_break", "Idle", 0.1f},
    {"Move_B", "Idle", 0.1f},      {"Move_F", "Idle", 0.1f},       {"Move_B", "Dash_B", 0.1f},
    {"Move_F", "Dash_F", 0.1f},    {"Block_2idle", "Idle", 0.15f}, {"Fall", "Idle", 0.25f},
    {"Fall", "StandUp", 0.1f},
};

const std::pair<const char*, const char*> kDurations[] = {
    {"IdleBreak", "Idle_break"},  {"Kick", "Atk_fast"},         {"Horizontal", "Atk_horizontal"},
    {"Vertical", "Atk_vertical"}, {"Special1", "Atk_special1"}, {"Special2", "Atk_special2"},
    {"HitHigh", "Hit_high"},      {"HitLow", "Hit_low"},        {"DashF", "Dash_F"},
    {"DashB", "Dash_B"},          {"StunStart", "Stun_1start"}, {"Fall", "Fall"},
    {"StandUp", "StandUp"},
};

bool IsJumpPhase(int id)
{
    return id >= ActionId::kJumpPrep && id <= ActionId::kJumpLanding;
}

} // namespace

const Cat::HitRow* Cat::FindHit(int actionId)
{
    static const HitRow kAir{6, 80, "FallDown"};
    static const HitRow kKick{1, 60, "GetHitLow"};
    static const HitRow kVertical{3, 130, "FallDown"};
    static const HitRow kHorizontal{2, 70, "GetHitHigh"};
    static const HitRow kSpecial2{5, 240, "FallDown"};
    if (IsJumpPhase(actionId) || actionId == ActionId::kAirAttack)
        return &kAir;
    switch (actionId)
    {
    case ActionId::kKick:
        return &kKick;
    case ActionId::kVertical:
        return &kVertical;
    case ActionId::kHorizontal:
        return &kHorizontal;
    case ActionId::kSpecial2:
        return &kSpecial2;
    default:
        return nullptr;
    }
}

void Cat::OnCreate()
{
    Fighter::OnCreate();
    if (!mOwner)
        return;
    ResourceManager* resources = GetInstance<ResourceManager>();
    mSkeleton = mOwner->GetComp<SkeletonAnimComp>();
    if (mSkeleton)
        mSkeleton->mSpineData = resources->GetResource<SpineData>("cat skeleton.spinedata");
    mSkeletonRenderable = mOwner->GetComp<SkeletonRenderable>();
    if (mSkeletonRenderable)
        mSkeletonRenderable->mShaderProgram = resources->GetResource<ShaderProgram>("TextureMap.shader");
    // The skeleton must exist from here on, whatever the component order of the file.
    if (mSkeleton && !mSkeleton->mTransform)
    {
        mSkeleton->OnCreate();
        if (mSkeletonRenderable)
            mSkeletonRenderable->OnCreate();
    }
    if (mOwner->mTag == "Player2")
        mbIsPlayer1 = false;
    for (const auto& [id, file] : kSounds)
        mSounds[id] = file;
    mCharacterId = CharacterId::kCat;
}

void Cat::LateInitialize()
{
    Fighter::LateInitialize();
    if (!mOwner)
        return;
    if (mBodyBox)
    {
        mBodyBox->mLocal.scale = KRVec2(1000.0f, 1000.0f);
        mBodyBox->mLocal.position = KRVec3(0.0f, 500.0f, 0.0f);
    }
    IComp* input = mbHasInputComp ? mOwner->GetComp("InputComp", true) : nullptr;
    SubscribeFightEvents(input, mOwner->GetComp("CatAIComp"));

    if (mSkeleton && mSkeleton->mSkeleton && mSkeleton->mAnimState)
    {
        for (const Mix& mix : kMixes)
            if (mSkeleton->FindAnimation(mix.mFrom) && mSkeleton->FindAnimation(mix.mTo))
                mSkeleton->SetMix(mix.mFrom, mix.mTo, mix.mSeconds);
        mSkeleton->mSkeleton->setToSetupPose();
        PlayAnimation("Idle", true);
        mSkeleton->mAnimState->setListener(this);
    }

    BuildStates();

    for (const auto& [key, animation] : kDurations)
    {
        spine::Animation* found = mSkeleton ? mSkeleton->FindAnimation(animation) : nullptr;
        if (found)
            mStateDurations[key] = found->getDuration();
        else if (mSkeleton && mSkeleton->mSkeleton)
            std::fprintf(stderr, "Cat: the skeleton has no \"%s\"; the state \"%s\" lasts 0 s\n", animation, key);
    }
    spine::Animation* stun = mSkeleton ? mSkeleton->FindAnimation("Stun_2idle") : nullptr;
    mStateDurations["Stun"] = (stun ? stun->getDuration() : 0.0f) + 2.0f;
    for (const char* attack : {"Kick", "Horizontal", "Vertical"})
        mCounterMoves[attack] = {"Block"};

    mTimeScale = 1.2f;
    mVerticalTimeScale = 1.5f;
    mKickTimeScale = 1.4f;
    mHorizontalTimeScale = 1.2f;
    mSpecial1TimeScale = 1.2f;
    mSpecial2TimeScale = 1.2f;
    mDashTimeScale = 1.2f;
    mWalkTimeScale = 1.2f;
    SetPlaybackSpeed(1.2f);
}

void Cat::OnDestroy()
{
    UnsubscribeFightEvents();
    Fighter::OnDestroy();
}

void Cat::BuildStates()
{
    if (!mActionMachine || !mVulnerabilityMachine)
        return;
    Logic::StateMachine& m = *mActionMachine;
    m.AddState("Idle", new State_CatIdle);
    m.AddState("IdleBreak", new State_CatIdleBreak);
    m.AddState("Win", new State_CatWin);
    m.AddState("WalkF", new State_CatWalkF);
    m.AddState("WalkB", new State_CatWalkB);
    m.AddState("Block", new State_CatBlock);
    m.AddState("Kick", new State_CatKick);
    m.AddState("Horizontal", new State_CatHorizontal);
    m.AddState("Vertical", new State_CatVertical);
    m.AddState("AirAttack", new State_CatAirAttack);
    m.AddState("Special1", new State_CatSpecial_1);
    m.AddState("Special2", new State_CatSpecial_2);
    m.AddState("DashF", new State_CatDashF);
    m.AddState("DashB", new State_CatDashB);
    m.AddState("JumpPrep", new State_CatJumpPrep);
    m.AddState("JumpUp", new State_CatJumpUp);
    m.AddState("JumpApex", new State_CatJumpApex);
    m.AddState("JumpDown", new State_CatJumpDown);
    m.AddState("JumpLanding", new State_CatJumpLanding);
    m.AddState("GetHitLow", new State_CatGetHitLow);
    m.AddState("GetHitHigh", new State_CatGetHitHigh);
    m.AddState("Stunned", new State_CatStunned);
    m.AddState("FallDown", new State_CatFallDown);
    m.AddState("StandUp", new State_CatStandUp);
    m.mInitial = m.GetState("Idle");
    m.Reset();

    Logic::StateMachine& v = *mVulnerabilityMachine;
    v.AddState("Vulnerable", new State_Vulnerable);
    v.AddState("Invincible", new State_Invincible);
    v.mInitial = v.GetState("Vulnerable");
    v.ChangeState("Vulnerable");
    v.Reset();
}

bool Cat::OnChangeStateEvent(ChangeStateEvent* event)
{
    if (!event || event->mName == CurrentStateName())
        return false;
    return Fighter::OnChangeStateEvent(event);
}

void Cat::OnSpineEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                       spine::Event* event)
{
    Fighter::OnSpineEvent(state, type, entry, event);
    if (type != spine::EventType_Event || !event)
        return;
    const std::string& name = event->getData().getName();
    if (name == "CatFX_minibomb")
    {
        if (mActionId == ActionId::kSpecial1)
            SpawnProjectile("CatBomb", KRVec3(100.0f, -20.0f, 3.0f), mbIsPlayer1);
        return;
    }
    if (name != "hit")
        return;
    mbAttackIncoming = false;
    mbCanAct = false;
    const HitRow* row = FindHit(mActionId);
    if (!row)
        return;
    if (IsJumpPhase(mActionId) && mAttackBoxTransform)
        mAttackBoxTransform->mLocal = Transform(KRVec3(-500.0f, 100.0f, 0.0f), KRVec2(800.0f, 800.0f), 0.0f);
    HitEvent hit;
    hit.mAttackKind = row->mKind;
    hit.mbAttackerIsPlayer1 = mbIsPlayer1;
    hit.mDamage = row->mDamage;
    hit.mReaction = row->mReaction;
    GetInstance<EventSystem>()->Trigger(hit, this);
}

} // namespace KRO
