// Damaged and truncated TrueType files: each is refused before the rasteriser reads it, with a report naming
// the file, and bakes nothing. Run under the sanitizers, a read outside the file fails the test.
#include "TextTestSupport.h"

#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROFontCheck.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace KRO;
using namespace KRO::Test;

namespace
{

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, not an error; callers tell the two apart by
// checking the size.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// TrueType numbers are big-endian, so the byte at the lower offset is the high one: 0x01 0x23
// reads as 0x0123. Access goes through at(), so an offset outside the buffer throws instead of
// reading stray memory.
uint32_t U16(const Bytes& b, size_t at)
{
    return static_cast<uint32_t>(b.at(at) << 8 | b.at(at + 1));
}
uint32_t U32(const Bytes& b, size_t at)
{
    return U16(b, at) << 16 | U16(b, at + 2);
}
// Only the low 16 bits of v are stored, so a sum may wrap as a signed field does: an edge of -1 is
// read as 0xffff, and adding 1 stores 0.
void Put16(Bytes& b, size_t at, uint32_t v)
{
    b.at(at) = static_cast<uint8_t>(v >> 8);
    b.at(at + 1) = static_cast<uint8_t>(v);
}
void Put32(Bytes& b, size_t at, uint32_t v)
{
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v & 0xffff);
}

struct Table
{
    size_t record; // where its directory record starts
    // Both are copied from the directory as they stand; offset counts from the start of the file,
    // not from the directory.
    uint32_t offset, length;
};

std::map<std::string, Table> Tables(const Bytes& b)
{
    std::map<std::string, Table> tables;
    const uint32_t count = U16(b, 4);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The directory follows a 12-byte header, with 16 bytes per record: the tag at +0, the
        // offset at +8 and the length at +12. The fourth record thus starts at 12 + 16 * 3 = 60.
        const size_t at = 12 + 16 * i;
        tables[std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4)] = {
            at, U32(b, at + 8), U32(b, at + 12)};
    }
    return tables;
}

// The glyph data offset of glyph g, from loca.
size_t GlyphOffset(const Bytes& b, const std::map<std::string, Table>& t, uint32_t g)
{
    // The 16-bit field at head + 50 selects the loca format. Short entries hold half the real
    // offset, so 0x0123 (291) means byte 582 of glyf; long entries hold the offset itself.
    const bool longOffsets = U16(b, t.at("head").offset + 50) == 1;
    const uint32_t local = longOffsets ? U32(b, t.at("loca").offset + 4 * g) : 2 * U16(b, t.at("loca").offset + 2 * g);
    return t.at("glyf").offset + local;
}

// Calls `visit` with the glyph data offset of every glyph that has an outline.
void ForEachGlyph(const Bytes& b, const std::map<std::string, Table>& t, const std::function<void(size_t)>& visit)
{
    const uint32_t glyphs = U16(b, t.at("maxp").offset + 4);
    // A glyph's data ends where the next one's begins, so equal neighbouring entries mean no
    // outline. Reading g + 1 for the last glyph is valid because loca has one entry more than
    // there are glyphs.
    for (uint32_t g = 0; g < glyphs; ++g)
        if (GlyphOffset(b, t, g) != GlyphOffset(b, t, g + 1))
            visit(GlyphOffset(b, t, g));
}

class FontCheckTest : public FontFolderTest
{
  protected:
    void SetUp() override
    {
        FontFolderTest::SetUp();
        mFont = ReadBytes(kSystemTestFont);
        // Stops before the directory is parsed if the font could not be read.
        ASSERT_GT(mFont.size(), 1000u);
        mTables = Tables(mFont);
    }

