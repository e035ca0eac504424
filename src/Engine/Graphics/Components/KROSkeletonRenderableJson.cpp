// The skeleton renderable's block: the Renderable keys with a default image.
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxResources.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROResourceManager.h"

#include <nlohmann/json.hpp>
#include <string>

namespace KRO
{

void SkeletonRenderable::FromJson(const json& j)
{
    Renderable::FromJson(j);
    // Every attachment binds its own page, but the Renderable's texture is bound first and stays for an
    // attachment without one, so there always is one: the engine's default image unless the block names one.
    std::string texture;
    if (auto it = j.find("Texture"); it != j.end())
        texture = FileNameOf(it->get<std::string>());
    mTexture = GetInstance<ResourceManager>()->GetResource<Texture>(texture.empty() ? "KRO.png" : texture.c_str());
    // A block read after OnCreate must not put a shared model in place of the own one.
    if (mOwnModel)
        mModel = mOwnModel;
}

} // namespace KRO
