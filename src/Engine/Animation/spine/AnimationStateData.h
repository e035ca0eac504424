#pragma once
// Cross-fade times between pairs of animations, shared by every animation state over the same data.

#include "Engine/Animation/spine/SpineObject.h"

#include <utility>

namespace spine
{

class Animation;
class SkeletonData;

class AnimationStateData : public SpineObject
{
  public:
    explicit AnimationStateData(SkeletonData* skeletonData);

    SkeletonData* getSkeletonData() const { return mSkeletonData; }
    float getDefaultMix() const { return mDefaultMix; }
    void setDefaultMix(float seconds) { mDefaultMix = seconds; }

    // Sets or replaces the pair's time. Names are looked up in the skeleton data; a pair with an unknown
    // name is not stored, so it never applies.
    void setMix(const String& fromName, const String& toName, float seconds);
    void setMix(Animation* from, Animation* to, float seconds);
    // The pair's time, or the default mix.
    float getMix(Animation* from, Animation* to) const;

  private:
    SkeletonData* mSkeletonData;
    float mDefaultMix = 0;
    Vector<std::pair<std::pair<Animation*, Animation*>, float>> mMixes;
};

} // namespace spine
