// Font baking and text layout, without a display: a real TrueType font baked from a temporary copy, and a
// hand-made font whose numbers make the layout rules easy to follow.
#include "TextTestSupport.h"

#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROTexture.h"

#include <cfloat>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stb_image.h>

using namespace KRO;
using namespace KRO::Test;
namespace fs = std::filesystem;

namespace
{

// Every code 32..196 present; glyph of code c: box (1, -2)..(1 + c % 5 + 3, 10 + c % 3), advance 10 + c % 7,
// atlas cell c - 32 in a row. One kerning pair: A then B pulls B 3 pixels closer.
FontInfo MakeHandFont()
{
    FontInfo font;
    font.mFontSize = 96.0f;
    font.mLineGap = 40.0f;
    font.mFirstCharacterCode = 32;
    font.mLastCharacterCode = 197;
    font.mCharacterCount = 165;
    font.mGlyphs.resize(165);
    for (int i = 0; i < 165; ++i)
    {
        const int c = 32 + i;
        Glyph& g = font.mGlyphs[i];
        g.code = c;
        g.x0 = 1.0f;
        g.y0 = -2.0f;
        g.x1 = 1.0f + static_cast<float>(c % 5 + 3);
        g.y1 = 10.0f + static_cast<float>(c % 3);
        g.u0 = static_cast<float>(i) / 256.0f;
        g.u1 = static_cast<float>(i + 1) / 256.0f;
        g.v0 = 0.25f;
        g.v1 = 0.5f;
        g.advance = 10.0f + static_cast<float>(c % 7);
    }
    font.mKerning.assign(165 * 165, 0.0f);
    font.mKerning[('A' - 32) * 165 + ('B' - 32)] = -3.0f;
    return font;
}

struct Layout
{
    std::vector<Vertex> vertices;
    KRVec2 min, max;
};

Layout Lay(const FontInfo& font, const char* text)
{
    Layout out;
    ComputeTextVertices(text, font, out.vertices, out.min, out.max);
    return out;
}

// Left edge of the n-th glyph quad (its vertex B, bottom-left).
KRVec2 QuadCorner(const Layout& layout, size_t quad)
{
    return layout.vertices.at(quad * 6 + 1).mPosition;
}

class FontBakeTest : public FontFolderTest
{
  protected:
    // One bake of the test font, shared by the read-only checks.
    static const FontInfo& Baked(uint8_t** atlasOut = nullptr)
    {
        static FontInfo font;
        static std::vector<uint8_t> atlas;
        static bool done = false;
        if (!done)
        {
            uint8_t* pixels = nullptr;
            EXPECT_TRUE(LoadFont(kSystemTestFont, 96.0f, &font, &pixels));
            if (pixels)
                atlas.assign(pixels, pixels + 1024 * 1024 * 4);
            delete[] pixels;
            done = true;
        }
        if (atlasOut)
            *atlasOut = atlas.empty() ? nullptr : atlas.data();
        return font;
    }
};

} // namespace

// ---- Baking ------------------------------------------------------------------------------------------------

