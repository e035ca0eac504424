#pragma once
// Moth: character id 1. Its names and numbers are its profile, Characters::Moth(), run by the shared
// character steps (KROCharacter.h): object scale 0.33 before the Fighter's LateInitialize, slower playback
// (0.8), the fixed idle-break delay of 4.7 s, the guard's "Block_Idle" hold restarted each time it ends.
//
// Its own: the horizontal attack is a dash that turns into the slash halfway through. A "Horizontal" command
// outside a dash, the slash itself, a jump phase and the hurt states becomes a dash the way the Moth faces
// ("DashF" facing right, "DashB" facing left) with "Horizontal" queued as the follow-up; once the dash has run
// half its length (DashF lasts by "Dash_B", DashB by "Dash_F", as the data was made) the dash asks for the
// follow-up. The dash request is a command like any other: it is not made while a change is already pending
// or input is locked. A dash command empties the queue; so does entering the slash. The slash slides forward
// at "Horizontal Attack Translation". The first special throws "MothBullet" and slides its attack box.
#include "Game/Fighters/KROCharacter.h"

#include <string>

namespace KRO
{

class Moth : public CharacterFighter
{
    KRO_RTTI(Moth, Fighter)
  public:
    Moth();
    void BuildStates() override;
    // The common command rules, then the dash-and-slash rule.
    bool OnInputCompEvent(InputCompEvent* event) override;

    // The state the current dash asks for once half over; empty when none.
    std::string mQueuedFollowUp;
};

} // namespace KRO
