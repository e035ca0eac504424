/*
 * Checks a typed name and builds scene and archetype paths from it; the path functions insert the
 * name as it stands, so CheckEditorName has to accept it first.
 */
#include "Engine/Editor/KROEditorNames.h"

namespace KRO
{

std::string CheckEditorName(const std::string& name)
{
    if (name.empty())
        return "Type a name first.";
    if (name.size() > kMaxEditorNameLength)
        return "A name has at most 64 characters.";
    for (const char c : name)
    {
        // Dots and slashes fail this test, so "a.b" and "../x" are refused.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                             c == '_' || c == '-';
        if (!allowed)
            return "Use only letters, digits, spaces, '_' and '-'.";
    }
    return {};
}

std::string SceneSavePath(const std::string& name)
{
    return "data/Scenes/" + name + ".json";
}

std::string ArchetypeSavePath(const std::string& name)
{
    return "data/Archetypes/" + name + ".arch";
}

} // namespace KRO
