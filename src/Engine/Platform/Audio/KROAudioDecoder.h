#pragma once
// Whole-file decoding of a sound into memory at the mix rate.
//
// Contract: WAV and MP3 (anything libsndfile reads) become 16-bit PCM with one or two channels at rate frames
// per second. A file with more channels keeps its first two (front left and right). On failure the result
// says why and message holds one line for the player's log; out is left empty.

#include "KROAudioMixer.h"

#include <string>

namespace KRO
{

enum class DecodeResult
{
    Ok,
    NotFound, // no such regular file
    Format,   // not a sound we can read, or damaged
    TooLarge, // longer than we are willing to hold in memory
};

DecodeResult DecodeSoundFile(const std::string& path, int rate, PcmSound& out, std::string& message);

} // namespace KRO
