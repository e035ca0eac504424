#pragma once
// A named set of timelines with its duration (the last key time over all of them).

#include "Engine/Animation/spine/Timeline.h"

namespace spine
{

class Animation : public SpineObject
{
  public:
    // Takes ownership of the timelines.
    Animation(const String& name, Vector<Timeline*> timelines, float duration);
    ~Animation() override;

    const String& getName() const { return mName; }
    float getDuration() const { return mDuration; } // seconds
    void setDuration(float v) { mDuration = v; }
    Vector<Timeline*>& getTimelines() { return mTimelines; }
    // Every property any timeline keys, sorted and unique.
    const Vector<PropertyId>& getPropertyIds() const { return mPropertyIds; }
    bool hasTimeline(PropertyId id) const;
    EventTimeline* getEventTimeline() const { return mEventTimeline; } // null when no events are keyed

    // Poses the skeleton at this animation time with every posing timeline (alpha 1), skipping nothing.
    void apply(Skeleton& skeleton, float time) const;

  private:
    String mName;
    Vector<Timeline*> mTimelines;
    Vector<PropertyId> mPropertyIds;
    EventTimeline* mEventTimeline = nullptr;
    float mDuration;
};

} // namespace spine