    // Writes `bytes` as a font file, bakes it, and expects the refusal: false, nothing baked, one report
    // naming the file.
    void ExpectRefused(const Bytes& bytes, const std::string& label)
    {
        const std::string path = mRoot + "/Damaged.ttf";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before LoadFont opens the path. Each call overwrites the previous damaged file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Reports from earlier cases would otherwise count towards the single one expected below.
        ClearRecordedReports();
        FontInfo info;
        uint8_t* atlas = nullptr;
        EXPECT_FALSE(LoadFont(path.c_str(), FontInfo::kBakeSize, &info, &atlas)) << label;
        EXPECT_EQ(atlas, nullptr) << label;
        EXPECT_TRUE(info.mGlyphs.empty()) << label;
        const auto reports = KROTest::ReportsOf("Font");
        ASSERT_EQ(reports.size(), 1u) << label;
        EXPECT_NE(reports[0].find(path), std::string::npos) << label << ": " << reports[0];
        delete[] atlas;
    }

    Bytes mFont;
    std::map<std::string, Table> mTables;
};

TEST_F(FontCheckTest, TheFontsTheGameShipsPassTheCheck)
{
    // The arguments mirror a real bake: 96 pixels high, 165 codes from 32, which is 32..196.
    EXPECT_EQ(CheckTrueTypeFile(mFont.data(), mFont.size(), 96.0f, 32, 165), "");
    for (const char* name : {"data/Fonts/Cynax_V1.ttf", "data/Fonts/Mars Landing.ttf"})
    {
        const Bytes font = ReadBytes(name);
        if (font.empty())
            continue; // generated data not present in this tree
        EXPECT_EQ(CheckTrueTypeFile(font.data(), font.size(), 96.0f, 32, 165), "") << name;
    }
}

TEST_F(FontCheckTest, ATruncatedFileIsRefusedWhereverItEnds)
{
    // Cut inside the header, the table directory, and at the start, a few bytes into and the middle of
    // every table the baking reads.
    std::vector<size_t> lengths = {1, 2, 4, 11, 12, 13, 12 + 16 * 3 + 5};
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp", "GPOS"})
    {
        const Table& t = mTables.at(tag);
        // A cut of 0 ends the file exactly where the table should start, while its directory
        // record still promises the full length.
        for (size_t cut : {size_t{0}, size_t{1}, size_t{7}, size_t{t.length / 2}})
            lengths.push_back(t.offset + cut);
    }
    for (size_t length : lengths)
    {
        // Keeps each case a real truncation and the end iterator below within the font.
        ASSERT_LT(length, mFont.size());
        ExpectRefused(Bytes(mFont.begin(), mFont.begin() + static_cast<long>(length)),
                      "cut at " + std::to_string(length));
    }
}

