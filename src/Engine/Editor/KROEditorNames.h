#pragma once
// The names the editor's popups turn into files, and the paths they make. A name is 1 to 64 characters of
// letters, digits, space, '_' and '-': nothing typed can leave the folder, hide a file or name an extension.
#include <string>

namespace KRO
{

inline constexpr size_t kMaxEditorNameLength = 64;

// Empty when `name` may be used, else the text the popup shows.
std::string CheckEditorName(const std::string& name);

// "data/Scenes/<name>.json" and "data/Archetypes/<name>.arch".
std::string SceneSavePath(const std::string& name);
std::string ArchetypeSavePath(const std::string& name);

} // namespace KRO
