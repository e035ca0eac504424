#pragma once
// Scene documents for the scene tests, written in exactly the form the game saves them (keys in byte order,
// four-space indentation, numbers as the components write them), so a load and a save give the same bytes.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KROTest
{

using nlohmann::json;

inline json Transform(float x, float y, float z = 0.0f, float scale = 1.0f, float rotation = 0.0f)
{
    return {{"_type", "TransformComp"}, {"Position", {x, y, z}}, {"Scale", {scale, scale}}, {"Rotation", rotation}};
}

inline json Journal(const std::string& label, double number = 0.0)
{
    return {{"_type", "JournalComp"}, {"Label", label}, {"Number", number}};
}

inline json Audio()
{
    return {{"_type", "AudioComp"}, {"GroupID", 4294967295u}, {"Looping", false}, {"Paused", false}, {"LoopCount", 0}};
}

inline json Object(const std::string& name, const std::string& tag, std::vector<json> components,
                   std::vector<json> children = {})
{
    json block;
    block["name"] = name;
    block["tag"] = tag;
    block["uid"] = 4294967295u;
    block["locked"] = false;
    block["components"] = components.empty() ? json() : json(components);
    block["children"] = children.empty() ? json() : json(children);
    return block;
}

// Two spaces: "Main" with a camera, a player holding a weapon and a tagged manager; "HUD" with its own
// "Camera" (which must not become the scene camera).
inline json FixtureScene(const std::string& name = "Fixture")
{
    json main = Object("Main", "", {},
                       {Object("Camera", "MainCamera", {Transform(0.0f, 0.0f, 20.0f), Journal("camera")}),
                        Object("Player", "Player1", {Transform(100.0f, 0.0f, 0.0f, 2.0f), Journal("player"), Audio()},
                               {Object("Weapon", "Blade", {Transform(10.0f, 0.0f), Journal("weapon", 2.5)})}),
                        Object("Manager", "InGameStateManager", {Journal("manager")})});
    json hud = Object("HUD", "", {}, {Object("Camera", "", {Journal("hudcamera")})});
    return {{"name", name}, {"spaces", {main, hud}}};
}

} // namespace KROTest
