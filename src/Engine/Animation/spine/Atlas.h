#pragma once
// Texture atlas in the 4.x text format (legacy 3.x keys are read too): pages with their filters and
// regions with their packed rectangles, trims and texture coordinates.

#include "Engine/Animation/spine/SpineObject.h"
#include "Engine/Animation/spine/TextureLoader.h"

namespace spine
{

// Fixed numbering: the engine's page loader maps these values to GL filters.
enum TextureFilter
{
    TextureFilter_Unknown = 0,
    TextureFilter_Nearest = 1,
    TextureFilter_Linear = 2,
    TextureFilter_MipMap = 3,
    TextureFilter_MipMapNearestNearest = 4,
    TextureFilter_MipMapLinearNearest = 5,
    TextureFilter_MipMapNearestLinear = 6,
    TextureFilter_MipMapLinearLinear = 7
};

enum TextureWrap
{
    TextureWrap_MirroredRepeat = 0,
    TextureWrap_ClampToEdge = 1,
    TextureWrap_Repeat = 2
};

using DisposeRendererObject = void (*)(void* rendererObject);

class AtlasPage
{
  public:
    explicit AtlasPage(const String& pageName) : name(pageName) {}
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;
    ~AtlasPage();

    String name;        // image file name as written in the atlas
    String texturePath; // the path handed to the loader
    TextureFilter minFilter = TextureFilter_Nearest;
    TextureFilter magFilter = TextureFilter_Nearest;
    TextureWrap uWrap = TextureWrap_ClampToEdge;
    TextureWrap vWrap = TextureWrap_ClampToEdge;
    int width = 0, height = 0; // "size:" line, possibly overwritten by the loader
    bool pma = false;
    int index = 0; // position in the atlas's page list

    void* getRendererObject() const { return mRendererObject; }
    // Replacing a different earlier object disposes it only when that object came with a dispose function.
    void setRendererObject(void* rendererObject, DisposeRendererObject dispose = nullptr);

  private:
    void* mRendererObject = nullptr;
    DisposeRendererObject mDispose = nullptr;
};

class AtlasRegion
{
  public:
    String name;
    AtlasPage* page = nullptr;
    int x = 0, y = 0;                          // top-left of the packed rectangle, y down from the page top
    int width = 0, height = 0;                 // packed (trimmed) size, before rotation
    float u = 0, v = 0, u2 = 0, v2 = 0;        // left, top, right, bottom edges in page texture space (v down)
    int offsetX = 0, offsetY = 0;              // trimmed pixels on the left and at the bottom
    int originalWidth = 0, originalHeight = 0; // untrimmed size
    int degrees = 0; // 0 or 90 as the packer writes it (180 / 270 are kept but refused by attachments)
    bool rotate = false;
    int index = -1;
};

class Atlas : public SpineObject
{
  public:
    // Reads the atlas file; calls loader->load once per page when createTexture is set. A file that cannot
    // be read or parsed leaves the atlas with no pages or regions and getError() describing the problem.
    Atlas(const String& path, TextureLoader* loader, bool createTexture = true);
    // Same from text already in memory; dir is the folder page paths are relative to.
    Atlas(const char* data, int length, const String& dir, TextureLoader* loader, bool createTexture = true);
    ~Atlas() override; // unloads every page through the loader

    Vector<AtlasPage*>& getPages() { return mPages; }
    Vector<AtlasRegion*>& getRegions() { return mRegions; } // file order
    // First region whose name equals name exactly, or null.
    AtlasRegion* findRegion(const String& name) const;
    // Empty when the atlas read cleanly.
    const String& getError() const { return mError; }

  private:
    void parse(const char* data, size_t length, const String& dir);
    void clear();

    Vector<AtlasPage*> mPages;
    Vector<AtlasRegion*> mRegions;
    TextureLoader* mLoader;
    bool mCreateTexture;
    size_t mLoadedPages = 0; // pages [0, mLoadedPages) went through the loader
    String mError;
};

} // namespace spine
