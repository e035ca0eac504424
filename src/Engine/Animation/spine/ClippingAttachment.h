#pragma once
// A polygon that clips the slots drawn after it, up to and including its end slot.

#include "Engine/Animation/spine/VertexAttachment.h"

namespace spine
{

class SlotData;

class ClippingAttachment final : public VertexAttachment
{
  public:
    explicit ClippingAttachment(const String& name) : VertexAttachment(name, AttachmentType_Clipping) {}

    // The last slot clipped; null clips to the end of the draw order.
    SlotData* getEndSlot() const { return mEndSlot; }
    void setEndSlot(SlotData* v) { mEndSlot = v; }
    Color& getColor() { return mColor; }

  private:
    SlotData* mEndSlot = nullptr;
    Color mColor;
};

} // namespace spine
