/*
 * Runs a fighter's action states and the two vulnerability states. Each action state sets up
 * shared fields of the Fighter on entering, such as the action id, the busy flag and the playback
 * speed, and asks its machine for the next state when its time or animation is over. Command and
 * hit code reads those same fields, so what an entry sets its exit mostly has to undo, because a
 * hit or a special can cut a state short. A jump passes through prep, up, apex, down and landing
 * along one curve; a knock-down leads to standing up and then Idle.
 */
#include "Game/Fighters/KROFighterStates.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/KROGameRandom.h"

namespace KRO
{

namespace
{

// Only files a request with the machine; a state without a machine stays where it is.
void ChangeTo(FighterState& state, const char* name)
{
    if (state.mMachine)
        state.mMachine->ChangeState(name);
}

void SetGhost(Fighter& f, bool ghost)
{
    if (f.mBodyBox)
        f.mBodyBox->mbGhost = ghost;
}

void SetDepth(Fighter& f, float z)
{
    if (f.mTransform)
        f.mTransform->mLocal.position.z = z;
}

void SetGravityY(Fighter& f, float y)
{
    if (f.mRigidBody)
        f.mRigidBody->mGravity.y = y;
}

void SetVelocityX(Fighter& f, float x)
{
    if (f.mRigidBody)
        f.mRigidBody->mVelocity.x = x;
}

float Dt()
{
    return static_cast<float>(GetInstance<FRC>()->mDt);
}

// Triggers by the name of the event's own type, because the parameter is known here only as an
// IEvent.
void Broadcast(IEvent& event)
{
    GetInstance<EventSystem>()->Trigger(event.GetType()->mName, &event, nullptr);
}

} // namespace

// The cast is unchecked, so these states may only be put in a machine whose actor is a Fighter.
Fighter& FighterState::F() const
{
    return *static_cast<Fighter*>(mActor);
}

// ---- Idle, IdleBreak, Win ----

void State_Idle::LogicEnter()
{
    // Idle is where most chains end, so the per-combo values start afresh here.
    Fighter& f = F();
    SetDepth(f, 0.0f);
    f.mChainCount = 0;
    // Shrinks the attack box to nothing at the fighter's origin, so no attack leaves its box
    // standing.
    if (f.mAttackBoxTransform)
        f.mAttackBoxTransform->mLocal = Transform(KRVec3(0.0f, 0.0f, 0.0f), KRVec2(0.0f, 0.0f), 0.0f);
    f.SetPlaybackSpeed(f.mTimeScale);
    f.mbComboWindow = true;
    f.mJumpDirection = 0;
    // A draw of 6 gives 6 % 4 = 2, so IdleBreak follows after 10.
    f.mStateDuration = 8.0f + static_cast<float>(GameRandom::Next15() % 4);
    f.mActionId = ActionId::kIdle;
    f.mbKnockedOut = false;
    // TakeDamage scales by 4 / (hits + 3), so 1 means full damage, and 2 gives 0.8 of it.
    f.mHitsInCombo = 1;
    SetGravityY(f, -50.0f);
    // Takes off the hit flash shader that OnHitEvent put on.
    if (f.mSkeletonRenderable && f.mNormalShader)
        f.mSkeletonRenderable->mShaderProgram = f.mNormalShader;
}

void State_Idle::LogicUpdate()
{
    Fighter& f = F();
    f.mbCanAct = true;
    if (mTimeInState > f.mStateDuration)
        ChangeTo(*this, "IdleBreak");
}

void State_Idle::LogicExit()
{
    Fighter& f = F();
    f.mbComboWindow = false;
    // Idle alone uses the stronger pull of -50; the states that follow start with -20.
    SetGravityY(f, -20.0f);
}

void State_IdleBreak::LogicEnter()
{
    Fighter& f = F();
    f.mStateDuration = f.Duration("IdleBreak");
    f.mActionId = ActionId::kIdleBreak;
}

void State_IdleBreak::LogicUpdate()
{
    // Ends with the animation itself; the stored duration is not compared here.
    if (F().AnimationEnded())
        ChangeTo(*this, "Idle");
}

void State_IdleBreak::LogicExit()
{
    F().mStateDuration = 0.0f;
}

void State_Win::LogicEnter()
{
    Fighter& f = F();
    // Leaves mActionId alone, so rules that look at the id still see the state before the win.
    f.mbBusy = true;
    f.mStateDuration = f.Duration("Win");
}

void State_Win::LogicUpdate()
{
    if (mTimeInState > F().mStateDuration)
        ChangeTo(*this, "Idle");
}

void State_Win::LogicExit()
{
    Fighter& f = F();
    f.mStateDuration = 0.0f;
    f.mbBusy = false;
}

// ---- Walks and dashes ----

void State_Walk::LogicEnter()
{
    Fighter& f = F();
    f.SetVulnerability("Vulnerable");
    f.SetPlaybackSpeed(f.mWalkTimeScale);
    // The flag alone queues nothing during a walk, since rule 7 also needs a basic attack's id.
    f.mbComboWindow = true;
    f.mActionId = mDirection > 0 ? ActionId::kWalkF : ActionId::kWalkB;
}

void State_Walk::LogicUpdate()
{
    Fighter& f = F();
    // Walking into the opponent one touches adds no speed; walking away always does.
    if (!(f.mbContact && f.mFacing == mDirection))
        SetVelocityX(f, f.LimitDashSpeed(static_cast<float>(mDirection * f.mSpeedX), mDirection > 0));
    f.mbCanAct = true;
}

void State_Walk::LogicExit()
{
    Fighter& f = F();
    f.mbComboWindow = false;
    // Puts back the fighter's normal speed, which the next state may replace on entering.
    f.SetPlaybackSpeed(f.mTimeScale);
}

void State_Dash::LogicEnter()
{
    Fighter& f = F();
    const bool forward = mDirection > 0;
    f.PlaySound(forward ? ActionId::kDashF : ActionId::kDashB);
    // Holds off ordinary commands until the exit; a jump or a special can still break the dash
    // off.
    f.mbBusy = true;
    f.mStateDuration = f.Duration(forward ? "DashF" : "DashB");
    f.mActionId = forward ? ActionId::kDashF : ActionId::kDashB;
    f.SetPlaybackSpeed(f.mDashTimeScale);
}

void State_Dash::LogicUpdate()
{
    Fighter& f = F();
    // The velocity is written again in each update, so the screen-edge limit is tested all along
    // the dash. On touching an opponent ahead, the dash stops adding speed but still lasts its
    // full time.
    if (mTimeInState < f.mStateDuration && !(f.mbContact && f.mFacing == mDirection))
    {
        const float speed = static_cast<float>(mDirection * f.mSpeedX) * f.mDashSpeed;
        SetVelocityX(f, f.LimitDashSpeed(speed, mDirection > 0));
    }
    if (mTimeInState > f.mStateDuration)
        ChangeTo(*this, "Idle");
}

void State_Dash::LogicExit()
{
    Fighter& f = F();
    f.mStateDuration = 0.0f;
    f.mbBusy = false;
    f.SetPlaybackSpeed(f.mTimeScale);
}

// ---- Attacks ----

float State_Kick::PlaybackSpeed() const
{
    return F().mKickTimeScale;
}
int State_Kick::Id() const
{
    return ActionId::kKick;
}
float State_Horizontal::PlaybackSpeed() const
{
    return F().mHorizontalTimeScale;
}
int State_Horizontal::Id() const
{
    return ActionId::kHorizontal;
}
float State_Vertical::PlaybackSpeed() const
{
    return F().mVerticalTimeScale;
}
int State_Vertical::Id() const
{
    return ActionId::kVertical;
}

// The three basic attacks share this code and supply only their duration key, speed and id. The id
// also selects the sound and is what the combo rule compares, so it has to be the attack's own.
void State_Attack::LogicEnter()
{
    Fighter& f = F();
    f.mbBusy = true;
    f.mStateDuration = f.Duration(DurationKey());
    SetDepth(f, 1.0f); // drawn in front of the other fighter
    f.SetPlaybackSpeed(PlaybackSpeed());
    f.mActionId = Id();
    f.PlaySound(Id());
}

void State_Attack::LogicUpdate()
{
    // A second way back to Idle, besides the "fin" event in the animation.
    if (F().AnimationEnded())
        ChangeTo(*this, "Idle");
}

void State_Attack::LogicExit()
{
    Fighter& f = F();
    f.mbBusy = false;
    f.mStateDuration = 0.0f;
    f.SetPlaybackSpeed(f.mTimeScale);
}

// Its id, 15, lies outside the jump range of 2 to 5, so the rule for attacks in a jump does not
// apply while it is set.
void State_AirAttack::LogicEnter()
{
    Fighter& f = F();
    f.mActionId = ActionId::kAirAttack;
    f.PlaySound(ActionId::kAirAttack);
}

void State_Special::LogicEnter()
{
    Fighter& f = F();
    const bool first = IsFirst();
    // Does not hold back another special: that rule comes before the test of this flag.
    f.mbBusy = true;
    f.mStateDuration = f.Duration(first ? "Special1" : "Special2");
    f.mActionId = first ? ActionId::kSpecial1 : ActionId::kSpecial2;
    SetDepth(f, 1.0f);
    f.SetPlaybackSpeed(first ? f.mSpecial1TimeScale : f.mSpecial2TimeScale);
    f.PlaySound(f.mActionId);
}

void State_Special::LogicUpdate()
{
    Fighter& f = F();
    // Worked out anew in each update, so it follows a change of time scale. A scale of 0 keeps the
    // plain duration and avoids dividing by zero.
    float limit = f.mStateDuration;
    if (IsFirst())
    {
        // The first special waits its duration in unscaled terms: slow motion does not lengthen it.
        const float scale = GetInstance<FRC>()->mTimeScale;
        if (scale > 0.0f)
            limit = f.mStateDuration / scale;
    }
    if (mTimeInState > limit)
        ChangeTo(*this, "Idle");
}

void State_Special::LogicExit()
{
    Fighter& f = F();
    f.mbBusy = false;
    f.mStateDuration = 0.0f;
    f.SetPlaybackSpeed(f.mTimeScale);
}

// Being "Invincible" does not stop damage: TakeDamage halves it, and OnHitEvent asks for no
// reaction on the ground. The state has no time limit and does not set mbBusy, so the next command
// ends it.
void State_Block::LogicEnter()
{
    Fighter& f = F();
    f.SetVulnerability("Invincible");
    f.mActionId = ActionId::kBlock;
    f.mbComboWindow = true;
}

void State_Block::LogicExit()
{
    Fighter& f = F();
    f.SetVulnerability("Vulnerable");
    f.mbComboWindow = false;
}

// ---- The jump ----

void State_JumpPrep::LogicEnter()
{
    Fighter& f = F();
    f.mbBusy = true;
    f.mStateDuration = f.Duration("JumpPrep");
    // From here on the fighter counts as airborne: specials are refused, and a hit leads to
    // FallDown instead of the attack's own reaction.
    f.mbGrounded = false;
    f.mbCanAct = false;
    f.mActionId = ActionId::kJumpPrep;
    // Needs mJumpDirection, which the command code sets before it requests this state.
    f.StartJump();
}

void State_JumpPrep::LogicUpdate()
{
    Fighter& f = F();
    // The curve already advances during the prep, because its duration counts this state too.
    f.UpdateJump();
    if (mTimeInState > f.mStateDuration)
        ChangeTo(*this, "JumpUp");
}

void State_JumpPrep::LogicExit()
{
    Fighter& f = F();
    f.mStateDuration = 0.0f;
    f.mbBusy = false;
}

void State_JumpUp::LogicEnter()
{
    Fighter& f = F();
    f.PlaySound(ActionId::kJumpUp);
    f.mbBusy = true;
    f.mStateDuration = f.Duration("JumpUp");
    SetGhost(f, true);
    f.mActionId = ActionId::kJumpUp;
}

void State_JumpUp::LogicUpdate()
{
    Fighter& f = F();
    // Written in each update, so a hit on the way up is treated as a hit in the air.
    f.mbGrounded = false;
    f.UpdateJump();
    if (mTimeInState > f.mStateDuration)
        ChangeTo(*this, "JumpApex");
}

void State_JumpUp::LogicExit()
{
    Fighter& f = F();
    f.mStateDuration = 0.0f;
    // Each jump state clears the ghost flag itself and the next one sets it again, so a jump cut
    // short by a hit does not leave the body box a ghost.
    SetGhost(f, false);
    f.mbBusy = false;
    f.mbCanAct = true;
}

void State_JumpApex::LogicEnter()
{
    Fighter& f = F();
    SetGhost(f, true);
    f.mbBusy = true;
    f.mStateDuration = f.Duration("JumpApex");
    f.mActionId = ActionId::kJumpApex;
}

void State_JumpApex::LogicUpdate()
{
    Fighter& f = F();
    f.UpdateJump();
    if (mTimeInState > f.mStateDuration)
        ChangeTo(*this, "JumpDown");
}

void State_JumpApex::LogicExit()
{
    Fighter& f = F();
    SetGhost(f, false);
    f.mStateDuration = 0.0f;
    f.mbBusy = false;
}

// The descent has no time limit; its stored duration is not what ends it.
void State_JumpDown::LogicEnter()
{
    Fighter& f = F();
    SetGhost(f, true);
    f.mbBusy = true;
    f.mStateDuration = f.Duration("JumpDown");
    f.mActionId = ActionId::kJumpDown;
}

void State_JumpDown::LogicUpdate()
{
    Fighter& f = F();
    f.UpdateJump();
    // Compares heights with the floor, since mbGrounded was cleared for the jump.
    if (f.CheckGrounded(true))
        ChangeTo(*this, "JumpLanding");
}

void State_JumpDown::LogicExit()
{
    Fighter& f = F();
    SetGhost(f, false);
    f.mbBusy = false;
    f.mStateDuration = 0.0f;
    f.mbCanAct = true;
}

void State_JumpLanding::LogicEnter()
{
    Fighter& f = F();
    f.PlaySound(ActionId::kJumpLanding);
    f.mbBusy = true;
    // Stops sideways speed, so the fighter does not slide through the landing.
    SetVelocityX(f, 0.0f);
    f.mStateDuration = f.Duration("JumpLanding");
    f.mActionId = ActionId::kJumpLanding;
    SetGhost(f, true);
    HitFloor floor;
    const KRVec2 feet = f.Feet();
    // The effect is placed 60 below the feet.
    floor.mPosition = KRVec2(feet.x, feet.y - 60.0f);
    Broadcast(floor);
}

void State_JumpLanding::LogicUpdate()
{
    if (mTimeInState > F().mStateDuration)
        ChangeTo(*this, "Idle");
}

void State_JumpLanding::LogicExit()
{
    Fighter& f = F();
    f.mbBusy = false;
    f.mStateDuration = 0.0f;
    f.mbCanAct = true;
    SetGhost(f, false);
}

// ---- Hit reactions ----

void State_GetHit::LogicEnter()
{
    // High and low hits share this state; mbHigh selects sound, duration, id and push strength.
    Fighter& f = F();
    f.PlaySound(mbHigh ? ActionId::kGetHitHigh : ActionId::kGetHitLow);
    f.mbBusy = true;
    f.mStateDuration = f.Duration(mbHigh ? "HitHigh" : "HitLow");
    mDuration = f.mStateDuration;
    // The marker is 20 during a reaction and 30 after it; the stun and the knock-down do the same.
    f.mHitMarker = 20;
    f.mActionId = mbHigh ? ActionId::kGetHitHigh : ActionId::kGetHitLow;
    f.mbCanAct = false;
    mPushForce = mbHigh ? 25.0f : 1.0f;
}

void State_GetHit::LogicUpdate()
{
    Fighter& f = F();
    const float d = f.mStateDuration;
    // The push-back was tuned at 60 updates per second: it is scaled to the frame time so it covers the same
    // ground at any frame rate. A reaction without a length has no push at all.
    if (d > 0.0f && f.mTransform)
    {
        const float ratio = mTimeInState / d;
        // The push fades with the square of the time. Halfway through a high hit it is 25 - 0.25 *
        // 25 = 18.75 per update at 60 updates per second, and twice that at 30.
        const float push = (mPushForce - ratio * ratio * mPushForce) * Dt() * 60.0f;
        // Facing is 1 or -1, so subtracting moves the fighter backwards whichever way it looks.
        f.mTransform->mLocal.position.x -= static_cast<float>(f.mFacing) * push;
        if (mbHigh)
            f.mTransform->mLocal.position.y -= push;
    }
    if (mTimeInState > d)
        ChangeTo(*this, "Idle");
}

void State_GetHit::LogicExit()
{
    Fighter& f = F();
    f.mbBusy = false;
    f.mStateDuration = 0.0f;
    f.SetVulnerability("Vulnerable");
    f.mHitMarker = 30;
    f.mbCanAct = true;
    // Ends any slow motion, also when the reaction is cut short.
    GetInstance<FRC>()->mTimeScale = 1.0f;
}

void State_Stunned::LogicEnter()
{
    Fighter& f = F();
    f.mbBusy = true;
    f.mStateDuration = f.Duration("Stun");
    mDuration = f.mStateDuration;
    f.mHitMarker = 20;
    f.mbCanAct = false;
    f.mActionId = ActionId::kStunned;
    Stunned stunned;
    // The effect appears 400 above the fighter's position.
    if (f.mTransform)
        stunned.mPosition = KRVec2(f.mTransform->mWorld.position.x, f.mTransform->mWorld.position.y + 400.0f);
    Broadcast(stunned);
}

void State_Stunned::LogicUpdate()
{
    if (mTimeInState > F().mStateDuration)
        ChangeTo(*this, "Idle");
}

void State_Stunned::LogicExit()
{
    Fighter& f = F();
    f.mbBusy = false;
    f.mHitMarker = 30;
    GetInstance<FRC>()->mTimeScale = 1.0f;
    f.mbCanAct = true;
}

// Also runs when a fighter is hit while lying down, so the whole curve is laid out again from the
// present position.
void State_FallDown::LogicEnter()
{
    Fighter& f = F();
    f.PlaySound(ActionId::kFallDown);
    f.mbBusy = true;
    f.mActionId = ActionId::kFallDown;
    mDuration = f.Duration("StandUp") + f.Duration("Fall");
    f.mHitMarker = 20;
    f.mbCanAct = false;
    f.mStateDuration = 0.5f;

    const KRVec3 p = f.mTransform ? f.mTransform->mWorld.position : KRVec3();
    const float facing = static_cast<float>(f.mFacing);
    mCurveStart = KRVec2(p.x, p.y);
    // The fall ends mDistance behind the fighter, at a fixed height of -310.
    mCurveEnd = KRVec2(p.x - facing * mDistance, -310.0f);
    float c1 = p.y + mHeight;
    float c2 = p.y + mHeight;
    // Above -318 the control heights come from the present height instead of mHeight. Starting at
    // -310, c1 is 0 and c2 is 310 * 0.82 = 254.2, so even a fighter on the ground is thrown up a
    // little.
    if (p.y > -318.0f)
    {
        c1 = (p.y + 310.0f) * 0.82f;
        c2 = (c1 + 310.0f) * 0.82f;
    }
    const float controlX = p.x - facing * mDistance * 0.78f;
    mControl1 = KRVec2(controlX, c1);
    mControl2 = KRVec2(controlX, c2);
    mCurveDuration = 1.0f;
    if (f.mBodyBox)
        f.mBodyBox->mLocal.scale = f.mDefaultBodyBoxScale;
}

void State_FallDown::LogicUpdate()
{
    Fighter& f = F();
    float t = mTimeInState;
    // More hits make the fall quicker: 2 hits leave t as it is, 3 give 1.5 * t, and 4 give 2 * t,
    // which ends the curve in half the time.
    if (f.mHitsInCombo != 1)
        t = static_cast<float>(f.mHitsInCombo) * t * 0.5f;
    if (t < mCurveDuration)
    {
        const KRVec2 point = CurvePoint(mCurveStart, mControl1, mControl2, mCurveEnd, t);
        if (f.mTransform)
        {
            f.mTransform->mLocal.position.x = f.ClampToCamera(point);
            f.mTransform->mLocal.position.y = point.y;
        }
        return;
    }
    // After the curve the fighter waits here until it is grounded. One that is knocked out stays
    // down, because mbKnockedOut keeps it from standing up.
    if (f.mbGrounded)
    {
        f.mbAirAttackUsed = false;
        if (!f.mbKnockedOut)
            ChangeTo(*this, "StandUp");
    }
}

void State_FallDown::LogicExit()
{
    Fighter& f = F();
    f.PlaySound(ActionId::kFallDown);
    f.mbBusy = false;
    f.mStateDuration = 0.0f;
    // Clears the ghost flag whatever state was cut short by the fall.
    SetGhost(f, false);
    f.mHitMarker = 30;
    GetInstance<FRC>()->mTimeScale = 1.0f;
    f.mbCanAct = true;
    f.SetVulnerability("Vulnerable");
    HitFloor floor;
    floor.mPosition = f.Feet();
    Broadcast(floor);
}

void State_StandUp::LogicEnter()
{
    Fighter& f = F();
    f.mStateDuration = f.Duration("StandUp");
    // Shares Block's id, so a hit now plays the block sound. The slide in TakeDamage goes by the
    // state's name and does not happen here.
    f.mActionId = ActionId::kBlock;
    // A copy of its own, so later writes to the shared mStateDuration cannot move the end.
    mEndTime = f.mStateDuration;
    f.SetVulnerability("Invincible");
}

void State_StandUp::LogicUpdate()
{
    if (mTimeInState > mEndTime)
        ChangeTo(*this, "Idle");
}

void State_StandUp::LogicExit()
{
    F().SetVulnerability("Vulnerable");
}

// The hit code reads the machine's name, not its current state, so each of these two states writes
// its name there on every update.
void State_Vulnerable::LogicUpdate()
{
    if (mMachine)
        mMachine->mName = "Vulnerable";
}

void State_Invincible::LogicUpdate()
{
    if (mMachine)
        mMachine->mName = "Invincible";
}

} // namespace KRO
