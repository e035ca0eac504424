#pragma once
// One posable instance of a skeleton data: bones, slots, draw order and the current skin.

#include "Engine/Animation/spine/Bone.h"
#include "Engine/Animation/spine/Slot.h"

namespace spine
{

class Attachment;
class SkeletonData;
class Skin;

class Skeleton : public SpineObject
{
  public:
    explicit Skeleton(SkeletonData* data); // data must outlive the skeleton; starts in the setup pose
    ~Skeleton() override;

    SkeletonData* getData() const { return mData; }
    Vector<Bone*>& getBones() { return mBones; }
    Vector<Slot*>& getSlots() { return mSlots; }
    Vector<Slot*>& getDrawOrder() { return mDrawOrder; } // slots back to front
    Bone* getRootBone() const { return mBones.empty() ? nullptr : mBones[0]; }
    Bone* findBone(const String& name) const; // exact name, or null
    Slot* findSlot(const String& name) const;

    // Bones, then slots, to the setup pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    // Draw order to setup order, each slot's colour and setup attachment.
    void setSlotsToSetupPose();

    // Copies every bone's local values into its applied values and computes world transforms, parents first.
    void updateWorldTransform();

    Skin* getSkin() const { return mSkin; }
    // Same skin: nothing. From an old skin: slots showing an attachment of the old skin take the new skin's
    // attachment under the same key. Without an old skin: slots with a setup attachment key take the new
    // skin's attachment of that key. Null: only forgets the skin. The pose is never reset.
    void setSkin(Skin* newSkin);
    // "" or an unknown name: no skin (setSkin(nullptr)).
    void setSkin(const String& skinName);
    // Looks in the current skin, then in the default skin; null for an empty name or when neither has it.
    Attachment* getAttachment(int slotIndex, const String& attachmentName) const;
    Attachment* getAttachment(const String& slotName, const String& attachmentName) const;
    // Shows the named attachment in the named slot ("" clears it). False when slot or attachment is unknown.
    bool setAttachment(const String& slotName, const String& attachmentName);

    float getX() const { return mX; }
    void setX(float v) { mX = v; }
    float getY() const { return mY; }
    void setY(float v) { mY = v; }
    void setPosition(float x, float y)
    {
        mX = x;
        mY = y;
    }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float v) { mScaleX = v; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float v) { mScaleY = v; }
    Color& getColor() { return mColor; }

  private:
    SkeletonData* mData;
    Vector<Bone*> mBones;
    Vector<Slot*> mSlots;
    Vector<Slot*> mDrawOrder;
    Skin* mSkin = nullptr;
    Color mColor;
    float mX = 0, mY = 0, mScaleX = 1, mScaleY = 1;
};

} // namespace spine
