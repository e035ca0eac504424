#pragma once
// The Cat's action states: the common states with what the Cat's profile gives them (KROCharacterStates.h).
// Only the horizontal attack has steps of its own: it throws the invisible bullet before the common entry.
#include "Game/Fighters/KROCharacterStates.h"

namespace KRO
{

class State_CatIdle : public CharacterIdle<State_Idle>
{
};
class State_CatIdleBreak : public CharacterState<State_IdleBreak>
{
};
class State_CatWin : public CharacterState<State_Win>
{
};
class State_CatWalkF : public CharacterState<State_WalkF>
{
};
class State_CatWalkB : public CharacterState<State_WalkB>
{
};
// Holds the guard: "Block_2idle" again each time it has played through.
class State_CatBlock : public CharacterBlock<State_Block>
{
};
// Steps back for the first 0.03 s.
class State_CatKick : public CharacterState<State_Kick>
{
};
class State_CatHorizontal : public CharacterState<State_Horizontal>
{
  public:
    // "Atk_horizontal" looped, the invisible bullet, then the common entry; the box stays as it was.
    void LogicEnter() override;
};
// Lunges forward for the first 0.05 s.
class State_CatVertical : public CharacterState<State_Vertical>
{
};
class State_CatAirAttack : public CharacterState<State_AirAttack>
{
};
class State_CatSpecial_1 : public CharacterState<State_Special_1>
{
};
class State_CatSpecial_2 : public CharacterState<State_Special_2>
{
};
class State_CatDashF : public CharacterState<State_DashF>
{
};
class State_CatDashB : public CharacterState<State_DashB>
{
};
class State_CatJumpPrep : public CharacterState<State_JumpPrep>
{
};
class State_CatJumpUp : public CharacterState<State_JumpUp>
{
};
class State_CatJumpApex : public CharacterState<State_JumpApex>
{
};
class State_CatJumpDown : public CharacterState<State_JumpDown>
{
};
class State_CatJumpLanding : public CharacterState<State_JumpLanding>
{
};
class State_CatGetHitLow : public CharacterState<State_GetHitLow>
{
};
class State_CatGetHitHigh : public CharacterState<State_GetHitHigh>
{
};
// "Stun_1start", then "Stun_2idle", then "Stun_3finish" (which at time scale 1 the state's end comes before).
class State_CatStunned : public CharacterStunned<State_Stunned>
{
};
class State_CatFallDown : public CharacterState<State_FallDown>
{
};
class State_CatStandUp : public CharacterState<State_StandUp>
{
};

} // namespace KRO
