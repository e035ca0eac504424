#pragma once
// The voice pool behind our audio runtime: a fixed number of voices, each playing one decoded sound with its own
// position, loop countdown, gain and pause flag, summed into interleaved stereo float.
//
// Contract:
// - A voice is named by {slot, generation}. The generation of a slot changes whenever its voice ends, is
//   stopped or stolen, so an old name never reaches a newer voice: every call on it returns false.
// - Render may run on the audio thread while the other calls run on the main thread; one mutex guards the pool.
// - A voice ends inside Render as soon as its last pass has been mixed, not one buffer later, so IsActive
//   is exact after any whole number of rendered frames.
// - The sounds must outlive every voice that plays them (StopAll before freeing them).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace KRO
{

// One decoded sound at the mix rate: mono or interleaved stereo, 16-bit.
struct PcmSound
{
    std::vector<std::int16_t> mSamples;
    int mChannels = 1;
    std::size_t mFrames = 0;
    bool mLoops = false; // made with looping on: new voices loop for ever, loop counts apply
};

class AudioMixer
{
  public:
    struct VoiceId
    {
        std::uint32_t mSlot = 0;
        std::uint32_t mGeneration = 0; // 0 never names a voice
    };

    struct StartResult
    {
        bool mStarted = false; // false only for a pool of zero voices
        VoiceId mVoice;
        bool mStole = false; // a busy voice was stopped to make room
        VoiceId mStolen;
    };

    explicit AudioMixer(int voiceCount);

    // Starts sound from its first frame at gain 1 with the sound's default loop count. With every voice busy
    // it steals the least audible one: paused counts as silent, otherwise the gain; among equals the oldest.
    StartResult Start(const PcmSound& sound, bool paused);

    bool IsActive(VoiceId voice) const;
    bool SetVolume(VoiceId voice, float volume); // clamped to 0..1; NaN gives 0
    bool SetPaused(VoiceId voice, bool paused);
    bool SetLoopCount(VoiceId voice, int loopCount); // extra passes; negative means for ever
    bool Stop(VoiceId voice);
    void StopAll();

    // Overwrites out with frameCount frames of interleaved stereo (2 floats a frame), clipped to -1..1.
    void Render(float* out, int frameCount);

    int GetVoiceCount() const { return static_cast<int>(mVoices.size()); }

  private:
    struct Voice
    {
        const PcmSound* mSound = nullptr; // null: the slot is free
        std::uint32_t mGeneration = 1;
        std::uint64_t mStartOrder = 0;
        std::size_t mPosition = 0; // next frame to mix
        int mLoopCount = 0;        // extra passes left, -1 for ever
        float mVolume = 1.0f;
        bool mPaused = false;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static void Free(Voice& voice);
    static void MixVoice(Voice& voice, float* out, int frameCount);

    mutable std::mutex mLock;
    std::vector<Voice> mVoices;
    std::uint64_t mNextStartOrder = 1;
};

} // namespace KRO
