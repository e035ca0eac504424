#pragma once
// Resolves the atlas regions that region and mesh attachments name (their "path", by default their name).

#include "Engine/Animation/spine/Atlas.h"

namespace spine
{

class AtlasAttachmentLoader : public SpineObject
{
  public:
    explicit AtlasAttachmentLoader(Atlas* atlas) : mAtlas(atlas) {}

    // First region of exactly that name, or null (also without an atlas).
    AtlasRegion* findRegion(const String& path) const { return mAtlas ? mAtlas->findRegion(path) : nullptr; }
    Atlas* getAtlas() const { return mAtlas; }

  private:
    Atlas* mAtlas;
};

} // namespace spine
