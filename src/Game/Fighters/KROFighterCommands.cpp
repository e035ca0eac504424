// Commands and combos: how an action name becomes a state request, and the Spine events that time the combo
// window and the follow-up chain.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/Event.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"

#include <string>

namespace KRO
{

namespace
{

// Idle sets mChainCount back to 0 on entering. Once it reaches 3, "recovery" drops the queued
// attack instead of starting it.
constexpr int kMaxChain = 3;

bool IsHurtState(const std::string& name)
{
    return name == "FallDown" || name == "GetHitHigh" || name == "GetHitLow" || name == "Stunned";
}

bool IsBasicAttack(const std::string& name)
{
    return name == "Kick" || name == "Vertical" || name == "Horizontal";
}

// Gives -1 for a name that is no basic attack. The real ids are all above 0, so the caller can
// test for pressed > 0.
int AttackId(const std::string& name)
{
    if (name == "Kick")
        return ActionId::kKick;
    if (name == "Vertical")
        return ActionId::kVertical;
    if (name == "Horizontal")
        return ActionId::kHorizontal;
    return -1;
}

// The reverse of AttackId. An id that is no basic attack, 0 for an empty queue included, gives
// nullptr, which "recovery" reads as no follow-up.
const char* AttackName(int id)
{
    switch (id)
    {
    case ActionId::kKick:
        return "Kick";
    case ActionId::kVertical:
        return "Vertical";
    case ActionId::kHorizontal:
        return "Horizontal";
    default:
        return nullptr;
    }
}

} // namespace

// The rules run in order of priority and the first match ends the call, so moving one changes what
// may interrupt what. Rules placed before the mbBusy test can break into a busy state; a command
// that matches none of them waits for mbBusy to clear. The result is true whether or not a state
// was requested.
bool Fighter::OnInputCompEvent(InputCompEvent* event)
{
    if (!event || !mActionMachine)
        return true;
    const std::string& name = event->mActionName;
    const int id = mActionId;
    Logic::StateMachine& machine = *mActionMachine;

    // 1. One change per frame, and nothing while input is locked.
    if (machine.mNext != machine.mCurrent || GetInstance<Input>()->mbLocked)
        return true;
    // 2. A fighter being hit takes no command.
    const std::string& current = CurrentStateName();
    if (IsHurtState(current))
        return true;
    // 3. Walk reversal.
    if ((id == ActionId::kWalkB && name == "WalkF") || (id == ActionId::kWalkF && name == "WalkB"))
    {
        machine.ChangeState(name);
        return true;
    }
    // 4. Specials interrupt anything on the ground.
    if (mbGrounded)
    {
        // The one air attack is given back here as well as on landing, by the first command that
        // gets this far on the ground.
        mbAirAttackUsed = false;
        if (name == "Special1" || name == "Special2")
        {
            machine.ChangeState(name);
            return true;
        }
    }
    // 5.
    if (name == "Win")
    {
        // Asked for ahead of the mbBusy test and outside the ground test, so it also works in the
        // air or during an attack; only the earlier rules hold it back.
        machine.ChangeState(name);
        return true;
    }
    // 6. An attack in a jump plays the air animation once, without leaving the jump.
    if (IsBasicAttack(name) && id >= ActionId::kJumpPrep && id <= ActionId::kJumpDown)
    {
        // In a jump id runs from 2 to 5, so this stores 3 to 6. None of these is a basic attack
        // id, so AttackName turns them into nullptr and no ground attack follows from them.
        mQueuedAttack = id + 1;
        if (!mbAirAttackUsed)
        {
            // Set before the character is looked up, so the attempt is spent even when no
            // animation is chosen.
            mbAirAttackUsed = true;
            const char* animation = nullptr;
            switch (mCharacterId)
            {
            case CharacterId::kYokai:
                animation = "Atk_fast";
                break;
            case CharacterId::kMoth:
            case CharacterId::kCat:
                animation = "Atk_vertical";
                break;
            case CharacterId::kMafia:
                // No jump state sets the playback speed again; Idle does so on entering.
                SetPlaybackSpeed(2.0f);
                animation = "Atk_special2";
                break;
            default:
                break;
            }
            if (animation)
                PlayAnimation(animation, false);
            return true;
        }
    }
    // 7. The combo window queues a different basic attack as the follow-up.
    if (mbComboWindow && (id == ActionId::kKick || id == ActionId::kVertical || id == ActionId::kHorizontal))
    {
        // During Kick (17), pressing Vertical gives 20, which "recovery" later turns into a change
        // to "Vertical". Pressing Kick again, or anything that is no basic attack, falls through
        // to the rules below.
        const int pressed = AttackId(name);
        if (pressed > 0 && pressed != id)
        {
            mQueuedAttack = pressed;
            return true;
        }
    }
    // 8. A jump takes its direction from the walk or dash it interrupts.
    if (name == "JumpU" && !(id >= ActionId::kJumpPrep && id <= ActionId::kJumpLanding))
    {
        // Must be settled before the change to JumpPrep, whose entry calls StartJump and builds
        // the curve from this direction.
        if (id == ActionId::kWalkF || id == ActionId::kDashF)
            mJumpDirection = 1;
        else if (id == ActionId::kWalkB || id == ActionId::kDashB)
            mJumpDirection = -1;
        else
            mJumpDirection = 0;
        machine.ChangeState("JumpPrep");
        return true;
    }
    // 9.
    if ((name == "WalkF" || name == "WalkB") && IsBasicAttack(current))
        return true;
    // 10.
    if (mbBusy)
        return true;
    // The remaining commands carry the name of the state they ask for, so the name is passed on
    // unchanged.
    machine.ChangeState(name);
    return true;
}

// Wraps the requested name in an input command, so a state asked for by event obeys the same rules
// as a pressed button. The qualified call picks this class's rules even where a derived class
// overrides them.
bool Fighter::OnChangeStateEvent(ChangeStateEvent* event)
{
    if (!event)
        return false;
    InputCompEvent command(true, event->mName);
    Fighter::OnInputCompEvent(&command);
    return false;
}

void Fighter::callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                       spine::Event* event)
{
    OnSpineEvent(state, type, entry, event);
}

