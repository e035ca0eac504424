/*
 * Decides who calls AudioMixer::Render: SDL's callback, a thread paced by the steady clock, or the
 * owner by hand. Both open calls begin with Close, so at most one puller exists, and OpenDevice
 * falls back to the clock at either point where SDL can fail. The destructor closes too, so the
 * mixer must outlive this object.
 */
#include "KROAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace KRO
{
namespace
{

// About 11 ms at 48 kHz: short enough that a sound starts with the frame that asked for it.
constexpr int kDeviceBufferFrames = 512;
constexpr int kClockChunkFrames = 512;

// SDL gives the length in bytes, and a stereo float frame takes 8: 4096 bytes are 512 frames.
void SDLCALL DeviceCallback(void* user, Uint8* stream, int length)
{
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Render(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

} // namespace

AudioOutput::AudioOutput(AudioMixer& mixer) : mMixer(mixer) {}

AudioOutput::~AudioOutput()
{
    Close();
}

AudioOutput::Kind AudioOutput::OpenDevice(int rate, std::string& whyNoDevice)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        whyNoDevice = SDL_GetError();
        StartClock(rate);
        return mKind;
    }
    mSdlAudioStarted = true;

    SDL_AudioSpec want = {};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = DeviceCallback;
    want.userdata = &mMixer;
    SDL_AudioSpec have = {};
    // No allowed changes: SDL converts to whatever the hardware wants, so the mixer always sees its own format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
    {
        whyNoDevice = SDL_GetError();
        // Balances the successful init above; clearing the flag keeps Close from quitting the
        // subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSdlAudioStarted = false;
        StartClock(rate);
        return mKind;
    }
    mDevice = device;
    mKind = Kind::Device;
    // SDL opens a device paused, so callbacks begin only here.
    SDL_PauseAudioDevice(device, 0);
    return mKind;
}

void AudioOutput::OpenManual()
{
    Close();
    mKind = Kind::Manual;
}

void AudioOutput::StartClock(int rate)
{
    // An earlier Close leaves this true, so it is reset before the new thread can read it.
    mStopClock = false;
    mKind = Kind::SilentClock;
    mClock = std::thread([this, rate] { ClockLoop(rate); });
}

void AudioOutput::ClockLoop(int rate)
{
    using Clock = std::chrono::steady_clock;
    std::vector<float> scratch(2 * kClockChunkFrames);
    const Clock::time_point start = Clock::now();
    std::uint64_t rendered = 0;

    std::unique_lock<std::mutex> lock(mClockLock);
    while (!mStopClock)
    {
        mClockWake.wait_for(lock, std::chrono::milliseconds(5));
        if (mStopClock)
        {
            break;
        }
        lock.unlock();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Frames due are counted from the start, not per wake-up, so late wake-ups don't add up to
        // drift. At 48000 Hz, 32 ms after the start 1536 frames are due; with none rendered yet,
        // that is three chunks of 512.
        const auto due = static_cast<std::uint64_t>(elapsed * rate);
        while (rendered < due)
        {
            const auto n = static_cast<int>(std::min<std::uint64_t>(kClockChunkFrames, due - rendered));
            mMixer.Render(scratch.data(), n);
            rendered += static_cast<std::uint64_t>(n);
        }
        // The lock is free during rendering so Close can set the flag meanwhile; the loop
        // condition then sees it without another wait.
        lock.lock();
    }
}

void AudioOutput::Close()
{
    if (mDevice != 0)
    {
        SDL_CloseAudioDevice(mDevice); // waits for a running callback
        mDevice = 0;
    }
    if (mSdlAudioStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSdlAudioStarted = false;
    }
    if (mClock.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(mClockLock);
            // Set under the lock so the notification can't fall between the loop's test and its
            // wait.
            mStopClock = true;
        }
        mClockWake.notify_all();
        mClock.join();
    }
    mKind = Kind::None;
}

} // namespace KRO
