/*
 * Collects the property ids of its timelines once, at construction, so hasTimeline can answer by
 * binary search each time a cross-fade asks.
 */
#include "Engine/Animation/spine/Animation.h"

#include <algorithm>

namespace spine
{

Animation::Animation(const String& name, Vector<Timeline*> timelines, float duration)
    : mName(name), mTimelines(std::move(timelines)), mDuration(duration)
{
    for (Timeline* t : mTimelines)
    {
        mPropertyIds.insert(mPropertyIds.end(), t->getPropertyIds().begin(), t->getPropertyIds().end());
        // One pointer is kept, so with several event timelines the last wins.
        if (auto* events = dynamic_cast<EventTimeline*>(t))
            mEventTimeline = events;
    }
    // unique removes only adjacent duplicates and binary_search needs order, so the sort comes
    // first.
    std::sort(mPropertyIds.begin(), mPropertyIds.end());
    mPropertyIds.erase(std::unique(mPropertyIds.begin(), mPropertyIds.end()), mPropertyIds.end());
}

Animation::~Animation()
{
    for (Timeline* t : mTimelines)
        delete t;
}

bool Animation::hasTimeline(PropertyId id) const
{
    return std::binary_search(mPropertyIds.begin(), mPropertyIds.end(), id);
}

void Animation::apply(Skeleton& skeleton, float time) const
{
    for (Timeline* t : mTimelines)
        t->apply(skeleton, time, 1.0f, nullptr);
}

} // namespace spine
