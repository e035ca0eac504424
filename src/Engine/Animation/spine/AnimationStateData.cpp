/*
 * Holds fade times in a flat list searched linearly by animation pointer; names are resolved when
 * a mix is set, not when it is read.
 */
#include "Engine/Animation/spine/AnimationStateData.h"

#include "Engine/Animation/spine/SkeletonData.h"

namespace spine
{

AnimationStateData::AnimationStateData(SkeletonData* skeletonData) : mSkeletonData(skeletonData) {}

void AnimationStateData::setMix(const String& fromName, const String& toName, float seconds)
{
    if (!mSkeletonData)
        return;
    Animation* from = mSkeletonData->findAnimation(fromName);
    Animation* to = mSkeletonData->findAnimation(toName);
    if (from && to)
        setMix(from, to, seconds);
}

void AnimationStateData::setMix(Animation* from, Animation* to, float seconds)
{
    if (!from || !to)
        return;
    // Replacing in place keeps one record per pair. Order matters: a time for A to B leaves B to A
    // at the default mix.
    for (auto& mix : mMixes)
    {
        if (mix.first.first == from && mix.first.second == to)
        {
            mix.second = seconds;
            return;
        }
    }
    mMixes.push_back({{from, to}, seconds});
}

float AnimationStateData::getMix(Animation* from, Animation* to) const
{
    for (const auto& mix : mMixes)
        if (mix.first.first == from && mix.first.second == to)
            return mix.second;
    return mDefaultMix;
}

} // namespace spine
