#pragma once
// MP3 files through Debian's "lame" encoder, run as a program with a fixed argument list (no shell). lame writes
// no time or path into its output, so the same samples give the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Wav.h"

namespace KRO::DataGen
{

// Encodes the sound; workDir holds the temporary WAV and MP3 (their names come from stem). On failure returns
// false with a message in error (for example when lame is not installed).
bool EncodeMp3(const Sound& sound, const std::filesystem::path& workDir, const std::string& stem,
               std::vector<uint8_t>& mp3, std::string& error);

} // namespace KRO::DataGen
