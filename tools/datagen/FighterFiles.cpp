// Writes the four fighters' skeletons, the Cat first (the others are built from the same parts). Each rig is
// painted and written on its own thread: they share nothing but the output, which takes one file at a time.
#include <thread>
#include <vector>

#include "Fighters.h"

namespace KRO::DataGen
{

void MakeCatFighter(Context& context)
{
    WriteRig(context, CatRig());
}

void MakeFighters(Context& context)
{
    std::vector<std::thread> workers;
    for (Rig (*make)() : {&YokaiRig, &MothRig, &MafiaRig})
        workers.emplace_back([&context, make] { WriteRig(context, make()); });
    for (std::thread& w : workers)
        w.join();
}

} // namespace KRO::DataGen
