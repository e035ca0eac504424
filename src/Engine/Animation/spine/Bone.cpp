/*
 * Turns a bone's local pose into a world matrix and converts points between the two spaces. Setup
 * values are copied into the local pose, an update copies that into the applied pose, and the
 * matrix is built from it and the parent's matrix. The parent must therefore be updated first, and
 * the conversions and world getters reflect the last update, not later local changes.
 */
#include "Engine/Animation/spine/Bone.h"

#include "Engine/Animation/spine/Skeleton.h"

#include <cmath>

namespace spine
{

namespace
{
constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadDeg = 180.0f / 3.14159265358979323846f;
} // namespace

Bone::Bone(BoneData& data, Skeleton& skeleton, Bone* parent) : mData(data), mSkeleton(skeleton), mParent(parent)
{
    setToSetupPose();
}

// Touches the local values only; the applied pose and world matrix keep their old values until the
// next update.
void Bone::setToSetupPose()
{
    mX = mData.getX();
    mY = mData.getY();
    mRotation = mData.getRotation();
    mScaleX = mData.getScaleX();
    mScaleY = mData.getScaleY();
    mShearX = mData.getShearX();
    mShearY = mData.getShearY();
}

void Bone::updateWorldTransform()
{
    updateWorldTransform(mX, mY, mRotation, mScaleX, mScaleY, mShearX, mShearY);
}

// Leaves the local pose alone, so a caller can override the applied pose for one update. Children
// are not refreshed.
void Bone::updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                                float shearY)
{
    mAX = x;
    mAY = y;
    mARotation = rotation;
    mAScaleX = scaleX;
    mAScaleY = scaleY;
    mAShearX = shearX;
    mAShearY = shearY;

    // Columns of the local basis: the bone's x axis (rotation + shearX) and y axis (rotation + 90 + shearY).
    const float rx = (rotation + shearX) * kDegRad;
    // With no rotation or shear, rx is 0 and ry 90 degrees, which gives the identity basis times
    // the scale.
    const float ry = (rotation + 90.0f + shearY) * kDegRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;

    if (!mParent)
    {
        // Skeleton scale and position enter only at a root and reach the children through the
        // parent's matrix.
        const float sx = mSkeleton.getScaleX(), sy = mSkeleton.getScaleY();
        mA = la * sx;
        mB = lb * sx;
        mC = lc * sy;
        mD = ld * sy;
        mWorldX = x * sx + mSkeleton.getX();
        mWorldY = y * sy + mSkeleton.getY();
        return;
    }
    const Bone& p = *mParent;
    mWorldX = p.mA * x + p.mB * y + p.mWorldX;
    mWorldY = p.mC * x + p.mD * y + p.mWorldY;
    mA = p.mA * la + p.mB * lc;
    mB = p.mA * lb + p.mB * ld;
    mC = p.mC * la + p.mD * lc;
    mD = p.mC * lb + p.mD * ld;
}

void Bone::localToWorld(float localX, float localY, float& outWorldX, float& outWorldY) const
{
    outWorldX = mA * localX + mB * localY + mWorldX;
    outWorldY = mC * localX + mD * localY + mWorldY;
}

void Bone::worldToLocal(float worldX, float worldY, float& outLocalX, float& outLocalY) const
{
    const float det = mA * mD - mB * mC;
    // A zero scale, for example, flattens the matrix so it has no inverse; the result is then the
    // bone's origin.
    if (det == 0.0f)
    {
        outLocalX = outLocalY = 0.0f;
        return;
    }
    const float inv = 1.0f / det;
    const float x = worldX - mWorldX, y = worldY - mWorldY;
    // With a and d 2, b and c 0 and worldX 10, a world x of 14 gives 4 * 2 / 4 = 2.
    outLocalX = (x * mD - y * mB) * inv;
    outLocalY = (y * mA - x * mC) * inv;
}

float Bone::getWorldRotationX() const
{
    return std::atan2(mC, mA) * kRadDeg;
}

float Bone::getWorldScaleX() const
{
    // Length of the transformed x axis, so it is never negative and a mirrored bone's sign is
    // lost.
    return std::sqrt(mA * mA + mC * mC);
}

float Bone::getWorldScaleY() const
{
    return std::sqrt(mB * mB + mD * mD);
}

} // namespace spine
