// Atlas text: pages, filters, regions, trims, rotation, loader calls.

#include "SpineTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spine;
using spinetest::RecordingLoader;

// Parses atlas text from files and from memory and checks the resulting pages, regions, UVs and
// texture loader calls. The loader may change a page's size while the page is being loaded, and
// region UVs come from the size it leaves, so load calls and fractions depend on each other. A
// loader is declared before the atlas that uses it, because the atlas still calls unload on it
// while being destroyed. Parse failures show through getError(), with no pages or regions left
// behind.
TEST(SpineAtlas, ReadsPagesRegionsAndCallsTheLoaderOncePerPage)
{
    RecordingLoader loader;
    {
        Atlas atlas(spinetest::Fixture("parts.atlas"), &loader);
        ASSERT_EQ(atlas.getError(), "");
        ASSERT_EQ(atlas.getPages().size(), 2u);
        ASSERT_EQ(loader.paths.size(), 2u);
        EXPECT_EQ(loader.paths[0], spinetest::Fixture("parts.png"));
        EXPECT_EQ(loader.paths[1], spinetest::Fixture("extra.png"));

        AtlasPage& parts = *atlas.getPages()[0];
        EXPECT_EQ(parts.name, "parts.png");
        EXPECT_EQ(parts.width, 256);
        EXPECT_EQ(parts.height, 128);
        EXPECT_EQ(parts.minFilter, TextureFilter_Linear);
        EXPECT_EQ(parts.magFilter, TextureFilter_MipMapNearestNearest);
        // The numeric values are pinned as well as the names, so reordering or inserting
        // enumerators fails here.
        EXPECT_EQ(static_cast<int>(TextureFilter_Linear), 2);
        EXPECT_EQ(static_cast<int>(TextureFilter_MipMapNearestNearest), 4);
        EXPECT_EQ(parts.uWrap, TextureWrap_ClampToEdge);
        EXPECT_EQ(parts.getRendererObject(), &loader.objects[0]);
        AtlasPage& extra = *atlas.getPages()[1];
        EXPECT_EQ(extra.minFilter, TextureFilter_Nearest);
        EXPECT_EQ(extra.magFilter, TextureFilter_Linear);
        EXPECT_EQ(extra.uWrap, TextureWrap_Repeat);
        EXPECT_EQ(extra.vWrap, TextureWrap_Repeat);

        std::vector<std::string> names;
        for (AtlasRegion* r : atlas.getRegions())
            names.push_back(r->name);
        EXPECT_EQ(names, (std::vector<std::string>{"head", "body", "arm", "hand", "dot"}));

        AtlasRegion* head = atlas.findRegion("head");
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->page, &parts);
        EXPECT_FLOAT_EQ(head->u, 0.0f);
        EXPECT_FLOAT_EQ(head->v, 0.0f);
        EXPECT_FLOAT_EQ(head->u2, 0.25f);
        EXPECT_FLOAT_EQ(head->v2, 0.25f);
        EXPECT_EQ(head->originalWidth, 64); // no offsets line: untrimmed = packed
        EXPECT_EQ(head->originalHeight, 32);

        AtlasRegion* body = atlas.findRegion("body");
        EXPECT_EQ(body->offsetX, 4);
        EXPECT_EQ(body->offsetY, 8);
        EXPECT_EQ(body->originalWidth, 40);
        EXPECT_EQ(body->originalHeight, 80);
        // 64 + 32 = 96: the packed width sets the UV, not the untrimmed width of 40.
        EXPECT_FLOAT_EQ(body->u2, 96.0f / 256);

        // A 90-degree region occupies height x width on the page.
        AtlasRegion* arm = atlas.findRegion("arm");
        EXPECT_EQ(arm->degrees, 90);
        EXPECT_FLOAT_EQ(arm->u, 100.0f / 256);
        EXPECT_FLOAT_EQ(arm->v, 10.0f / 128);
        // The packed size is 20 by 40, so the rotated region ends at 100 + 40 = 140 across and 10
        // + 20 = 30 down.
        EXPECT_FLOAT_EQ(arm->u2, 140.0f / 256);
        EXPECT_FLOAT_EQ(arm->v2, 30.0f / 128);

        EXPECT_EQ(atlas.findRegion("hand")->index, 2);
        AtlasRegion* dot = atlas.findRegion("dot");
        EXPECT_EQ(dot->page, &extra);
        EXPECT_FLOAT_EQ(dot->u, 8.0f / 64);
        EXPECT_FLOAT_EQ(dot->v2, 32.0f / 64);

        // A prefix and a different case both miss: the lookup needs the whole name, case included.
        EXPECT_EQ(atlas.findRegion("hea"), nullptr);
        EXPECT_EQ(atlas.findRegion("Head"), nullptr);
        EXPECT_TRUE(loader.unloaded.empty());
    }
    // The atlas was destroyed at the end of the inner block, which hands back one renderer object
    // per page, first page first.
    ASSERT_EQ(loader.unloaded.size(), 2u);
    EXPECT_EQ(loader.unloaded[0], &loader.objects[0]);
}

