/*
 * Keeps the playing entry at the head of a chain linked through mMixingFrom, newest to oldest.
 * setAnimation adds a head, update advances the times and unlinks faded entries, and apply poses
 * the chain from the oldest entry up to the head. They queue notices and finish in drain, which
 * calls the listener before it frees retired entries. A fade ends in two steps: apply marks the
 * outgoing entry at full mix, and a later update removes it.
 */
#include "Engine/Animation/spine/AnimationState.h"

#include "Engine/Animation/spine/Animation.h"
#include "Engine/Animation/spine/AnimationStateData.h"
#include "Engine/Animation/spine/Event.h"
#include "Engine/Animation/spine/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace spine
{

float TrackEntry::getAnimationTime() const
{
    if (mLoop)
    {
        const float duration = mAnimationEnd - mAnimationStart;
        if (duration == 0.0f)
            return mAnimationStart;
        // With start 1, end 3 and track time 5 this is fmod(5, 2) + 1 = 2.
        return std::fmod(mTrackTime, duration) + mAnimationStart;
    }
    return std::min(mTrackTime + mAnimationStart, mAnimationEnd);
}

AnimationState::AnimationState(AnimationStateData* data) : mData(data) {}

AnimationState::~AnimationState()
{
    // Listeners may already be gone when the state is destroyed, so nobody is told.
    for (TrackEntry* e = mCurrent; e;)
    {
        TrackEntry* next = e->mMixingFrom;
        delete e;
        e = next;
    }
    for (TrackEntry* e : mDisposed)
        delete e;
}

TrackEntry* AnimationState::setAnimation(size_t trackIndex, Animation* animation, bool loop)
{
    if (trackIndex != 0 || !animation)
        return nullptr;
    TrackEntry* from = mCurrent;
    bool interrupt = true;
    if (from && !from->mApplied)
    {
        // Never shown: drop it and mix from whatever it was mixing from, which was interrupted already.
        TrackEntry* older = from->mMixingFrom;
        from->mMixingFrom = nullptr;
        queue(EventType_Interrupt, from);
        queueEnd(from);
        from = older;
        interrupt = false;
    }
    TrackEntry* entry = new TrackEntry();
    entry->mAnimation = animation;
    entry->mLoop = loop;
    entry->mAnimationEnd = animation->getDuration();
    entry->mMixingFrom = from;
    if (from)
    {
        entry->mMixDuration = mData ? mData->getMix(from->mAnimation, animation) : 0.0f;
        from->mMixDone = false;
        if (interrupt)
            queue(EventType_Interrupt, from);
    }
    mCurrent = entry;
    // Queued last, so the listener hears about the old entry first: interrupt, start, or for a
    // dropped entry interrupt, end, dispose, start.
    queue(EventType_Start, entry);
    drain();
    return entry;
}

TrackEntry* AnimationState::setAnimation(size_t trackIndex, const String& animationName, bool loop)
{
    if (!mData || !mData->getSkeletonData())
        return nullptr;
    return setAnimation(trackIndex, mData->getSkeletonData()->findAnimation(animationName), loop);
}

TrackEntry* AnimationState::getCurrent(size_t trackIndex) const
{
    return trackIndex == 0 ? mCurrent : nullptr;
}

void AnimationState::update(float delta)
{
    delta *= mTimeScale;
    if (TrackEntry* current = mCurrent)
    {
        if (current->mMixingFrom)
            updateMixingFrom(*current, delta);
        current->mTrackTime += delta * current->mTimeScale;
    }
    drain();
}

void AnimationState::updateMixingFrom(TrackEntry& to, float delta)
{
    TrackEntry* from = to.mMixingFrom;
    // Older links go first, so finished ones are already unlinked when this entry hands its
    // remaining chain to the newer one.
    if (from->mMixingFrom)
        updateMixingFrom(*from, delta);
    if (from->mMixDone)
    {
        // Shown once at full mix: the fade is over.
        to.mMixingFrom = from->mMixingFrom;
        from->mMixingFrom = nullptr;
        queueEnd(from);
        return;
    }
    from->mTrackTime += delta * from->mTimeScale;
    // Mix time ignores the entries' own time scales: with delta 0.1 and an outgoing scale of 2,
    // its track moves 0.2 but the fade only 0.1.
    to.mMixTime += delta;
}

void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton, bool mixingOut)
{
    const float time = entry.getAnimationTime();
    Animation& animation = *entry.mAnimation;
    TrackEntry* from = entry.mMixingFrom;
    // From now on setAnimation fades from this entry instead of dropping it.
    entry.mApplied = true;
    if (!from)
    {
        // Instant timelines are skipped in outgoing entries, so only the head applies them.
        for (Timeline* t : animation.getTimelines())
            if (!(mixingOut && t->isInstant()))
                t->apply(skeleton, time, 1.0f, nullptr);
        return;
    }

    // The outgoing chain poses first; this entry then blends from that pose.
    applyEntry(*from, skeleton, true);
    // A duration of zero or less means full mix at once and avoids the division; otherwise 0.1 s
    // into a 0.4 s mix gives 0.25.
    const float mix = entry.mMixDuration <= 0.0f ? 1.0f : std::min(1.0f, entry.mMixTime / entry.mMixDuration);
    if (mix >= 1.0f)
        from->mMixDone = true;

    // Rebuilt on each apply because the outgoing chain changes; removing duplicates makes
    // mixToSetup run once per property.
    Vector<PropertyId>& keyed = entry.mFromKeyed;
    keyed.clear();
    for (TrackEntry* f = from; f; f = f->mMixingFrom)
        keyed.insert(keyed.end(), f->mAnimation->getPropertyIds().begin(), f->mAnimation->getPropertyIds().end());
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());

    for (Timeline* t : animation.getTimelines())
        if (!(mixingOut && t->isInstant()))
            t->apply(skeleton, time, mix, &keyed);
    // What only the outgoing chain keyed drifts back to the setup pose.
    for (PropertyId id : keyed)
        if (!animation.hasTimeline(id))
            Timeline::mixToSetup(skeleton, id, mix);
}

