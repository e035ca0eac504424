#pragma once
// Mafia: character id 3. Its names and numbers are its profile, Characters::Mafia(), run by the shared
// character steps (KROCharacter.h): the object scale 0.3 set before the Fighter's LateInitialize, the rock
// thrown on "MafiaFX_Rock" only during the horizontal attack, its table sounds played twice by the kick and
// both specials, the fixed idle-break delay of 4.7 s and the stun's middle phase "Stun_2start". Its
// LateInitialize neither resets the skeleton nor starts an animation: "Idle" starts with the Idle state.
//
// Kept as the data expects: sound 7 (WalkF) names the back-walk file and 8 (WalkB) the forward-walk file, and
// the stun lasts by "Stun_2idle" although it plays "Stun_2start".
#include "Game/Fighters/KROCharacter.h"

namespace KRO
{

class Mafia : public CharacterFighter
{
    KRO_RTTI(Mafia, Fighter)
  public:
    Mafia();
    void BuildStates() override;
};

} // namespace KRO
