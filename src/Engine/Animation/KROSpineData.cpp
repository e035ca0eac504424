#include "Engine/Animation/KROSpineData.h"

#include "Engine/Animation/spine/AnimationStateData.h"
#include "Engine/Animation/spine/Atlas.h"
#include "Engine/Animation/spine/AtlasAttachmentLoader.h"
#include "Engine/Animation/spine/SkeletonData.h"
#include "Engine/Animation/spine/SkeletonJson.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Graphics/KROCustomTextureLoader.h"

namespace KRO
{

namespace
{
// One page loader serves every skeleton. Made on first use and never freed, so an atlas deleted late in the
// process still finds it alive.
spine::CustomTextureLoader* SkeletonPageLoader()
{
    static spine::CustomTextureLoader* loader = new spine::CustomTextureLoader;
    return loader;
}
} // namespace

SpineData::SpineData() = default;

SpineData::~SpineData()
{
    Unload();
}

void SpineData::Unload()
{
    mStateData.reset();
    mSkeletonData.reset();
    mAtlas.reset();
}

void SpineData::Load(const char* jsonPath, const char* atlasPath)
{
    if (!jsonPath || !atlasPath)
        return;
    const std::string jsonFile = NativePath(jsonPath);
    const std::string atlasFile = NativePath(atlasPath);
    if (!PathExists(jsonFile) || !PathExists(atlasFile))
        return;

    Unload();
    auto atlas = std::make_unique<spine::Atlas>(atlasFile, SkeletonPageLoader());
    spine::SkeletonData* skeleton = nullptr;
    std::string error;
    {
        spine::AtlasAttachmentLoader attachments(atlas.get());
        spine::SkeletonJson reader(&attachments);
        reader.setScale(mScale);
        skeleton = reader.readSkeletonDataFile(jsonFile);
        if (!skeleton)
            error = reader.getError();
    }
    if (!skeleton)
    {
        // A skeleton that cannot be read (bad JSON, another format version, a region the atlas lacks) leaves
        // the resource empty; whoever uses it builds no skeleton.
        Report("Skeleton", "%s: %s; the skeleton is not loaded", jsonPath, error.c_str());
        return;
    }
    mAtlas = std::move(atlas);
    mSkeletonData.reset(skeleton);
    mStateData = std::make_unique<spine::AnimationStateData>(mSkeletonData.get());
    mJsonFile.SetPath(jsonPath);
    mAtlasFile.SetPath(atlasPath);
}

} // namespace KRO
