#include "Engine/Core/KROFactory.h"

namespace KRO
{

Factory::~Factory() = default;

void Factory::Register(const std::string& name, ICreator* creator)
{
    std::unique_ptr<ICreator>& slot = mCreators[name];
    // Registering the creator that is already stored must not free it.
    if (slot.get() != creator)
        slot.reset(creator);
}

IBase* Factory::Create(const std::string& name) const
{
    auto it = mCreators.find(name);
    if (it == mCreators.end() || !it->second)
        return nullptr;
    return it->second->Create();
}

} // namespace KRO
