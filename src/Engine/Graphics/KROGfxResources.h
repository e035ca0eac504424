#pragma once
// The graphics system's own registry of the GPU objects it builds from files: type name ("Shader",
// "ShaderProgram", "Texture", "Model") to object name (file name with extension, "Line.shader") to object.
// The registry never owns: registering replaces an earlier entry of the same name without deleting it.
#include "Engine/Core/KROBase.h"

#include <map>
#include <string>

namespace KRO
{

using GfxResourceTable = std::map<std::string, std::map<std::string, IBase*>>;

// The process-wide table; its four inner maps exist from the first use on.
GfxResourceTable& GfxResourceRegistry();

// Stores `object` under its type's inner map and its IBase name.
void RegisterGfxObject(const std::string& typeName, IBase* object);
// Takes the entry of `object`'s name out of its type's map when that entry is `object` (an object registered
// later under the same name stays).
void UnregisterGfxObject(const std::string& typeName, const IBase* object);

// The object registered as `name` in T's inner map, or null.
template <typename T> T* FindGfxResource(const std::string& name)
{
    auto& table = GfxResourceRegistry();
    auto type = table.find(TypeName<T>());
    if (type == table.end())
        return nullptr;
    auto entry = type->second.find(name);
    return entry == type->second.end() ? nullptr : dynamic_cast<T*>(entry->second);
}

// The file name with its extension: the text after the last '/' or '\'. Stored paths may use either.
std::string FileNameOf(const std::string& path);

} // namespace KRO
