#include "Engine/Graphics/KROFont.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROFontCheck.h"
#include "Engine/Platform/KROFilePath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <string>
#include <unistd.h>

// Debian's libstb exports the in-memory PNG encoder, but its header declares it only in the implementation part.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int strideBytes, int width, int height,
                                                int components, int* length);

namespace KRO
{

namespace
{
constexpr int32_t kMaxJsonCharacterCount = 4096;
} // namespace

// ---- FontInfo ----------------------------------------------------------------------------------------------

const Glyph* FontInfo::FindGlyph(int32_t code) const
{
    if (code < mFirstCharacterCode || code >= mLastCharacterCode)
        return nullptr;
    const size_t index = static_cast<size_t>(code - mFirstCharacterCode);
    return index < mGlyphs.size() ? &mGlyphs[index] : nullptr;
}

float FontInfo::Kerning(int32_t code, int32_t next) const
{
    if (code < mFirstCharacterCode || code >= mLastCharacterCode || next < mFirstCharacterCode ||
        next >= mLastCharacterCode)
        return 0.0f;
    const size_t count = static_cast<size_t>(mCharacterCount);
    const size_t index =
        static_cast<size_t>(code - mFirstCharacterCode) * count + static_cast<size_t>(next - mFirstCharacterCode);
    return index < mKerning.size() ? mKerning[index] : 0.0f;
}

void FontInfo::ToJson(json& j) const
{
    j["FontSize"] = mFontSize;
    j["LineGap"] = mLineGap;
    j["FirstCharacterCode"] = mFirstCharacterCode;
    j["LastCharacterCode"] = mLastCharacterCode;
    j["CharacterCount"] = mCharacterCount;
    json glyphs = json::array();
    for (const Glyph& g : mGlyphs)
        glyphs.push_back({g.code, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance});
    j["glyphArray"] = std::move(glyphs);
    json table = json::array();
    const size_t count = static_cast<size_t>(mCharacterCount);
    for (size_t i = 0; i < count; ++i)
    {
        json row = json::array();
        for (size_t k = 0; k < count && i * count + k < mKerning.size(); ++k)
            row.push_back(mKerning[i * count + k]);
        table.push_back(std::move(row));
    }
    j["kernelTable"] = std::move(table);
}

void FontInfo::FromJson(const json& j)
{
    // Read everything first, so a block that fails half-way leaves the font as it was.
    auto either = [&j](const char* key, const char* other) -> const json&
    { return j.contains(key) ? j.at(key) : j.at(other); };
    const float size = CheckedNumber<float>(either("FontSize", "Font size"));
    const float gap = CheckedNumber<float>(either("LineGap", "Line Gap"));
    const int32_t first = CheckedNumber<int32_t>(j.at("FirstCharacterCode"));
    const int32_t last = CheckedNumber<int32_t>(j.at("LastCharacterCode"));
    // The kerning table is count x count: a count far past the baked one is refused, not allocated.
    const int32_t count = CheckedNumber<int32_t>(j.at("CharacterCount"), 0, kMaxJsonCharacterCount);
    const json& glyphArray = j.at("glyphArray");
    const json& kernelTable = j.at("kernelTable");
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;

    std::vector<Glyph> glyphs(n);
    std::vector<float> kerning(n * n, 0.0f);
    for (size_t i = 0; i < n; ++i)
    {
        const json& row = glyphArray.at(i);
        Glyph& g = glyphs[i];
        g.code = CheckedNumber<int32_t>(row.at(0));
        float* fields[] = {&g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1, &g.advance};
        for (size_t f = 0; f < std::size(fields); ++f)
            *fields[f] = CheckedNumber<float>(row.at(f + 1));
        const json& kernRow = kernelTable.at(i);
        for (size_t k = 0; k < n; ++k)
            kerning[i * n + k] = CheckedNumber<float>(kernRow.at(k));
    }

    mFontSize = size;
    mLineGap = gap;
    mFirstCharacterCode = first;
    mLastCharacterCode = last;
    mCharacterCount = count;
    mGlyphs = std::move(glyphs);
    mKerning = std::move(kerning);
}

// ---- Baking ------------------------------------------------------------------------------------------------

// Places the glyphs of `range` (its packed-character array must hold range->num_chars records) in the
// 1024 x 1024 atlas and, when `atlas` is given, renders them into a new RGBA image as LoadFont describes.
// The packed rectangles are filled in either case. Returns 1.
int PackFontAtlas(const stbtt_fontinfo* font, stbtt_pack_range* range, uint8_t** atlas);

namespace
{
constexpr int kAtlas = FontInfo::kAtlasSize;
constexpr int kPadding = 1;

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes)
{
    // One read of the known size: a character-by-character copy of a font costs milliseconds.
    std::ifstream file(NativePath(path), std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    // The rasteriser's offsets are 32-bit; a directory or a device gives no size at all.
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        return false;
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    return !file.bad() && file.gcount() == size;
}
} // namespace

int PackFontAtlas(const stbtt_fontinfo* font, stbtt_pack_range* range, uint8_t** atlas)
{
    const int count = range->num_chars;
    std::memset(range->chardata_for_range, 0, sizeof(stbtt_packedchar) * static_cast<size_t>(count));

    // Only a caller that wants the image gets a bitmap to render into; the placement is the same either way.
    std::unique_ptr<unsigned char[]> coverage;
    if (atlas)
        coverage.reset(new unsigned char[static_cast<size_t>(kAtlas) * kAtlas]());

    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, coverage.get(), kAtlas, kAtlas, kAtlas, kPadding, nullptr))
    {
        KRO_ASSERT(false, "ERROR WHILE LOADING FONT");
        return 1;
    }
    stbtt_PackSetOversampling(&context, 1, 1);

    std::unique_ptr<stbrp_rect[]> rects(new (std::nothrow) stbrp_rect[static_cast<size_t>(count)]());
    KRO_ASSERT(rects != nullptr, "ERROR WHILE LOADING FONT");
    if (!rects)
    {
        stbtt_PackEnd(&context);
        return 1;
    }
    const int gathered = stbtt_PackFontRangesGatherRects(&context, font, range, 1, rects.get());
    stbrp_pack_rects(static_cast<stbrp_context*>(context.pack_info), rects.get(), gathered);

    // The atlas coordinates come from the placed rectangles, the way the renderer stores them (padding on
    // the left and top), so they are known without rendering. Codes the font lacks share its missing glyph.
    int missing = -1;
    for (int i = 0; i < gathered; ++i)
    {
        const stbrp_rect& r = rects[i];
        stbtt_packedchar& packed = range->chardata_for_range[i];
        if (r.was_packed && r.w != 0 && r.h != 0)
        {
            packed.x0 = static_cast<unsigned short>(r.x + kPadding);
            packed.y0 = static_cast<unsigned short>(r.y + kPadding);
            packed.x1 = static_cast<unsigned short>(r.x + r.w);
            packed.y1 = static_cast<unsigned short>(r.y + r.h);
            if (missing < 0 && stbtt_FindGlyphIndex(font, range->first_unicode_codepoint_in_range + i) == 0)
                missing = i;
        }
        else if (missing >= 0)
        {
            packed = range->chardata_for_range[missing];
        }
    }

    if (atlas)
    {
        const int rendered = stbtt_PackFontRangesRenderIntoRects(&context, font, range, 1, rects.get());
        KRO_ASSERT(rendered != 0, "problem when packing font");
        auto* rgba = new uint8_t[static_cast<size_t>(kAtlas) * kAtlas * 4];
        // Each coverage byte into the four bytes of its pixel, a whole pixel per store.
        for (size_t p = 0; p < static_cast<size_t>(kAtlas) * kAtlas; ++p)
        {
            const uint32_t pixel = 0x01010101u * coverage[p];
            std::memcpy(rgba + p * 4, &pixel, 4);
        }
        *atlas = rgba;
    }
    stbtt_PackEnd(&context);
    return 1;
}

