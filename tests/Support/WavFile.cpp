/*
 * Builds a complete WAV file in memory and then writes it out in one go. Float samples are first
 * converted to 16-bit values and then take the same path as integer ones.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace KROTest
{

namespace
{
void Put16(std::string& bytes, uint16_t v)
{
    // Low byte first: 0x1234 is stored as 34 12.
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& bytes, uint32_t v)
{
    Put16(bytes, static_cast<uint16_t>(v & 0xFFFF));
    Put16(bytes, static_cast<uint16_t>(v >> 16));
}
} // namespace

std::string WavBytes(int rate, int channels, const std::vector<int16_t>& samples)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto frameBytes = static_cast<uint16_t>(channels * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, static_cast<uint16_t>(channels));
    Put32(bytes, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz in stereo has 4-byte frames, giving 176400.
    Put32(bytes, static_cast<uint32_t>(rate) * frameBytes);
    Put16(bytes, frameBytes);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (int16_t s : samples)
        Put16(bytes, static_cast<uint16_t>(s));
    return bytes;
}

bool WriteWavFile(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples)
{
    const std::filesystem::path file(path);
    if (file.has_parent_path())
    {
        std::error_code ignored;
        // A failure here is not reported separately; the stream then fails to open and the
        // function returns false.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::ofstream out(file, std::ios::binary);
    const std::string bytes = WavBytes(rate, channels, samples);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteWavFile(const std::string& path, int rate, int channels, const std::vector<float>& samples)
{
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
    // The int16_t vector selects the other overload, so this does not call itself.
    return WriteWavFile(path, rate, channels, pcm);
}

int16_t ToPcm16(float value)
{
    // Clamping happens before narrowing: 1.0 rounds to 32768, which would not fit, and becomes
    // 32767, while -1.0 gives exactly -32768.
    return static_cast<int16_t>(std::clamp(std::lround(value * 32768.0f), -32768L, 32767L));
}

} // namespace KROTest