void Fighter::OnSpineEvent(spine::AnimationState*, spine::EventType type, spine::TrackEntry*, spine::Event* event)
{
    // Spine also reports the start, end and completion of a track through this callback; only
    // events keyed in the animation carry an Event to read.
    if (type != spine::EventType_Event || !event)
        return;
    const spine::String& name = event->getData().getName();
    EventSystem* events = GetInstance<EventSystem>();

    if (name == "prep")
    {
        // From here until "fin" a different basic attack can be queued by rule 7.
        mbAttackIncoming = true;
        mbCanAct = true;
        mbComboWindow = true;
        SetVulnerability("Vulnerable", true);
    }
    else if (name == "throw")
    {
        mbCanAct = true;
        SetVulnerability("Invincible", true);
    }
    else if (name == "recovery")
    {
        mbCanAct = false;
        if (mChainCount < kMaxChain)
        {
            // The queue is read and then emptied at once, so one press leads to one follow-up at
            // most.
            const char* next = AttackName(mQueuedAttack);
            mQueuedAttack = 0;
            // An empty queue still counts as a link in the chain. Only a queued attack equal to
            // the current state is neither started nor counted.
            if (!next || CurrentStateName() != next)
            {
                if (next && mActionMachine)
                    mActionMachine->ChangeState(next);
                mChainCount += 1;
            }
        }
        else
        {
            mQueuedAttack = 0;
        }
        SetVulnerability("Vulnerable", true);
        GetInstance<FRC>()->mTimeScale = 1.0f;
    }
    else if (name == "fin")
    {
        // Closes the window before asking for Idle, whose entry opens it again and resets the
        // chain.
        mbComboWindow = false;
        mbCanAct = true;
        if (mActionMachine)
            mActionMachine->ChangeState("Idle");
    }
    else if (name == "footstep")
    {
        FootStep step;
        step.mPosition = Feet();
        // Gives -1 when moving right, and 1 when moving left, standing still or lacking a rigid
        // body.
        step.mDirection = mRigidBody && mRigidBody->mVelocity.x > 0.0f ? -1 : 1;
        step.mFighter = this;
        events->Trigger(step, nullptr);
    }
    else if (name == "CatFX_yarnbomb")
    {
        CatBomb bomb;
        bomb.mPosition = Feet();
        events->Trigger(bomb, nullptr);
        PlaySoundFile("CATBOMB.wav");
    }
}

} // namespace KRO
