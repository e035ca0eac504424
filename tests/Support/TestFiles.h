#pragma once
// Small files written by the graphics tests: a private temporary folder per test process, and RGBA
// images given top row first (the way people draw them).
#include <cstdint>
#include <string>
#include <vector>

namespace KRO::Test
{

// A fresh folder under the system's temporary folder, removed when the process ends.
const std::string& TempDir();
// Writes `text` to TempDir()/name and returns the full path.
std::string WriteTempFile(const std::string& name, const std::string& text);
// Writes a PNG of `channels` (1 grey, 3 RGB, 4 RGBA) bytes per pixel, rows top first; returns its path.
std::string WriteTempPng(const std::string& name, int width, int height, int channels,
                         const std::vector<uint8_t>& topFirst);
// A solid RGBA image as topFirst bytes.
std::vector<uint8_t> SolidRgba(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace KRO::Test
