#pragma once
// Packs named images into atlas pages and writes the line-based ".atlas" text our skeleton runtime and the engine's
// atlas resource read (page name, size, filter, then one "bounds" block per region).
//
// Two kinds of atlas are made:
//  - sprite atlases (Trim off): every region is its whole image, so the plain rectangle a sprite samples and the
//    region size a sprite is scaled to agree;
//  - skeleton atlases (Trim on): transparent borders are cut and written back as "offsets", which the skeleton
//    runtime uses to put each part where it was drawn.
// Regions are never rotated.
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace KRO::DataGen
{

struct AtlasRegion
{
    std::string name;
    int page = 0;
    int x = 0, y = 0;          // top-left of the packed rectangle in its page, y down
    int width = 0, height = 0; // packed (trimmed) size
    int offsetLeft = 0;        // pixels trimmed on the left
    int offsetBottom = 0;      // pixels trimmed at the bottom
    int originalWidth = 0;     // untrimmed size
    int originalHeight = 0;
};

struct AtlasPage
{
    std::string fileName; // e.g. "test_skeleton.png"
    int width = 0, height = 0;
    Canvas image;
};

struct AtlasOptions
{
    bool trim = false;
    int padding = 2; // transparent pixels between regions and around the page border
    int maxPageSize = 2048;
};

class AtlasPacker
{
  public:
    explicit AtlasPacker(AtlasOptions options = {}) : mOptions(options) {}

    // Adds an image under a region name; names must be unique within one atlas. Mesh regions pass keepWhole:
    // a mesh's UVs span the whole image, so trimming its border would make them sample the neighbours.
    void Add(const std::string& name, const Canvas& image, bool keepWhole = false);

    // Packs everything into pages named "<baseName>.png", "<baseName>_2.png", ... (power-of-two sizes, smallest
    // that fits). False when an image is larger than a page or a name repeats.
    bool Pack(const std::string& baseName);

    const std::vector<AtlasPage>& Pages() const { return mPages; }
    // Regions in the order they were added.
    const std::vector<AtlasRegion>& Regions() const { return mRegions; }
    const AtlasRegion* Find(const std::string& name) const;

    // The ".atlas" text: pages in order, each followed by its regions in the order they were added.
    std::string AtlasText() const;

  private:
    struct Entry
    {
        std::string name;
        Canvas image;
        bool keepWhole = false;
    };
    AtlasOptions mOptions;
    std::vector<Entry> mEntries;
    std::vector<AtlasPage> mPages;
    std::vector<AtlasRegion> mRegions;
};

} // namespace KRO::DataGen
