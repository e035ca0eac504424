// The tiny fonts the font fuzz target starts from (tests/fuzz/seeds/font, written by
// tools/fuzzseeds/make_font_seeds.py): each must stay a font the loader accepts and bakes, or the fuzzer would
// only ever see refused files.
#include "Engine/Graphics/KROFont.h"
#include "Support/EngineTest.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b.at(at) << 8 | b.at(at + 1));
}

// indexToLocFormat of the head table, found through the table directory.
int LocaFormat(const std::vector<uint8_t>& b)
{
    for (size_t i = 0; i < U16(b, 4); ++i)
    {
        const size_t entry = 12 + 16 * i;
        if (std::string(b.begin() + static_cast<long>(entry), b.begin() + static_cast<long>(entry) + 4) == "head")
            return static_cast<int>(U16(b, (U16(b, entry + 8) << 16 | U16(b, entry + 10)) + 50));
    }
    return -1;
}

} // namespace

TEST(FontSeedTest, EachTinySeedBakesWithItsDrawnMetricsKerningAndAtlas)
{
    struct Case
    {
        const char* path;
        int locaFormat;
    };
    // 1000 units per em, ascent 800, descent -200, line gap 90: at 96 pixels a unit is 0.096 pixels.
    constexpr float unit = 96.0f / 1000.0f;
    for (const Case& c : {Case{"tests/fuzz/seeds/font/Tiny.ttf", 0}, Case{"tests/fuzz/seeds/font/TinyLong.ttf", 1}})
    {
        SCOPED_TRACE(c.path);
        KROTest::EngineReset engine;
        engine.Begin();
        const std::vector<uint8_t> bytes = ReadBytes(c.path);
        ASSERT_GT(bytes.size(), 12u);
        EXPECT_LT(bytes.size(), 4096u) << "a seed this large slows every execution of the fuzzer";
        EXPECT_EQ(LocaFormat(bytes), c.locaFormat);

        FontInfo font;
        uint8_t* pixels = nullptr;
        ASSERT_TRUE(LoadFont(c.path, FontInfo::kBakeSize, &font, &pixels));
        const std::unique_ptr<uint8_t[]> atlas(pixels);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(KROTest::ReportsOf("Font").empty());
        engine.End();

        ASSERT_EQ(font.mGlyphs.size(), 165u);
        EXPECT_NEAR(font.mLineGap, (800 + 200 + 90) * unit, 1e-3f);
        // The triangle ('A' and 'b'), the box ('B' and 'a'), the composites ('C', 'D').
        const Glyph* a = font.FindGlyph('A');
        EXPECT_NEAR(a->x0, 20 * unit, 1e-3f);
        EXPECT_NEAR(a->x1, 580 * unit, 1e-3f);
        EXPECT_NEAR(a->y1, 700 * unit, 1e-3f);
        EXPECT_NEAR(a->advance, 600 * unit, 1e-3f);
        EXPECT_EQ(font.FindGlyph('b')->x1, a->x1);
        EXPECT_NEAR(font.FindGlyph('B')->y1, 600 * unit, 1e-3f);
        EXPECT_EQ(font.FindGlyph('a')->y1, font.FindGlyph('B')->y1);
        for (int code : {'C', 'D'})
        {
            const Glyph* g = font.FindGlyph(code);
            EXPECT_LT(g->x0, 0.0f) << code;
            EXPECT_GT(g->x1, g->x0) << code;
            EXPECT_GT(g->y1, g->y0) << code;
            EXPECT_NEAR(g->advance, 700 * unit, 1e-3f) << code; // 'D' lies past the long metrics
        }
        // The space has no outline: its box is twice its advance, in whole pixels, scaled once more.
        EXPECT_NEAR(font.FindGlyph(' ')->x1, 49 * unit, 1e-3f);
        EXPECT_NEAR(font.FindGlyph(' ')->advance, 260 * unit, 1e-3f);
        // A code the font lacks gets the missing glyph, a box.
        EXPECT_NEAR(font.FindGlyph('~')->x1, 450 * unit, 1e-3f);

        EXPECT_NEAR(font.Kerning('A', 'B'), -40 * unit, 1e-3f);
        EXPECT_NEAR(font.Kerning('B', 'A'), -25 * unit, 1e-3f);
        EXPECT_NEAR(font.Kerning('C', 'b'), 30 * unit, 1e-3f);
        EXPECT_EQ(font.Kerning('A', 'A'), 0.0f);

        // The triangle is drawn in its atlas cell.
        const int x0 = static_cast<int>(a->u0 * 1024.0f), x1 = static_cast<int>(a->u1 * 1024.0f);
        const int y0 = static_cast<int>((1.0f - a->v1) * 1024.0f), y1 = static_cast<int>((1.0f - a->v0) * 1024.0f);
        ASSERT_GT(x1, x0);
        ASSERT_GT(y1, y0);
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                covered += pixels[(static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)) * 4] > 128 ? 1 : 0;
        EXPECT_GT(covered, (x1 - x0) * (y1 - y0) / 4);
    }
}
