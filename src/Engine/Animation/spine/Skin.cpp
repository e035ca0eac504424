/*
 * Keeps one attachment list per slot index, searched in order by key. Entries are owned, so
 * replacing one or destroying the skin deletes its attachment. A skin change walks the old skin's
 * entries and looks up the same keys here.
 */
#include "Engine/Animation/spine/Skin.h"

#include "Engine/Animation/spine/Skeleton.h"

namespace spine
{

Skin::~Skin()
{
    // Each entry is deleted separately, so one attachment must not sit under two keys.
    for (auto& slot : mSlots)
        for (auto& entry : slot)
            delete entry.attachment;
}

void Skin::setAttachment(int slotIndex, const String& name, Attachment* attachment)
{
    if (slotIndex < 0)
    {
        delete attachment;
        return;
    }
    // Slot 5 on an empty skin gives size 6, with lists 0 to 4 empty.
    if (static_cast<size_t>(slotIndex) >= mSlots.size())
        mSlots.resize(static_cast<size_t>(slotIndex) + 1);
    for (auto& entry : mSlots[static_cast<size_t>(slotIndex)])
    {
        if (entry.name == name)
        {
            // Setting the same pointer again must not free it.
            if (entry.attachment != attachment)
                delete entry.attachment;
            entry.attachment = attachment;
            return;
        }
    }
    mSlots[static_cast<size_t>(slotIndex)].push_back({slotIndex, name, attachment});
}

Attachment* Skin::getAttachment(int slotIndex, const String& name) const
{
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= mSlots.size())
        return nullptr;
    for (const auto& entry : mSlots[static_cast<size_t>(slotIndex)])
        if (entry.name == name)
            return entry.attachment;
    return nullptr;
}

Vector<Skin::AttachmentEntry> Skin::getAttachments() const
{
    Vector<AttachmentEntry> all;
    for (const auto& slot : mSlots)
        all.insert(all.end(), slot.begin(), slot.end());
    return all;
}

void Skin::attachAll(Skeleton& skeleton, const Skin& oldSkin) const
{
    Vector<Slot*>& slots = skeleton.getSlots();
    for (const auto& slotEntries : oldSkin.mSlots)
    {
        for (const auto& entry : slotEntries)
        {
            if (static_cast<size_t>(entry.slotIndex) >= slots.size())
                continue;
            Slot* slot = slots[static_cast<size_t>(entry.slotIndex)];
            // Slots showing something else are left alone.
            if (slot->getAttachment() != entry.attachment)
                continue;
            // With no match here, the slot keeps the old skin's attachment, so oldSkin must
            // outlive that use.
            if (Attachment* replacement = getAttachment(entry.slotIndex, entry.name))
                slot->setAttachment(replacement);
        }
    }
}

} // namespace spine
