/*
 * Gives the Mafia a distinct class for each action by wrapping a common state in one of the shared
 * character templates. The classes have empty bodies, so what they do is decided wholly by the
 * wrapper and the common state named as its argument. Mafia::BuildStates creates one of each and
 * registers it under its action name.
 */
#pragma once
// The Mafia's action states: the common states with what the Mafia's profile gives them
// (KROCharacterStates.h); none needs steps of its own.
#include "Game/Fighters/KROCharacterStates.h"

namespace KRO
{

// clang-format off
class State_MafiaIdle : public CharacterIdle<State_Idle> {};
class State_MafiaIdleBreak : public CharacterState<State_IdleBreak> {};
class State_MafiaWin : public CharacterState<State_Win> {};
class State_MafiaWalkF : public CharacterState<State_WalkF> {};
class State_MafiaWalkB : public CharacterState<State_WalkB> {};
// Block goes through CharacterBlock, not the plain CharacterState wrapper; swapping the wrapper
// would drop whatever the guard version adds.
class State_MafiaBlock : public CharacterBlock<State_Block> {};
class State_MafiaKick : public CharacterState<State_Kick> {};
class State_MafiaHorizontal : public CharacterState<State_Horizontal> {};
class State_MafiaVertical : public CharacterState<State_Vertical> {};
class State_MafiaAirAttack : public CharacterState<State_AirAttack> {};
class State_MafiaSpecial_1 : public CharacterState<State_Special_1> {};
class State_MafiaSpecial_2 : public CharacterState<State_Special_2> {};
class State_MafiaDashF : public CharacterState<State_DashF> {};
class State_MafiaDashB : public CharacterState<State_DashB> {};
class State_MafiaJumpPrep : public CharacterState<State_JumpPrep> {};
class State_MafiaJumpUp : public CharacterState<State_JumpUp> {};
class State_MafiaJumpApex : public CharacterState<State_JumpApex> {};
class State_MafiaJumpDown : public CharacterState<State_JumpDown> {};
class State_MafiaJumpLanding : public CharacterState<State_JumpLanding> {};
class State_MafiaGetHitLow : public CharacterState<State_GetHitLow> {};
class State_MafiaGetHitHigh : public CharacterState<State_GetHitHigh> {};
// The stun also has its own wrapper, CharacterStunned, where the Moth's stun uses plain
// CharacterState.
class State_MafiaStunned : public CharacterStunned<State_Stunned> {};
class State_MafiaFallDown : public CharacterState<State_FallDown> {};
class State_MafiaStandUp : public CharacterState<State_StandUp> {};
// clang-format on

} // namespace KRO
