/*
 * Builds a whole WAV file in memory, header first and then the samples, writing numbers low byte
 * first as RIFF requires, whatever the host's byte order.
 */
#include "Wav.h"

#include <cmath>

namespace KRO::DataGen
{

namespace
{
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}
} // namespace

std::vector<uint8_t> EncodeWav(const Sound& s)
{
    const uint16_t channels = static_cast<uint16_t>(s.channels > 0 ? s.channels : 1);
    // Frames() leaves out an incomplete last frame and is 0 when channels is not positive, so such
    // a sound becomes a header alone.
    const uint32_t dataBytes = static_cast<uint32_t>(s.Frames() * channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows these first 8 bytes: 400 data bytes give 436 in a 444-byte file.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, static_cast<uint32_t>(s.sampleRate));
    Put32(out, static_cast<uint32_t>(s.sampleRate) * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    const size_t count = s.Frames() * channels;
    for (size_t i = 0; i < count; ++i)
    {
        float v = s.samples[i];
        // Clipping first keeps the result within 16 bits: 1 becomes 32767 and -1 becomes -32767.
        v = v > 1 ? 1 : (v < -1 ? -1 : v);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }
    return out;
}

} // namespace KRO::DataGen