bool AnimationState::apply(Skeleton& skeleton)
{
    TrackEntry* current = mCurrent;
    if (!current)
        return false;
    applyEntry(*current, skeleton, false);

    const float animationTime = current->getAnimationTime();
    // Starts at -1, so the first apply's range also takes in a key at time 0.
    const float lastTime = current->mAnimationLast;
    mFired.clear();
    if (EventTimeline* events = current->mAnimation->getEventTimeline())
        events->fire(lastTime, animationTime, mFired);

    bool complete;
    if (current->mLoop)
    {
        const float duration = current->mAnimationEnd - current->mAnimationStart;
        // A wrap shows as a falling remainder: with duration 2, going from 1.9 to 2.1 compares 1.9
        // > 0.1. On the first apply the remainder of -1 is not positive, so nothing completes.
        complete =
            duration == 0.0f || std::fmod(current->mTrackLast, duration) > std::fmod(current->mTrackTime, duration);
    }
    else
        complete = animationTime >= current->mAnimationEnd && lastTime < current->mAnimationEnd;

    // The tail of the previous loop, then complete, then the keys after the wrap.
    const bool wrapped = lastTime > animationTime;
    size_t i = 0;
    for (; i < mFired.size(); ++i)
    {
        // With duration 2, last time 1.9 and current time 0.1, a key at 1.95 goes out before
        // complete and one at 0.05 after it.
        if (wrapped && mFired[i]->getTime() <= animationTime)
            break;
        queue(EventType_Event, current, mFired[i]);
    }
    if (complete)
        queue(EventType_Complete, current);
    for (; i < mFired.size(); ++i)
        queue(EventType_Event, current, mFired[i]);

    // Stored before drain, so a setTrackTime made in a callback does not alter what counts as
    // already played.
    current->mAnimationLast = animationTime;
    current->mTrackLast = current->mTrackTime;
    drain();
    return true;
}

void AnimationState::queue(EventType type, TrackEntry* entry, Event* event)
{
    mQueue.push_back({type, entry, event});
}

// The entry must be out of the chain by the next drain, since mDisposed then owns it and drain
// deletes it.
void AnimationState::queueEnd(TrackEntry* entry)
{
    queue(EventType_End, entry);
    queue(EventType_Dispose, entry);
    mDisposed.push_back(entry);
}

void AnimationState::drain()
{
    // A callback may start animations; its notices join this queue and are delivered by this same loop.
    if (mDraining)
        return;
    mDraining = true;
    for (size_t i = 0; i < mQueue.size(); ++i)
    {
        // Copied, since a callback may queue more notices and reallocate mQueue, which would
        // invalidate a reference.
        const Notice notice = mQueue[i];
        if (mListener)
            mListener->callback(this, notice.type, notice.entry, notice.event);
    }
    mQueue.clear();
    mDraining = false;
    // Freed only after the loop, because later notices in the queue may still point to these
    // entries.
    for (TrackEntry* e : mDisposed)
        delete e;
    mDisposed.clear();
}

} // namespace spine
