#pragma once
// Where the mix goes: an SDL audio device, or, with no device, a silent sink.
//
// Contract:
// - OpenDevice opens SDL's default output for 48 kHz stereo float (SDL converts for the hardware). When the
//   audio subsystem or the device cannot be opened, it starts a silent clock instead: a thread that pulls the
//   mix in real time and drops it, so sounds still end on time and the game behaves as with a device.
// - OpenManual pulls nothing: the owner renders by hand (tests and benchmarks).
// - Close stops the pulling before it returns; the mixer may then be changed freely.

#include "KROAudioMixer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace KRO
{

class AudioOutput
{
  public:
    enum class Kind
    {
        None,
        Device,
        SilentClock,
        Manual,
    };

    explicit AudioOutput(AudioMixer& mixer);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Returns Device, or SilentClock with the reason the device could not be had in whyNoDevice.
    Kind OpenDevice(int rate, std::string& whyNoDevice);
    void OpenManual();
    void Close();

    Kind GetKind() const { return mKind; }

  private:
    void StartClock(int rate);
    void ClockLoop(int rate);

    AudioMixer& mMixer;
    Kind mKind = Kind::None;
    std::uint32_t mDevice = 0;
    bool mSdlAudioStarted = false;

    std::thread mClock;
    std::mutex mClockLock;
    std::condition_variable mClockWake;
    bool mStopClock = false;
};

} // namespace KRO
