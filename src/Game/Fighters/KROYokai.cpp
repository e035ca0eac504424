/*
 * Gives the fighter its table of named action states and adds one rule to its command handling: a
 * dash may interrupt an attack. The states raise and lower mbCancelWindow while they run, and the
 * event handler here only reads it. Command names double as state names, so the name in the event
 * goes to the state machine unchanged.
 */
#include "Game/Fighters/KROYokai.h"

#include "Engine/Logic/KROStateMachine.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROYokaiStates.h"

namespace KRO
{

Yokai::Yokai() : CharacterFighter(Characters::Yokai()) {}

void Yokai::BuildStates()
{
    // "DashF" and "DashB" must stay spelled like the commands tested in OnInputCompEvent, which
    // passes them on as state names.
    InstallStates({{"Idle", new State_YokaiIdle},
                   {"Win", new State_YokaiWin},
                   {"IdleBreak", new State_YokaiIdleBreak},
                   {"WalkF", new State_YokaiWalkF},
                   {"WalkB", new State_YokaiWalkB},
                   {"Block", new State_YokaiBlock},
                   {"Kick", new State_YokaiKick},
                   {"Horizontal", new State_YokaiHorizontal},
                   {"Vertical", new State_YokaiVertical},
                   {"AirAttack", new State_YokaiAirAttack},
                   {"Special1", new State_YokaiSpecial_1},
                   {"Special2", new State_YokaiSpecial_2},
                   {"DashF", new State_YokaiDashF},
                   {"DashB", new State_YokaiDashB},
                   {"JumpPrep", new State_YokaiJumpPrep},
                   {"JumpUp", new State_YokaiJumpUp},
                   {"JumpApex", new State_YokaiJumpApex},
                   {"JumpDown", new State_YokaiJumpDown},
                   {"JumpLanding", new State_YokaiJumpLanding},
                   {"GetHitLow", new State_YokaiGetHitLow},
                   {"GetHitHigh", new State_YokaiGetHitHigh},
                   {"Stunned", new State_YokaiStunned},
                   {"FallDown", new State_YokaiFallDown},
                   {"StandUp", new State_YokaiStandUp}});
}

bool Yokai::OnInputCompEvent(InputCompEvent* event)
{
    // A null event ends here, before the common handler and the name read below would use it.
    if (!event)
        return true;
    // The cancel is a command too: judged as the common rules judge it, before they make a request.
    const bool takesCommands = TakesCommands();
    Fighter::OnInputCompEvent(event);
    const std::string& name = event->mActionName;
    // A jump ("JumpU") has no state of that name, so only the dashes cancel.
    if ((name == "DashF" || name == "DashB") && mbCancelWindow && takesCommands && mActionMachine)
        mActionMachine->ChangeState(name);
    // The result is true on every path, so it does not tell the caller whether a dash was
    // requested.
    return true;
}

} // namespace KRO
