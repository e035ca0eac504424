#pragma once
// The one WAV writer of the tests and benchmarks: 16-bit PCM, little-endian, samples interleaved by channel.
#include <cstdint>
#include <string>
#include <vector>

namespace KROTest
{

// The whole file as bytes.
std::string WavBytes(int rate, int channels, const std::vector<int16_t>& samples);
// Writes the file, making its folder when missing; false when it cannot be written.
bool WriteWavFile(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples);
// The same from values in -1..1 (rounded to the nearest step of 1/32768, clamped to the 16-bit range).
bool WriteWavFile(const std::string& path, int rate, int channels, const std::vector<float>& samples);
// The 16-bit value a sample in -1..1 is written as.
int16_t ToPcm16(float value);

} // namespace KROTest