TEST_F(FontBakeTest, BakingFillsTheCountsAndOneGlyphPerCode)
{
    const FontInfo& font = Baked();
    EXPECT_EQ(font.mFontSize, 96.0f);
    EXPECT_EQ(font.mFirstCharacterCode, 32);
    EXPECT_EQ(font.mLastCharacterCode, 197);
    EXPECT_EQ(font.mCharacterCount, 165);
    EXPECT_EQ(font.mFirstCharacterCode + font.mCharacterCount, font.mLastCharacterCode);
    ASSERT_EQ(font.mGlyphs.size(), 165u);
    EXPECT_EQ(font.mKerning.size(), 165u * 165u);
    for (int i = 0; i < 165; ++i)
        EXPECT_EQ(font.mGlyphs[i].code, 32 + i);
    // DejaVu Sans has no extra line gap, so baseline to baseline is exactly the baked height.
    EXPECT_NEAR(font.mLineGap, 96.0f, 1e-3f);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(FontBakeTest, GlyphBoxesAdvancesAndAtlasRectanglesAgree)
{
    const FontInfo& font = Baked();
    for (int code : {int('A'), int('g'), int('W'), int('0'), 196})
    {
        SCOPED_TRACE(code);
        const Glyph* g = font.FindGlyph(code);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->advance, 0.0f);
        EXPECT_LT(g->x0, g->x1);
        EXPECT_LT(g->y0, g->y1);
        EXPECT_LT(g->u0, g->u1);
        EXPECT_LT(g->v0, g->v1); // v0 is the bottom edge
        for (float t : {g->u0, g->u1, g->v0, g->v1})
            EXPECT_TRUE(t >= 0.0f && t <= 1.0f) << t;
        // The rasterised cell covers the box, rounded out to whole pixels.
        const float cellW = (g->u1 - g->u0) * 1024.0f;
        const float cellH = (g->v1 - g->v0) * 1024.0f;
        EXPECT_GE(cellW + 1e-3f, g->x1 - g->x0);
        EXPECT_LT(cellW, g->x1 - g->x0 + 2.0f);
        EXPECT_GE(cellH + 1e-3f, g->y1 - g->y0);
        EXPECT_LT(cellH, g->y1 - g->y0 + 2.0f);
    }
    // Descenders go below the baseline; capitals sit on it.
    EXPECT_LT(font.FindGlyph('g')->y0, -5.0f);
    EXPECT_NEAR(font.FindGlyph('H')->y0, 0.0f, 1e-4f);
    // The space has no outline: its box is twice its advance wide in pixels, then scaled once more.
    const Glyph* space = font.FindGlyph(' ');
    const float scale = 96.0f / (1901.0f + 483.0f); // DejaVu Sans: ascent 1901, descent -483 font units
    EXPECT_EQ(space->x0, 0.0f);
    EXPECT_NEAR(space->x1, std::floor(2.0f * space->advance) * scale, 1e-3f);
    EXPECT_EQ(font.FindGlyph(197), nullptr);
    EXPECT_EQ(font.FindGlyph(31), nullptr);
}

TEST_F(FontBakeTest, EveryDrawnGlyphHasItsOwnAtlasCellWithItsCoverage)
{
    uint8_t* atlas = nullptr;
    const FontInfo& font = Baked(&atlas);
    ASSERT_NE(atlas, nullptr);
    struct Cell
    {
        int x0, y0, x1, y1;
    };
    std::vector<Cell> cells;
    for (const Glyph& g : font.mGlyphs)
    {
        const Cell c{static_cast<int>(std::lround(g.u0 * 1024)), static_cast<int>(std::lround((1 - g.v1) * 1024)),
                     static_cast<int>(std::lround(g.u1 * 1024)), static_cast<int>(std::lround((1 - g.v0) * 1024))};
        if (c.x1 > c.x0 && c.y1 > c.y0)
            cells.push_back(c);
    }
    // Codes the font lacks (the control range 127..159) share one cell, the font's missing glyph.
    const Glyph* c128 = font.FindGlyph(128);
    const Glyph* c150 = font.FindGlyph(150);
    EXPECT_EQ(c128->u0, c150->u0);
    EXPECT_EQ(c128->v1, c150->v1);

    size_t shared = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t k = i + 1; k < cells.size(); ++k)
        {
            const Cell& a = cells[i];
            const Cell& b = cells[k];
            const bool same = a.x0 == b.x0 && a.y0 == b.y0;
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            shared += same;
            EXPECT_TRUE(same || !overlap) << "cells " << i << " and " << k << " overlap";
        }
    EXPECT_GT(shared, 0u);

    // Coverage: all four bytes of a pixel are equal; an 'H' cell has full pixels in its stems; the
    // padding column beside a cell is empty.
    size_t unequal = 0;
    for (size_t p = 0; p < 1024u * 1024u; ++p)
        unequal +=
            atlas[p * 4] != atlas[p * 4 + 1] || atlas[p * 4] != atlas[p * 4 + 2] || atlas[p * 4] != atlas[p * 4 + 3];
    EXPECT_EQ(unequal, 0u);
    const Glyph* h = font.FindGlyph('H');
    const int hx0 = static_cast<int>(std::lround(h->u0 * 1024));
    const int hy0 = static_cast<int>(std::lround((1 - h->v1) * 1024)); // top row of the cell
    const int hy1 = static_cast<int>(std::lround((1 - h->v0) * 1024));
    int full = 0;
    for (int y = hy0; y < hy1; ++y)
        for (int x = hx0; x < hx0 + 12; ++x)
            full += atlas[(static_cast<size_t>(y) * 1024 + x) * 4] == 255;
    EXPECT_GT(full, (hy1 - hy0) * 4);
    for (int y = hy0; y < hy1; ++y)
        EXPECT_EQ(atlas[(static_cast<size_t>(y) * 1024 + (hx0 - 1)) * 4], 0) << y;
}

