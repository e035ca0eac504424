/*
 * Puts the FMOD-style System, Sound and Channel calls on top of the decoder, mixer and output. The
 * System methods forward to an AudioCore, which owns the decoded sounds, the voices and the
 * output; channel calls go through WithVoice, which finds the core and voice from numbers stored
 * in the handle. Creating and playing sounds need a successful init first. Handles and the table
 * of live systems sit in one process-wide registry, whose lock is taken before the mixer's
 * wherever both are held; keep that order to avoid a deadlock.
 */
#include "KROAudioRuntime.h"

#include "KROAudioDecoder.h"
#include "KROAudioMixer.h"
#include "KROAudioOutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace KRO
{
namespace
{

void (*gReportSink)(const char* text) = nullptr;

// The attribute lets the compiler check arguments against the format. Text beyond 1023 characters
// is cut.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (gReportSink)
        gReportSink(text);
    else
        std::fprintf(stderr, "audio: %s\n", text);
}

// Sounds are converted to this rate when loaded and the output is opened at it, so the mixer never
// resamples.
constexpr int kMixRate = 48000;
constexpr int kMaxChannels = 4095;
constexpr std::size_t kHandleChunk = 256;

} // namespace

// Everything behind one FMOD::System, plus the process-wide table that lets channel handles find their system.
//
// Channel handles are never freed: callers keep them for as long as they like, also past the end of their sound
// and past System::release. Each handle is 16 bytes in a chunk that lives until the process ends, which is a few
// hundred kilobytes over a long session of frequent sound effects. Handles made with no out-pointer to receive
// them are not made at all.
class AudioCore
{
  public:
    static FMOD_RESULT CreateSystem(FMOD::System** system);
    static FMOD_RESULT Release(FMOD::System* system);

    FMOD_RESULT Init(int maxChannels, bool manual);
    FMOD_RESULT CreateSound(const char* name, FMOD_MODE mode, FMOD::Sound** sound);
    FMOD_RESULT PlaySound(FMOD::Sound* sound, bool paused, FMOD::Channel** channel);
    FMOD_RESULT Render(float* out, int frameCount);
    FMOD::System::Output GetOutput() const;

    template <class Op> static FMOD_RESULT WithVoice(const FMOD::ChannelControl& channel, Op op);

  private:
    struct Registry
    {
        std::mutex mLock; // guards everything here and every handle's fields
        std::unordered_map<std::uint32_t, AudioCore*> mSystems;
        // Starts at 1 because an mId of 0 means init has not succeeded.
        std::uint32_t mNextId = 1;
        std::vector<FMOD::Channel*> mChunks;
        // Starts as if a chunk were full, so the first NewHandle allocates one without a special
        // case for an empty list.
        std::size_t mUsedInLastChunk = kHandleChunk;
    };

    // Built once and never destroyed, so handles stay valid during static destruction too.
    static Registry& GetRegistry()
    {
        static Registry* registry = new Registry;
        return *registry;
    }

    static FMOD::Channel* NewHandle(Registry& registry);

    std::uint32_t mId = 0; // 0 until init succeeds; handles name their system by it
    // Declared before mOutput so that it is destroyed after it: the output's destructor stops the
    // pulling while the mixer still exists.
    std::unique_ptr<AudioMixer> mMixer;
    std::unique_ptr<AudioOutput> mOutput;
    // The map owns the samples, but its keys are raw pointers that Release deletes. The PcmSound
    // sits behind its own pointer, so a rehash doesn't move what a voice is reading.
    std::unordered_map<const FMOD::Sound*, std::unique_ptr<PcmSound>> mSounds;
    // Null where the voice was started without an out-pointer for its channel.
    std::vector<FMOD::Channel*> mSlotHandles; // the handle given out for each voice slot's current voice
};

FMOD_RESULT AudioCore::CreateSystem(FMOD::System** system)
{
    if (system == nullptr)
    {
        return FMOD_ERR_INVALID_PARAM;
    }
    *system = new (std::nothrow) FMOD::System;
    // Both allocations report failure as null: the system itself, or the core its constructor
    // makes. Callers therefore never receive a system without a core.
    if (*system == nullptr || (*system)->mCore == nullptr)
    {
        delete *system;
        *system = nullptr;
        return FMOD_ERR_MEMORY;
    }
    return FMOD_OK;
}

