#pragma once
// Reader for skeleton files in the 4.1 JSON format (the subset this game uses: normal-inherit bones,
// slots, skins with region, mesh, bounding-box and clipping attachments, events, and bone, slot, draw-order
// and event timelines). Anything else in a file (constraints, path / point / linked-mesh attachments,
// sequences, deform, other inherit modes, other versions) fails the load with an error text. The reader
// never throws and never returns half-read data.

#include "Engine/Animation/spine/AtlasAttachmentLoader.h"

namespace spine
{

class SkeletonData;

class SkeletonJson : public SpineObject
{
  public:
    explicit SkeletonJson(AtlasAttachmentLoader* attachmentLoader); // not owned
    explicit SkeletonJson(Atlas* atlas);                            // makes and owns its loader
    ~SkeletonJson() override;

    // Multiplies every position and size read (bones, attachments, translate keys).
    void setScale(float scale) { mScale = scale; }
    float getScale() const { return mScale; }

    // New skeleton data owned by the caller, or null with getError() set.
    SkeletonData* readSkeletonDataFile(const String& path);
    SkeletonData* readSkeletonData(const char* json);
    SkeletonData* readSkeletonData(const char* json, size_t length);

    // Why the last read failed; empty after a successful read.
    const String& getError() const { return mError; }

  private:
    AtlasAttachmentLoader* mLoader;
    bool mOwnsLoader;
    float mScale = 1.0f;
    String mError;
};

} // namespace spine