TEST_F(FontBakeTest, KerningTableHoldsTheFontsPairs)
{
    const FontInfo& font = Baked();
    // Classic pairs of DejaVu Sans pull the second letter closer; H and H are not kerned.
    EXPECT_LT(font.Kerning('A', 'V'), -1.0f);
    EXPECT_LT(font.Kerning('T', 'o'), -1.0f);
    EXPECT_EQ(font.Kerning('H', 'H'), 0.0f);
    EXPECT_EQ(font.mKerning[('A' - 32) * 165 + ('V' - 32)], font.Kerning('A', 'V'));
    // Outside the font there is no pair.
    EXPECT_EQ(font.Kerning('A', 197), 0.0f);
    EXPECT_EQ(font.Kerning(10, 'A'), 0.0f);

    // Laid out, the V of "AV" starts at A's advance plus the pair's kerning.
    const Layout av = Lay(font, "AV");
    const Glyph* a = font.FindGlyph('A');
    const Glyph* v = font.FindGlyph('V');
    EXPECT_NEAR(QuadCorner(av, 1).x, a->advance + font.Kerning('A', 'V') + v->x0, 1e-4f);
}

TEST_F(FontBakeTest, BakeWritesTheAtlasPngBesideTheFontReplacingOnlyItsExtension)
{
    const std::string font = CopyFont("data.v1.2/Fonts/My.Font.ttf");
    const std::string png = mRoot + "/data.v1.2/Fonts/My.Font.png";
    // An older atlas of that name is replaced.
    std::ofstream(png) << "stale";
    std::unique_ptr<FontInfo> info(BakeFontFile(font.c_str()));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mCharacterCount, 165);
    int w = 0, h = 0, components = 0;
    ASSERT_TRUE(stbi_info(png.c_str(), &w, &h, &components)) << png;
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(components, 4);
    // Nothing was written at the first dot of the path.
    EXPECT_FALSE(fs::exists(mRoot + "/data.png"));
    EXPECT_FALSE(fs::exists(mRoot + "/data.v1.2/Fonts/My.png"));

    // The PNG holds the atlas: decoded bottom row first, the H cell's stems are opaque white.
    uint8_t* pixels = nullptr;
    int32_t pw = 0, ph = 0;
    ASSERT_TRUE(LoadImageRGBA(png.c_str(), pixels, pw, ph));
    const Glyph* g = info->FindGlyph('H');
    const int x = static_cast<int>(g->u0 * 1024) + 3;
    const int y = static_cast<int>((g->v0 + g->v1) * 0.5f * 1024); // from the bottom, as decoded
    const uint8_t* p = pixels + (static_cast<size_t>(y) * 1024 + x) * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 255);
    delete[] pixels;
}

