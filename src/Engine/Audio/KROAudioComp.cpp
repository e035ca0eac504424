/*
 * Ties a scene object to the audio runtime: an event triggered under the owner names a sound
 * resource, and Play turns that into a channel whose handle is kept so that it can be stopped
 * later. Initialize and Shutdown enter and leave the audio system's list, while OnCreate and
 * OnDestroy do the same for the event handlers. Play takes the group and loop count as they stand
 * when it is called, so whatever a caller wants heard must be stored in the members first.
 */
#include "Engine/Audio/KROAudioComp.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KRO
{

namespace
{
// The event system while it exists; the shutdown paths must not bring a deleted one back.
EventSystem* LiveEvents()
{
    return FindInstance<EventSystem>();
}
} // namespace

AudioComp::~AudioComp()
{
    // The event system and the audio system were both handed a pointer to this object, so both
    // must drop it before its memory goes.
    AudioComp::OnDestroy();
    AudioComp::Shutdown();
}

void AudioComp::FromJson(const json& j)
{
    if (!j.is_object())
        return;
    // A null, a value of the wrong type or a negative group throws, and the keys read before it
    // have then already changed their members.
    if (auto it = j.find("GroupID"); it != j.end())
        mGroupID = CheckedNumber<uint32_t>(*it);
    if (auto it = j.find("Looping"); it != j.end())
        mbLooping = it->get<bool>();
    if (auto it = j.find("Paused"); it != j.end())
        mbPaused = it->get<bool>();
    if (auto it = j.find("LoopCount"); it != j.end())
        mLoopCount = CheckedNumber<int32_t>(*it);
    // "SoundFile" is ignored: the sound is chosen by the events and the editor.
}

void AudioComp::ToJson(json& j) const
{
    j["GroupID"] = mGroupID;
    j["Looping"] = mbLooping;
    j["Paused"] = mbPaused;
    j["LoopCount"] = mLoopCount;
}

void AudioComp::Initialize()
{
    GetInstance<Audio>()->AddComp(this);
}

void AudioComp::Shutdown()
{
    if (Audio* audio = Audio::Live())
        audio->RemoveComp(this);
}

void AudioComp::OnCreate()
{
    if (!mOwner || mbSubscribed)
        return;
    EventSystem* events = GetInstance<EventSystem>();
    events->Subscribe(mOwner, this, &AudioComp::OnSFX);
    events->Subscribe(mOwner, this, &AudioComp::OnMusic);
    mbSubscribed = true;
    // Unsubscribing has to name the same object as here, even if mOwner has changed by then.
    mSubscribedUnder = mOwner;
}

void AudioComp::OnDestroy()
{
    if (mbSubscribed)
    {
        if (EventSystem* events = LiveEvents())
        {
            events->Unsubscribe(mSubscribedUnder, this, &AudioComp::OnSFX);
            events->Unsubscribe(mSubscribedUnder, this, &AudioComp::OnMusic);
        }
        mbSubscribed = false;
        mSubscribedUnder = nullptr;
    }
    StopChannel();
}

void AudioComp::StopChannel()
{
    if (IsChannelPlaying(mChannel))
        mChannel->stop();
}

void AudioComp::Play(Sound* sound)
{
    Audio* audio = GetInstance<Audio>();
    FMOD::Channel* channel = nullptr;
    // Without a system, with a null sound or with one whose creation failed, channel stays null:
    // mChannel is then cleared and mVolume keeps its old value.
    if (audio->mSystem && sound && sound->mSound)
    {
        audio->mSystem->playSound(sound->mSound, nullptr, true, &channel);
        if (channel)
            channel->setPaused(true);
    }
    // The channel held before plays on, untracked.
    mChannel = channel;
    if (!channel)
        return;
    // The channel is still paused here, so loop count and volume are in place before anything is
    // heard.
    channel->setLoopCount(mLoopCount);
    // The value kNoGroup, 4294967295, does not fit an int and reaches ChannelVolume as -1.
    mVolume = audio->ChannelVolume(static_cast<int>(mGroupID));
    channel->setVolume(mVolume);
    channel->setPaused(false);
}

bool AudioComp::OnSFX(SFXEvent* event)
{
    if (!event)
        return false;
    // Play looks the volume up by group, so the group has to be set before the call.
    mGroupID = 1;
    mSound = GetInstance<ResourceManager>()->GetResource<Sound>(event->mSoundName.c_str());
    Play(mSound->GetRawResource());
    mLoopCount = 0;
    return false;
}

bool AudioComp::OnMusic(MusicEvent* event)
{
    if (!event)
        return false;
    mGroupID = 0;
    mSound = GetInstance<ResourceManager>()->GetResource<Sound>(event->mSoundName.c_str());
    Play(mSound->GetRawResource());
    mLoopCount = -1;
    return false;
}

} // namespace KRO