// The order matters: unregister, stop the pulling, end the voices, and only then free the samples
// they point to. A system that was never initialised skips the steps it has nothing for.
FMOD_RESULT AudioCore::Release(FMOD::System* system)
{
    AudioCore& core = *system->mCore;
    if (core.mId != 0)
    {
        // From here on no handle reaches this system, so nothing below can race with a channel call.
        Registry& registry = GetRegistry();
        std::lock_guard<std::mutex> lock(registry.mLock);
        registry.mSystems.erase(core.mId);
    }
    if (core.mOutput)
    {
        core.mOutput->Close();
    }
    if (core.mMixer)
    {
        core.mMixer->StopAll();
    }
    for (auto& entry : core.mSounds)
    {
        delete entry.first;
    }
    core.mSounds.clear();
    // Also deletes the core through the System destructor, so neither may be touched after this
    // line.
    delete system;
    return FMOD_OK;
}

FMOD_RESULT AudioCore::Init(int maxChannels, bool manual)
{
    // mId is set only at the end of a successful init, so a call refused for its channel count can
    // be repeated with another.
    if (mId != 0)
    {
        return FMOD_ERR_INITIALIZED;
    }
    if (maxChannels < 0 || maxChannels > kMaxChannels)
    {
        return FMOD_ERR_INVALID_PARAM;
    }
    mMixer = std::make_unique<AudioMixer>(maxChannels);
    mSlotHandles.assign(static_cast<std::size_t>(maxChannels), nullptr);
    mOutput = std::make_unique<AudioOutput>(*mMixer);
    if (manual)
    {
        mOutput->OpenManual();
    }
    else
    {
        // A machine without sound (a build server, a muted laptop with no device) must still run the game,
        // so a missing device is reported and replaced by a silent sink rather than failing start-up.
        std::string why;
        if (mOutput->OpenDevice(kMixRate, why) != AudioOutput::Kind::Device)
        {
            Report("no output device (%s); playing into a silent sink", why.c_str());
        }
    }

    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mLock);
    // Registered last, so WithVoice can't find a core whose mixer isn't built yet.
    mId = registry.mNextId++;
    registry.mSystems[mId] = this;
    return FMOD_OK;
}

// Decodes the whole file on the calling thread before returning. From the point where *sound is
// cleared, it stays null on each failure.
FMOD_RESULT AudioCore::CreateSound(const char* name, FMOD_MODE mode, FMOD::Sound** sound)
{
    if (sound == nullptr)
    {
        return FMOD_ERR_INVALID_PARAM;
    }
    *sound = nullptr;
    if (mId == 0)
    {
        return FMOD_ERR_UNINITIALIZED;
    }
    if (name == nullptr)
    {
        return FMOD_ERR_INVALID_PARAM;
    }

    // The game spells its paths with backslashes; the file system wants slashes.
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');

    try
    {
        auto pcm = std::make_unique<PcmSound>();
        std::string message;
        const DecodeResult decoded = DecodeSoundFile(path, kMixRate, *pcm, message);
        if (decoded != DecodeResult::Ok)
        {
            Report("cannot load sound \"%s\": %s", path.c_str(), message.c_str());
            switch (decoded)
            {
            case DecodeResult::NotFound:
                return FMOD_ERR_FILE_NOTFOUND;
            case DecodeResult::TooLarge:
                return FMOD_ERR_MEMORY;
            default:
                return FMOD_ERR_FORMAT;
            }
        }
        // Looping needs the normal flag set and the off flag clear; with both set, the sound plays
        // once.
        pcm->mLoops = (mode & FMOD_LOOP_NORMAL) != 0 && (mode & FMOD_LOOP_OFF) == 0;
        // The shell carries no samples: its address is the key that PlaySound looks up.
        FMOD::Sound* shell = new FMOD::Sound;
        try
        {
            mSounds.emplace(shell, std::move(pcm));
        }
        catch (...)
        {
            // The map doesn't own its keys, so a failed insert would leak the shell. The rethrow
            // leads to the out-of-memory handler below.
            delete shell;
            throw;
        }
        *sound = shell;
        return FMOD_OK;
    }
    catch (const std::bad_alloc&)
    {
        Report("cannot load sound \"%s\": out of memory", path.c_str());
        return FMOD_ERR_MEMORY;
    }
}

