/*
 * Runs the sound system and keeps channel volumes and pause marks in step with its settings. A
 * null mSystem is the single sign that no system exists, and the methods that need one test it.
 * Components join through AddComp, and volume and pause changes reach channels by walking that
 * list. Sounds come from CreateSound, which caches them by path without owning them.
 */
#include "Engine/Audio/KROAudio.h"

#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace KRO
{

bool IsChannelPlaying(FMOD::Channel* channel)
{
    bool playing = false;
    if (channel)
        channel->isPlaying(&playing);
    return playing;
}

Audio::~Audio()
{
    if (mSystem)
        ReleaseSystem();
}

Audio* Audio::Live()
{
    return FindInstance<Audio>();
}

bool Audio::InitSystem(int channels)
{
    // A repeated call keeps the running system and ignores the new channel count.
    if (mSystem)
        return true;
    // Installed before the system is created, so reports made during creation already have
    // somewhere to go. The "%s" keeps percent signs in the text from being read as format codes.
    SetAudioReportSink([](const char* text) { Report("audio", "%s", text); });
    if (FMOD_System_Create(&mSystem) != FMOD_OK || !mSystem)
    {
        mSystem = nullptr;
        return false;
    }
    if (mSystem->init(channels, FMOD_INIT_NORMAL, nullptr) != FMOD_OK)
    {
        // A system that was created but not initialised still has to be released, or it would
        // leak.
        mSystem->release();
        mSystem = nullptr;
        return false;
    }
    return true;
}

void Audio::ReleaseSystem()
{
    // The components themselves are untouched; to follow volume and pause changes under a later
    // system they have to join again.
    mComps.clear();
    // The runtime frees its sounds with the system; the Sound objects outlive it in their resources, so they
    // must not keep pointing at freed sounds, and the cache must not hand them to a later system.
    for (auto& entry : mSounds)
        if (entry.second)
            entry.second->mSound = nullptr;
    mSounds.clear();
    if (mSystem)
        mSystem->release();
    mSystem = nullptr;
}

void Audio::Update()
{
    if (mSystem && mEnabled)
        mSystem->update();
}

float Audio::GetGroupVolume(int group)
{
    return mGroupVolumes[group];
}

float Audio::ChannelVolume(int group)
{
    // Only the product is clamped; the stored volumes keep whatever was set. The defaults give 0.5
    // x 0.5 = 0.25.
    return std::clamp(GetGroupVolume(group) * mMasterVolume, 0.0f, 1.0f);
}

void Audio::SetMasterVolume(float volume)
{
    mMasterVolume = volume;
    ApplyVolumes(false, 0);
}

void Audio::SetGroupVolume(int group, float volume)
{
    mGroupVolumes[group] = volume;
    ApplyVolumes(true, group);
}

void Audio::ApplyVolumes(bool oneGroup, int group)
{
    for (AudioComp* comp : mComps)
    {
        if (!comp || !comp->mChannel)
            continue;
        const int compGroup = static_cast<int>(comp->mGroupID);
        if (oneGroup && compGroup != group)
            continue;
        comp->mVolume = ChannelVolume(compGroup);
        comp->mChannel->setVolume(comp->mVolume);
    }
}

void Audio::SetPaused(bool paused, bool oneGroup, int group)
{
    for (AudioComp* comp : mComps)
    {
        // Components already in the wanted state are skipped. There is a single mark and no count,
        // so after PauseGroup(1) and PauseAll, one ResumeAll also resumes group 1.
        if (!comp || comp->mbPaused == paused)
            continue;
        if (oneGroup && static_cast<int>(comp->mGroupID) != group)
            continue;
        // The mark is set even when nothing is playing, so it can differ from the channel's own
        // state.
        comp->mbPaused = paused;
        // Resuming relies on a paused channel still being reported as playing.
        if (IsChannelPlaying(comp->mChannel))
            comp->mChannel->setPaused(paused);
    }
}

void Audio::PauseAll()
{
    SetPaused(true, false, 0);
}

void Audio::ResumeAll()
{
    SetPaused(false, false, 0);
}

void Audio::PauseGroup(int group)
{
    SetPaused(true, true, group);
}

void Audio::ResumeGroup(int group)
{
    SetPaused(false, true, group);
}

Sound* Audio::CreateSound(const char* path)
{
    if (!mSystem || !path)
        return nullptr;
    // The path is compared as exact text, so two spellings of one file make two sounds.
    if (auto it = mSounds.find(path); it != mSounds.end())
        return it->second;
    Sound* sound = new Sound();
    sound->mFileName = path;
    if (mSystem->createSound(path, FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound->mSound) != FMOD_OK || !sound->mSound)
    {
        delete sound;
        return nullptr;
    }
    // Cached only after decoding succeeded, so an entry starts out with a usable handle.
    mSounds.emplace(path, sound);
    return sound;
}

FMOD::Channel* Audio::PlayMusic(Sound* sound, FMOD::Channel* replacing)
{
    // A replaced music channel is stopped, not just paused: paused channels would pile up scene after scene.
    if (replacing)
        replacing->stop();
    if (!mSystem || !sound || !sound->mSound)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    // Started paused so the loop count and the volume hold from the first sample.
    mSystem->playSound(sound->mSound, nullptr, true, &channel);
    if (!channel)
        return nullptr;
    channel->setLoopCount(-1);
    // Group 0 is music. This channel belongs to no listed component, so later volume and pause
    // calls here do not reach it, and whoever holds the returned channel must adjust it.
    channel->setVolume(ChannelVolume(0));
    channel->setPaused(false);
    return channel;
}

void Audio::FromJson(const json& j)
{
    if (!j.is_object())
        return;
    if (auto it = j.find("Master volume"); it != j.end())
        mMasterVolume = CheckedNumber<float>(*it);
}

void Audio::ToJson(json& j) const
{
    j["Master volume"] = mMasterVolume;
}

void Audio::AddComp(AudioComp* comp)
{
    // Removing first prevents a double entry and moves a component that joins again to the end.
    RemoveComp(comp);
    if (comp)
        mComps.push_back(comp);
}

void Audio::RemoveComp(AudioComp* comp)
{
    // Changes the list in place, so it must not be called from inside a loop over mComps.
    mComps.erase(std::remove(mComps.begin(), mComps.end(), comp), mComps.end());
}

void Audio::ForgetSound(const Sound* sound)
{
    // Matches by address and never reads the Sound, so it can be called while that object is being
    // destroyed. erase returns the next entry, which keeps the loop valid.
    for (auto it = mSounds.begin(); it != mSounds.end();)
        it = it->second == sound ? mSounds.erase(it) : std::next(it);
}

} // namespace KRO
