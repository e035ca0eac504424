#pragma once
// Every engine system exists once and is reached from anywhere through GetInstance<T>().
// Instances are made on first use and deleted together by DeleteAllSingletons at the end of main.
#include "Engine/Core/KROBase.h"

#include <map>

namespace KRO
{

// Keyed by the system's type record; owns the instances.
std::map<const Rtti*, IBase*>& SingletonRegistry();

template <typename T> T* GetInstance()
{
    const Rtti* type = T::GetStaticType();
    auto& registry = SingletonRegistry();
    auto it = registry.find(type);
    if (it == registry.end())
        it = registry.emplace(type, new T()).first;
    return dynamic_cast<T*>(it->second);
}

// The instance of T while one exists, else null; never makes one. The systems' Live() go through here: a
// component leaving at exit, once its system is gone, must not make the system anew.
template <typename T> T* FindInstance()
{
    auto& registry = SingletonRegistry();
    auto it = registry.find(T::GetStaticType());
    return it == registry.end() ? nullptr : dynamic_cast<T*>(it->second);
}

// Deletes every instance (entries stay in the map while their destructors run, so a destructor that asks
// for its own instance finds it), then empties the map. Tests call it between cases to start afresh.
void DeleteAllSingletons();

} // namespace KRO
