#pragma once
// The action and vulnerability states every fighter shares. Each action state has a common class here
// holding the shared enter, update and exit steps; a character derives its own class from it
// (State_CatKick : State_Kick), overrides LogicEnter / LogicUpdate / LogicExit, calls the common steps and
// plays its animations. The vulnerability states are used as they are.
//
// Time bases: a state's time in state is game time (frame time x FRC time scale); the jump clock is unscaled
// frame time; the hit push-back is scaled to 60 updates per second.
//
// Names and ids (the action machine holds the states under these names, the vulnerability machine under
// "Vulnerable" and "Invincible"):
//   Idle 0, IdleBreak 1, Win (id unchanged), WalkF 7, WalkB 8, Block 27, Kick 17, Horizontal 23, Vertical 20,
//   AirAttack 15, Special1 25, Special2 26, DashF 10, DashB 13, JumpPrep 2, JumpUp 3, JumpApex 4, JumpDown 5,
//   JumpLanding 6, GetHitLow 29, GetHitHigh 30, Stunned 31, FallDown 28, StandUp 27.
#include "Engine/Logic/KROState.h"
#include "Engine/Math/KRVec2.h"

namespace KRO
{

class Fighter;

// The action state names in the order the characters add them.
inline constexpr const char* kActionStateNames[24] = {
    "Idle",     "IdleBreak", "Win",         "WalkF",     "WalkB",      "Block",   "Kick",     "Horizontal",
    "Vertical", "AirAttack", "Special1",    "Special2",  "DashF",      "DashB",   "JumpPrep", "JumpUp",
    "JumpApex", "JumpDown",  "JumpLanding", "GetHitLow", "GetHitHigh", "Stunned", "FallDown", "StandUp"};

// Base of the fighter states: the actor as a Fighter.
class FighterState : public Logic::State
{
  public:
    Fighter& F() const;
};

class State_Idle : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_IdleBreak : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_Win : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

// WalkF and WalkB: velocity towards +x / -x while the state lasts.
class State_Walk : public FighterState
{
  public:
    explicit State_Walk(int direction) : mDirection(direction) {}
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    const int mDirection; // +1 WalkF, -1 WalkB
};

class State_WalkF : public State_Walk
{
  public:
    State_WalkF() : State_Walk(1) {}
};

class State_WalkB : public State_Walk
{
  public:
    State_WalkB() : State_Walk(-1) {}
};

// DashF and DashB: the dash speed for the dash's duration, then Idle.
class State_Dash : public FighterState
{
  public:
    explicit State_Dash(int direction) : mDirection(direction) {}
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    const int mDirection; // +1 DashF, -1 DashB
};

class State_DashF : public State_Dash
{
  public:
    State_DashF() : State_Dash(1) {}
};

class State_DashB : public State_Dash
{
  public:
    State_DashB() : State_Dash(-1) {}
};

// Kick, Horizontal and Vertical: busy until the attack animation has played through.
class State_Attack : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;

  protected:
    virtual const char* DurationKey() const = 0;
    virtual float PlaybackSpeed() const = 0;
    virtual int Id() const = 0;
};

class State_Kick : public State_Attack
{
  protected:
    const char* DurationKey() const override { return "Kick"; }
    float PlaybackSpeed() const override;
    int Id() const override;
};

class State_Horizontal : public State_Attack
{
  protected:
    const char* DurationKey() const override { return "Horizontal"; }
    float PlaybackSpeed() const override;
    int Id() const override;
};

class State_Vertical : public State_Attack
{
  protected:
    const char* DurationKey() const override { return "Vertical"; }
    float PlaybackSpeed() const override;
    int Id() const override;
};

// Lasts until a command changes it.
class State_AirAttack : public FighterState
{
  public:
    void LogicEnter() override;
};

// Special1 times out on its duration divided by the time scale, Special2 on its plain duration.
class State_Special : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;

  protected:
    virtual bool IsFirst() const = 0;
};

class State_Special_1 : public State_Special
{
  protected:
    bool IsFirst() const override { return true; }
};

class State_Special_2 : public State_Special
{
  protected:
    bool IsFirst() const override { return false; }
};

class State_Block : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicExit() override;
};

class State_JumpPrep : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_JumpUp : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_JumpApex : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_JumpDown : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_JumpLanding : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

// GetHitLow and GetHitHigh: pushed back (High also down) for the reaction's duration, then Idle.
class State_GetHit : public FighterState
{
  public:
    explicit State_GetHit(bool high) : mbHigh(high) {}
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    const bool mbHigh;
    float mPushForce = 0.0f; // 1.0 Low, 25.0 High, set on entering
};

class State_GetHitLow : public State_GetHit
{
  public:
    State_GetHitLow() : State_GetHit(false) {}
};

class State_GetHitHigh : public State_GetHit
{
  public:
    State_GetHitHigh() : State_GetHit(true) {}
};

class State_Stunned : public FighterState
{
  public:
    void LogicEnter() override;
    // Leaves for Idle once the time in state exceeds the stun duration (the characters add their phases).
    void LogicUpdate() override;
    void LogicExit() override;
};

// The knock-down: thrown back along a curve, then StandUp once grounded (a knocked-out fighter stays).
class State_FallDown : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    KRVec2 mCurveStart;
    KRVec2 mControl1;
    KRVec2 mControl2;
    KRVec2 mCurveEnd;
    float mCurveDuration = 1.0f;
    float mDistance = 350.0f;
    float mHeight = 100.0f;
};

class State_StandUp : public FighterState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    float mEndTime = 0.0f;
};

// Vulnerability machine: each keeps the machine's name text equal to its own name.
class State_Vulnerable : public FighterState
{
  public:
    void LogicUpdate() override;
};

class State_Invincible : public FighterState
{
  public:
    void LogicUpdate() override;
};

// The cubic curve (p0, c1, c2, p1) at t by repeated linear interpolation; t is not clamped.
KRVec2 CurvePoint(const KRVec2& p0, const KRVec2& c1, const KRVec2& c2, const KRVec2& p1, float t);

} // namespace KRO
