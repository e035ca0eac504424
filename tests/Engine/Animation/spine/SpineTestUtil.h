#pragma once
// Shared helpers for the skeleton runtime tests: a recording texture loader and one-call loading of
// skeleton text over atlas text.

#include "Engine/Animation/spine/spine.h"

#include <memory>
#include <string>
#include <vector>

namespace spinetest
{

inline std::string Fixture(const std::string& name)
{
    return std::string(SPINE_FIXTURES) + "/" + name;
}

// Records every call; hands out a fake renderer object per page and optionally overrides the page size.
class RecordingLoader : public spine::TextureLoader
{
  public:
    void load(spine::AtlasPage& page, const spine::String& path) override
    {
        paths.push_back(path);
        regionsSeenAtLoad.push_back(0);
        page.setRendererObject(&objects[page.index % 8]);
        if (forceWidth > 0)
        {
            page.width = forceWidth;
            page.height = forceHeight;
        }
    }
    void unload(void* rendererObject) override { unloaded.push_back(rendererObject); }

    std::vector<std::string> paths;
    std::vector<int> regionsSeenAtLoad;
    std::vector<void*> unloaded;
    int objects[8] = {};
    int forceWidth = 0, forceHeight = 0;
};

// The atlas of data/parts.atlas as text, for tests that build skeletons in memory.
inline const char* PartsAtlas()
{
    return "parts.png\n"
           "size: 256, 128\n"
           "filter: Linear, Linear\n"
           "head\n"
           "bounds: 0, 0, 64, 32\n"
           "body\n"
           "bounds: 64, 0, 32, 64\n"
           "offsets: 4, 8, 40, 80\n"
           "arm\n"
           "bounds: 100, 10, 20, 40\n"
           "rotate: 90\n"
           "hand\n"
           "bounds: 0, 64, 16, 16\n";
}

struct Loaded
{
    RecordingLoader loader;
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
    std::string error;
};

inline std::unique_ptr<Loaded> LoadText(const std::string& json, const char* atlasText = PartsAtlas())
{
    auto out = std::make_unique<Loaded>();
    out->atlas = std::make_unique<spine::Atlas>(atlasText, static_cast<int>(std::char_traits<char>::length(atlasText)),
                                                "mem", &out->loader);
    spine::AtlasAttachmentLoader attachments(out->atlas.get());
    spine::SkeletonJson reader(&attachments);
    out->data.reset(reader.readSkeletonData(json.c_str()));
    out->error = reader.getError();
    return out;
}

} // namespace spinetest
