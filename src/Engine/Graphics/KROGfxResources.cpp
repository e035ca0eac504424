/*
 * Keeps raw object pointers in one table, keyed by type name and then by object name. Entries are
 * found again through the object's current mName, so that name must stay the same between
 * registering and unregistering.
 */
#include "Engine/Graphics/KROGfxResources.h"

namespace KRO
{

GfxResourceTable& GfxResourceRegistry()
{
    static GfxResourceTable table = {{"Shader", {}}, {"ShaderProgram", {}}, {"Texture", {}}, {"Model", {}}};
    return table;
}

void RegisterGfxObject(const std::string& typeName, IBase* object)
{
    if (object)
        GfxResourceRegistry()[typeName][object->mName] = object;
}

void UnregisterGfxObject(const std::string& typeName, const IBase* object)
{
    if (!object)
        return;
    // Uses find because operator[] would add an empty map for an unknown type.
    auto type = GfxResourceRegistry().find(typeName);
    if (type == GfxResourceRegistry().end())
        return;
    auto entry = type->second.find(object->mName);
    if (entry != type->second.end() && entry->second == object)
        type->second.erase(entry);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace KRO
