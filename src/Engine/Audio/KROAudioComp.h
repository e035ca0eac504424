#pragma once
// AudioComp: plays sounds for its game object. It listens for SFXEvent and MusicEvent triggered under its
// owner object and starts the named sound on a channel of its own. A new sound does not stop the one before:
// that one plays on, untracked, and pausing reaches only the newest.
//
// The group is decided before the sound starts (an effect is group 1, music group 0), so the channel starts at
// the volume of its group. The loop count given to a channel is the one held at that moment; after each
// start it becomes 0 for an effect (play once) and -1 for music (for ever), so a stored "LoopCount" shapes
// only the first sound the component plays.
//
// Block {"GroupID": unsigned (4294967295 = none), "Looping": bool, "Paused": bool, "LoopCount": int}; each key
// read when present, all four written. "SoundFile" is accepted and ignored. "Looping" is stored only.
#include "Engine/Resources/KROResource.h"
#include "Engine/Scene/KROComponent.h"

#include <cstdint>

namespace FMOD
{
class Channel;
}

namespace KRO
{

class Sound;
class SFXEvent;
class MusicEvent;

class AudioComp : public IComp
{
    KRO_RTTI(AudioComp, IComp)
  public:
    AudioComp() = default;
    // Leaves the audio system and the event table, and stops its channel, like Shutdown and OnDestroy.
    ~AudioComp() override;

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Joins the audio system's list (once, at the end).
    void Initialize() override;
    // Leaves it. Harmless when not joined.
    void Shutdown() override;
    // Subscribes OnSFX and OnMusic under the owner object.
    void OnCreate() override;
    // Removes both subscriptions and stops the channel while it plays. Harmless when repeated.
    void OnDestroy() override;
    // The inspector panel of the editor.
    bool Edit() override;

    // Starts `sound` (may be null: then nothing starts) on a new channel with the current loop count, at the
    // volume of the component's group. mChannel becomes that channel, or null.
    void Play(Sound* sound);
    // The event handlers: the named sound from the resource manager, played; both return false.
    bool OnSFX(SFXEvent* event);
    bool OnMusic(MusicEvent* event);

    static constexpr uint32_t kNoGroup = 4294967295u;

    FMOD::Channel* mChannel = nullptr; // the channel this component started last
    float mVolume = 1.0f;              // the volume its channel was last given
    bool mbLooping = false;
    bool mbPaused = false;              // the pause mark of Audio's pause operations
    uint32_t mGroupID = kNoGroup;       // 0 music, 1 effects
    int32_t mLoopCount = 0;             // for the next start: 0 once, n more times, -1 for ever
    TResource<Sound>* mSound = nullptr; // the current sound's resource; not owned

  private:
    // Stops mChannel when it still plays.
    void StopChannel();
    bool mbSubscribed = false;
    IBase* mSubscribedUnder = nullptr; // the owner the handlers were subscribed under
};

} // namespace KRO
