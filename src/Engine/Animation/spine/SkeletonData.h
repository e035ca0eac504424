#pragma once
// Everything read from one skeleton file: bones, slots, skins, events and animations, each list in file
// order. Owns all of it; shared by every skeleton instance made from it.

#include "Engine/Animation/spine/Animation.h"
#include "Engine/Animation/spine/BoneData.h"
#include "Engine/Animation/spine/Event.h"
#include "Engine/Animation/spine/SlotData.h"

#include <memory>

namespace spine
{

class Skin;

class SkeletonData : public SpineObject
{
  public:
    SkeletonData() = default;
    ~SkeletonData() override;

    // The lists, each in file order; the data owns every entry (they join through the add functions).
    const Vector<BoneData*>& getBones() const { return mBones; } // parents before children; [0] is the root
    const Vector<SlotData*>& getSlots() const { return mSlots; } // setup draw order
    const Vector<Skin*>& getSkins() const { return mSkins; }     // file order, "default" included
    Skin* getDefaultSkin() const { return mDefaultSkin; }
    void setDefaultSkin(Skin* v) { mDefaultSkin = v; }
    const Vector<EventData*>& getEvents() const { return mEvents; }
    const Vector<Animation*>& getAnimations() const { return mAnimations; } // file order

    // Appends to the list and takes ownership; returns the entry.
    BoneData* addBone(std::unique_ptr<BoneData> bone) { return Add(mBones, std::move(bone)); }
    SlotData* addSlot(std::unique_ptr<SlotData> slot) { return Add(mSlots, std::move(slot)); }
    Skin* addSkin(std::unique_ptr<Skin> skin);
    EventData* addEvent(std::unique_ptr<EventData> event) { return Add(mEvents, std::move(event)); }
    Animation* addAnimation(std::unique_ptr<Animation> animation) { return Add(mAnimations, std::move(animation)); }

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
    template <typename T> T* Add(Vector<T*>& list, std::unique_ptr<T> item)
    {
        T* raw = item.get();
        mOwned.push_back(std::move(item));
        list.push_back(raw);
        return raw;
    }

    // Owns every entry of the lists below; freed last entry first (animations before the bones they key).
    Vector<std::unique_ptr<SpineObject>> mOwned;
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
