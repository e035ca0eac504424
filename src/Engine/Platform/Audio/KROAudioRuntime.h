#pragma once
// Our audio runtime: the small set of sound calls the engine makes, under the names the engine's audio code
// uses (a system, sounds decoded into memory, and channels that play them), mixed by us on SDL's audio thread.
//
// Contract the callers rely on:
// - FMOD_System_Create gives a system; System::init(100, 0, nullptr) gives FMOD_OK, also on a machine with no
//   audio device: the system then plays into a silent sink that keeps real time (one line on stderr says so).
// - createSound decodes a whole WAV or MP3 file into memory once. With FMOD_LOOP_NORMAL in the mode, channels
//   playing it loop for ever unless given a loop count.
// - playSound always hands back a fresh channel (stealing the least audible one when every voice is busy).
// - A Channel pointer is a handle, never freed: once its sound has ended, was stopped or stolen, or its system
//   was released, every call on it is a safe no-op that returns an error (isPlaying writes false).
// - Every call is made from one thread (the game's main thread); mixing runs on its own thread.
//
// Index: result codes and flags; System; Sound; ChannelControl and Channel; our own test and tool additions
// are the CapitalCamel members of System.

#include <cstdint>

namespace KRO
{
class AudioCore;
}

// Result of every call. Callers test against FMOD_OK only.
enum FMOD_RESULT
{
    FMOD_OK = 0,
    FMOD_ERR_CHANNEL_STOLEN = 3,  // the channel's voice was taken by a newer playSound
    FMOD_ERR_FILE_NOTFOUND = 18,  // no such file
    FMOD_ERR_FORMAT = 19,         // the file is not a sound we can decode
    FMOD_ERR_INVALID_HANDLE = 30, // the channel ended, was stopped, or its system was released
    FMOD_ERR_INVALID_PARAM = 31,  // a null out-pointer, a channel count out of range, a sound of another system
    // Our own codes for misuse of a system's life cycle and for sounds too large to hold in memory.
    FMOD_ERR_UNINITIALIZED = 100, // init has not succeeded yet
    FMOD_ERR_INITIALIZED = 101,   // init called a second time
    FMOD_ERR_MEMORY = 102,        // the decoded sound would not fit our limit, or allocation failed
};

using FMOD_MODE = unsigned int;
using FMOD_INITFLAGS = unsigned int;

// Mode bits of createSound. Other bits are accepted and ignored: every sound is 2D and decoded into memory.
constexpr FMOD_MODE FMOD_DEFAULT = 0x0;     // same as FMOD_LOOP_OFF
constexpr FMOD_MODE FMOD_LOOP_OFF = 0x1;    // plays once; loop counts are ignored
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x2; // loops; a new channel's loop count is -1 (for ever)
constexpr FMOD_MODE FMOD_2D = 0x8;

constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x0;

// Extra decode information is not used by the game; the type exists so the call reads as written.
struct FMOD_CREATESOUNDEXINFO;

namespace FMOD
{
class Sound;
class Channel;
class ChannelGroup; // never defined: there are no channel groups, callers pass null

class System
{
  public:
    // Opens the default audio device with maxchannels voices (0..4095). Flags and driver data are ignored.
    // With no usable device it falls back to a silent sink that keeps real time and still returns FMOD_OK.
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);

    // Decodes the file at name ('\' is read as '/') into memory. On failure *sound is null, the result says
    // why and one line on stderr names the file. exinfo is ignored.
    FMOD_RESULT createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);

    // Starts sound on a new channel, paused or not, at volume 1, from its first sample. channelgroup is
    // ignored. When every voice is busy, the least audible one (a paused voice counts as silent; among equals
    // the oldest) is stopped and its handle answers FMOD_ERR_CHANNEL_STOLEN from then on.
    // channel may be null when the caller does not keep the handle.
    FMOD_RESULT playSound(Sound* sound, ChannelGroup* channelgroup, bool paused, Channel** channel);

    // Once per frame. Playback and end-of-sound detection do not depend on it, so it has nothing to do.
    FMOD_RESULT update();

    // Stops every channel, closes the output, frees every sound and deletes this system. Sound pointers die
    // with it; Channel handles stay safe and answer FMOD_ERR_INVALID_HANDLE.
    FMOD_RESULT release();

    // --- Our own additions for tests, benchmarks and tools. The game never calls these. ---

    enum class Output
    {
        None,        // not initialised
        Device,      // an SDL audio device pulls the mix
        SilentClock, // no device: a thread pulls the mix in real time and drops it
        Manual,      // no device and no clock: the mix advances only through Render
    };

    // Like init, but with no device and no clock: time stands still until Render is called, so a test can
    // pull an exact number of frames.
    FMOD_RESULT InitManual(int maxChannels);

    // Mixes frameCount frames of interleaved stereo float into out (2 * frameCount floats). Only for a system
    // made with InitManual; otherwise FMOD_ERR_INVALID_PARAM and out is left untouched.
    FMOD_RESULT Render(float* out, int frameCount);

    Output GetOutput() const;
    int GetSampleRate() const; // frames per second of the mix: every sound is converted to it on creation

  private:
    friend class KRO::AudioCore;
    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    KRO::AudioCore* mCore;
};

// One decoded sound. Made by System::createSound, freed by System::release.
class Sound
{
  private:
    friend class KRO::AudioCore;
    Sound() = default;
    ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
};

// The calls shared by every playing thing. Only channels exist, so this is the handle part of a Channel.
class ChannelControl
{
  public:
    // Gain of this channel, clamped to 0..1 (not a number gives 0). Heard from the next mixed buffer.
    FMOD_RESULT setVolume(float volume);
    // Pausing keeps the position; unpausing goes on from the same sample.
    FMOD_RESULT setPaused(bool paused);
    // *isplaying = true while the channel exists, paused or not; false once it ended, was stopped or stolen.
    FMOD_RESULT isPlaying(bool* isplaying);
    // Ends the channel for good and frees its voice.
    FMOD_RESULT stop();

  protected:
    ChannelControl() = default;
    ~ChannelControl() = default;
    ChannelControl(const ChannelControl&) = delete;
    ChannelControl& operator=(const ChannelControl&) = delete;

  private:
    friend class KRO::AudioCore;
    std::uint32_t mSystemId = 0; // 0 never names a live system
    std::uint32_t mSlot = 0;
    std::uint32_t mGeneration = 0;
    bool mStolen = false;
};

class Channel : public ChannelControl
{
  public:
    // Extra passes after the current one: 0 plays once, n plays n more times, negative loops for ever. Set
    // while paused it governs from the start; set while playing the current pass finishes first. Ignored for a
    // sound made without FMOD_LOOP_NORMAL.
    FMOD_RESULT setLoopCount(int loopcount);

  private:
    friend class KRO::AudioCore;
    Channel() = default;
    ~Channel() = default;
};

} // namespace FMOD

// Makes an uninitialised system. *system is null on failure.
FMOD_RESULT FMOD_System_Create(FMOD::System** system);

namespace KRO
{
// Where the runtime's messages go: one line of text at a time, without the line break. The runtime knows
// nothing of the engine, so the engine's audio system points this at its reporting path; until then (and
// with null) the lines go to stderr as "audio: <text>".
void SetAudioReportSink(void (*sink)(const char* text));
} // namespace KRO
