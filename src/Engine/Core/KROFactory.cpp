#include "Engine/Core/KROFactory.h"

namespace KRO
{

Factory::~Factory()
{
    for (auto& entry : mCreators)
        delete entry.second;
    mCreators.clear();
}

void Factory::Register(const std::string& name, ICreator* creator)
{
    auto it = mCreators.find(name);
    if (it == mCreators.end())
    {
        mCreators.emplace(name, creator);
        return;
    }
    // Registering the creator that is already stored must not free it.
    if (it->second != creator)
        delete it->second;
    it->second = creator;
}

IBase* Factory::Create(const std::string& name) const
{
    auto it = mCreators.find(name);
    if (it == mCreators.end() || !it->second)
        return nullptr;
    return it->second->Create();
}

} // namespace KRO
