/*
 * Sets up and inspects a small fight without the game's own start-up. Resources and player choices
 * go into the engine's shared singletons, so those must exist first and a change outlasts the call
 * that made it. The scene builder touches no engine state: it only returns JSON text, which the
 * caller has to load. The skin query then reads back what a live object wears.
 */
#include "MatchTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"

#include <nlohmann/json.hpp>

namespace KROTest::Match
{

using namespace KRO;

void ProvideMatchSkeletons()
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    // The importer is registered ahead of the loop because each file read there has this
    // extension.
    resources->AddImporter(".spinedata", new SpineDataImporter());
    for (const char* file :
         {"yokai skeleton", "moth skeleton", "cat skeleton", "mafia skeleton", "VFX", "LifeBar", "Words"})
        resources->LoadResource((std::string("data/Atlas/") + file + ".spinedata").c_str(), true, false);
    // The game registers every archetype at start; the harness reads the announcer's on its own.
    resources->LoadResource("data/Archetypes/Words.arch", true, false);
}

void SetMatchSettings(int player1, int player2, int skin1, int skin2, int gameMode)
{
    // Held by reference so the writes reach the engine's live document; a copy would be lost on
    // return. Other keys keep their values, and nothing is written to disk here.
    json& settings = GetInstance<MainEngine>()->mSettings;
    settings["Player1"] = player1;
    settings["Player2"] = player2;
    settings["Player1Skin"] = skin1;
    settings["Player2Skin"] = skin2;
    settings["GameMode"] = gameMode;
}

// Extras and the name are pasted in verbatim, neither checked nor escaped, so a stray quote or
// trailing comma spoils the whole document.
std::string SpawnerScene(const std::string& mainExtra, const std::string& uiExtra, const std::string& sceneName)
{
    std::string main = R"({"name": "Camera", "tag": "MainCamera", "components": [
            {"_type": "TransformComp", "Position": [0.0, 0.0, 20.0], "Scale": [1.0, 1.0], "Rotation": 0.0}]},
        {"name": "Floor", "tag": "Floor", "components": [
            {"_type": "TransformComp", "Position": [0.0, -817.0, 0.0], "Scale": [20000.0, 1000.0], "Rotation": 0.0},
            {"_type": "RigidBody", "InvMass": 1.0, "Drag": 1.0, "Gravity": [0.0, 0.0, 0.0]},
            {"_type": "Collider", "ColliderType": 2, "Static": true, "Ghost": false, "Render": false,
             "Position": [0.0, 0.0, 0.0], "Scale": [1.0, 1.0], "Rotation": 0.0}]},
        {"name": "Spawner", "tag": "Spawner", "components": [
            {"_type": "TransformComp", "Position": [0.0, 0.0, 0.0], "Scale": [1.0, 1.0], "Rotation": 0.0},
            {"_type": "Spawner"}]})";
    // The comma is added only with something to follow it, since JSON allows none before the
    // closing bracket.
    if (!mainExtra.empty())
        main += "," + mainExtra;
    // With no uiExtra the second space gets "children": [], which is still valid.
    return R"({"name": ")" + sceneName + R"(", "spaces": [{"name": "Main", "children": [)" + main +
           R"(]}, {"name": "Space 5", "children": [)" + uiExtra + "]}]}";
}

std::string SkinOf(GameObject* object)
{
    auto* skeleton = object ? object->GetComp<SkeletonAnimComp>() : nullptr;
    // A skeleton can exist with no skin set, so each pointer is tested before the next is
    // followed.
    if (!skeleton || !skeleton->mSkeleton || !skeleton->mSkeleton->getSkin())
        return "";
    return skeleton->mSkeleton->getSkin()->getName();
}

} // namespace KROTest::Match