bool LoadFont(const char* path, float size, FontInfo* info, uint8_t** atlas)
{
    KRO_ASSERT(path != nullptr, "No Font file name provided");
    KRO_ASSERT(info != nullptr, "No Font Info provided when loading the font file");
    if (!path || !info)
        return false;

    std::vector<unsigned char> file;
    if (!ReadWholeFile(path, file) || file.empty())
    {
        Report("Font", "Font \"%s\" cannot be read as a TrueType font", path);
        return false;
    }
    // The rasteriser trusts every offset in the file; nothing reaches it before the file is known to hold them.
    if (!std::isfinite(size) || size <= 0.0f)
    {
        Report("Font", "Font \"%s\" is refused: the size %g is not a positive number", path, static_cast<double>(size));
        return false;
    }
    const std::string refusal =
        CheckTrueTypeFile(file.data(), file.size(), size, FontInfo::kFirstCode, FontInfo::kCodeCount);
    if (!refusal.empty())
    {
        Report("Font", "Font \"%s\" is refused: %s", path, refusal.c_str());
        return false;
    }
    stbtt_fontinfo font;
    const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font, file.data(), offset))
    {
        Report("Font", "Font \"%s\" cannot be read as a TrueType font", path);
        return false;
    }

    constexpr int first = FontInfo::kFirstCode;
    constexpr int count = FontInfo::kCodeCount;
    std::vector<stbtt_packedchar> packed(count);
    stbtt_pack_range range{};
    range.font_size = size;
    range.first_unicode_codepoint_in_range = first;
    range.array_of_unicode_codepoints = nullptr;
    range.num_chars = count;
    range.chardata_for_range = packed.data();
    uint8_t* image = nullptr;
    PackFontAtlas(&font, &range, atlas ? &image : nullptr);
    std::unique_ptr<uint8_t[]> imageOwner(image);

    FontInfo baked;
    FontInfo* const target = info;
    info = &baked;
    info->mFontSize = size;
    info->mFirstCharacterCode = first;
    info->mLastCharacterCode = first + count;
    info->mCharacterCount = count;
    info->mGlyphs.assign(count, Glyph());
    info->mKerning.assign(static_cast<size_t>(count) * count, 0.0f);

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&font, size);
    info->mLineGap =
        static_cast<float>(ascent) * scale - static_cast<float>(descent) * scale + static_cast<float>(lineGap) * scale;

    int glyphIndex[count];
    for (int i = 0; i < count; ++i)
        glyphIndex[i] = stbtt_FindGlyphIndex(&font, first + i);

    for (int i = 0; i < count; ++i)
    {
        const int code = first + i;
        const int g = glyphIndex[i];
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!stbtt_GetGlyphBox(&font, g, &x0, &y0, &x1, &y1))
            x0 = y0 = x1 = y1 = 0;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, g, &advance, &bearing);
        // The space has no outline; its box is made twice its advance wide (in pixels), and that number is
        // then scaled once more with the rest. Text layouts of the game are tuned to this width.
        if (code == 32 && x0 == 0 && x1 == 0)
            x1 = static_cast<int>(2.0f * static_cast<float>(advance) * scale);

        const stbtt_packedchar& p = packed[i];
        Glyph& glyph = info->mGlyphs[i];
        glyph.code = code;
        glyph.x0 = static_cast<float>(x0) * scale;
        glyph.y0 = static_cast<float>(y0) * scale;
        glyph.x1 = static_cast<float>(x1) * scale;
        glyph.y1 = static_cast<float>(y1) * scale;
        glyph.u0 = static_cast<float>(p.x0) / kAtlas;
        glyph.v0 = 1.0f - static_cast<float>(p.y1) / kAtlas;
        glyph.u1 = static_cast<float>(p.x1) / kAtlas;
        glyph.v1 = 1.0f - static_cast<float>(p.y0) / kAtlas;
        glyph.advance = static_cast<float>(advance) * scale;

        float* row = &info->mKerning[static_cast<size_t>(i) * count];
        for (int k = 0; k < count; ++k)
            row[k] = static_cast<float>(stbtt_GetGlyphKernAdvance(&font, g, glyphIndex[k])) * scale;
    }

    auto finite = [](float v) { return std::isfinite(v); };
    bool allFinite = std::isfinite(info->mLineGap) && std::all_of(info->mKerning.begin(), info->mKerning.end(), finite);
    for (const Glyph& glyph : info->mGlyphs)
        for (float v : {glyph.x0, glyph.y0, glyph.x1, glyph.y1, glyph.u0, glyph.v0, glyph.u1, glyph.v1, glyph.advance})
            allFinite = allFinite && finite(v);
    if (!allFinite)
    {
        Report("Font", "Font \"%s\" is refused: its metrics are not finite numbers", path);
        return false;
    }
    target->mFontSize = baked.mFontSize;
    target->mLineGap = baked.mLineGap;
    target->mFirstCharacterCode = baked.mFirstCharacterCode;
    target->mLastCharacterCode = baked.mLastCharacterCode;
    target->mCharacterCount = baked.mCharacterCount;
    target->mGlyphs = std::move(baked.mGlyphs);
    target->mKerning = std::move(baked.mKerning);
    if (atlas)
        *atlas = imageOwner.release();
    return true;
}

