// GPU-resource rules that need no OpenGL: draw ranges, image decoding and row order, atlas regions and
// page filters, resource names.
#include "TestFiles.h"

#include "Engine/Animation/spine/Atlas.h"
#include "Engine/Graphics/KROCustomTextureLoader.h"
#include "Engine/Graphics/KROGfxResources.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Support/EngineTest.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using namespace KRO;
using namespace KRO::Test;

// These tests check plain functions and tables by value, most of them as rows of input and
// expected result, so they can run without a window or a GL context. The GL header serves only for
// its constants. The image and atlas tests write small temporary files, load them and compare the
// outcome with numbers that can be worked out by hand. Both deal with the same convention: images
// are stored bottom row first, so atlas coordinates, which count from the top, have to be flipped.
TEST(ModelRange, CountFollowsTheInclusiveRangeRule)
{
    struct Case
    {
        // Both ends count: the result is min(last, vertices - 1) - first + 1, and 0 if that is not
        // positive. For 4 vertices and 0..5, last becomes 3 and the count is 4. Only the pair -1,
        // -1 is tested as the whole-model marker; -3..2 draws nothing.
        int32_t vertices, first, last, expected;
    } cases[] = {
        {6, -1, -1, 6}, // the whole model
        {4, 0, 5, 4},   // clamped to the last vertex
        {6, 2, 1, 0},   // empty range
        {6, 6, 8, 0},   // starts past the end
        {6, 2, 3, 2},
        {6, 5, 5, 1},
        {0, -1, -1, 0},                              // an empty model draws nothing
        {6, -3, 2, 0},                               // a negative start other than the whole-model marker
        {70000, -1, -1, Model::kMaxIndexedVertices}, // one 16-bit index buffer addresses 65,536 vertices
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelRangeCount(c.vertices, c.first, c.last), c.expected)
            << c.vertices << " vertices, " << c.first << ".." << c.last;
}

TEST(ModelRange, PrimitiveAndFillModesMapToGL)
{
    EXPECT_EQ(GLPrimitiveFor(Model::kLines), static_cast<uint32_t>(GL_LINES));
    EXPECT_EQ(GLPrimitiveFor(Model::kTriangles), static_cast<uint32_t>(GL_TRIANGLES));
    // A value that is neither of the two primitives gives 0 instead of a fallback, and the same
    // goes for the fill mode 7 below.
    EXPECT_EQ(GLPrimitiveFor(0), 0u);
    EXPECT_EQ(GLPolygonModeFor(Model::kFill), static_cast<uint32_t>(GL_FILL));
    EXPECT_EQ(GLPolygonModeFor(Model::kWireframe), static_cast<uint32_t>(GL_LINE));
    EXPECT_EQ(GLPolygonModeFor(7), 0u);
}

// Two floats of position, two of texture coordinates and four of colour make 8 + 8 + 16 = 32 bytes
// without padding. Adding or reordering a member shifts these offsets, and code that describes the
// layout to GL has to follow.
TEST(VertexLayout, IsThirtyTwoPackedBytes)
{
    EXPECT_EQ(sizeof(Vertex), 32u);
    EXPECT_EQ(offsetof(Vertex, mPosition), 0u);
    EXPECT_EQ(offsetof(Vertex, mTexCoord), 8u);
    EXPECT_EQ(offsetof(Vertex, mColor), 16u);
}

TEST(LoadImageRGBA, StoresTheBottomRowFirst)
{
    // Two rows: red on top, blue at the bottom.
    std::vector<uint8_t> topFirst = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string path = WriteTempPng("rows.png", 2, 2, 4, topFirst);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(LoadImageRGBA(path.c_str(), pixels, w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    // A row is 2 pixels of 4 bytes, so the second stored row starts at byte 8; it holds the red
    // that was on top in the file.
    EXPECT_EQ(std::vector<uint8_t>(pixels + 8, pixels + 12), (std::vector<uint8_t>{255, 0, 0, 255}));
    // On success the caller owns the buffer and must free it with delete[].
    delete[] pixels;
}

// Grey is copied into all three colour channels, and a missing alpha becomes 255. A source that
// has alpha keeps it, as the 40 in the last row shows.
TEST(LoadImageRGBA, ExpandsGreyAndRgbToOpaqueRgba)
{
    struct Case
    {
        const char* name;
        int channels;
        std::vector<uint8_t> source;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"grey.png", 1, {77}, {77, 77, 77, 255}},
        {"rgb.png", 3, {10, 20, 30}, {10, 20, 30, 255}},
        {"rgba.png", 4, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases)
    {
        std::string path = WriteTempPng(c.name, 1, 1, c.channels, c.source);
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(LoadImageRGBA(path.c_str(), pixels, w, h)) << c.name;
        EXPECT_EQ(w * h, 1) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), c.expected) << c.name;
        delete[] pixels;
    }
}

