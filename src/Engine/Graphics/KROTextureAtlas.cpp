/*
 * Answers lookups by region name in a spine atlas. Load builds the page loader and then the atlas
 * that uses it; the queries about a single region go through FindRegion, a linear scan. Before a
 * Load they find no region, so each gives its own empty answer instead of failing.
 */
#include "Engine/Graphics/KROTextureAtlas.h"

#include "Engine/Animation/spine/Atlas.h"
#include "Engine/Graphics/KROCustomTextureLoader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROResource.h"

namespace KRO
{

TextureAtlas::TextureAtlas() = default;

TextureAtlas::~TextureAtlas()
{
    mAtlas.reset();
    mTextureLoader.reset();
}

void TextureAtlas::Load(const char* path)
{
    if (!path)
        return;
    // The old atlas holds a raw pointer to the old loader, so it has to go before the next line
    // replaces that loader.
    mAtlas.reset();
    mTextureLoader = std::make_unique<spine::CustomTextureLoader>();
    mAtlas = std::make_unique<spine::Atlas>(path, mTextureLoader.get());
}

spine::AtlasRegion* TextureAtlas::FindRegion(const std::string& name) const
{
    if (!mAtlas)
        return nullptr;
    for (spine::AtlasRegion* region : mAtlas->getRegions())
        if (region && region->name == name)
            return region;
    return nullptr;
}

void TextureAtlas::GetRegionUV(const std::string& name, KRVec2& first, KRVec2& second) const
{
    // An unknown name leaves both outputs as the caller had them. For a region with v 0.25 and v2
    // 0.5, the corners get 0.75 and 0.5.
    if (const spine::AtlasRegion* region = FindRegion(name))
    {
        first = KRVec2(region->u, 1.0f - region->v);
        second = KRVec2(region->u2, 1.0f - region->v2);
    }
}

std::vector<std::string> TextureAtlas::GetRegionNames() const
{
    std::vector<std::string> names;
    if (!mAtlas)
        return names;
    for (const spine::AtlasRegion* region : mAtlas->getRegions())
        names.push_back(region->name);
    return names;
}

KRVec2 TextureAtlas::GetRegionSize(const std::string& name) const
{
    if (const spine::AtlasRegion* region = FindRegion(name))
        return KRVec2(static_cast<float>(region->originalWidth), static_cast<float>(region->originalHeight));
    return KRVec2(0.0f, 0.0f);
}

TResource<Texture>* TextureAtlas::FindRegionTexture(const std::string& name) const
{
    const spine::AtlasRegion* region = FindRegion(name);
    if (!region || !region->page)
        return nullptr;
    // The cast is unchecked: it relies on the page loader having stored a TResource<Texture>
    // pointer as the page's renderer object.
    return static_cast<TResource<Texture>*>(region->page->getRendererObject());
}

} // namespace KRO
