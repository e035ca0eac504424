#pragma once
// The page loader our atlases and skeletons hand to the skeleton runtime: each page's renderer object is the
// texture resource (TResource<Texture>*) of the page image's file name (its folder is ignored), with the
// page's filters applied to the texture.
#include "Engine/Animation/spine/TextureLoader.h"

namespace KRO
{
class Texture;
}

namespace spine
{

class CustomTextureLoader : public TextureLoader
{
  public:
    void load(AtlasPage& page, const String& path) override;
    // Textures belong to the resource manager; nothing to release.
    void unload(void* rendererObject) override {}
};

// GL filter for a page filter: Linear gives GL_LINEAR and MipMapNearestNearest GL_NEAREST; 0 (leave the
// texture's filter as it is) for every other value, Nearest included.
int GLFilterForPageFilter(int filter);

} // namespace spine
