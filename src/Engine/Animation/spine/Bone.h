#pragma once
// One bone of a skeleton instance: local pose (what animations and game code write), applied pose (copied
// from local at each world update) and the world transform. World space is y up; a point (px, py) in the
// bone's space maps to (a*px + b*py + worldX, c*px + d*py + worldY).

#include "Engine/Animation/spine/BoneData.h"

namespace spine
{

class Skeleton;

class Bone : public SpineObject
{
  public:
    Bone(BoneData& data, Skeleton& skeleton, Bone* parent);

    BoneData& getData() const { return mData; }
    Skeleton& getSkeleton() const { return mSkeleton; }
    Bone* getParent() const { return mParent; }
    Vector<Bone*>& getChildren() { return mChildren; }

    // Local values back to the setup pose.
    void setToSetupPose();
    // Copies local values into applied values, then computes the world transform from the parent's.
    void updateWorldTransform();
    // Computes the world transform from the given applied values (stored as the applied values).
    void updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX, float shearY);

    void localToWorld(float localX, float localY, float& outWorldX, float& outWorldY) const;
    void worldToLocal(float worldX, float worldY, float& outLocalX, float& outLocalY) const;
    float getWorldRotationX() const; // degrees
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    // Local pose.
    float getX() const { return mX; }
    void setX(float v) { mX = v; }
    float getY() const { return mY; }
    void setY(float v) { mY = v; }
    float getRotation() const { return mRotation; }
    void setRotation(float v) { mRotation = v; }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float v) { mScaleX = v; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float v) { mScaleY = v; }
    float getShearX() const { return mShearX; }
    void setShearX(float v) { mShearX = v; }
    float getShearY() const { return mShearY; }
    void setShearY(float v) { mShearY = v; }

    // Applied pose (used by the last world update).
    float getAX() const { return mAX; }
    float getAY() const { return mAY; }
    float getARotation() const { return mARotation; }
    float getAScaleX() const { return mAScaleX; }
    float getAScaleY() const { return mAScaleY; }
    float getAShearX() const { return mAShearX; }
    float getAShearY() const { return mAShearY; }

    // World transform.
    float getA() const { return mA; }
    float getB() const { return mB; }
    float getC() const { return mC; }
    float getD() const { return mD; }
    float getWorldX() const { return mWorldX; }
    float getWorldY() const { return mWorldY; }

  private:
    friend class Skeleton;

    BoneData& mData;
    Skeleton& mSkeleton;
    Bone* mParent;
    Vector<Bone*> mChildren;
    float mX = 0, mY = 0, mRotation = 0, mScaleX = 1, mScaleY = 1, mShearX = 0, mShearY = 0;
    float mAX = 0, mAY = 0, mARotation = 0, mAScaleX = 1, mAScaleY = 1, mAShearX = 0, mAShearY = 0;
    float mA = 1, mB = 0, mC = 0, mD = 1, mWorldX = 0, mWorldY = 0;
};

} // namespace spine
