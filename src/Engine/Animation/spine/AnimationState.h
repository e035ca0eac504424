#pragma once
// Plays animations on a skeleton over track 0: looping or holding the last pose, cross-fading by the mix
// table, and reporting start / interrupt / end / complete / dispose and keyed events to one listener.
//
// Per frame: update(delta) advances time, apply(skeleton) poses the skeleton and fires the events keyed
// between the previous and the current animation time of the current entry (an entry being mixed out
// fires none). Notices are delivered synchronously at the end of update, apply and setAnimation. A
// listener may call setAnimation or setTrackTime from its callback; entries stay valid until the delivery
// in progress is over. The destructor notifies nobody.

#include "Engine/Animation/spine/Timeline.h"

namespace spine
{

class Animation;
class AnimationState;
class AnimationStateData;
class Event;
class Skeleton;

// Fixed numbering: game code compares against these values.
enum EventType
{
    EventType_Start = 0,
    EventType_Interrupt = 1,
    EventType_End = 2,
    EventType_Complete = 3,
    EventType_Dispose = 4,
    EventType_Event = 5
};

class TrackEntry : public SpineObject
{
  public:
    Animation* getAnimation() const { return mAnimation; }
    int getTrackIndex() const { return 0; }
    bool getLoop() const { return mLoop; }
    void setLoop(bool v) { mLoop = v; }

    // Seconds since the entry started (grows every update, also after a non-looping entry's end).
    float getTrackTime() const { return mTrackTime; }
    void setTrackTime(float v) { mTrackTime = v; }
    float getAnimationStart() const { return mAnimationStart; } // 0
    void setAnimationStart(float v) { mAnimationStart = v; }
    float getAnimationEnd() const { return mAnimationEnd; } // the animation's duration
    void setAnimationEnd(float v) { mAnimationEnd = v; }
    // Looping: start + trackTime mod (end - start) (start when end == start); otherwise
    // min(trackTime + start, end), so a finished entry holds its last pose.
    float getAnimationTime() const;
    // trackTime >= end - start: the game's "finished" test.
    bool isComplete() const { return mTrackTime >= mAnimationEnd - mAnimationStart; }
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float v) { mTimeScale = v; }

    float getMixDuration() const { return mMixDuration; }
    void setMixDuration(float v) { mMixDuration = v; }
    float getMixTime() const { return mMixTime; }
    TrackEntry* getMixingFrom() const { return mMixingFrom; }

  private:
    friend class AnimationState;

    Animation* mAnimation = nullptr;
    bool mLoop = false;
    float mTrackTime = 0, mTimeScale = 1;
    float mAnimationStart = 0, mAnimationEnd = 0;
    float mAnimationLast = -1, mTrackLast = -1; // at the last apply; -1 before the first
    bool mApplied = false;
    bool mMixDone = false; // applied as the outgoing entry at full mix: can be dropped
    float mMixDuration = 0, mMixTime = 0;
    TrackEntry* mMixingFrom = nullptr;
    Vector<PropertyId> mFromKeyed; // scratch: properties keyed by the outgoing chain
};

class AnimationStateListenerObject
{
  public:
    virtual ~AnimationStateListenerObject() = default;
    // event is set only for EventType_Event.
    virtual void callback(AnimationState* state, EventType type, TrackEntry* entry, Event* event) = 0;
};

class AnimationState : public SpineObject
{
  public:
    explicit AnimationState(AnimationStateData* data); // data must outlive the state
    ~AnimationState() override;                        // frees every entry, calls no listener

    AnimationStateData* getData() const { return mData; }
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float v) { mTimeScale = v; }

    // One listener; null removes it. The default is none.
    void setListener(AnimationStateListenerObject* listener) { mListener = listener; }
    AnimationStateListenerObject* getListener() const { return mListener; }

    // Starts a new entry at track time 0 (also for the animation already playing), cross-fading from the
    // current entry by the mix table. Only track 0 exists: another index, or a null animation, does nothing
    // and returns null. The returned entry lives until it is disposed (replaced and its mix finished).
    TrackEntry* setAnimation(size_t trackIndex, Animation* animation, bool loop);
    TrackEntry* setAnimation(size_t trackIndex, const String& animationName, bool loop);
    // Current entry of track 0, or null; a finished non-looping entry stays current.
    TrackEntry* getCurrent(size_t trackIndex) const;

    // Advances the entries by delta * time scale seconds.
    void update(float delta);
    // Poses the skeleton (made from the same skeleton data) from track 0 and delivers the events keyed since
    // the previous apply. False when nothing is playing.
    bool apply(Skeleton& skeleton);

  private:
    struct Notice
    {
        EventType type;
        TrackEntry* entry;
        Event* event;
    };

    void applyEntry(TrackEntry& entry, Skeleton& skeleton, bool mixingOut);
    void updateMixingFrom(TrackEntry& to, float delta);
    void queue(EventType type, TrackEntry* entry, Event* event = nullptr);
    void queueEnd(TrackEntry* entry); // end, then dispose; the entry is freed after delivery
    void drain();

    AnimationStateData* mData;
    AnimationStateListenerObject* mListener = nullptr;
    float mTimeScale = 1;
    TrackEntry* mCurrent = nullptr;
    Vector<Notice> mQueue;
    Vector<TrackEntry*> mDisposed;
    Vector<Event*> mFired; // scratch
    bool mDraining = false;
};

} // namespace spine
