#pragma once
// Requests to play a sound, triggered under the game object whose AudioComp is to play it. The name is a
// resource name: file name with extension, no folder ("CLICKING_1.wav").
#include "Engine/Core/KROEvents.h"

#include <string>

namespace KRO
{

// A sound effect: played once (group 1).
class SFXEvent : public IEvent
{
    KRO_RTTI(SFXEvent, IEvent)
  public:
    SFXEvent() = default;
    explicit SFXEvent(std::string soundName) : mSoundName(std::move(soundName)) {}
    std::string mSoundName;
};

// Music: looped for ever (group 0).
class MusicEvent : public IEvent
{
    KRO_RTTI(MusicEvent, IEvent)
  public:
    MusicEvent() = default;
    explicit MusicEvent(std::string soundName) : mSoundName(std::move(soundName)) {}
    std::string mSoundName;
};

} // namespace KRO
