#pragma once
// Objects made by type name. Scene and archetype files name each component by its "_type", the editor adds
// components chosen by name, and the resource manager makes wrappers without knowing their classes; all of
// them go through the one Factory. The key is the type's registered name (GetStaticType()->mName), the same
// string as the JSON "_type" and the event type.
//
// A typed create registers its type on a miss, so any class that has been created once by type is creatable
// by name from then on. Until then Create(name) knows nothing about it and returns null.
#include "Engine/Core/KROBase.h"

#include <map>
#include <memory>
#include <string>

namespace KRO
{

// Makes one new, default-constructed object that the caller owns. Creators hold no state.
class ICreator
{
  public:
    virtual ~ICreator() = default;
    virtual IBase* Create() = 0;
};

template <typename T> class TCreator : public ICreator
{
  public:
    // Value-initialised: every field holds its class default. No owner, no lifecycle call, no system joined.
    IBase* Create() override { return new T(); }
};

class Factory : public IBase
{
    KRO_RTTI(Factory, IBase)
  public:
    ~Factory() override;

    // Gives `creator` to the factory under `name`, deleting the creator the name held before (unless it is
    // the very same object).
    void Register(const std::string& name, ICreator* creator);
    // A new object from the creator under `name`, or null when the name has none. Registers nothing.
    IBase* Create(const std::string& name) const;

    // Makes sure T's type record exists, then registers a TCreator<T> under T's type name.
    template <typename T> void Register();
    // A new T; registers T first when its name has no creator. Null only when the name's creator makes
    // something that is not a T (that object is deleted at once).
    template <typename T> T* Create();

    // Type name -> creator, in byte order of the names.
    std::map<std::string, std::unique_ptr<ICreator>> mCreators;
};

template <typename T> void Factory::Register()
{
    Register(T::GetStaticType()->mName, new TCreator<T>());
}

template <typename T> T* Factory::Create()
{
    const std::string& name = T::GetStaticType()->mName;
    auto it = mCreators.find(name);
    if (it == mCreators.end() || !it->second)
    {
        Register<T>();
        it = mCreators.find(name);
    }
    IBase* object = it->second->Create();
    T* typed = dynamic_cast<T*>(object);
    if (!typed)
        delete object;
    return typed;
}

} // namespace KRO
