#pragma once
// The Cat's action states: the common states of KROFighterStates.h with the Cat's animations, attack boxes
// and lunges.
#include "Game/Fighters/KROFighterStates.h"

namespace KRO
{

class State_CatIdle : public State_Idle
{
  public:
    void LogicEnter() override;
};

class State_CatIdleBreak : public State_IdleBreak
{
  public:
    void LogicEnter() override;
};

class State_CatWin : public State_Win
{
};

class State_CatWalkF : public State_WalkF
{
  public:
    void LogicEnter() override;
};

class State_CatWalkB : public State_WalkB
{
  public:
    void LogicEnter() override;
};

class State_CatBlock : public State_Block
{
  public:
    void LogicEnter() override;
    // Holds the guard: "Block_2idle" again each time it has played through.
    void LogicUpdate() override;
};

class State_CatKick : public State_Kick
{
  public:
    void LogicEnter() override;
    // Steps back for the first 0.03 s.
    void LogicUpdate() override;
};

class State_CatHorizontal : public State_Horizontal
{
  public:
    // Throws the invisible bullet.
    void LogicEnter() override;
};

class State_CatVertical : public State_Vertical
{
  public:
    void LogicEnter() override;
    // Lunges forward for the first 0.05 s.
    void LogicUpdate() override;
};

class State_CatAirAttack : public State_AirAttack
{
  public:
    void LogicEnter() override;
};

class State_CatSpecial_1 : public State_Special_1
{
  public:
    void LogicEnter() override;
};

class State_CatSpecial_2 : public State_Special_2
{
  public:
    void LogicEnter() override;
};

class State_CatDashF : public State_DashF
{
  public:
    void LogicEnter() override;
};

class State_CatDashB : public State_DashB
{
  public:
    void LogicEnter() override;
};

class State_CatJumpPrep : public State_JumpPrep
{
  public:
    void LogicEnter() override;
};

class State_CatJumpUp : public State_JumpUp
{
  public:
    void LogicEnter() override;
};

class State_CatJumpApex : public State_JumpApex
{
  public:
    void LogicEnter() override;
};

class State_CatJumpDown : public State_JumpDown
{
  public:
    void LogicEnter() override;
};

class State_CatJumpLanding : public State_JumpLanding
{
  public:
    void LogicEnter() override;
};

class State_CatGetHitLow : public State_GetHitLow
{
  public:
    void LogicEnter() override;
};

class State_CatGetHitHigh : public State_GetHitHigh
{
  public:
    void LogicEnter() override;
};

// Three phases on frame time: "Stun_1start", then "Stun_2idle" once the start phase is over, then
// "Stun_3finish" once the stun phase is over (which at time scale 1 the state's own end comes before).
class State_CatStunned : public State_Stunned
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    float mStunClock = 0.0f;
    float mStartEnd = 0.0f;
    float mStunEnd = 0.0f;
    bool mbIdleStarted = false;
    bool mbFinishStarted = false;
};

class State_CatFallDown : public State_FallDown
{
  public:
    void LogicEnter() override;
};

class State_CatStandUp : public State_StandUp
{
  public:
    void LogicEnter() override;
};

} // namespace KRO
