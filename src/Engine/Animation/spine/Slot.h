#pragma once
// One slot of a skeleton instance: its current colour and attachment.

#include "Engine/Animation/spine/SlotData.h"

namespace spine
{

class Attachment;
class Bone;
class Skeleton;

class Slot : public SpineObject
{
  public:
    Slot(SlotData& data, Bone& bone);

    SlotData& getData() const { return mData; }
    Bone& getBone() const { return mBone; }
    Skeleton& getSkeleton() const;
    Color& getColor() { return mColor; }
    // Null when the slot shows nothing.
    Attachment* getAttachment() const { return mAttachment; }
    void setAttachment(Attachment* attachment) { mAttachment = attachment; }
    // Setup colour and the setup attachment looked up in the skeleton's skins.
    void setToSetupPose();

  private:
    SlotData& mData;
    Bone& mBone;
    Color mColor;
    Attachment* mAttachment = nullptr;
};

} // namespace spine
