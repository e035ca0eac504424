#pragma once
// Named animation events: the defaults declared by the skeleton (EventData) and one keyed occurrence
// (Event), which the animation state hands to its listener.

#include "Engine/Animation/spine/SpineObject.h"

namespace spine
{

class EventData : public SpineObject
{
  public:
    explicit EventData(const String& name) : mName(name) {}

    const String& getName() const { return mName; }
    int getIntValue() const { return mIntValue; }
    void setIntValue(int v) { mIntValue = v; }
    float getFloatValue() const { return mFloatValue; }
    void setFloatValue(float v) { mFloatValue = v; }
    const String& getStringValue() const { return mStringValue; }
    void setStringValue(const String& v) { mStringValue = v; }
    const String& getAudioPath() const { return mAudioPath; }
    void setAudioPath(const String& v) { mAudioPath = v; }
    float getVolume() const { return mVolume; }
    void setVolume(float v) { mVolume = v; }
    float getBalance() const { return mBalance; }
    void setBalance(float v) { mBalance = v; }

  private:
    String mName;
    int mIntValue = 0;
    float mFloatValue = 0;
    String mStringValue;
    String mAudioPath;
    float mVolume = 1, mBalance = 0;
};

// One key of an event timeline. Owned by its animation, so the pointer a listener receives stays valid as
// long as the skeleton data does.
class Event : public SpineObject
{
  public:
    Event(float time, const EventData& data) : mData(data), mTime(time) {}

    const EventData& getData() const { return mData; }
    float getTime() const { return mTime; }
    int getIntValue() const { return mIntValue; }
    void setIntValue(int v) { mIntValue = v; }
    float getFloatValue() const { return mFloatValue; }
    void setFloatValue(float v) { mFloatValue = v; }
    const String& getStringValue() const { return mStringValue; }
    void setStringValue(const String& v) { mStringValue = v; }
    float getVolume() const { return mVolume; }
    void setVolume(float v) { mVolume = v; }
    float getBalance() const { return mBalance; }
    void setBalance(float v) { mBalance = v; }

  private:
    const EventData& mData;
    float mTime;
    int mIntValue = 0;
    float mFloatValue = 0;
    String mStringValue;
    float mVolume = 1, mBalance = 0;
};

} // namespace spine
