/*
 * Keeps one record per type name and joins the records into parent and child trees that
 * IsDerivedFrom climbs. RegisterType is the way in: FindOrCreateRoot makes an unknown name a root,
 * and LinkBelow moves it out of the root list and under its parent. A parent can therefore be
 * named before it registers itself. The pointers held between records rely on std::map leaving its
 * elements in place when others are inserted.
 */
#include "Engine/Core/KRORtti.h"

#include "Engine/Core/KRODiagnostics.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace KRO
{

bool Rtti::IsDerivedFrom(const Rtti* other) const
{
    // Compares addresses, not names. A null `other` gives false, since the loop ends before null
    // is compared.
    for (const Rtti* r = this; r; r = r->mParent)
        if (r == other)
            return true;
    return false;
}

std::map<std::string, Rtti>& TypeRegistry()
{
    static std::map<std::string, Rtti> registry;
    return registry;
}

std::vector<Rtti*>& TypeRoots()
{
    static std::vector<Rtti*> roots;
    return roots;
}

namespace
{
Rtti& FindOrCreateRoot(const std::string& name)
{
    auto& registry = TypeRegistry();
    auto it = registry.find(name);
    if (it != registry.end())
        return it->second;
    Rtti& record = registry[name];
    record.mName = name;
    TypeRoots().push_back(&record);
    return record;
}

void LinkBelow(Rtti& record, Rtti& parent)
{
    auto& roots = TypeRoots();
    // A record is either a root or has a parent, so it leaves the root list before the parent is
    // set.
    roots.erase(std::remove(roots.begin(), roots.end(), &record), roots.end());
    record.mParent = &parent;
    parent.mChildren[record.mName] = &record;
}
} // namespace

const Rtti* RegisterType(const char* name, const char* parentName)
{
    auto& registry = TypeRegistry();
    auto it = registry.find(name);
    if (it == registry.end())
    {
        Rtti& record = FindOrCreateRoot(name);
        // With both names new, registering "B" below "A" first makes both roots, then takes "B"
        // out, leaving "A" as the root.
        if (parentName)
            LinkBelow(record, FindOrCreateRoot(parentName));
        return &record;
    }
    Rtti& record = it->second;
    if (!parentName)
        return &record;
    if (record.mParent)
    {
        if (record.mParent->mName != parentName)
            AssertCheck(false, __FILE__, __LINE__, "RTTI Error conflicting Parent!\n");
        return &record;
    }
    // Reached when the record exists without a parent, for example because a derived type named it
    // first; its own children stay attached.
    LinkBelow(record, FindOrCreateRoot(parentName));
    return &record;
}

std::string BareTypeName(const std::string& qualified)
{
    std::string name = qualified;
    auto blank = name.rfind(' ');
    if (blank != std::string::npos)
        name = name.substr(blank + 1);
    // "KRO::Fighter" has its last colon at index 4, so the text from index 5, "Fighter", remains.
    auto colon = name.rfind(':');
    if (colon != std::string::npos)
        name = name.substr(colon + 1);
    return name;
}

std::string DemangledName(const std::type_info& info)
{
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter. On failure the raw
    // type_info name is used.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(info.name());
}

} // namespace KRO
