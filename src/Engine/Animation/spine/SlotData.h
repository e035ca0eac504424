#pragma once
// Setup state of one slot: its bone, colour and setup attachment (a skin key).

#include "Engine/Animation/spine/BoneData.h"

namespace spine
{

// Read and kept; our renderer draws every slot with straight alpha blending.
enum BlendMode
{
    BlendMode_Normal = 0,
    BlendMode_Additive,
    BlendMode_Multiply,
    BlendMode_Screen
};

class SlotData : public SpineObject
{
  public:
    SlotData(int index, const String& name, BoneData& boneData) : mIndex(index), mName(name), mBoneData(boneData) {}

    int getIndex() const { return mIndex; }
    const String& getName() const { return mName; }
    BoneData& getBoneData() const { return mBoneData; }
    Color& getColor() { return mColor; }
    const Color& getColor() const { return mColor; }
    // Skin key of the setup attachment; empty for none.
    const String& getAttachmentName() const { return mAttachmentName; }
    void setAttachmentName(const String& v) { mAttachmentName = v; }
    BlendMode getBlendMode() const { return mBlendMode; }
    void setBlendMode(BlendMode v) { mBlendMode = v; }

  private:
    int mIndex;
    String mName;
    BoneData& mBoneData;
    Color mColor;
    String mAttachmentName;
    BlendMode mBlendMode = BlendMode_Normal;
};

} // namespace spine
