/*
 * Holds the setup values that a Bone copies into its local pose when created or reset. Several
 * skeletons can share one BoneData, since the changing pose lives in Bone.
 */
#pragma once
// Setup pose of one bone, as read from the skeleton file.

#include "Engine/Animation/spine/SpineObject.h"

namespace spine
{

// Only the normal mode is supported: the reader refuses the others.
enum Inherit
{
    Inherit_Normal = 0
};

class BoneData : public SpineObject
{
  public:
    // The index must equal the bone's position in the skeleton data's list, because Skeleton finds
    // parents and slot bones by it. A parent needs a lower index than its children; null makes a
    // root.
    BoneData(int index, const String& name, BoneData* parent) : mIndex(index), mName(name), mParent(parent) {}

    int getIndex() const { return mIndex; }
    const String& getName() const { return mName; }
    BoneData* getParent() const { return mParent; }
    Inherit getInherit() const { return Inherit_Normal; }

    float getLength() const { return mLength; }
    void setLength(float v) { mLength = v; }
    float getX() const { return mX; }
    void setX(float v) { mX = v; }
    float getY() const { return mY; }
    void setY(float v) { mY = v; }
    float getRotation() const { return mRotation; } // degrees, counter-clockwise
    void setRotation(float v) { mRotation = v; }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float v) { mScaleX = v; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float v) { mScaleY = v; }
    float getShearX() const { return mShearX; }
    void setShearX(float v) { mShearX = v; }
    float getShearY() const { return mShearY; }
    void setShearY(float v) { mShearY = v; }

  private:
    int mIndex;
    String mName;
    BoneData* mParent;
    // Scale starts at 1, so a bone whose values are never set leaves its parent's transform
    // unchanged.
    float mLength = 0, mX = 0, mY = 0, mRotation = 0, mScaleX = 1, mScaleY = 1, mShearX = 0, mShearY = 0;
};

} // namespace spine
