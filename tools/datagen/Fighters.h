#pragma once
// The four fighters' rigs and the fight's effects skeleton (see FighterRig.h for the format).
#include "FighterRig.h"

namespace KRO::DataGen
{

Rig CatRig();
Rig MothRig();
Rig YokaiRig();
Rig MafiaRig();
Rig EffectsRig();

} // namespace KRO::DataGen