std::string FontAtlasPath(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".png";
    return path.substr(0, dot) + ".png";
}

namespace
{

// The atlas PNG carries a hash of its own pixels in a text chunk right after its header, so a start whose
// freshly rasterised atlas hashes the same knows the file already holds it and need not encode it again.
constexpr char kPixelHashKey[] = "AtlasPixelHash";
constexpr size_t kPngHeaderEnd = 8 + 25; // signature, then the IHDR chunk (length, type, 13 bytes, CRC)
constexpr size_t kHashDigits = 16;

uint64_t AtlasPixelHash(const uint8_t* pixels, size_t bytes)
{
    // 64-bit words through a multiply-xorshift mix: a few hundred microseconds for the whole atlas.
    uint64_t hash = 0x9e3779b97f4a7c15ull ^ bytes;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    for (; i < bytes; ++i)
        hash = (hash ^ pixels[i]) * 0x100000001b3ull;
    return hash;
}

std::string HashText(uint64_t hash)
{
    char text[kHashDigits + 1];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

uint32_t Crc32(const unsigned char* data, size_t length)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

// The tEXt chunk "AtlasPixelHash" = 16 hex digits.
std::string HashChunk(uint64_t hash)
{
    std::string body = "tEXt";
    body += kPixelHashKey;
    body.push_back('\0');
    body += HashText(hash);
    std::string chunk;
    PutBigEndian(chunk, static_cast<uint32_t>(body.size() - 4));
    chunk += body;
    PutBigEndian(chunk, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
    return chunk;
}

// True when the PNG at `path` names `hash` as the hash of its pixels; reads only the first few dozen bytes.
bool PngHoldsPixels(const std::string& path, uint64_t hash)
{
    const std::string expected = HashChunk(hash);
    std::string head(kPngHeaderEnd + expected.size(), '\0');
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return false;
    const size_t got = std::fread(head.data(), 1, head.size(), in);
    std::fclose(in);
    return got == head.size() && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           head.compare(kPngHeaderEnd, expected.size(), expected) == 0;
}

// Encodes the atlas with the hash chunk and puts it at `target` through a temporary file and a rename, so a
// game or test reading the atlas at the same moment never sees a half-written picture.
void WriteAtlasPng(const uint8_t* atlas, uint64_t hash, const std::string& target)
{
    // The atlas is mostly empty: the encoder's quickest level without its per-row filter search makes a
    // file as small in two thirds of the time, and the pixels are the same whatever the settings.
    const int level = stbi_write_png_compression_level;
    const int filter = stbi_write_force_png_filter;
    stbi_write_png_compression_level = 1;
    stbi_write_force_png_filter = 0;
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(atlas, 0, kAtlas, kAtlas, 4, &length);
    stbi_write_png_compression_level = level;
    stbi_write_force_png_filter = filter;
    if (!png)
        return;
    const std::string temporary = target + "." + std::to_string(getpid()) + ".tmp";
    bool written = false;
    if (length > static_cast<int>(kPngHeaderEnd))
        if (FILE* out = std::fopen(temporary.c_str(), "wb"))
        {
            const std::string chunk = HashChunk(hash);
            const size_t rest = static_cast<size_t>(length) - kPngHeaderEnd;
            written = std::fwrite(png, 1, kPngHeaderEnd, out) == kPngHeaderEnd &&
                      std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size() &&
                      std::fwrite(png + kPngHeaderEnd, 1, rest, out) == rest;
            written = std::fclose(out) == 0 && written;
        }
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0)
        std::remove(temporary.c_str());
    std::free(png); // the encoder allocates with malloc
}

} // namespace

bool BakeFontInto(const char* path, FontInfo* info, uint8_t** atlasOut)
{
    if (atlasOut)
        *atlasOut = nullptr;
    uint8_t* atlas = nullptr;
    if (!info || !LoadFont(path, FontInfo::kBakeSize, info, &atlas))
        return false;
    if (atlas)
    {
        const uint64_t hash = AtlasPixelHash(atlas, static_cast<size_t>(kAtlas) * kAtlas * 4);
        const std::string target = NativePath(FontAtlasPath(path));
        if (!PngHoldsPixels(target, hash))
            WriteAtlasPng(atlas, hash, target);
        if (atlasOut)
            *atlasOut = atlas;
        else
            delete[] atlas;
    }
    return true;
}

FontInfo* BakeFontFile(const char* path, uint8_t** atlasOut)
{
    if (atlasOut)
        *atlasOut = nullptr;
    FontInfo* info = GetInstance<Factory>()->Create<FontInfo>();
    if (!info)
        return nullptr;
    if (!BakeFontInto(path, info, atlasOut))
    {
        delete info;
        return nullptr;
    }
    return info;
}

// ---- Text meshes -------------------------------------------------------------------------------------------

void ComputeTextVertices(const char* text, const FontInfo& font, std::vector<Vertex>& vertices, KRVec2& min,
                         KRVec2& max)
{
    constexpr float big = std::numeric_limits<float>::max();
    min = KRVec2(big, big);
    max = KRVec2(-big, -big);
    KRVec2 pen(0.0f, 0.0f);
    const KRVec4 white(1.0f, 1.0f, 1.0f, 1.0f);

    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    {
        if (*c == '\n')
        {
            pen.x = 0.0f;
            pen.y -= font.mLineGap;
            continue;
        }
        const Glyph* g = font.FindGlyph(*c);
        if (!g)
            continue;
        // Past this point a 16-bit index buffer would wrap and draw garbage; the rest of the text is dropped.
        if (vertices.size() + 6 > static_cast<size_t>(Model::kMaxIndexedVertices))
            break;

        const Vertex a{pen + KRVec2(g->x0, g->y1), KRVec2(g->u0, g->v1), white};
        const Vertex b{pen + KRVec2(g->x0, g->y0), KRVec2(g->u0, g->v0), white};
        const Vertex cc{pen + KRVec2(g->x1, g->y0), KRVec2(g->u1, g->v0), white};
        const Vertex d{pen + KRVec2(g->x1, g->y1), KRVec2(g->u1, g->v1), white};
        vertices.insert(vertices.end(), {a, b, cc, a, cc, d});

        min.x = std::min(min.x, b.mPosition.x);
        min.y = std::min(min.y, b.mPosition.y);
        max.x = std::max(max.x, d.mPosition.x);
        max.y = std::max(max.y, d.mPosition.y);

        pen.x += g->advance;
        if (c[1] && font.FindGlyph(c[1]))
            pen.x += font.Kerning(*c, c[1]);
    }
}

void ComputeTextMesh(const char* text, TResource<FontInfo>* font, Model* model, KRVec2* min, KRVec2* max)
{
    const FontInfo* info = font ? font->GetRawResource() : nullptr;
    KRO_ASSERT(info != nullptr, "ComputeTextMesh: Invalid KRGfxFont structure");
    KRO_ASSERT(text != nullptr, "ComputeTextMesh: You must provide a valid text");
    KRO_ASSERT(model != nullptr, "ComputeTextMesh: You must provide a valid Model class");
    if (!info || !text || !model)
        return;
    KRVec2 localMin, localMax;
    ComputeTextVertices(text, *info, model->mVertices, min ? *min : localMin, max ? *max : localMax);
}

} // namespace KRO
