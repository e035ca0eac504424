#pragma once
// The Moth's action states: the common states with what the Moth's profile gives them (KROCharacterStates.h),
// and steps of its own for the slash, the first special and the dashes that carry the slash.
#include "Game/Fighters/KROCharacterStates.h"

namespace KRO
{

// clang-format off
class State_MothIdle : public CharacterIdle<State_Idle> {};
class State_MothIdleBreak : public CharacterState<State_IdleBreak> {};
class State_MothWin : public CharacterState<State_Win> {};
class State_MothWalkF : public CharacterState<State_WalkF> {};
class State_MothWalkB : public CharacterState<State_WalkB> {};
class State_MothBlock : public CharacterBlock<State_Block> {};
class State_MothKick : public CharacterState<State_Kick> {};
class State_MothVertical : public CharacterState<State_Vertical> {};
class State_MothAirAttack : public CharacterState<State_AirAttack> {};
class State_MothSpecial_2 : public CharacterState<State_Special_2> {};
class State_MothJumpPrep : public CharacterState<State_JumpPrep> {};
class State_MothJumpUp : public CharacterState<State_JumpUp> {};
class State_MothJumpApex : public CharacterState<State_JumpApex> {};
class State_MothJumpDown : public CharacterState<State_JumpDown> {};
class State_MothJumpLanding : public CharacterState<State_JumpLanding> {};
class State_MothGetHitLow : public CharacterState<State_GetHitLow> {};
class State_MothGetHitHigh : public CharacterState<State_GetHitHigh> {};
class State_MothStunned : public CharacterState<State_Stunned> {};
class State_MothFallDown : public CharacterState<State_FallDown> {};
class State_MothStandUp : public CharacterState<State_StandUp> {};
// clang-format on

// The slash: empties the queue on entering; slides at the horizontal translation every update.
class State_MothHorizontal : public CharacterState<State_Horizontal>
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

// "Atk_special1" looped, the bullet, the common entry, its sound once more; the attack box slides back along
// the facing every update.
class State_MothSpecial_1 : public CharacterState<State_Special_1>
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

// Both dashes ask for the queued follow-up once half over.
template <class Common> class MothDash : public CharacterState<Common>
{
  public:
    void LogicUpdate() override;
};

class State_MothDashF : public MothDash<State_DashF>
{
};
class State_MothDashB : public MothDash<State_DashB>
{
};

} // namespace KRO
