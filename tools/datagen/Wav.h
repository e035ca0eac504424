#pragma once
// 16-bit PCM WAV files from float samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KRO::DataGen
{

struct Sound
{
    int sampleRate = 44100;
    int channels = 1;           // 1 mono, 2 stereo (interleaved)
    std::vector<float> samples; // -1..1, interleaved; values beyond are clipped

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0; }
};

// A canonical 44-byte-header RIFF/WAVE file (PCM, 16 bit).
std::vector<uint8_t> EncodeWav(const Sound& sound);

} // namespace KRO::DataGen
