#include "Engine/Animation/KROSpineData.h"

#include "Engine/Animation/spine/AnimationStateData.h"
#include "Engine/Animation/spine/Atlas.h"
#include "Engine/Animation/spine/AtlasAttachmentLoader.h"
#include "Engine/Animation/spine/SkeletonData.h"
#include "Engine/Animation/spine/SkeletonJson.h"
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

SpineData::~SpineData()
{
    delete mSkeletonData;
    delete mAtlas;
    delete mStateData;
}

void SpineData::Load(const char* jsonPath, const char* atlasPath)
{
    if (!jsonPath || !atlasPath)
        return;
    const std::string jsonFile = NativePath(jsonPath);
    const std::string atlasFile = NativePath(atlasPath);
    if (!PathExists(jsonFile) || !PathExists(atlasFile))
        return;

    delete mSkeletonData;
    delete mAtlas;
    delete mStateData;
    mSkeletonData = nullptr;
    mAtlas = nullptr;
    mStateData = nullptr;

    mAtlas = new spine::Atlas(atlasFile, SkeletonPageLoader());
    {
        spine::AtlasAttachmentLoader attachments(mAtlas);
        spine::SkeletonJson reader(&attachments);
        reader.setScale(mScale);
        mSkeletonData = reader.readSkeletonDataFile(jsonFile);
    }
    if (!mSkeletonData)
    {
        // A skeleton that cannot be read (bad JSON, another format version, a region the atlas lacks) leaves
        // the resource empty; whoever uses it builds no skeleton.
        delete mAtlas;
        mAtlas = nullptr;
        return;
    }
    mStateData = new spine::AnimationStateData(mSkeletonData);
    mJsonFile.SetPath(jsonPath);
    mAtlasFile.SetPath(atlasPath);
}

} // namespace KRO
