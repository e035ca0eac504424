/*
 * Gives the horizontal attack its own entry, which throws a projectile before the common entry
 * runs.
 */
#include "Game/Fighters/KROCatStates.h"

namespace KRO
{

void State_CatHorizontal::LogicEnter()
{
    CharacterFighter& f = C();
    f.PlayAnimation("Atk_horizontal", true);
    f.SpawnProjectile("CatInvisibleBullet", KRVec3(100.0f, -30.0f, 3.0f), f.mbIsPlayer1);
    State_Horizontal::LogicEnter();
}

} // namespace KRO
