#pragma once
// A TrueType file checked against its own length before the rasteriser sees it.
//
// The rasteriser follows offsets and counts from the file without knowing where the file ends, and it has
// assumptions of its own (composite glyphs placed by offsets, one cmap layout per format) that it asserts.
// This check walks every read the baking makes, the same way and in the same order, for the codes we bake:
// the table directory, cmap and the glyph of each code, loca and glyf (composites included, with their
// transforms), hmtx, hhea, head, maxp, and the kerning of every pair (GPOS, or kern without it). A file
// that passes can be baked without a read outside it, an overflow or a non-finite metric.
#include <cstddef>
#include <cstdint>
#include <string>

namespace KRO
{

// Empty when the whole file `bytes` (`size` bytes) can be baked at `pixelHeight` pixels for the codes
// firstCode .. firstCode + codeCount - 1; otherwise what is wrong, in a few words ("the table directory
// passes the end of the file").
std::string CheckTrueTypeFile(const unsigned char* bytes, size_t size, float pixelHeight, int firstCode, int codeCount);

} // namespace KRO
