#pragma once
// Audio (GetInstance<Audio>()): the audio system over our audio runtime. It holds the runtime's system, a
// master volume, one volume per group (0 music, 1 sound effects), the audio components that joined it and a
// cache of the sounds made, keyed by path.
//
// Volume rule: a channel plays at clamp(group volume x master volume, 0, 1), the master counted once. It is
// applied when a sound starts and whenever the master or the channel's group volume changes.
//
// Life cycle, driven by MainEngine: InitSystem at start-up (fails start-up when false), Update once per
// unpaused frame, ReleaseSystem at shutdown. The window calls PauseAll when it loses the focus and ResumeAll
// when it gets it back (it pauses and resumes the engine's music channel itself).
#include "Engine/Core/KROBase.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace FMOD
{
class System;
class Channel;
} // namespace FMOD

namespace KRO
{

class AudioComp;
class Sound;

class Audio : public IBase
{
    KRO_RTTI(Audio, IBase)
  public:
    Audio() = default;
    // Releases the runtime's system when it is still held.
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    // The instance while one exists, else null; never makes one (for destructors and shutdown paths).
    static Audio* Live();

    // Creates and initialises the runtime's system with `channels` voices. False (with mSystem null again)
    // when either step fails. Without an audio device the runtime plays into a silent sink and this succeeds.
    bool InitSystem(int channels = 100);
    // Empties the component list, forgets every cached sound's runtime handle, and releases the system.
    void ReleaseSystem();
    // The runtime's per-frame update, while the system exists and this object is enabled.
    void Update();

    // Stores the master volume and sets the channel volume of every component that holds a channel.
    void SetMasterVolume(float volume);
    // Stores one group's volume and sets the channel volume of that group's components that hold a channel.
    void SetGroupVolume(int group, float volume);
    // The stored volume of a group; a group never set reads (and is entered as) 0.
    float GetGroupVolume(int group);
    // clamp(GetGroupVolume(group) x mMasterVolume, 0, 1): what a channel of that group plays at.
    float ChannelVolume(int group);

    // Marks every component paused and pauses its channel while it plays; ResumeAll undoes it for every
    // component that carries the mark. The group forms do the same for one group's components.
    void PauseAll();
    void ResumeAll();
    void PauseGroup(int group);
    void ResumeGroup(int group);

    // The Sound for `path`: the cached one, or a new one decoded now (looping mode, 2D). Null without a system
    // or when the file cannot be decoded (nothing is cached then, so a later call tries again).
    Sound* CreateSound(const char* path);

    // Background music on a channel of its own: stops `replacing` (the channel of the music it takes over),
    // then plays `sound` unpaused, looping for ever, at ChannelVolume(0). The new channel, or null when
    // nothing could start (then `replacing` is stopped all the same).
    FMOD::Channel* PlayMusic(Sound* sound, FMOD::Channel* replacing);

    // {"Master volume": number}: read into mMasterVolume when present (no channel changes), written always.
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;

    // Joining and leaving, for AudioComp: a component is listed once, at the end.
    void AddComp(AudioComp* comp);
    void RemoveComp(AudioComp* comp);
    // Leaving the cache, for Sound's destructor.
    void ForgetSound(const Sound* sound);

    float mMasterVolume = 0.5f;
    std::unordered_map<int, float> mGroupVolumes{{0, 0.5f}, {1, 0.5f}};
    std::vector<AudioComp*> mComps;        // not owned
    std::map<std::string, Sound*> mSounds; // by exact path; not owned (each Sound belongs to its resource)
    FMOD::System* mSystem = nullptr;

  private:
    // Sets the channel volume of the components that hold a channel, all of them or those of one group.
    void ApplyVolumes(bool oneGroup, int group);
    void SetPaused(bool paused, bool oneGroup, int group);
};

// True while `channel` plays; false for null and for a channel the runtime has already released.
bool IsChannelPlaying(FMOD::Channel* channel);

} // namespace KRO
