#pragma once
// SpineData: one loaded skeleton, the resource object behind a skeleton descriptor (".spinedata"). The
// descriptor is a JSON object with two required strings, both paths from the working directory:
//   {"jsonPath": "<skeleton JSON file>", "atlasFile": "<atlas file>"}
// Its importer makes a SpineData through the factory, calls Load(jsonPath, atlasFile) and wraps the object in
// a TResource<SpineData> whether or not the load worked.
//
// The object owns the atlas, the skeleton data and the mix table. Every SkeletonAnimComp over the same
// resource builds its skeleton on this skeleton data and shares this mix table, so a mix set through one
// component holds for all of them. All three are null until a load succeeds; a failed load leaves them null
// and reports the reader's error with the file (Report, area "Skeleton").
#include "Engine/Core/KROBase.h"
#include "Engine/Platform/KROFilePath.h"

#include <memory>

namespace spine
{
class Atlas;
class SkeletonData;
class AnimationStateData;
} // namespace spine

namespace KRO
{

class SpineData : public IBase
{
    KRO_RTTI(SpineData, IBase)
  public:
    SpineData();
    // Deletes the mix table, then the skeleton data, then the atlas (each built on the one after it).
    ~SpineData() override;
    SpineData(const SpineData&) = delete;
    SpineData& operator=(const SpineData&) = delete;

    // Reads the atlas (its pages take the registered textures of their image file names) and the skeleton
    // JSON over it at mScale. A null path, or one naming no file, changes nothing. Otherwise the previous
    // objects are deleted first; on success the mix table (default mix 0) is made and both paths are kept,
    // on failure all three objects stay null and the paths of the last good load remain.
    void Load(const char* jsonPath, const char* atlasPath);

    std::unique_ptr<spine::Atlas> mAtlas;
    std::unique_ptr<spine::SkeletonData> mSkeletonData;
    std::unique_ptr<spine::AnimationStateData> mStateData; // shared by every animation state over it
    float mScale = 1.0f;                                   // handed to the skeleton reader
    FilePath mJsonFile;                                    // of the last successful load
    FilePath mAtlasFile;                                   // of the last successful load

  private:
    void Unload();
};

} // namespace KRO
