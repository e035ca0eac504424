// A skeleton file, read against the cat's atlas (regions it names are found there, others are reported).
#include "FuzzSupport.h"

#include "Engine/Animation/spine/spine.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
// Both statics are built on the first input and shared by later ones, so the atlas is parsed once
// per process. The null loader and the false keep it from creating textures. If the file cannot be
// opened, the text is empty and no region is found.
spine::Atlas* CatAtlas()
{
    static std::string text = []
    {
        std::ifstream file(KRO_SOURCE_DIR "/data/Atlas/cat skeleton.atlas", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    static spine::Atlas atlas(text.data(), static_cast<int>(text.size()), "", nullptr, false);
    return &atlas;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    spine::SkeletonJson reader(CatAtlas());
    std::unique_ptr<spine::SkeletonData> skeleton(reader.readSkeletonData(reinterpret_cast<const char*>(data), size));
    if (skeleton)
    {
        // The pose points into the skeleton data, so it lives in this inner scope and goes first.
        spine::Skeleton pose(skeleton.get());
        pose.setToSetupPose();
        pose.updateWorldTransform();
    }
    KROFuzz::End();
    return 0;
}
