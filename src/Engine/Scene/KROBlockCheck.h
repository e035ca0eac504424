#pragma once
// Finding the key that made a game-object block unreadable. GameObject::FromJson stops at the first value of
// the wrong JSON type with the JSON library's error, which names the type but not the key. When a load has
// failed, the loaders call FindUnreadableKey to tell the player's bug report where to look. Only for reports:
// it makes and deletes scratch objects and components, and it is slow.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KRO
{

using json = nlohmann::json;

// The path of the first key of `block` (a GameObjectBlock) that does not read, for example
// `children[2]("Camera").components[1](Camera)."DrawOrder"`; `prefix` goes in front. Empty when every key
// reads on its own.
std::string FindUnreadableKey(const json& block, const std::string& prefix = {});

// The JSON library's message without its "[json.exception...] " head.
std::string JsonErrorText(const char* what);

} // namespace KRO
