/*
 * Turns the harness's two-fighter scene into one with input or computer-opponent components by
 * parsing its JSON, inserting blocks and writing it out again.
 */
#include "InputAI/FightScenes.h"

#include "Fight/FrameDriver.h"

#include <nlohmann/json.hpp>

namespace KROTest::InputAI
{

namespace
{

// Inserts {"_type": type} just before the last component (the fighter) of the object named `name`.
void InsertBeforeFighter(nlohmann::json& scene, const std::string& name, const std::string& type)
{
    for (auto& space : scene["spaces"])
        for (auto& object : space["children"])
        {
            if (!object.is_object() || object.value("name", "") != name)
                continue;
            // Needs at least one component, because end() - 1 of an empty array is not a valid
            // position. With [A, Fighter] the result is [A, InputComp, Fighter].
            auto& comps = object["components"];
            comps.insert(comps.end() - 1, nlohmann::json{{"_type", type}});
        }
}

} // namespace

std::string PlayerScene(const std::string& player2Comp, const std::string& fighterType, const std::string& skeleton)
{
    nlohmann::json scene = nlohmann::json::parse(Fight::TwoFighterScene(fighterType, 0.0f, true, true, "", skeleton));
    InsertBeforeFighter(scene, "Player1", "InputComp");
    // An empty name leaves Player2 as the harness made it.
    if (!player2Comp.empty())
        InsertBeforeFighter(scene, "Player2", player2Comp);
    return scene.dump();
}

} // namespace KROTest::InputAI
