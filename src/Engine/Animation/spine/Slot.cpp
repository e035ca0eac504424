/*
 * Gives a slot its live colour and attachment and resets both from the setup data.
 */
#include "Engine/Animation/spine/Slot.h"

#include "Engine/Animation/spine/Bone.h"
#include "Engine/Animation/spine/Skeleton.h"

namespace spine
{

// The attachment stays null until setToSetupPose or setAttachment supplies one.
Slot::Slot(SlotData& data, Bone& bone) : mData(data), mBone(bone), mColor(data.getColor()) {}

Skeleton& Slot::getSkeleton() const
{
    return mBone.getSkeleton();
}

void Slot::setToSetupPose()
{
    mColor = mData.getColor();
    const String& name = mData.getAttachmentName();
    mAttachment = name.empty() ? nullptr : getSkeleton().getAttachment(mData.getIndex(), name);
}

} // namespace spine
