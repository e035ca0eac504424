#pragma once
// What every fuzz target shares: a scratch folder of its own process (the working directory moves into it,
// so loaders that read "data\..." find the files a target writes there), and an engine that answers message
// boxes at once and keeps no growing record of what it reported.
#include <cstddef>
#include <cstdint>
#include <string>

namespace KROFuzz
{

// Records message boxes (answered at once) and reports; makes the scratch folder, moves into it and points
// the per-user settings folder inside it. Call once, from LLVMFuzzerInitialize or the first input.
void Begin();
// Forgets what the last input made the engine report and deletes every singleton it made.
void End();
// Writes `data` to `relative` (a path below the scratch folder, folders made as needed); returns its path
// relative to the working directory.
std::string WriteScratch(const std::string& relative, const uint8_t* data, size_t size);

} // namespace KROFuzz