TEST_F(FontCheckTest, DamagedTablesAreRefusedBeforeTheRasteriserFollowsThem)
{
    struct Damage
    {
        const char* what;
        // Gets a copy of the font to edit, and the table positions of the undamaged font.
        std::function<void(Bytes&, const std::map<std::string, Table>&)> apply;
    };
    // Glyph boxes are stored as left at +2, bottom at +4, right at +6 and top at +8 of the glyph
    // data. Setting left to right + 1 gives a width of -1.
    const Damage damages[] = {
        {"the table directory claims more tables than the file holds", [](Bytes& b, auto&) { Put16(b, 4, 0xfff0); }},
        {"cmap lies past the end", [](Bytes& b, auto& t) { Put32(b, t.at("cmap").record + 8, 0x7ffffff0u); }},
        {"every cmap subtable lies past the end",
         [](Bytes& b, auto& t)
         {
             const uint32_t cmap = t.at("cmap").offset;
             // Subtable records start 4 bytes into cmap and take 8 bytes each, with the subtable's
             // offset in their last four.
             for (uint32_t i = 0; i < U16(b, cmap + 2); ++i)
                 Put32(b, cmap + 4 + 8 * i + 4, 0x40000000u);
         }},
        {"loca points every glyph past the end",
         [](Bytes& b, auto& t)
         {
             const Table& loca = t.at("loca");
             // Writing 16 bits at a time suits both loca formats: a short entry becomes 0xffff,
             // which means byte 131,070, and a long one 0xffffffff.
             for (uint32_t at = loca.offset + 2; at + 2 <= loca.offset + loca.length; at += 2)
                 Put16(b, at, 0xffff);
         }},
        {"hhea gives no horizontal metrics", [](Bytes& b, auto& t) { Put16(b, t.at("hhea").offset + 34, 0); }},
        {"hhea's ascent equals its descent (no finite scale)",
         [](Bytes& b, auto& t)
         {
             // The scale is the size divided by ascent minus descent, here 96 / (100 - 100).
             Put16(b, t.at("hhea").offset + 4, 100);
             Put16(b, t.at("hhea").offset + 6, 100);
         }},
        {"maxp has fewer glyphs than the character map names",
         [](Bytes& b, auto& t) { Put16(b, t.at("maxp").offset + 4, 3); }},
        {"the GPOS lookup list lies past the end",
         [](Bytes& b, auto& t) { Put16(b, t.at("GPOS").offset + 8, 0xfff0); }},
        {"a composite glyph contains itself",
         [](Bytes& b, auto& t)
         {
             // Every composite names itself as its first part, so every baked accented letter recurses.
             const uint32_t glyphs = U16(b, t.at("maxp").offset + 4);
             for (uint32_t g = 0; g < glyphs; ++g)
             {
                 const size_t at = GlyphOffset(b, t, g);
                 // A negative contour count marks a composite; the cast is needed because U16
                 // returns 0xffff as 65535, not -1. The first part's glyph index follows the
                 // 10-byte header and 2 bytes of flags, hence + 12. Glyphs without data are
                 // skipped, as their offset belongs to the next glyph.
                 if (at != GlyphOffset(b, t, g + 1) && static_cast<int16_t>(U16(b, at)) < 0)
                     Put16(b, at + 12, g);
             }
         }},
        {"every glyph box has its left edge past its right (a cell of negative width)",
         [](Bytes& b, auto& t) { ForEachGlyph(b, t, [&b](size_t at) { Put16(b, at + 2, U16(b, at + 6) + 1); }); }},
        {"every glyph box has its bottom edge past its top (a cell of negative height)",
         [](Bytes& b, auto& t) { ForEachGlyph(b, t, [&b](size_t at) { Put16(b, at + 4, U16(b, at + 8) + 1); }); }},
        {"every glyph box ends at its bottom edge, below the outline it holds",
         [](Bytes& b, auto& t) { ForEachGlyph(b, t, [&b](size_t at) { Put16(b, at + 8, U16(b, at + 4)); }); }},
        {"the file is a collection whose font lies past the end",
         [](Bytes& b, auto&) {
             // One font at offset 0x10000000, in a file of 16 bytes.
             b.assign({'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0x10, 0, 0, 0});
         }},
    };
    for (const Damage& damage : damages)
    {
        // A fresh copy per case, so damages never add up and mTables still fits.
        Bytes bytes = mFont;
        damage.apply(bytes, mTables);
        ExpectRefused(bytes, damage.what);
    }
}

TEST_F(FontCheckTest, AFileWithoutTrueTypeOutlinesIsRefused)
{
    Bytes bytes = mFont;
    // Renaming glyf leaves an OpenType file with no outlines the baking reads.
    const Table& glyf = mTables.at("glyf");
    // The tag opens the record, so the table becomes "xlyf" while its data stays intact.
    bytes[glyf.record] = 'x';
    ExpectRefused(bytes, "no glyf table");
    // Asks the check directly, to show that the refusal is about outlines and not some other
    // fault.
    EXPECT_NE(CheckTrueTypeFile(bytes.data(), bytes.size(), 96.0f, 32, 165).find("outlines"), std::string::npos);
}

TEST_F(FontCheckTest, ANonFiniteOrNegativeSizeIsRefused)
{
    const std::string path = CopyFont("Good.ttf");
    // The font itself is intact, so only the size can cause the refusal. NaN needs its own case
    // because it compares false with everything, so a test such as size <= 0 does not catch it.
    for (float size : {0.0f, -5.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        FontInfo info;
        EXPECT_FALSE(LoadFont(path.c_str(), size, &info, nullptr)) << size;
        EXPECT_TRUE(info.mGlyphs.empty());
    }
}

} // namespace