// The caller holds the registry lock. Growing mChunks moves only the chunk pointers, so handles
// already given out keep their addresses. The 257th handle finds the count at 256, opens a second
// chunk and takes its index 0.
FMOD::Channel* AudioCore::NewHandle(Registry& registry)
{
    if (registry.mUsedInLastChunk == kHandleChunk)
    {
        registry.mChunks.push_back(new FMOD::Channel[kHandleChunk]);
        registry.mUsedInLastChunk = 0;
    }
    return registry.mChunks.back() + registry.mUsedInLastChunk++;
}

FMOD_RESULT AudioCore::PlaySound(FMOD::Sound* sound, bool paused, FMOD::Channel** channel)
{
    if (channel != nullptr)
    {
        *channel = nullptr;
    }
    if (mId == 0)
    {
        return FMOD_ERR_UNINITIALIZED;
    }
    // Looking the sound up among our own also refuses a pointer from another (or a released) system.
    const auto found = mSounds.find(sound);
    if (found == mSounds.end())
    {
        return FMOD_ERR_INVALID_PARAM;
    }

    Registry& registry = GetRegistry();
    // Held from Start until the handles are updated. Otherwise a call on a stolen channel could
    // slip in between and report an invalid handle instead of a stolen one.
    std::lock_guard<std::mutex> lock(registry.mLock);
    const AudioMixer::StartResult started = mMixer->Start(*found->second, paused);
    if (!started.mStarted)
    {
        return FMOD_ERR_INVALID_PARAM; // a system made with no voices
    }
    if (started.mStole)
    {
        FMOD::Channel* victim = mSlotHandles[started.mStolen.mSlot];
        // If slot 3 is stolen at generation 8, the handle holding {3, 8} is marked and the new one
        // gets {3, 9}. Voices that merely ended are not marked, so their handles report
        // FMOD_ERR_INVALID_HANDLE.
        if (victim != nullptr && victim->mGeneration == started.mStolen.mGeneration)
        {
            victim->mStolen = true;
        }
    }
    FMOD::Channel* handle = nullptr;
    if (channel != nullptr)
    {
        handle = NewHandle(registry);
        handle->mSystemId = mId;
        handle->mSlot = started.mVoice.mSlot;
        handle->mGeneration = started.mVoice.mGeneration;
        *channel = handle;
    }
    // Stored even when null, so the slot doesn't keep the handle of its previous voice.
    mSlotHandles[started.mVoice.mSlot] = handle;
    return FMOD_OK;
}

FMOD_RESULT AudioCore::Render(float* out, int frameCount)
{
    // Allowed in manual mode only: elsewhere the device or clock already pulls the mix, and a
    // second reader would take frames away from it. A count of 0 succeeds and writes nothing.
    if (!mOutput || mOutput->GetKind() != AudioOutput::Kind::Manual || out == nullptr || frameCount < 0)
    {
        return FMOD_ERR_INVALID_PARAM;
    }
    mMixer->Render(out, frameCount);
    return FMOD_OK;
}

FMOD::System::Output AudioCore::GetOutput() const
{
    if (!mOutput)
    {
        return FMOD::System::Output::None;
    }
    switch (mOutput->GetKind())
    {
    case AudioOutput::Kind::Device:
        return FMOD::System::Output::Device;
    case AudioOutput::Kind::SilentClock:
        return FMOD::System::Output::SilentClock;
    case AudioOutput::Kind::Manual:
        return FMOD::System::Output::Manual;
    default:
        return FMOD::System::Output::None;
    }
}

