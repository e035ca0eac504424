/*
 * Frees a skeleton's entries in reverse order of adding and finds them by exact name, through one
 * linear search that the five find functions share.
 */
#include "Engine/Animation/spine/SkeletonData.h"

#include "Engine/Animation/spine/Skin.h"

namespace spine
{

SkeletonData::~SkeletonData()
{
    // Last entry first: what was read later may refer to what was read before it.
    while (!mOwned.empty())
        mOwned.pop_back();
}

// Defined here because converting to the owning base pointer needs the full Skin type, which the
// header only declares.
Skin* SkeletonData::addSkin(std::unique_ptr<Skin> skin)
{
    return Add(mSkins, std::move(skin));
}

namespace
{
// The first match wins, so a later entry of the same name cannot be reached by name.
template <typename T> T* FindByName(const Vector<T*>& list, const String& name)
{
    for (T* item : list)
        if (item->getName() == name)
            return item;
    return nullptr;
}
} // namespace

BoneData* SkeletonData::findBone(const String& name) const
{
    return FindByName(mBones, name);
}

SlotData* SkeletonData::findSlot(const String& name) const
{
    return FindByName(mSlots, name);
}

Skin* SkeletonData::findSkin(const String& name) const
{
    return FindByName(mSkins, name);
}

EventData* SkeletonData::findEvent(const String& name) const
{
    return FindByName(mEvents, name);
}

Animation* SkeletonData::findAnimation(const String& name) const
{
    return FindByName(mAnimations, name);
}

} // namespace spine
