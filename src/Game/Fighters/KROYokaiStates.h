#pragma once
// The Yokai's action states: the common states with what the Yokai's profile gives them
// (KROCharacterStates.h), the attacks with their cancel window and the guard with its looped pose.
#include "Game/Fighters/KROCharacterStates.h"

namespace KRO
{

// clang-format off
class State_YokaiWin : public CharacterState<State_Win> {};
class State_YokaiIdleBreak : public CharacterState<State_IdleBreak> {};
class State_YokaiWalkF : public CharacterState<State_WalkF> {};
class State_YokaiWalkB : public CharacterState<State_WalkB> {};
class State_YokaiKick : public CharacterState<State_Kick> {};
class State_YokaiAirAttack : public CharacterState<State_AirAttack> {};
class State_YokaiDashF : public CharacterState<State_DashF> {};
class State_YokaiDashB : public CharacterState<State_DashB> {};
class State_YokaiJumpPrep : public CharacterState<State_JumpPrep> {};
class State_YokaiJumpUp : public CharacterState<State_JumpUp> {};
class State_YokaiJumpApex : public CharacterState<State_JumpApex> {};
class State_YokaiJumpDown : public CharacterState<State_JumpDown> {};
class State_YokaiJumpLanding : public CharacterState<State_JumpLanding> {};
class State_YokaiGetHitLow : public CharacterState<State_GetHitLow> {};
class State_YokaiGetHitHigh : public CharacterState<State_GetHitHigh> {};
class State_YokaiStunned : public CharacterState<State_Stunned> {};
class State_YokaiFallDown : public CharacterState<State_FallDown> {};
class State_YokaiStandUp : public CharacterState<State_StandUp> {};
// clang-format on

// Idle clears the cancel flag.
class State_YokaiIdle : public CharacterIdle<State_Idle>
{
  public:
    void LogicEnter() override;
};

// The guard: whenever the animation time passes 0.8 s, the track time goes back to 0.34 s.
class State_YokaiBlock : public CharacterState<State_Block>
{
  public:
    void LogicUpdate() override;
};

// An attack with the cancel window: the flag cleared on entering and leaving, set once a quarter of the
// duration has run.
template <class Common> class YokaiCancelWindow : public CharacterState<Common>
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_YokaiHorizontal : public YokaiCancelWindow<State_Horizontal>
{
};
class State_YokaiVertical : public YokaiCancelWindow<State_Vertical>
{
};
class State_YokaiSpecial_2 : public YokaiCancelWindow<State_Special_2>
{
};
// After its box is placed, the box moves back once by 1500 x the frame time.
class State_YokaiSpecial_1 : public YokaiCancelWindow<State_Special_1>
{
  public:
    void LogicEnter() override;
};

// The animation time of track 0's current entry: looped, the track time wrapped into the animation; once,
// the track time capped at the end. -1 without an entry.
float YokaiAnimationTime(const Fighter& f);

} // namespace KRO
