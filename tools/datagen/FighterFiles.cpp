// Writes the four fighters' skeletons, the Cat first (the others are built from the same parts).
#include "Fighters.h"

namespace KRO::DataGen
{

void MakeCatFighter(Context& context)
{
    WriteRig(context, CatRig());
}

void MakeFighters(Context& context)
{
    WriteRig(context, YokaiRig());
    WriteRig(context, MothRig());
    WriteRig(context, MafiaRig());
}

} // namespace KRO::DataGen
