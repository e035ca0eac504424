#include "Game/Fighters/KROCatStates.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFighter.h"

namespace KRO
{

namespace
{

void PlaceBox(Fighter& f, float x, float y, float w, float h)
{
    if (!f.mAttackBoxTransform)
        return;
    f.mAttackBoxTransform->mLocal = Transform(KRVec3(x, y, 0.0f), KRVec2(w, h), 0.0f);
}

float Dt()
{
    return static_cast<float>(GetInstance<FRC>()->mDt);
}

// The jump phases keep the air-attack animation once one plays.
void PlayJumpPhase(Fighter& f, const char* animation)
{
    if (!f.mbAirAttackUsed)
        f.PlayAnimation(animation, false);
}

} // namespace

void State_CatIdle::LogicEnter()
{
    State_Idle::LogicEnter();
    F().PlayAnimation("Idle", true);
}

void State_CatIdleBreak::LogicEnter()
{
    State_IdleBreak::LogicEnter();
    F().PlayAnimation("Idle_break", true);
}

void State_CatWalkF::LogicEnter()
{
    State_WalkF::LogicEnter();
    Fighter& f = F();
    f.PlayAnimation(f.mFacing == 1 ? "Move_F" : "Move_B", true);
}

void State_CatWalkB::LogicEnter()
{
    State_WalkB::LogicEnter();
    Fighter& f = F();
    f.PlayAnimation(f.mFacing == 1 ? "Move_B" : "Move_F", true);
}

void State_CatBlock::LogicEnter()
{
    State_Block::LogicEnter();
    F().PlayAnimation("Block_1start", false);
}

void State_CatBlock::LogicUpdate()
{
    State_Block::LogicUpdate();
    Fighter& f = F();
    if (f.AnimationEnded())
        f.PlayAnimation("Block_2idle", false);
}

void State_CatKick::LogicEnter()
{
    Fighter& f = F();
    f.PlayAnimation("Atk_fast", true);
    PlaceBox(f, -1000.0f, 500.0f, 500.0f, 500.0f);
    State_Kick::LogicEnter();
}

void State_CatKick::LogicUpdate()
{
    Fighter& f = F();
    if (mTimeInState < 0.03f && f.mTransform)
        f.mTransform->mLocal.position.x -= static_cast<float>(f.mFacing) * 3000.0f * Dt();
    State_Kick::LogicUpdate();
}

void State_CatHorizontal::LogicEnter()
{
    Fighter& f = F();
    f.PlayAnimation("Atk_horizontal", true);
    f.SpawnProjectile("CatInvisibleBullet", KRVec3(100.0f, -30.0f, 3.0f), f.mbIsPlayer1);
    State_Horizontal::LogicEnter();
}

void State_CatVertical::LogicEnter()
{
    Fighter& f = F();
    f.PlayAnimation("Atk_vertical", true);
    PlaceBox(f, -400.0f, 300.0f, 400.0f, 500.0f);
    State_Vertical::LogicEnter();
}

void State_CatVertical::LogicUpdate()
{
    Fighter& f = F();
    if (mTimeInState < 0.05f && f.mTransform)
        f.mTransform->mLocal.position.x += static_cast<float>(f.mFacing) * 4000.0f * Dt();
    State_Vertical::LogicUpdate();
}

void State_CatAirAttack::LogicEnter()
{
    PlaceBox(F(), -400.0f, 100.0f, 400.0f, 600.0f);
    State_AirAttack::LogicEnter();
}

void State_CatSpecial_1::LogicEnter()
{
    F().PlayAnimation("Atk_special2", true);
    State_Special_1::LogicEnter();
}

void State_CatSpecial_2::LogicEnter()
{
    Fighter& f = F();
    PlaceBox(f, 0.0f, 100.0f, 1800.0f, 2200.0f);
    f.PlayAnimation("Atk_special1", true);
    State_Special_2::LogicEnter();
}

void State_CatDashF::LogicEnter()
{
    State_DashF::LogicEnter();
    Fighter& f = F();
    f.PlayAnimation(f.mFacing == 1 ? "Dash_F" : "Dash_B", true);
}

void State_CatDashB::LogicEnter()
{
    State_DashB::LogicEnter();
    Fighter& f = F();
    f.PlayAnimation(f.mFacing == 1 ? "Dash_B" : "Dash_A", true);
}

void State_CatJumpPrep::LogicEnter()
{
    State_JumpPrep::LogicEnter();
    PlayJumpPhase(F(), "Jump_1prep");
}

void State_CatJumpUp::LogicEnter()
{
    State_JumpUp::LogicEnter();
    PlayJumpPhase(F(), "Jump_2up");
}

void State_CatJumpApex::LogicEnter()
{
    State_JumpApex::LogicEnter();
    PlayJumpPhase(F(), "Jump_3apex");
}

void State_CatJumpDown::LogicEnter()
{
    State_JumpDown::LogicEnter();
    PlayJumpPhase(F(), "Jump_4down");
}

void State_CatJumpLanding::LogicEnter()
{
    State_JumpLanding::LogicEnter();
    PlayJumpPhase(F(), "Jump_5recuperation");
}

void State_CatGetHitLow::LogicEnter()
{
    State_GetHitLow::LogicEnter();
    F().PlayAnimation("Hit_low", true);
}

void State_CatGetHitHigh::LogicEnter()
{
    State_GetHitHigh::LogicEnter();
    F().PlayAnimation("Hit_high", true);
}

void State_CatStunned::LogicEnter()
{
    State_Stunned::LogicEnter();
    Fighter& f = F();
    f.PlayAnimation("Stun_1start", true);
    mStunClock = 0.0f;
    mStartEnd = f.Duration("StunStart");
    mStunEnd = mStartEnd + f.Duration("Stun");
    mbIdleStarted = false;
    mbFinishStarted = false;
}

void State_CatStunned::LogicUpdate()
{
    Fighter& f = F();
    mStunClock += Dt();
    if (!mbIdleStarted && mStunClock > mStartEnd)
    {
        mbIdleStarted = true;
        f.PlayAnimation("Stun_2idle", true);
    }
    if (!mbFinishStarted && mStunClock > mStunEnd)
    {
        mbFinishStarted = true;
        f.PlayAnimation("Stun_3finish", true);
    }
    State_Stunned::LogicUpdate();
}

void State_CatFallDown::LogicEnter()
{
    State_FallDown::LogicEnter();
    F().PlayAnimation("Fall", false);
}

void State_CatStandUp::LogicEnter()
{
    State_StandUp::LogicEnter();
    F().PlayAnimation("StandUp", true);
}

} // namespace KRO
