/*
 * Supplies the two things that set this fighter apart from the shared character code: its profile,
 * passed in at construction, and its table of named action states.
 * CharacterFighter::LateInitialize calls BuildStates, which hands the table to InstallStates.
 */
#include "Game/Fighters/KROCat.h"

#include "Game/Fighters/KROCatStates.h"

namespace KRO
{

// The base keeps a reference to the profile, so the profile must outlive the fighter.
Cat::Cat() : CharacterFighter(Characters::Cat()) {}

void Cat::BuildStates()
{
    // "Idle" must be in the list because InstallStates looks it up as the initial state.
    // InstallStates takes over the new objects and deletes them itself if a state machine is
    // missing.
    InstallStates({{"Idle", new State_CatIdle},
                   {"IdleBreak", new State_CatIdleBreak},
                   {"Win", new State_CatWin},
                   {"WalkF", new State_CatWalkF},
                   {"WalkB", new State_CatWalkB},
                   {"Block", new State_CatBlock},
                   {"Kick", new State_CatKick},
                   {"Horizontal", new State_CatHorizontal},
                   {"Vertical", new State_CatVertical},
                   {"AirAttack", new State_CatAirAttack},
                   {"Special1", new State_CatSpecial_1},
                   {"Special2", new State_CatSpecial_2},
                   {"DashF", new State_CatDashF},
                   {"DashB", new State_CatDashB},
                   {"JumpPrep", new State_CatJumpPrep},
                   {"JumpUp", new State_CatJumpUp},
                   {"JumpApex", new State_CatJumpApex},
                   {"JumpDown", new State_CatJumpDown},
                   {"JumpLanding", new State_CatJumpLanding},
                   {"GetHitLow", new State_CatGetHitLow},
                   {"GetHitHigh", new State_CatGetHitHigh},
                   {"Stunned", new State_CatStunned},
                   {"FallDown", new State_CatFallDown},
                   {"StandUp", new State_CatStandUp}});
}

} // namespace KRO
