/*
 * Sets up the Moth's profile and states, and adds one command rule over the common ones: a
 * horizontal attack starts as a dash. The handler only starts the dash and stores the follow-up
 * name in mQueuedFollowUp; the dash states read that name later and ask for the slash, and the
 * slash empties it on entry.
 */
#include "Game/Fighters/KROMoth.h"

#include "Engine/Logic/KROStateMachine.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROMothStates.h"

namespace KRO
{

Moth::Moth() : CharacterFighter(Characters::Moth()) {}

void Moth::BuildStates()
{
    InstallStates({{"Idle", new State_MothIdle},
                   {"IdleBreak", new State_MothIdleBreak},
                   {"Win", new State_MothWin},
                   {"WalkF", new State_MothWalkF},
                   {"WalkB", new State_MothWalkB},
                   {"Block", new State_MothBlock},
                   {"Kick", new State_MothKick},
                   {"Horizontal", new State_MothHorizontal},
                   {"Vertical", new State_MothVertical},
                   {"AirAttack", new State_MothAirAttack},
                   {"Special1", new State_MothSpecial_1},
                   {"Special2", new State_MothSpecial_2},
                   {"DashF", new State_MothDashF},
                   {"DashB", new State_MothDashB},
                   {"JumpPrep", new State_MothJumpPrep},
                   {"JumpUp", new State_MothJumpUp},
                   {"JumpApex", new State_MothJumpApex},
                   {"JumpDown", new State_MothJumpDown},
                   {"JumpLanding", new State_MothJumpLanding},
                   {"GetHitLow", new State_MothGetHitLow},
                   {"GetHitHigh", new State_MothGetHitHigh},
                   {"Stunned", new State_MothStunned},
                   {"FallDown", new State_MothFallDown},
                   {"StandUp", new State_MothStandUp}});
}

bool Moth::OnInputCompEvent(InputCompEvent* event)
{
    if (!event)
        return true;
    // The slash's dash is a command too: judged as the common rules judge it, before they make a request.
    const bool takesCommands = TakesCommands();
    // The common rules run first and may already request a change, which is why takesCommands was
    // read before this call.
    Fighter::OnInputCompEvent(event);
    const std::string& name = event->mActionName;
    // A plain dash command must not end in a slash left over from an earlier one.
    if (name == "DashF" || name == "DashB")
        mQueuedFollowUp.clear();
    // Both tests below are ranges, so they rely on the order of the ActionId values: inserting an
    // id between the bounds makes it refuse the slash dash too.
    const int id = mActionId;
    if ((id >= ActionId::kFallDown && id <= ActionId::kStunned) ||
        (id >= ActionId::kJumpPrep && id <= ActionId::kJumpLanding))
        return true;
    // Excluding the dashes and the slash keeps a repeated press from restarting the dash. Example:
    // idle and facing -1, "Horizontal" requests "DashB" and queues "Horizontal".
    if (name == "Horizontal" && takesCommands && id != ActionId::kDashF && id != ActionId::kDashB &&
        id != ActionId::kHorizontal && mActionMachine)
    {
        // DashF always goes to +x and DashB to -x, so this dash goes the way the Moth faces.
        mActionMachine->ChangeState(mFacing == -1 ? "DashB" : "DashF");
        mQueuedFollowUp = "Horizontal";
    }
    return true;
}

} // namespace KRO
