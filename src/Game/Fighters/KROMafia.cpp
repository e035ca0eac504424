/*
 * Builds the Mafia fighter from two things: a profile given to the shared character base, and a
 * table that ties action names to newly made state objects. No per-frame logic lives here;
 * behaviour comes from the base and from the state classes.
 */
#include "Game/Fighters/KROMafia.h"

#include "Game/Fighters/KROMafiaStates.h"

namespace KRO
{

// The profile goes in through the base constructor, so the shared steps hold it before BuildStates
// can run on this object.
Mafia::Mafia() : CharacterFighter(Characters::Mafia()) {}

void Mafia::BuildStates()
{
    // Names are matched as text, so a misspelt one still compiles. The states are made with new
    // and neither kept nor deleted here; InstallStates receives the sole pointers.
    InstallStates({{"Idle", new State_MafiaIdle},
                   {"IdleBreak", new State_MafiaIdleBreak},
                   {"Win", new State_MafiaWin},
                   {"WalkF", new State_MafiaWalkF},
                   {"WalkB", new State_MafiaWalkB},
                   {"Block", new State_MafiaBlock},
                   {"Kick", new State_MafiaKick},
                   {"Horizontal", new State_MafiaHorizontal},
                   {"Vertical", new State_MafiaVertical},
                   {"AirAttack", new State_MafiaAirAttack},
                   {"Special1", new State_MafiaSpecial_1},
                   {"Special2", new State_MafiaSpecial_2},
                   {"DashF", new State_MafiaDashF},
                   {"DashB", new State_MafiaDashB},
                   {"JumpPrep", new State_MafiaJumpPrep},
                   {"JumpUp", new State_MafiaJumpUp},
                   {"JumpApex", new State_MafiaJumpApex},
                   {"JumpDown", new State_MafiaJumpDown},
                   {"JumpLanding", new State_MafiaJumpLanding},
                   {"GetHitLow", new State_MafiaGetHitLow},
                   {"GetHitHigh", new State_MafiaGetHitHigh},
                   {"Stunned", new State_MafiaStunned},
                   {"FallDown", new State_MafiaFallDown},
                   {"StandUp", new State_MafiaStandUp}});
}

} // namespace KRO
