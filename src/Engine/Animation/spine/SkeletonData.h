#pragma once
// Everything read from one skeleton file: bones, slots, skins, events and animations, each list in file
// order. Owns all of it; shared by every skeleton instance made from it.

#include "Engine/Animation/spine/Animation.h"
#include "Engine/Animation/spine/BoneData.h"
#include "Engine/Animation/spine/Event.h"
#include "Engine/Animation/spine/SlotData.h"

namespace spine
{

class Skin;

class SkeletonData : public SpineObject
{
  public:
    SkeletonData() = default;
    ~SkeletonData() override;

    Vector<BoneData*>& getBones() { return mBones; } // parents before children; [0] is the root
    Vector<SlotData*>& getSlots() { return mSlots; } // setup draw order
    Vector<Skin*>& getSkins() { return mSkins; }     // file order, "default" included
    Skin* getDefaultSkin() const { return mDefaultSkin; }
    void setDefaultSkin(Skin* v) { mDefaultSkin = v; }
    Vector<EventData*>& getEvents() { return mEvents; }
    Vector<Animation*>& getAnimations() { return mAnimations; } // file order

    // Exact-name searches in list order; null when absent.
    BoneData* findBone(const String& name) const;
    SlotData* findSlot(const String& name) const;
    Skin* findSkin(const String& name) const;
    EventData* findEvent(const String& name) const;
    Animation* findAnimation(const String& name) const;

    const String& getVersion() const { return mVersion; }
    void setVersion(const String& v) { mVersion = v; }
    const String& getHash() const { return mHash; }
    void setHash(const String& v) { mHash = v; }
    float getX() const { return mX; }
    float getY() const { return mY; }
    float getWidth() const { return mWidth; }
    float getHeight() const { return mHeight; }
    void setBounds(float x, float y, float w, float h)
    {
        mX = x;
        mY = y;
        mWidth = w;
        mHeight = h;
    }
    float getFps() const { return mFps; }
    void setFps(float v) { mFps = v; }

  private:
    Vector<BoneData*> mBones;
    Vector<SlotData*> mSlots;
    Vector<Skin*> mSkins;
    Skin* mDefaultSkin = nullptr;
    Vector<EventData*> mEvents;
    Vector<Animation*> mAnimations;
    String mVersion, mHash;
    float mX = 0, mY = 0, mWidth = 0, mHeight = 0, mFps = 30;
};

} // namespace spine
