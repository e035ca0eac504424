#pragma once
// Bitmap fonts baked at run time from TrueType files, and the text meshes laid out with them.
//
// A font is baked once, when its ".ttf" resource is first asked for: the glyphs of the character codes
// 32..196 are rasterised at 96 pixels into one 1024 x 1024 RGBA atlas (coverage in all four bytes), which is
// written as a PNG beside the font (the file's own extension replaced by ".png"). Everything needed to lay
// out text afterwards (glyph boxes, atlas coordinates, advances, line spacing and the full kerning table)
// stays in the FontInfo, so building a text mesh never touches the font file again.
//
// Text meshes are in pixels of the baked size, y up, with the origin at the start of the first line's
// baseline. Bytes are read as codes 0..255; '\n' starts a new line; bytes outside the font (below 32, above
// 196) add nothing, not even an advance.
#include "Engine/Core/KROBase.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Resources/KROResource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KRO
{

// One baked character.
struct Glyph
{
    int32_t code = 0;
    // Box in pixels relative to the pen on the baseline, y up: left, bottom, right, top.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    // Atlas coordinates: u = atlas x / 1024, v = 1 - atlas y / 1024, so v0 is the bottom edge, v1 the top.
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    // Horizontal pen advance in pixels.
    float advance = 0.0f;
};

// The metrics of one baked font. It has no type record of its own: it reports IBase's, so font resources
// are filed under "IBase" ("Cynax_V1.ttf").
class FontInfo : public IBase
{
  public:
    static constexpr float kBakeSize = 96.0f;
    static constexpr int32_t kFirstCode = 32;
    static constexpr int32_t kCodeCount = 165; // 32..196
    static constexpr int32_t kAtlasSize = 1024;

    // The JSON form: "FontSize", "LineGap", "FirstCharacterCode", "LastCharacterCode", "CharacterCount",
    // "glyphArray" (rows of 10 numbers: code, x0, y0, x1, y1, u0, v0, u1, v1, advance) and "kernelTable"
    // (rows of CharacterCount numbers). Every key is required; the reader also takes "Font size" and
    // "Line Gap". No file of the game holds this form.
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;

    // The glyph of `code`, or null when the font has none.
    const Glyph* FindGlyph(int32_t code) const;
    // Pen adjustment after `code` when `next` follows; 0 when either is outside the font.
    float Kerning(int32_t code, int32_t next) const;

    float mFontSize = 0.0f;
    // Baseline to baseline, in pixels.
    float mLineGap = 0.0f;
    int32_t mFirstCharacterCode = 0;
    int32_t mLastCharacterCode = 0; // one past the last baked code
    int32_t mCharacterCount = 0;
    // Glyph of code mFirstCharacterCode + i at index i.
    std::vector<Glyph> mGlyphs;
    // mCharacterCount x mCharacterCount, row-major: entry [i * count + j] is the adjustment after code
    // first + i when code first + j follows.
    std::vector<float> mKerning;
};

// Reads the TrueType file at `path` (its first font) and bakes it at `size` pixels into `info`. When `atlas`
// is given, *atlas receives a new 1024 x 1024 x 4 byte RGBA image, top row first (free with delete[]).
// Missing path or info: an assertion, then nothing. A file that cannot be read, is not a TrueType font, or
// fails CheckTrueTypeFile (a damaged or truncated file), and a bake whose metrics come out non-finite, are
// reported with the file name and leave `info` and *atlas untouched; the result is then false.
bool LoadFont(const char* path, float size, FontInfo* info, uint8_t** atlas);

// Where the atlas of the font at `path` goes: the file's own extension (the last '.' after the last '/' or
// '\') replaced by ".png", or ".png" appended when the file name has no dot. Folder dots are left alone.
std::string FontAtlasPath(const std::string& path);

// What the font importer does: a new FontInfo baked from `path` at 96 pixels, with its atlas written as a
// PNG to FontAtlasPath(path) (silently not written when encoding or opening fails). The PNG holds, in a text
// chunk "AtlasPixelHash", a hash of its pixels: when the file there already names the hash of the atlas just
// rasterised, it is left as it is. Null, after the report of LoadFont, when the file cannot be baked. The
// caller owns the result, and with `atlas` given also *atlas, the rasterised atlas as LoadFont gives it
// (top row first; delete[]), or null.
FontInfo* BakeFontFile(const char* path, uint8_t** atlas = nullptr);
// BakeFontFile into `info`, made by the caller: false (after the report) when the file cannot be baked. Touches
// neither the factory nor OpenGL, so it may run on a thread of its own.
bool BakeFontInto(const char* path, FontInfo* info, uint8_t** atlas = nullptr);

// Appends the triangles of `text` to `vertices`: six vertices per glyph (A B C, A C D with A top-left,
// B bottom-left, C bottom-right, D top-right), colour (1, 1, 1, 1). min and max start at +/- the largest
// float (an empty text leaves them there) and take each glyph's bottom-left and top-right corners. Glyphs
// stop being added once the list would pass Model::kMaxIndexedVertices, which 16-bit indices cannot reach.
void ComputeTextVertices(const char* text, const FontInfo& font, std::vector<Vertex>& vertices, KRVec2& min,
                         KRVec2& max);

// The same into model->mVertices, with the font taken from its resource. Asserts and does nothing (min,
// max and the model untouched) without a font holding a FontInfo ("ComputeTextMesh: Invalid KRGfxFont
// structure"), a text or a model. Callers empty the vertex list first and upload the model afterwards.
void ComputeTextMesh(const char* text, TResource<FontInfo>* font, Model* model, KRVec2* min, KRVec2* max);

} // namespace KRO
