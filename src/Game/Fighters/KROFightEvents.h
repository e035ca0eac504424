#pragma once
// The twelve records that wire a fight together. Each is built on the sender's stack, triggered and gone when
// the sender's scope ends; receivers keep no pointer to a record nor to its `const char*` fields, which point
// at text owned by somebody else and are valid only during the delivery.
//
// Who sends each record under which listener key (null = broadcast):
//   InputCompEvent            the player's InputComp, keyed by that InputComp; its fighter subscribes there
//   ChangeStateEvent          the computer opponent's AIComp (and RequestIdle), keyed by that AIComp
//   StateInfoEvent            Fighter::OnAnimationEnded, keyed by the reporting fighter's own object; the
//                             opponent's AIComp subscribes there
//   NoticeAnimationEndedEvent a computer-controlled fighter's Update, keyed by its OPPONENT's object; every
//                             fighter subscribes under its own object
//   HitEvent                  the attacking character's "hit" listener, keyed by the attacker's Fighter; the
//                             defender subscribes under the attacker's Fighter
//   ImpactEvent, SendHealthInfoEvent, HitFloor, FootStep, BlockAttack, Stunned, CatBomb: broadcast
#include "Engine/Core/KROEvents.h"
#include "Engine/Math/KRVec2.h"

#include <string>
#include <vector>

namespace KRO
{

class Fighter;

// One action request of a player: "Block", "JumpU", "Kick", "Horizontal", "Vertical", "WalkF", "WalkB",
// "DashF", "DashB", "Idle", "Special1" or "Special2".
class InputCompEvent : public IEvent
{
    KRO_RTTI(InputCompEvent, IEvent)
  public:
    InputCompEvent() = default;
    InputCompEvent(bool player, std::string actionName) : mbPlayer(player), mActionName(std::move(actionName)) {}
    bool mbPlayer = true; // false for the input component of the object tagged "Player2"; nobody reads it
    std::string mActionName;
};

// A move or state name requested by the computer opponent.
class ChangeStateEvent : public IEvent
{
    KRO_RTTI(ChangeStateEvent, IEvent)
  public:
    ChangeStateEvent() = default;
    explicit ChangeStateEvent(std::string name) : mName(std::move(name)) {}
    std::string mName;
};

// A fighter's report of itself to its opponent's computer player.
class StateInfoEvent : public IEvent
{
    KRO_RTTI(StateInfoEvent, IEvent)
  public:
    std::string mStateName;                 // the current action state's name
    bool mbAttackIncoming = false;          // an attack winds up (Spine "prep" until its "hit")
    float mX = 0.0f;                        // the fighter's world x
    std::vector<std::string> mCounterMoves; // the moves that answer the current state; empty for most
};

// A request to report one's state (answered by a StateInfoEvent).
class NoticeAnimationEndedEvent : public IEvent
{
    KRO_RTTI(NoticeAnimationEndedEvent, IEvent)
};

// An attack's hit moment.
class HitEvent : public IEvent
{
    KRO_RTTI(HitEvent, IEvent)
  public:
    int mAttackKind = 0; // 1 Kick, 2 Horizontal, 3 Vertical, 4 Special1, 5 Special2, 6 air
    bool mbAttackerIsPlayer1 = false;
    int mDamage = 0;
    const char* mReaction = nullptr; // "GetHitLow", "GetHitHigh", "FallDown" or "Stunned"
};

// An unblocked hit landed.
class ImpactEvent : public IEvent
{
    KRO_RTTI(ImpactEvent, IEvent)
  public:
    bool mbDefenderFacesRight = false;
    bool mbFlag = true;     // always true
    KRVec2 mHitPoint;       // the defender's world position plus (+-75, 150), towards the attack box
    float mStrength = 0.0f; // the damage after combo scaling
};

// A fighter's current health, for the life bar.
class SendHealthInfoEvent : public IEvent
{
    KRO_RTTI(SendHealthInfoEvent, IEvent)
  public:
    float mHealth = 0.0f;
    const char* mTag = nullptr; // "Player1" or "Player2"
};

// A fighter met the floor.
class HitFloor : public IEvent
{
    KRO_RTTI(HitFloor, IEvent)
  public:
    KRVec2 mPosition;
};

// A foot touched the ground in an animation.
class FootStep : public IEvent
{
    KRO_RTTI(FootStep, IEvent)
  public:
    KRVec2 mPosition;            // the fighter's feet
    int mDirection = 1;          // -1 when the fighter moves towards +x, else +1
    Fighter* mFighter = nullptr; // the stepping fighter; not owned
};

// A hit met a blocking fighter.
class BlockAttack : public IEvent
{
    KRO_RTTI(BlockAttack, IEvent)
  public:
    KRVec2 mPosition;
};

// A fighter entered the stun state.
class Stunned : public IEvent
{
    KRO_RTTI(Stunned, IEvent)
  public:
    KRVec2 mPosition;
};

// A bomb effect from an animation.
class CatBomb : public IEvent
{
    KRO_RTTI(CatBomb, IEvent)
  public:
    KRVec2 mPosition;
};

} // namespace KRO