TEST(FontAtlasPathTest, OnlyTheFileNamesOwnExtensionIsReplaced)
{
    const struct
    {
        const char* font;
        const char* atlas;
    } cases[] = {
        {"data/Fonts/Cynax_V1.ttf", "data/Fonts/Cynax_V1.png"},
        {"data\\Fonts\\Cynax_V1.ttf", "data\\Fonts\\Cynax_V1.png"},
        {"./data/Fonts/Mars Landing.ttf", "./data/Fonts/Mars Landing.png"},
        {"data/v1.2/Font", "data/v1.2/Font.png"},
        {"data\\v1.2\\Font", "data\\v1.2\\Font.png"},
        {"a.b.ttf", "a.b.png"},
        {"Plain", "Plain.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontAtlasPath(c.font), c.atlas) << c.font;
}

TEST_F(FontFolderTest, AFileThatIsNotAFontBakesNothingAndWritesNoAtlas)
{
    const std::string junk = mRoot + "/Junk.ttf";
    std::ofstream(junk) << "this is not a TrueType file";
    FontInfo info;
    uint8_t* atlas = nullptr;
    EXPECT_FALSE(LoadFont(junk.c_str(), 96.0f, &info, &atlas));
    EXPECT_EQ(atlas, nullptr);
    EXPECT_EQ(info.mCharacterCount, 0);
    EXPECT_TRUE(info.mGlyphs.empty());
    EXPECT_EQ(BakeFontFile(junk.c_str()), nullptr);
    EXPECT_EQ(BakeFontFile((mRoot + "/Missing.ttf").c_str()), nullptr);
    EXPECT_FALSE(fs::exists(mRoot + "/Junk.png"));
    EXPECT_FALSE(fs::exists(mRoot + "/Missing.png"));
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(FontFolderTest, LoadFontWithoutPathOrInfoAssertsAndDoesNothing)
{
    FontInfo info;
    EXPECT_FALSE(LoadFont(nullptr, 96.0f, &info, nullptr));
    EXPECT_FALSE(LoadFont(kSystemTestFont, 96.0f, nullptr, nullptr));
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    EXPECT_NE(RecordedMessageBoxes()[0].mText.find("No Font file name provided"), std::string::npos);
    EXPECT_NE(RecordedMessageBoxes()[1].mText.find("No Font Info provided when loading the font file"),
              std::string::npos);
    EXPECT_EQ(info.mCharacterCount, 0);
}

TEST(FontInfoTypeTest, FontsReportTheBaseTypeAndAreFiledUnderIt)
{
    FontInfo info;
    EXPECT_EQ(info.GetType()->mName, "IBase");
    TResource<FontInfo> wrapper;
    EXPECT_STREQ(wrapper.ResourceTypeName(), "IBase");
}

TEST(FontInfoJsonTest, RoundTripKeepsEveryGlyphAndPair)
{
    const FontInfo font = MakeHandFont();
    json j;
    font.ToJson(j);
    EXPECT_TRUE(j.contains("FontSize") && j.contains("LineGap"));
    ASSERT_EQ(j.at("glyphArray").size(), 165u);
    EXPECT_EQ(j.at("glyphArray")[0].size(), 10u);
    ASSERT_EQ(j.at("kernelTable").size(), 165u);
    EXPECT_EQ(j.at("kernelTable")[0].size(), 165u);

    FontInfo back;
    back.FromJson(j);
    EXPECT_EQ(back.mFontSize, font.mFontSize);
    EXPECT_EQ(back.mLineGap, font.mLineGap);
    EXPECT_EQ(back.mFirstCharacterCode, 32);
    EXPECT_EQ(back.mLastCharacterCode, 197);
    EXPECT_EQ(back.mCharacterCount, 165);
    ASSERT_EQ(back.mGlyphs.size(), 165u);
    for (size_t i = 0; i < 165; ++i)
    {
        const Glyph& a = font.mGlyphs[i];
        const Glyph& b = back.mGlyphs[i];
        EXPECT_TRUE(a.code == b.code && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 &&
                    a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1 && a.advance == b.advance)
            << i;
    }
    EXPECT_EQ(back.mKerning, font.mKerning);

    // The older key spellings are read as well.
    j["Font size"] = 12.0f;
    j["Line Gap"] = 7.0f;
    j.erase("FontSize");
    j.erase("LineGap");
    back.FromJson(j);
    EXPECT_EQ(back.mFontSize, 12.0f);
    EXPECT_EQ(back.mLineGap, 7.0f);
}

TEST(FontInfoJsonTest, AMissingKeyThrowsAndLeavesTheFontAsItWas)
{
    const FontInfo font = MakeHandFont();
    json j;
    font.ToJson(j);
    j["glyphArray"].erase(j["glyphArray"].end() - 1); // one row short
    FontInfo target = MakeHandFont();
    target.mLineGap = 1.0f;
    EXPECT_THROW(target.FromJson(j), json::exception);
    EXPECT_EQ(target.mLineGap, 1.0f);
    EXPECT_EQ(target.mGlyphs.size(), 165u);

    json noCount;
    font.ToJson(noCount);
    noCount.erase("CharacterCount");
    EXPECT_THROW(target.FromJson(noCount), json::exception);
}

// ---- Layout ------------------------------------------------------------------------------------------------

TEST(TextLayoutTest, TwoLettersGiveTwelveVerticesWithKerningBetweenThem)
{
    const FontInfo font = MakeHandFont();
    const Layout ab = Lay(font, "AB");
    ASSERT_EQ(ab.vertices.size(), 12u);
    const Glyph& a = font.mGlyphs['A' - 32];
    const Glyph& b = font.mGlyphs['B' - 32];
    EXPECT_FLOAT_EQ(QuadCorner(ab, 0).x, a.x0);
    EXPECT_FLOAT_EQ(QuadCorner(ab, 1).x, a.advance - 3.0f + b.x0);
    // Bounds: the lower-left of all boxes and the upper-right of all boxes.
    EXPECT_FLOAT_EQ(ab.min.x, a.x0);
    EXPECT_FLOAT_EQ(ab.min.y, -2.0f);
    EXPECT_FLOAT_EQ(ab.max.x, a.advance - 3.0f + b.x1);
    EXPECT_FLOAT_EQ(ab.max.y, std::max(a.y1, b.y1));

    // Without the pair the second letter sits at the plain advance ("BA" has no kerning entry).
    const Layout ba = Lay(font, "BA");
    EXPECT_FLOAT_EQ(QuadCorner(ba, 1).x, b.advance + a.x0);
}

TEST(TextLayoutTest, OneGlyphIsTwoCounterClockwiseTrianglesWithTheAtlasCorners)
{
    const FontInfo font = MakeHandFont();
    const Layout one = Lay(font, "A");
    ASSERT_EQ(one.vertices.size(), 6u);
    const Glyph& g = font.mGlyphs['A' - 32];
    const struct
    {
        float x, y, u, v;
    } expected[6] = {
        {g.x0, g.y1, g.u0, g.v1}, {g.x0, g.y0, g.u0, g.v0}, {g.x1, g.y0, g.u1, g.v0},
        {g.x0, g.y1, g.u0, g.v1}, {g.x1, g.y0, g.u1, g.v0}, {g.x1, g.y1, g.u1, g.v1},
    };
    for (int i = 0; i < 6; ++i)
    {
        const Vertex& v = one.vertices[i];
        EXPECT_EQ(v.mPosition.x, expected[i].x) << i;
        EXPECT_EQ(v.mPosition.y, expected[i].y) << i;
        EXPECT_EQ(v.mTexCoord.x, expected[i].u) << i;
        EXPECT_EQ(v.mTexCoord.y, expected[i].v) << i;
        EXPECT_TRUE(v.mColor.x == 1 && v.mColor.y == 1 && v.mColor.z == 1 && v.mColor.w == 1) << i;
    }
    // Both triangles wind counter-clockwise with y up.
    for (int t = 0; t < 2; ++t)
    {
        const KRVec2 p0 = one.vertices[t * 3].mPosition, p1 = one.vertices[t * 3 + 1].mPosition,
                     p2 = one.vertices[t * 3 + 2].mPosition;
        EXPECT_GT((p1 - p0).CrossMag(p2 - p0), 0.0f) << t;
    }
}

TEST(TextLayoutTest, NewlinesAndEmptyTexts)
{
    const FontInfo font = MakeHandFont();
    const Glyph& b = font.mGlyphs['B' - 32];

    const Layout lines = Lay(font, "A\nB");
    ASSERT_EQ(lines.vertices.size(), 12u); // the newline adds nothing
    EXPECT_FLOAT_EQ(QuadCorner(lines, 1).x, b.x0);
    EXPECT_FLOAT_EQ(QuadCorner(lines, 1).y, -40.0f + b.y0);
    EXPECT_FLOAT_EQ(lines.min.y, -40.0f + b.y0);

    const Layout empty = Lay(font, "");
    EXPECT_TRUE(empty.vertices.empty());
    EXPECT_EQ(empty.min.x, FLT_MAX);
    EXPECT_EQ(empty.min.y, FLT_MAX);
    EXPECT_EQ(empty.max.x, -FLT_MAX);
    EXPECT_EQ(empty.max.y, -FLT_MAX);

    const Layout onlyNewlines = Lay(font, "\n\n");
    EXPECT_TRUE(onlyNewlines.vertices.empty());
    EXPECT_EQ(onlyNewlines.min.x, FLT_MAX);

    const Layout trailing = Lay(font, "A\n");
    EXPECT_EQ(trailing.vertices.size(), 6u);
    EXPECT_EQ(trailing.min.y, -2.0f);

    // Spaces are quads too, and their boxes count for the bounds.
    const Layout spaces = Lay(font, "   ");
    EXPECT_EQ(spaces.vertices.size(), 18u);
    const Glyph& s = font.mGlyphs[0];
    EXPECT_FLOAT_EQ(spaces.max.x, 2 * s.advance + s.x1);
}

TEST(TextLayoutTest, OnlyCodesOfTheFontAreDrawnAndTheLastGetsNoKerning)
{
    FontInfo font = MakeHandFont();
    const Glyph& last = font.mGlyphs[164];
    ASSERT_EQ(last.code, 196);
    const char code196[] = {static_cast<char>(196), 0};
    EXPECT_EQ(Lay(font, code196).vertices.size(), 6u);

    // 197 and above, and control bytes other than '\n', add no quad and no advance.
    const char outside[] = {'A', static_cast<char>(197), '\t', static_cast<char>(255), 'B', 0};
    const Layout skipped = Lay(font, outside);
    ASSERT_EQ(skipped.vertices.size(), 12u);
    const Glyph& a = font.mGlyphs['A' - 32];
    const Glyph& b = font.mGlyphs['B' - 32];
    // The A-B pair is not applied across a byte the font does not hold.
    EXPECT_FLOAT_EQ(QuadCorner(skipped, 1).x, a.advance + b.x0);

    // A trailing letter gets its advance into the bounds only through its box (no kerning, no extra).
    font.mKerning[('B' - 32) * 165 + ('A' - 32)] = 100.0f;
    const Layout endB = Lay(font, "AB");
    EXPECT_FLOAT_EQ(endB.max.x, a.advance - 3.0f + b.x1);
}

TEST(TextLayoutTest, VerticesAreAppendedAfterThoseAlreadyThere)
{
    const FontInfo font = MakeHandFont();
    std::vector<Vertex> vertices(4);
    KRVec2 min, max;
    ComputeTextVertices("AB", font, vertices, min, max);
    EXPECT_EQ(vertices.size(), 16u);
    EXPECT_EQ(vertices[5].mPosition.x, font.mGlyphs['A' - 32].x0);
}

TEST(TextLayoutTest, AMeshStopsGrowingBeforeItsSixteenBitIndicesWouldWrap)
{
    const FontInfo font = MakeHandFont();
    const std::string text(11000, 'H'); // 66,000 vertices would be needed
    const Layout layout = Lay(font, text.c_str());
    EXPECT_EQ(layout.vertices.size(), 65532u); // 10,922 glyphs
    EXPECT_LE(layout.vertices.size(), static_cast<size_t>(Model::kMaxIndexedVertices));
    const Glyph& h = font.mGlyphs['H' - 32];
    EXPECT_FLOAT_EQ(layout.max.x, 10921.0f * h.advance + h.x1);

    // A mesh that already holds vertices stops earlier: one more glyph fits exactly, a second does not.
    std::vector<Vertex> vertices(65530);
    KRVec2 min, max;
    ComputeTextVertices("HH", font, vertices, min, max);
    EXPECT_EQ(vertices.size(), 65536u);
}

TEST(TextLayoutTest, ComputeTextMeshRejectsAMissingFontTextOrModel)
{
    SetMessageBoxRecording(true, BoxAnswer::Ignore);
    ClearRecordedMessageBoxes();
    TResource<FontInfo> emptyFont;
    KRVec2 min(5, 5), max(6, 6);
    ComputeTextMesh(nullptr, &emptyFont, nullptr, &min, &max);
    const auto& boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].mText.find("ComputeTextMesh: Invalid KRGfxFont structure"), std::string::npos);
    EXPECT_NE(boxes[1].mText.find("ComputeTextMesh: You must provide a valid text"), std::string::npos);
    EXPECT_NE(boxes[2].mText.find("ComputeTextMesh: You must provide a valid Model class"), std::string::npos);
    EXPECT_EQ(min.x, 5.0f);
    EXPECT_EQ(max.y, 6.0f);

    ClearRecordedMessageBoxes();
    ComputeTextMesh("A", nullptr, nullptr, &min, &max);
    EXPECT_EQ(RecordedMessageBoxes().size(), 2u);
    ClearRecordedMessageBoxes();
    SetMessageBoxRecording(false);
}

namespace
{
std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST_F(FontBakeTest, TheAtlasPngHoldsExactlyTheRasterisedPixels)
{
    const std::string font = CopyFont("Fonts/Face.ttf");
    uint8_t* atlas = nullptr;
    std::unique_ptr<FontInfo> info(BakeFontFile(font.c_str(), &atlas));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(atlas, nullptr);
    // The same layout as a bake without the atlas handed out, and the same pixels as LoadFont rasterises.
    uint8_t* reference = nullptr;
    const FontInfo& baked = Baked(&reference);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(std::memcmp(atlas, reference, 1024u * 1024u * 4u), 0);
    ASSERT_EQ(info->mGlyphs.size(), baked.mGlyphs.size());
    for (size_t i = 0; i < info->mGlyphs.size(); ++i)
    {
        EXPECT_EQ(info->mGlyphs[i].u0, baked.mGlyphs[i].u0) << i;
        EXPECT_EQ(info->mGlyphs[i].v1, baked.mGlyphs[i].v1) << i;
    }

    // Decoded (bottom row first), the PNG gives every byte of the atlas back.
    uint8_t* decoded = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(LoadImageRGBA((mRoot + "/Fonts/Face.png").c_str(), decoded, w, h));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 1024);
    size_t differing = 0;
    for (int row = 0; row < 1024; ++row)
        differing += std::memcmp(decoded + static_cast<size_t>(1023 - row) * 4096,
                                 atlas + static_cast<size_t>(row) * 4096, 4096) != 0;
    EXPECT_EQ(differing, 0u);
    delete[] decoded;
    delete[] atlas;
}

TEST_F(FontBakeTest, AnAtlasThatAlreadyHoldsThePixelsIsLeftAsItIsAndAnyOtherIsReplaced)
{
    const std::string font = CopyFont("Fonts/Face.ttf");
    const std::string png = mRoot + "/Fonts/Face.png";
    std::unique_ptr<FontInfo>(BakeFontFile(font.c_str()));
    const std::vector<char> first = FileBytes(png);
    ASSERT_FALSE(first.empty());
    // A second start finds its pixels there: the file is not written again (same bytes, same time).
    const auto old = fs::last_write_time(png) - std::chrono::hours(1);
    fs::last_write_time(png, old);
    std::unique_ptr<FontInfo>(BakeFontFile(font.c_str()));
    EXPECT_EQ(fs::last_write_time(png), old);
    EXPECT_EQ(FileBytes(png), first);

    // Anything else at that name is replaced by the atlas: another picture, a damaged file, a file that
    // names another hash, a file cut short.
    std::vector<char> otherHash = first;
    otherHash[60] = static_cast<char>(otherHash[60] == '0' ? '1' : '0'); // a digit of the hash text
    const std::vector<std::vector<char>> others = {std::vector<char>{'s', 't', 'a', 'l', 'e'}, otherHash,
                                                   std::vector<char>(first.begin(), first.begin() + 40)};
    for (const std::vector<char>& other : others)
    {
        {
            std::ofstream out(png, std::ios::binary | std::ios::trunc);
            out.write(other.data(), static_cast<std::streamsize>(other.size()));
        }
        std::unique_ptr<FontInfo>(BakeFontFile(font.c_str()));
        EXPECT_EQ(FileBytes(png), first) << other.size() << " bytes";
    }
    // Never a temporary file left beside it.
    for (const auto& entry : fs::directory_iterator(mRoot + "/Fonts"))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}
