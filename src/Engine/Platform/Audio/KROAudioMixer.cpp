/*
 * Keeps a fixed array of voices and sums the unpaused ones into a stereo float buffer. Start fills
 * a slot, evicting a voice if none is free, and returns the slot with its generation; the control
 * calls turn that pair back into a voice through Find. Free is the one way a voice ends, and by
 * changing the generation it makes earlier names fail. Positions advance only while Render runs,
 * under the same mutex the other calls take, so a control call lands between two buffers and never
 * inside one.
 */
#include "KROAudioMixer.h"

#include <algorithm>
#include <cmath>

namespace KRO
{

// A negative count gives an empty pool. The vector never changes size afterwards, so slot numbers
// and Voice pointers stay valid.
AudioMixer::AudioMixer(int voiceCount) : mVoices(static_cast<std::size_t>(std::max(voiceCount, 0))) {}

AudioMixer::StartResult AudioMixer::Start(const PcmSound& sound, bool paused)
{
    std::lock_guard<std::mutex> lock(mLock);
    StartResult result;
    if (mVoices.empty())
    {
        return result;
    }

    Voice* chosen = nullptr;
    for (Voice& voice : mVoices)
    {
        if (voice.mSound == nullptr)
        {
            chosen = &voice;
            break;
        }
    }
    if (chosen == nullptr)
    {
        // Every voice is busy. Taking the one the player hears least keeps new sounds audible; old paused
        // music channels pile up during a session and are the natural victims.
        auto audibility = [](const Voice& v) { return v.mPaused ? 0.0f : v.mVolume; };
        chosen = &mVoices.front();
        for (Voice& voice : mVoices)
        {
            const float a = audibility(voice);
            const float best = audibility(*chosen);
            // With gains 0.5 and 0.2 and a paused voice at 1.0, the paused one counts as 0 and is
            // taken. Two paused voices with start orders 3 and 7 tie at 0, and 3 goes.
            if (a < best || (a == best && voice.mStartOrder < chosen->mStartOrder))
            {
                chosen = &voice;
            }
        }
        result.mStole = true;
        // The victim's name must be saved before Free changes the generation: stealing slot 2 at
        // generation 5 reports {2, 5} as stolen and {2, 6} as the new voice.
        result.mStolen = {static_cast<std::uint32_t>(chosen - mVoices.data()), chosen->mGeneration};
        Free(*chosen);
    }

    chosen->mSound = &sound;
    chosen->mStartOrder = mNextStartOrder++;
    chosen->mPosition = 0;
    chosen->mLoopCount = sound.mLoops ? -1 : 0;
    chosen->mVolume = 1.0f;
    chosen->mPaused = paused;
    result.mStarted = true;
    result.mVoice = {static_cast<std::uint32_t>(chosen - mVoices.data()), chosen->mGeneration};
    return result;
}

// The caller must hold mLock, and the pointer is good only while it does. The test for a sound
// matters as well as the generation: an unused slot already has generation 1, so {slot, 1} would
// otherwise match it.
AudioMixer::Voice* AudioMixer::Find(VoiceId voice)
{
    if (voice.mSlot >= mVoices.size())
    {
        return nullptr;
    }
    Voice& v = mVoices[voice.mSlot];
    return (v.mSound != nullptr && v.mGeneration == voice.mGeneration) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const
{
    return const_cast<AudioMixer*>(this)->Find(voice);
}

bool AudioMixer::IsActive(VoiceId voice) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return Find(voice) != nullptr;
}

bool AudioMixer::SetVolume(VoiceId voice, float volume)
{
    std::lock_guard<std::mutex> lock(mLock);
    Voice* v = Find(voice);
    if (v == nullptr)
    {
        return false;
    }
    // NaN is handled apart because std::clamp would pass it through, and the comparisons in Start
    // could not rank such a voice.
    v->mVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return true;
}

bool AudioMixer::SetPaused(VoiceId voice, bool paused)
{
    std::lock_guard<std::mutex> lock(mLock);
    Voice* v = Find(voice);
    if (v == nullptr)
    {
        return false;
    }
    v->mPaused = paused;
    return true;
}

bool AudioMixer::SetLoopCount(VoiceId voice, int loopCount)
{
    std::lock_guard<std::mutex> lock(mLock);
    Voice* v = Find(voice);
    if (v == nullptr)
    {
        return false;
    }
    // Counts from now on: 2 set during the first pass gives three passes in all. For a sound
    // without mLoops the value is stored but MixVoice ignores it.
    v->mLoopCount = loopCount < 0 ? -1 : loopCount;
    return true;
}

bool AudioMixer::Stop(VoiceId voice)
{
    std::lock_guard<std::mutex> lock(mLock);
    Voice* v = Find(voice);
    if (v == nullptr)
    {
        return false;
    }
    Free(*v);
    return true;
}

void AudioMixer::StopAll()
{
    std::lock_guard<std::mutex> lock(mLock);
    for (Voice& voice : mVoices)
    {
        if (voice.mSound != nullptr)
        {
            Free(voice);
        }
    }
}

// The caller holds mLock. The other fields keep their old values, since Start sets them all again.
void AudioMixer::Free(Voice& voice)
{
    voice.mSound = nullptr;
    // Skipping 0 keeps "generation 0" free to mean "no voice" even after a slot has been used 4 billion times.
    if (++voice.mGeneration == 0)
    {
        voice.mGeneration = 1;
    }
}

// Adds to out, so the buffer must be cleared first. A 100-frame looping sound with one extra pass,
// asked for 250 frames, mixes 100, rewinds, mixes 100 more and frees the voice; the last 50 frames
// stay as they were.
void AudioMixer::MixVoice(Voice& voice, float* out, int frameCount)
{
    std::size_t done = 0;
    const std::size_t total = static_cast<std::size_t>(frameCount);
    while (true)
    {
        const PcmSound& sound = *voice.mSound;
        // Tested before the buffer-full check, so a voice whose last frame exactly fills the
        // buffer is freed in this call.
        if (voice.mPosition >= sound.mFrames)
        {
            // End of a pass: the countdown decides whether another follows. An empty sound never loops, or
            // this would spin for ever.
            if (sound.mLoops && voice.mLoopCount != 0 && sound.mFrames > 0)
            {
                if (voice.mLoopCount > 0)
                {
                    --voice.mLoopCount;
                }
                voice.mPosition = 0;
            }
            else
            {
                Free(voice);
                return;
            }
        }
        if (done == total)
        {
            return;
        }

        const std::size_t n = std::min(total - done, sound.mFrames - voice.mPosition);
        // A voice at gain 0 skips the sums but still advances, so it ends on time.
        if (voice.mVolume > 0.0f)
        {
            const float gain = voice.mVolume * (1.0f / 32768.0f);
            float* dst = out + 2 * done;
            if (sound.mChannels == 1)
            {
                const std::int16_t* src = sound.mSamples.data() + voice.mPosition;
                for (std::size_t i = 0; i < n; ++i)
                {
                    const float s = static_cast<float>(src[i]) * gain;
                    dst[2 * i] += s;
                    dst[2 * i + 1] += s;
                }
            }
            else
            {
                const std::int16_t* src = sound.mSamples.data() + 2 * voice.mPosition;
                for (std::size_t i = 0; i < 2 * n; ++i)
                {
                    dst[i] += static_cast<float>(src[i]) * gain;
                }
            }
        }
        voice.mPosition += n;
        done += n;
    }
}

void AudioMixer::Render(float* out, int frameCount)
{
    if (frameCount <= 0)
    {
        return;
    }
    const std::size_t samples = 2 * static_cast<std::size_t>(frameCount);
    std::fill(out, out + samples, 0.0f);
    {
        // The lock covers only the voices; clearing and clipping touch just the caller's buffer.
        std::lock_guard<std::mutex> lock(mLock);
        for (Voice& voice : mVoices)
        {
            if (voice.mSound != nullptr && !voice.mPaused)
            {
                MixVoice(voice, out, frameCount);
            }
        }
    }
    // Clipping waits for the full sum: 0.7 + 0.7 - 0.5 gives 0.9, while clipping after two voices
    // would give 0.5.
    for (std::size_t i = 0; i < samples; ++i)
    {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace KRO