// A failed load must write none of its outputs, so callers can keep the values they had. The
// sentinel address and the negative sizes are values no successful load would produce; the pointer
// refers to a local variable and is not freed.
TEST(LoadImageRGBA, LeavesTheOutputsAloneWhenTheFileIsMissingOrNoImage)
{
    std::string garbage = WriteTempFile("garbage.png", "this is not an image");
    for (const std::string& path : {TempDir() + "/missing.png", garbage})
    {
        uint8_t sentinel = 9;
        uint8_t* pixels = &sentinel;
        int32_t w = -5, h = -6;
        EXPECT_FALSE(LoadImageRGBA(path.c_str(), pixels, w, h)) << path;
        EXPECT_EQ(pixels, &sentinel);
        EXPECT_EQ(w, -5);
        EXPECT_EQ(h, -6);
    }
}

namespace
{
// 64 x 64 page: "red" at (16, 32) 16 x 16 gives u .25, v .5, u2 .5, v2 .75; "trimmed" was 20 x 24 before
// packing; "Red" differs only in case.
const char* kAtlasText = "sprites.png\n"
                         "size: 64, 64\n"
                         "format: RGBA8888\n"
                         "filter: Linear, Linear\n"
                         "repeat: none\n"
                         "red\n"
                         "  bounds: 16, 32, 16, 16\n"
                         "trimmed\n"
                         "  bounds: 0, 0, 8, 8\n"
                         "  offsets: 2, 3, 20, 24\n"
                         "Red\n"
                         "  bounds: 32, 0, 32, 32\n";
// The atlas pages ask the resource manager for their textures: the fixture clears the singletons after.
using TextureAtlasTest = KROTest::EngineTest;
} // namespace

// For "red", u runs from 16 / 64 = 0.25 to 32 / 64 = 0.5. Counted from the top, v runs from 0.5 to
// 0.75; flipping gives 1 - 0.5 = 0.5 and 1 - 0.75 = 0.25, so the second corner has the smaller y.
TEST_F(TextureAtlasTest, RegionCornersAreFlippedIntoBottomFirstSpace)
{
    TextureAtlas atlas;
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // is valid throughout Load.
    atlas.Load(WriteTempFile("atlas/sprites.atlas", kAtlasText).c_str());
    KRVec2 first, second;
    atlas.GetRegionUV("red", first, second);
    EXPECT_FLOAT_EQ(first.x, 0.25f);
    EXPECT_FLOAT_EQ(first.y, 0.5f);
    EXPECT_FLOAT_EQ(second.x, 0.5f);
    EXPECT_FLOAT_EQ(second.y, 0.25f);
}

TEST_F(TextureAtlasTest, NamesSizesAndExactLookup)
{
    TextureAtlas atlas;
    atlas.Load(WriteTempFile("atlas/sprites.atlas", kAtlasText).c_str());
    // Names come in file order, and "red" and "Red" are two separate regions.
    EXPECT_EQ(atlas.GetRegionNames(), (std::vector<std::string>{"red", "trimmed", "Red"}));
    // The size is the one before trimming, 20 x 24 from the offsets line, not the 8 x 8 packed on
    // the page.
    KRVec2 size = atlas.GetRegionSize("trimmed");
    EXPECT_FLOAT_EQ(size.x, 20.0f);
    EXPECT_FLOAT_EQ(size.y, 24.0f);
    ASSERT_NE(atlas.FindRegion("Red"), nullptr);
    EXPECT_EQ(atlas.FindRegion("Red")->width, 32);
    EXPECT_EQ(atlas.FindRegion("RED"), nullptr);
    EXPECT_EQ(atlas.FindRegionTexture("RED"), nullptr);
}

// The result 0 means that no filter is to be set. It cannot be mistaken for a real one, since
// GL_LINEAR and GL_NEAREST are both nonzero.
TEST(TextureAtlas, PageFiltersMapToGLFilters)
{
    struct Case
    {
        spine::TextureFilter filter;
        int expected;
    } cases[] = {
        {spine::TextureFilter_Linear, GL_LINEAR},
        {spine::TextureFilter_MipMapNearestNearest, GL_NEAREST},
        // Everything else leaves the texture's own (linear) filter alone, Nearest included.
        {spine::TextureFilter_Nearest, 0},
        {spine::TextureFilter_MipMap, 0},
        {spine::TextureFilter_MipMapLinearLinear, 0},
        {spine::TextureFilter_Unknown, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spine::GLFilterForPageFilter(c.filter), c.expected) << c.filter;
}

// Both slash kinds separate directories, even mixed within one path, and the name starts after the
// last of either. A path without a separator is returned whole, and an empty one stays empty.
TEST(GfxResourceNames, AreFileNamesWithTheirExtension)
{
    struct Case
    {
        const char* path;
        const char* name;
    } cases[] = {
        {"data\\Shaders\\TextureMap.shader", "TextureMap.shader"},
        {"./data/Shaders/Line.shader", "Line.shader"},
        {"data/Models\\Quad.model", "Quad.model"},
        {"KRO.png", "KRO.png"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
}

// The table is keyed by type name, the same string that UnregisterGfxObject takes as its first
// argument. The four types have their entries without this test creating any object.
TEST(GfxResourceRegistry, StartsWithTheFourGpuTypes)
{
    const GfxResourceTable& table = GfxResourceRegistry();
    for (const char* type : {"Shader", "ShaderProgram", "Texture", "Model"})
        EXPECT_EQ(table.count(type), 1u) << type;
}
