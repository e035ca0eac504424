#include "Engine/Core/KROSingleton.h"

namespace KRO
{

std::map<const Rtti*, IBase*>& SingletonRegistry()
{
    static std::map<const Rtti*, IBase*> registry;
    return registry;
}

void DeleteAllSingletons()
{
    auto& registry = SingletonRegistry();
    for (auto& entry : registry)
    {
        // The object stays in the map while its destructor runs; the slot is cleared afterwards so that
        // nothing can reach a deleted object through GetInstance later in the walk.
        delete entry.second;
        entry.second = nullptr;
    }
    registry.clear();
}

} // namespace KRO
