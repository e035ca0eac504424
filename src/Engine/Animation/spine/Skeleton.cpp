/*
 * Builds a posable set of bones and slots from shared skeleton data, resets and updates it, and
 * chooses which attachments its slots show. Bones are created before slots because each slot
 * refers to its bone, and the first world update comes last. Resets and skin changes don't
 * recompute world transforms, so updateWorldTransform must follow a pose change.
 */
#include "Engine/Animation/spine/Skeleton.h"

#include "Engine/Animation/spine/SkeletonData.h"
#include "Engine/Animation/spine/Skin.h"

namespace spine
{

Skeleton::Skeleton(SkeletonData* data) : mData(data)
{
    if (!mData)
        return;
    mBones.reserve(mData->getBones().size());
    for (BoneData* boneData : mData->getBones())
    {
        // The parent is looked up in the list still being filled, so the data must list it before
        // its children.
        Bone* parent = boneData->getParent() ? mBones[static_cast<size_t>(boneData->getParent()->getIndex())] : nullptr;
        Bone* bone = new Bone(*boneData, *this, parent);
        if (parent)
            parent->mChildren.push_back(bone);
        mBones.push_back(bone);
    }
    mSlots.reserve(mData->getSlots().size());
    for (SlotData* slotData : mData->getSlots())
        mSlots.push_back(new Slot(*slotData, *mBones[static_cast<size_t>(slotData->getBoneData().getIndex())]));
    setSlotsToSetupPose();
    updateWorldTransform();
}

// Only the slots and bones are owned here. The draw order repeats the slot pointers and must not
// be deleted as well; the data and skin are left alone.
Skeleton::~Skeleton()
{
    for (Slot* slot : mSlots)
        delete slot;
    for (Bone* bone : mBones)
        delete bone;
}

Bone* Skeleton::findBone(const String& name) const
{
    for (Bone* bone : mBones)
        if (bone->getData().getName() == name)
            return bone;
    return nullptr;
}

Slot* Skeleton::findSlot(const String& name) const
{
    for (Slot* slot : mSlots)
        if (slot->getData().getName() == name)
            return slot;
    return nullptr;
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (Bone* bone : mBones)
        bone->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    // Restores the order by copying the pointers, so both lists refer to the same slots.
    mDrawOrder = mSlots;
    for (Slot* slot : mSlots)
        slot->setToSetupPose();
}

void Skeleton::updateWorldTransform()
{
    // Bones are stored parents first, so one pass is enough.
    for (Bone* bone : mBones)
        bone->updateWorldTransform();
}

void Skeleton::setSkin(Skin* newSkin)
{
    if (newSkin == mSkin)
        return;
    if (newSkin)
    {
        if (mSkin)
            newSkin->attachAll(*this, *mSkin);
        else
        {
            for (size_t i = 0; i < mSlots.size(); ++i)
            {
                const String& name = mSlots[i]->getData().getAttachmentName();
                if (name.empty())
                    continue;
                // A key the new skin lacks leaves the slot showing what it had.
                if (Attachment* attachment = newSkin->getAttachment(static_cast<int>(i), name))
                    mSlots[i]->setAttachment(attachment);
            }
        }
    }
    // Assigned last because the old skin is still needed above to find the slots to switch.
    mSkin = newSkin;
}

void Skeleton::setSkin(const String& skinName)
{
    setSkin(skinName.empty() || !mData ? nullptr : mData->findSkin(skinName));
}

Attachment* Skeleton::getAttachment(int slotIndex, const String& attachmentName) const
{
    if (attachmentName.empty())
        return nullptr;
    // The current skin hides a default skin entry with the same slot and name; a miss falls
    // through to the default.
    if (mSkin)
        if (Attachment* attachment = mSkin->getAttachment(slotIndex, attachmentName))
            return attachment;
    if (mData && mData->getDefaultSkin())
        return mData->getDefaultSkin()->getAttachment(slotIndex, attachmentName);
    return nullptr;
}

Attachment* Skeleton::getAttachment(const String& slotName, const String& attachmentName) const
{
    Slot* slot = findSlot(slotName);
    return slot ? getAttachment(slot->getData().getIndex(), attachmentName) : nullptr;
}

bool Skeleton::setAttachment(const String& slotName, const String& attachmentName)
{
    Slot* slot = findSlot(slotName);
    if (!slot)
        return false;
    if (attachmentName.empty())
    {
        slot->setAttachment(nullptr);
        return true;
    }
    // Looked up before the slot is touched, so an unknown name returns false and keeps the current
    // attachment.
    Attachment* attachment = getAttachment(slot->getData().getIndex(), attachmentName);
    if (!attachment)
        return false;
    slot->setAttachment(attachment);
    return true;
}

} // namespace spine
