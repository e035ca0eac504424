#pragma once
// What the running scene holds and the engine's systems list at one moment, for tests that change scenes back
// and forth and expect each scene to come back alike: objects and components by a walk of the scene, the
// systems' lists by their sizes, and the registered resources.
#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"

#include <ostream>
#include <string>

namespace KROTest
{

struct SceneCensus
{
    std::string scene;    // the scene's name
    int objects = 0;      // game objects in the scene's spaces, the spaces included
    int components = 0;   // components on them
    size_t colliders = 0; // in the collision system's lists
    size_t bodies = 0;
    size_t logic = 0;
    size_t audio = 0;
    size_t resources = 0; // registered with the resource manager

    bool operator==(const SceneCensus&) const = default;
};

inline void CountSceneTree(const KRO::GameObject* object, SceneCensus& census)
{
    ++census.objects;
    census.components += static_cast<int>(object->mComponents.size());
    for (const KRO::GameObject* child : object->mChildren)
        CountSceneTree(child, census);
}

inline SceneCensus TakeSceneCensus()
{
    using namespace KRO;
    SceneCensus census;
    Scene* scene = GetInstance<Scene>();
    census.scene = scene->mName;
    for (const Space* space : scene->mSpaces)
        CountSceneTree(space, census);
    const CollisionSystem* collision = GetInstance<CollisionSystem>();
    for (const auto& [space, list] : collision->mDynamic)
        census.colliders += list.size();
    for (const auto& [space, list] : collision->mStatic)
        census.colliders += list.size();
    census.bodies = GetInstance<Physics>()->mBodies.size();
    census.logic = GetInstance<LogicSystem>()->mComponents.size();
    census.audio = GetInstance<KRO::Audio>()->mComps.size();
    for (const auto& [type, table] : GetInstance<ResourceManager>()->mResources)
        census.resources += table.size();
    return census;
}

inline void PrintTo(const SceneCensus& c, std::ostream* out)
{
    *out << "{" << c.scene << ": objects " << c.objects << ", components " << c.components << ", colliders "
         << c.colliders << ", bodies " << c.bodies << ", logic " << c.logic << ", audio " << c.audio << ", resources "
         << c.resources << "}";
}

} // namespace KROTest
