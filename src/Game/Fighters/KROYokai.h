#pragma once
// Yokai: character id 0, the default fighter. Its names and numbers are its profile, Characters::Yokai(),
// run by the shared character steps (KROCharacter.h): object scale 0.4 before the Fighter's LateInitialize,
// faster attacks (1.2), dashes of 0.1 s at dash speed 5, the idle-break delay of 3.9 s, no projectile and no
// sound for the second special (its table has no 26). Kept as the skeleton was made: the forward dash plays
// "dash backward" facing right, the back dash "dash forward".
//
// Its own: the attack-cancel window. The horizontal and vertical attacks and both specials set the cancel
// flag once they have run a quarter of their duration; while it is set a "DashF" or "DashB" command (keys or
// computer) asks for that dash at once, and the attack's exit clears the flag. The cancel is a command like
// any other: it is not made while a change is already pending or input is locked. The guard loops its pose
// between 0.34 s and 0.8 s of the "Block" animation.
#include "Game/Fighters/KROCharacter.h"

namespace KRO
{

class Yokai : public CharacterFighter
{
    KRO_RTTI(Yokai, Fighter)
  public:
    Yokai();
    void BuildStates() override;
    // The common command rules, then the cancel rule.
    bool OnInputCompEvent(InputCompEvent* event) override;

    bool mbCancelWindow = false;
};

} // namespace KRO
