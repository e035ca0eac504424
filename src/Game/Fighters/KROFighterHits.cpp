// Hits and damage: the defender's box test and the damage rules.
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROFightEvents.h"

namespace KRO
{

bool Fighter::OnHitEvent(HitEvent*)
{
    return false;
}

void Fighter::TakeDamage(float) {}

} // namespace KRO
