#pragma once
// A texture atlas (our skeleton runtime's atlas text with its page images) from which sprites take named
// rectangular regions. Atlas v counts from the page top; the engine's images are stored bottom row first,
// so region corners are handed out as (u, 1 - v).
#include "Engine/Core/KROBase.h"
#include "Engine/Math/KRVec2.h"

#include <memory>
#include <string>
#include <vector>

namespace spine
{
class Atlas;
class AtlasRegion;
class CustomTextureLoader;
} // namespace spine

namespace KRO
{

class Texture;
template <typename T> class TResource;

class TextureAtlas : public IBase
{
    KRO_RTTI(TextureAtlas, IBase)
  public:
    TextureAtlas();
    // Frees the atlas, then its page loader.
    ~TextureAtlas() override;

    // Makes the page loader and reads the atlas; each page gets the texture resource of its image name. A
    // second load replaces the first.
    void Load(const char* path);

    // First corner (u, 1 - v) and second corner (u2, 1 - v2) of the region: its top-left and bottom-right in
    // bottom-first texture space, so (second - first) has a negative v.
    void GetRegionUV(const std::string& name, KRVec2& first, KRVec2& second) const;
    // Every region name in atlas order.
    std::vector<std::string> GetRegionNames() const;
    // The untrimmed pixel size of the region.
    KRVec2 GetRegionSize(const std::string& name) const;
    // The texture resource of the page holding the region; null when the atlas has no region of that name
    // (exact, case-sensitive match).
    TResource<Texture>* FindRegionTexture(const std::string& name) const;

    // The first region named exactly `name`, or null.
    spine::AtlasRegion* FindRegion(const std::string& name) const;

    std::unique_ptr<spine::CustomTextureLoader> mTextureLoader; // declared first: the atlas goes before it
    std::unique_ptr<spine::Atlas> mAtlas;
};

} // namespace KRO
