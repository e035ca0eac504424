#pragma once
// The hook through which an atlas gets its page textures. The engine implements it; the runtime never
// touches a texture itself.

#include "Engine/Animation/spine/SpineObject.h"

namespace spine
{

class AtlasPage;

class TextureLoader : public SpineObject
{
  public:
    ~TextureLoader() override = default;
    // Called once per page, in file order, right after the page's header lines and before its regions'
    // texture coordinates are computed. path = atlas folder + "/" + page name. The loader sets the page's
    // renderer object and may overwrite page.width / page.height with the real image size.
    virtual void load(AtlasPage& page, const String& path) = 0;
    // Called by the atlas destructor with each page's renderer object.
    virtual void unload(void* rendererObject) = 0;
};

} // namespace spine
