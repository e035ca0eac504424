#pragma once
// A named set of attachments, each under (slot index, skin key). Owns its attachments.

#include "Engine/Animation/spine/Attachment.h"

namespace spine
{

class Skeleton;

class Skin : public SpineObject
{
  public:
    struct AttachmentEntry
    {
        int slotIndex;
        String name; // skin key
        Attachment* attachment;
    };

    explicit Skin(const String& name) : mName(name) {}
    ~Skin() override;

    const String& getName() const { return mName; }
    // Takes ownership; replaces (and deletes) an earlier attachment under the same key.
    void setAttachment(int slotIndex, const String& name, Attachment* attachment);
    // Null when the skin has nothing under that key.
    Attachment* getAttachment(int slotIndex, const String& name) const;
    // Every entry, grouped by slot index in increasing order, then in insertion order.
    Vector<AttachmentEntry> getAttachments() const;
    // The skin-change rule: every slot that shows an attachment of oldSkin switches to this skin's
    // attachment under the same key, when this skin has one.
    void attachAll(Skeleton& skeleton, const Skin& oldSkin) const;

  private:
    String mName;
    Vector<Vector<AttachmentEntry>> mSlots; // by slot index
};

} // namespace spine
