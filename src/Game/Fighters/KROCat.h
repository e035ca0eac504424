#pragma once
// Cat: character id 2. Its names and numbers (skeleton "cat skeleton.spinedata", sounds, cross-fades,
// durations, speeds, hit table, what each state plays) are its profile, Characters::Cat(); the shared
// character steps run them (KROCharacter.h). Its own: the invisible bullet of its horizontal attack (a state
// of its own) and the bomb of its first special move (its profile's event projectile on "CatFX_minibomb").
//
// Its state names cross over on the specials (kept as the data expects): the state "Special1" plays
// "Atk_special2" but lasts the length of "Atk_special1"; "Special2" plays "Atk_special1" and lasts the length
// of "Atk_special2". A back dash while facing left plays "Dash_A".
#include "Game/Fighters/KROCharacter.h"

namespace KRO
{

class Cat : public CharacterFighter
{
    KRO_RTTI(Cat, Fighter)
  public:
    Cat();
    void BuildStates() override;
};

} // namespace KRO
