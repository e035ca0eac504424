#include "KROAudioDecoder.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace KRO
{
namespace
{

// Half an hour at the mix rate: far beyond any music track of the game, and a bound on what a broken or
// hostile file can make us allocate (about 350 MB of stereo).
constexpr double kMaxSeconds = 30.0 * 60.0;
// The sample rates a sound file may have.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

// SDL's resampler holds back its last few hundred frames even after a flush; feeding this much silence after
// the sound pushes them out, and the result is then cut to the exact converted length.
constexpr int kResamplerTailFrames = 4096;

bool IsRegularFile(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Resample(std::vector<float>& samples, int channels, int fromRate, int toRate, std::string& message)
{
    const std::size_t inFrames = samples.size() / static_cast<std::size_t>(channels);
    const auto outFrames = static_cast<std::size_t>(
        std::llround(static_cast<double>(inFrames) * static_cast<double>(toRate) / static_cast<double>(fromRate)));

    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), fromRate, AUDIO_F32SYS,
                                                 static_cast<Uint8>(channels), toRate);
    if (stream == nullptr)
    {
        message = std::string("cannot convert its sample rate: ") + SDL_GetError();
        return false;
    }
    samples.resize(samples.size() + static_cast<std::size_t>(kResamplerTailFrames * channels), 0.0f);

    // Put in pieces: the stream's length argument is an int of bytes.
    constexpr std::size_t kPiece = 1u << 20;
    bool ok = true;
    for (std::size_t at = 0; at < samples.size() && ok; at += kPiece)
    {
        const std::size_t count = std::min(kPiece, samples.size() - at);
        ok = SDL_AudioStreamPut(stream, samples.data() + at, static_cast<int>(count * sizeof(float))) == 0;
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;

    std::vector<float> converted(outFrames * static_cast<std::size_t>(channels), 0.0f);
    std::size_t got = 0;
    while (ok && got < converted.size())
    {
        const std::size_t want = std::min(kPiece, converted.size() - got);
        const int bytes = SDL_AudioStreamGet(stream, converted.data() + got, static_cast<int>(want * sizeof(float)));
        if (bytes <= 0)
        {
            break; // what is missing at the very end stays silent
        }
        got += static_cast<std::size_t>(bytes) / sizeof(float);
    }
    if (!ok)
    {
        message = std::string("cannot convert its sample rate: ") + SDL_GetError();
    }
    SDL_FreeAudioStream(stream);
    samples.swap(converted);
    return ok;
}

} // namespace

DecodeResult DecodeSoundFile(const std::string& path, int rate, PcmSound& out, std::string& message)
{
    out = PcmSound{};
    if (!IsRegularFile(path))
    {
        message = "no such file";
        return DecodeResult::NotFound;
    }

    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        message = sf_strerror(nullptr);
        return DecodeResult::Format;
    }
    if (info.channels <= 0 || info.samplerate <= 0)
    {
        sf_close(file);
        message = "no channels or no sample rate";
        return DecodeResult::Format;
    }
    // SDL's resampler sizes its buffers from the two rates in int arithmetic; rates far outside what any sound
    // uses overflow it. Files that claim one are damaged, not sounds.
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate)
    {
        sf_close(file);
        message = "sample rate " + std::to_string(info.samplerate) + " Hz is outside " +
                  std::to_string(kMinSampleRate) + ".." + std::to_string(kMaxSampleRate);
        return DecodeResult::Format;
    }

    const int fileChannels = info.channels;
    const int channels = std::min(fileChannels, 2);
    const double frameLimit = kMaxSeconds * info.samplerate;
    std::vector<float> samples;
    DecodeResult result = DecodeResult::Ok;
    try
    {
        // The frame count in the header is only a hint (MP3 lengths are estimated): read to the end.
        if (info.frames > 0 && static_cast<double>(info.frames) <= frameLimit)
        {
            samples.reserve(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(channels));
        }
        constexpr sf_count_t kChunkFrames = 4096;
        std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * fileChannels));
        std::size_t frames = 0;
        while (true)
        {
            const sf_count_t got = sf_readf_float(file, chunk.data(), kChunkFrames);
            if (got <= 0)
            {
                break;
            }
            frames += static_cast<std::size_t>(got);
            if (static_cast<double>(frames) > frameLimit)
            {
                result = DecodeResult::TooLarge;
                message = "longer than half an hour";
                break;
            }
            for (sf_count_t f = 0; f < got; ++f)
            {
                for (int c = 0; c < channels; ++c)
                {
                    samples.push_back(chunk[static_cast<std::size_t>(f * fileChannels + c)]);
                }
            }
        }
        if (result == DecodeResult::Ok && sf_error(file) != SF_ERR_NO_ERROR)
        {
            result = DecodeResult::Format;
            message = sf_strerror(file);
        }
        sf_close(file);
        file = nullptr;

        if (result == DecodeResult::Ok && info.samplerate != rate &&
            !Resample(samples, channels, info.samplerate, rate, message))
        {
            result = DecodeResult::Format;
        }
        if (result != DecodeResult::Ok)
        {
            return result;
        }

        out.mChannels = channels;
        out.mFrames = samples.size() / static_cast<std::size_t>(channels);
        out.mSamples.resize(out.mFrames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < out.mSamples.size(); ++i)
        {
            // Scaling by 32768 gives back a 16-bit file's own values exactly.
            const float s = std::isnan(samples[i]) ? 0.0f : samples[i];
            out.mSamples[i] = static_cast<std::int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
        }
        return DecodeResult::Ok;
    }
    catch (const std::bad_alloc&)
    {
        if (file != nullptr)
        {
            sf_close(file);
        }
        out = PcmSound{};
        message = "out of memory while decoding";
        return DecodeResult::TooLarge;
    }
}

} // namespace KRO
