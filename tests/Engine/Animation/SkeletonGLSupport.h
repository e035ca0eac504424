#pragma once
// Pixel-test helpers for skeletons: a skeleton resource made from files, and an object that draws it.
#include "SkeletonFixtures.h"
#include "Support/GfxTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"

#include <nlohmann/json.hpp>

namespace KRO::Test
{

// The resource `name` holding a SpineData loaded from the two files, as the descriptor's importer makes it.
inline TResource<SpineData>* ProvideSkeleton(const std::string& name, const std::string& json, const std::string& atlas)
{
    auto* data = GetInstance<Factory>()->Create<SpineData>();
    data->Load(json.c_str(), atlas.c_str());
    return ProvideResource<SpineData>(name, data, json);
}

// A SkeletonRenderable block drawing with the sprite program, untinted.
inline nlohmann::json SkeletonBlock()
{
    return {{"ShaderProgram", "data\\Shaders\\TextureMap.shader"},
            {"Color R", 1.0},
            {"Color G", 1.0},
            {"Color B", 1.0},
            {"Color A", 1.0}};
}

struct SkeletonObject
{
    GameObject* mObject = nullptr;
    SkeletonAnimComp* mAnim = nullptr;
    SkeletonRenderable* mRenderable = nullptr;
};

// An object at `position` with `scale` and `rotation` carrying a SkeletonRenderable and (unless told
// otherwise) a SkeletonAnimComp over `resource`, started, with the world transforms of its setup pose.
inline SkeletonObject AddSkeleton(GameObject* space, TResource<SpineData>* resource, const KRVec3& position,
                                  const KRVec2& scale = KRVec2(1, 1), float rotation = 0.0f, bool withAnim = true)
{
    SkeletonObject made;
    made.mObject = new GameObject;
    made.mObject->mName = "Skeleton";
    space->AddChild(made.mObject);
    AddTransform(made.mObject, position, scale)->mLocal.rotation = rotation;
    // The renderable comes first on purpose: it finds its skeleton component whatever the order.
    made.mRenderable = made.mObject->AddComp<SkeletonRenderable>();
    made.mRenderable->FromJson(SkeletonBlock());
    if (withAnim)
    {
        made.mAnim = made.mObject->AddComp<SkeletonAnimComp>();
        made.mAnim->mSpineData = resource;
    }
    made.mObject->Initialize();
    made.mObject->LateInitialize();
    if (made.mAnim)
        made.mAnim->Advance(0.0f);
    return made;
}

} // namespace KRO::Test