TEST(SpineAtlas, UVsUseThePageSizeTheLoaderLeaves)
{
    RecordingLoader loader;
    loader.forceWidth = 512;
    loader.forceHeight = 256;
    const char* text = "p.png\nsize: 256, 128\nr\nbounds: 64, 32, 64, 32\n";
    Atlas atlas(text, static_cast<int>(strlen(text)), "", &loader);
    ASSERT_EQ(atlas.getError(), "");
    EXPECT_EQ(loader.paths[0], "p.png"); // no folder: the page name alone
    AtlasRegion* r = atlas.findRegion("r");
    // With the size from the text this would be 64 / 256 = 0.25; the loader's 512 makes it 0.125.
    EXPECT_FLOAT_EQ(r->u, 64.0f / 512);
    EXPECT_FLOAT_EQ(r->v, 32.0f / 256);
    EXPECT_FLOAT_EQ(r->u2, 128.0f / 512);
    EXPECT_FLOAT_EQ(r->v2, 64.0f / 256);
}

// Older atlas text splits the bounds into "xy" and "size" and the trim into "orig" and "offset",
// and indents the region keys. "size" before the region name is the page size, after it the region
// size. A null loader is accepted, and the page then keeps the size from the text.
TEST(SpineAtlas, LegacyKeysAndDefaults)
{
    const char* text =
        "\nold.png\nsize: 100,100\nformat: RGBA8888\nrepeat: none\n"
        "a\n  rotate: false\n  xy: 10, 20\n  size: 30, 40\n  orig: 50, 60\n  offset: 5, 6\n  index: -1\n";
    Atlas atlas(text, static_cast<int>(strlen(text)), "dir", nullptr);
    ASSERT_EQ(atlas.getError(), "");
    AtlasPage* page = atlas.getPages()[0];
    EXPECT_EQ(page->minFilter, TextureFilter_Nearest); // the default when no filter line is given
    EXPECT_EQ(page->magFilter, TextureFilter_Nearest);
    AtlasRegion* a = atlas.findRegion("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->width, 30);
    EXPECT_EQ(a->originalWidth, 50);
    EXPECT_EQ(a->offsetY, 6);
    // (10 + 30) / 100, and below it (20 + 40) / 100.
    EXPECT_FLOAT_EQ(a->u2, 0.4f);
    EXPECT_FLOAT_EQ(a->v2, 0.6f);
}

TEST(SpineAtlas, UnknownPageSizeGivesZeroUVsInsteadOfDividingByZero)
{
    const char* text = "p.png\nr\nbounds: 1, 2, 3, 4\n";
    Atlas atlas(text, static_cast<int>(strlen(text)), "", nullptr);
    ASSERT_EQ(atlas.getError(), "");
    AtlasRegion* r = atlas.findRegion("r");
    // Compared exactly, so an infinity or NaN from a zero page size would fail.
    EXPECT_EQ(r->u, 0.0f);
    EXPECT_EQ(r->v2, 0.0f);
}

TEST(SpineAtlas, BadTextFailsCleanlyAndUnloadsWhatWasLoaded)
{
    const char* cases[] = {
        "p.png\nsize: 10, x\n", "p.png\nsize: 10, 10\nr\nbounds: 1, 2, 3\n",
        "p.png\nsize: 10, 10\nr\nrotate: sideways\n",
        "p.png\nsize: 10, 10\nr\nxy: 1, 1\n", // no size
    };
    for (const char* text : cases)
    {
        // A new loader for each case keeps the load and unload counts from adding up across cases.
        RecordingLoader loader;
        Atlas atlas(text, static_cast<int>(strlen(text)), "", &loader);
        EXPECT_NE(atlas.getError(), "") << text;
        EXPECT_TRUE(atlas.getPages().empty()) << text;
        EXPECT_TRUE(atlas.getRegions().empty()) << text;
        // Holds whether the text failed before or after the page was loaded: each load needs a
        // matching unload, and none means none.
        EXPECT_EQ(loader.unloaded.size(), loader.paths.size()) << text;
    }
    RecordingLoader loader;
    Atlas missing("/nonexistent/folder/none.atlas", &loader);
    EXPECT_NE(missing.getError().find("none.atlas"), std::string::npos);
    EXPECT_TRUE(loader.paths.empty());
}

TEST(SpineAtlas, RendererObjectDisposeRunsOnlyForADisposableEarlierObject)
{
    static int disposed = 0;
    // The static is initialised once per process, so it is reset here for repeated runs. Being
    // static also lets the lambdas use it without a capture.
    disposed = 0;
    int a = 0, b = 0;
    {
        AtlasPage page("p.png");
        page.setRendererObject(&a);
        page.setRendererObject(&b, [](void*) { ++disposed; });
        EXPECT_EQ(disposed, 0); // &a had no dispose function
        page.setRendererObject(&b, [](void*) { ++disposed; });
        EXPECT_EQ(disposed, 0); // same object
        // Replacing &b runs the function that was stored with it, not one belonging to the new
        // object.
        page.setRendererObject(&a);
        EXPECT_EQ(disposed, 1);
    }
    // The page was destroyed holding &a, which came without a dispose function, so the count stays
    // at 1.
    EXPECT_EQ(disposed, 1);
}