// Runs op on the voice behind a handle; op returns false if the voice is gone. The registry lock
// is held throughout, and Release needs it to unregister, so the core can't be destroyed while op
// runs.
template <class Op> FMOD_RESULT AudioCore::WithVoice(const FMOD::ChannelControl& channel, Op op)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mLock);
    // Tested first because a stolen voice's generation no longer matches either, and the mixer
    // alone couldn't tell stolen from ended.
    if (channel.mStolen)
    {
        return FMOD_ERR_CHANNEL_STOLEN;
    }
    const auto found = registry.mSystems.find(channel.mSystemId);
    if (found == registry.mSystems.end())
    {
        return FMOD_ERR_INVALID_HANDLE;
    }
    const AudioMixer::VoiceId voice{channel.mSlot, channel.mGeneration};
    return op(*found->second->mMixer, voice) ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

// Shared by every system in the process; null sends reports back to stderr.
void SetAudioReportSink(void (*sink)(const char* text))
{
    gReportSink = sink;
}

} // namespace KRO

using KRO::AudioCore;
using KRO::AudioMixer;

FMOD_RESULT FMOD_System_Create(FMOD::System** system)
{
    return AudioCore::CreateSystem(system);
}

namespace FMOD
{

System::System() : mCore(new (std::nothrow) AudioCore) {}

System::~System()
{
    delete mCore;
}

// The flags and the driver data are ignored.
FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS, void*)
{
    return mCore->Init(maxchannels, false);
}

FMOD_RESULT System::InitManual(int maxChannels)
{
    return mCore->Init(maxChannels, true);
}

FMOD_RESULT System::createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO*, Sound** sound)
{
    return mCore->CreateSound(name, mode, sound);
}

FMOD_RESULT System::playSound(Sound* sound, ChannelGroup*, bool paused, Channel** channel)
{
    return mCore->PlaySound(sound, paused, channel);
}

// Nothing to do here: voices advance and end inside the mixer's Render, whoever calls it.
FMOD_RESULT System::update()
{
    return FMOD_OK;
}

// Deletes this object, so the caller's pointer is dead afterwards. Channel handles stay readable
// and return an error.
FMOD_RESULT System::release()
{
    return AudioCore::Release(this);
}

FMOD_RESULT System::Render(float* out, int frameCount)
{
    return mCore->Render(out, frameCount);
}

System::Output System::GetOutput() const
{
    return mCore->GetOutput();
}

int System::GetSampleRate() const
{
    return KRO::kMixRate;
}

FMOD_RESULT ChannelControl::setVolume(float volume)
{
    return AudioCore::WithVoice(*this,
                                [volume](AudioMixer& m, AudioMixer::VoiceId v) { return m.SetVolume(v, volume); });
}

FMOD_RESULT ChannelControl::setPaused(bool paused)
{
    return AudioCore::WithVoice(*this,
                                [paused](AudioMixer& m, AudioMixer::VoiceId v) { return m.SetPaused(v, paused); });
}

// A finished voice gives false together with an error code, not FMOD_OK, so callers should expect
// the error as the normal end of a sound. A paused voice still counts as playing.
FMOD_RESULT ChannelControl::isPlaying(bool* isplaying)
{
    if (isplaying == nullptr)
    {
        return FMOD_ERR_INVALID_PARAM;
    }
    *isplaying = false;
    const FMOD_RESULT result =
        AudioCore::WithVoice(*this, [](AudioMixer& m, AudioMixer::VoiceId v) { return m.IsActive(v); });
    *isplaying = result == FMOD_OK;
    return result;
}

// A second stop returns FMOD_ERR_INVALID_HANDLE, as the first one changed the slot's generation.
FMOD_RESULT ChannelControl::stop()
{
    return AudioCore::WithVoice(*this, [](AudioMixer& m, AudioMixer::VoiceId v) { return m.Stop(v); });
}

// On a sound created without looping this returns FMOD_OK but adds no passes.
FMOD_RESULT Channel::setLoopCount(int loopcount)
{
    return AudioCore::WithVoice(*this, [loopcount](AudioMixer& m, AudioMixer::VoiceId v)
                                { return m.SetLoopCount(v, loopcount); });
}

} // namespace FMOD
