// The generator's building blocks, tested on small inputs: the painter, PNG encoding, the atlas packer, the WAV
// writer, the synthesiser and the output folder's safety rules.
#include <cmath>
#include <set>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "AtlasPacker.h"
#include "Canvas.h"
#include "Output.h"
#include "Synth.h"
#include "Wav.h"
#include "tools/DatagenTestUtil.h"

using namespace KRO::DataGen;
using namespace DatagenTest;

TEST(DatagenCanvas, CircleIsOpaqueInsideClearOutsideAndSoftOnItsRim)
{
    // Pixel (16, 16) has its centre at (16.5, 16.5), about 0.7 px from the circle's centre, and
    // pixel (2, 2) lies far beyond the 8 px radius.
    Canvas c(32, 32);
    c.FillCircle(16, 16, 8, Color::Hex("#ff0000"));
    EXPECT_FLOAT_EQ(c.Pixel(16, 16).a, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(16, 16).r, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(2, 2).a, 0.0f);
    // The pixel whose centre sits on the rim is half covered.
    const float rim = c.Pixel(23, 15).a; // centre (23.5, 15.5): 7.5 px from the circle's centre
    // Only the open range is checked, so the exact coverage value may change with the smoothing
    // method, but a hard edge of 0 or 1 fails.
    EXPECT_GT(rim, 0.0f);
    EXPECT_LT(rim, 1.0f);
}

TEST(DatagenCanvas, GradientRunsBetweenItsEnds)
{
    Canvas c(100, 1);
    c.FillRect(0, 0, 100, 1, Paint::Linear({0, 0}, Color::Hex("#000000"), {100, 0}, Color::Hex("#ffffff")));
    // The gradient is sampled at pixel centres: (0 + 0.5) / 100 = 0.005, then 49.5 / 100 = 0.495
    // and 99.5 / 100 = 0.995. The tolerance equals one pixel's step.
    EXPECT_NEAR(c.Pixel(0, 0).r, 0.005f, 0.01f);
    EXPECT_NEAR(c.Pixel(49, 0).r, 0.495f, 0.01f);
    EXPECT_NEAR(c.Pixel(99, 0).r, 0.995f, 0.01f);
}

TEST(DatagenCanvas, TransparentPixelsTakeTheirNeighboursColourButStayTransparent)
{
    // Columns 0..3 are painted and 4..7 stay clear. Pixel 5 is the second clear one, so the colour
    // has to travel further than the directly adjacent pixel.
    Canvas c(8, 1);
    c.FillRect(0, 0, 4, 1, Color::Hex("#20c040"));
    const std::vector<uint8_t> rgba = c.ToRGBA8();
    // Pixel 5 is clear: alpha 0, colour bled from the painted run so filtering shows no dark fringe.
    EXPECT_EQ(rgba[5 * 4 + 3], 0);
    EXPECT_EQ(rgba[5 * 4 + 0], 0x20);
    EXPECT_EQ(rgba[5 * 4 + 1], 0xc0);
    EXPECT_EQ(rgba[5 * 4 + 2], 0x40);
}

TEST(DatagenCanvas, PngDecodesToTheSamePixelsAndEncodesTheSameTwice)
{
    // The rounded corners and the vertical gradient put partial alpha and many different colours
    // into the picture, which a plain rectangle would not test.
    Canvas c(20, 10);
    c.FillRoundRect(2, 2, 18, 8, 3, Paint::Linear({0, 0}, Color::Hex("#6ec1e4"), {0, 10}, Color::Hex("#7a3b69")));
    const std::vector<uint8_t> png = c.EncodePng();
    EXPECT_EQ(png, c.EncodePng());
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the decoder return RGBA whatever the file stores, so the buffer
    // has the same layout as ToRGBA8: 20 * 10 * 4 = 800 bytes.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    const std::vector<uint8_t> expected = c.ToRGBA8();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels));
    // The decoder allocated this buffer, so it has to go back through the decoder's own free
    // function.
    stbi_image_free(pixels);
}

namespace
{
// Paints a solid rectangle and leaves a clear border of margin pixels on every side. Block(120,
// 30, 5) paints x 5..115 and y 5..25, which gives a trimming packer something to cut; margin 0
// fills the whole canvas.
Canvas Block(int w, int h, int margin)
{
    Canvas c(w, h);
    c.FillRect(static_cast<float>(margin), static_cast<float>(margin), static_cast<float>(w - margin),
               static_cast<float>(h - margin), Color::Hex("#f2d492"));
    return c;
}

// Regions are half-open, so ones that merely touch do not overlap: with a.x = 2 and a width of
// 120, a neighbour at x = 122 fails 122 < 122. Regions on different pages never overlap, whatever
// their coordinates.
bool Overlap(const AtlasRegion& a, const AtlasRegion& b)
{
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
} // namespace

TEST(DatagenAtlas, SpriteAtlasKeepsWholeImagesInAddOrderWithoutOverlap)
{
    AtlasPacker packer; // sprite atlas: no trimming
    packer.Add("wide", Block(120, 30, 5));
    packer.Add("tall", Block(30, 90, 5));
    packer.Add("small", Block(16, 16, 0));
    ASSERT_TRUE(packer.Pack("sprites"));
    // This has to stop the test on failure, because the lines below index the regions directly.
    ASSERT_EQ(packer.Regions().size(), 3u);
    EXPECT_EQ(packer.Regions()[0].name, "wide");
    EXPECT_EQ(packer.Regions()[1].name, "tall");
    for (const AtlasRegion& r : packer.Regions())
    {
        // If the clear margins were trimmed, "wide" would come out as 110 x 20 instead of 120 x
        // 30.
        EXPECT_EQ(r.width, r.originalWidth) << r.name;
        EXPECT_EQ(r.height, r.originalHeight) << r.name;
        EXPECT_EQ(r.offsetLeft, 0);
        EXPECT_EQ(r.offsetBottom, 0);
        const AtlasPage& page = packer.Pages()[static_cast<size_t>(r.page)];
        // Two free pixels are required between a region and each edge of its page, here at the
        // left and top, below at the right and bottom.
        EXPECT_GE(r.x, 2);
        EXPECT_GE(r.y, 2);
        EXPECT_LE(r.x + r.width + 2, page.width) << r.name;
        EXPECT_LE(r.y + r.height + 2, page.height) << r.name;
    }
    // Starting j at i + 1 checks each pair once: (0, 1), (0, 2) and (1, 2).
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_FALSE(Overlap(packer.Regions()[i], packer.Regions()[j]));
    // An offsets line describes what was cut off, so an untrimmed atlas has none.
    EXPECT_EQ(packer.AtlasText().find("offsets"), std::string::npos);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test. The page name is the name given to Pack plus ".png".
    EXPECT_EQ(packer.AtlasText().rfind("sprites.png\nsize: ", 0), 0u);
}

TEST(DatagenAtlas, TrimmedRegionsRecordWhatWasCut)
{
    AtlasOptions options;
    options.trim = true;
    AtlasPacker packer(options);
    Canvas c(40, 30);
    // The right and bottom ends are exclusive: 30 - 4 = 26 columns and 20 - 6 = 14 rows.
    c.FillRect(4, 6, 30, 20, Color::Hex("#ffffff")); // columns 4..29, rows 6..19
    packer.Add("part", c);
    ASSERT_TRUE(packer.Pack("skeleton"));
    const AtlasRegion* r = packer.Find("part");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 26);
    EXPECT_EQ(r->height, 14);
    EXPECT_EQ(r->offsetLeft, 4);
    // Canvas rows run downwards, but this offset counts from the bottom: the paint ends at row 20
    // of 30, so 10 rows were cut below it.
    EXPECT_EQ(r->offsetBottom, 30 - 20);
    EXPECT_EQ(r->originalWidth, 40);
    EXPECT_EQ(r->originalHeight, 30);
    // Bounds hold x, y, width and height on the page; offsets hold the left and bottom cut, then
    // the original width and height.
    EXPECT_NE(packer.AtlasText().find("part\nbounds: 2, 2, 26, 14\noffsets: 4, 10, 40, 30\n"), std::string::npos);
    // The packed pixels are the visible part of the image.
    EXPECT_FLOAT_EQ(packer.Pages()[0].image.Pixel(r->x, r->y).a, 1.0f);
    // This is the first column to the right of the region, which must stay clear so that nothing
    // bleeds in when the edge is filtered.
    EXPECT_FLOAT_EQ(packer.Pages()[0].image.Pixel(r->x + r->width, r->y).a, 0.0f);
}

TEST(DatagenAtlas, ManyImagesSpillOntoFurtherPages)
{
    AtlasOptions options;
    // Three 28 px blocks need 84 px, so at most two fit along each side of a 64 px page and four
    // on the whole page. Six blocks therefore need a second page.
    options.maxPageSize = 64;
    AtlasPacker packer(options);
    for (int i = 0; i < 6; ++i)
        packer.Add("block" + std::to_string(i), Block(28, 28, 0));
    ASSERT_TRUE(packer.Pack("many"));
    ASSERT_GE(packer.Pages().size(), 2u);
    EXPECT_EQ(packer.Pages()[1].fileName, "many_2.png");
    const std::string text = packer.AtlasText();
    EXPECT_NE(text.find("\nmany_2.png\n"), std::string::npos); // pages are separated by a blank line
}

TEST(DatagenAtlas, RefusesRepeatedNamesAndImagesLargerThanAPage)
{
    AtlasPacker twice;
    // Add reports nothing here; the repeated name shows up as a failed Pack.
    twice.Add("same", Block(8, 8, 0));
    twice.Add("same", Block(8, 8, 0));
    EXPECT_FALSE(twice.Pack("twice"));

    AtlasOptions options;
    options.maxPageSize = 64;
    AtlasPacker big(options);
    // Only the width is too large (100 against 64); the height alone would fit.
    big.Add("huge", Block(100, 10, 0));
    EXPECT_FALSE(big.Pack("big"));
}

TEST(DatagenWav, SdlReadsBackFormatAndSamples)
{
    Sound s;
    s.channels = 2;
    // With two channels the values are interleaved, so these six make three frames.
    s.samples = {0.0f, 0.5f, -0.5f, 1.5f /* clipped */, 0.25f, -1.0f};
    const std::vector<uint8_t> wav = EncodeWav(s);
    // A 44 byte header is followed by six samples of 2 bytes each.
    ASSERT_EQ(wav.size(), 44u + 12u);
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL_RWFromConstMem reads from the vector in place, so wav must stay alive until loading is
    // done. The argument 1 tells SDL to close the stream itself, also on failure.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec, &buffer, &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // The length must be right before pcm[5] is read, since that is the last of the six samples.
    ASSERT_EQ(length, 12u);
    const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
    // Samples scale by 32767 and round: 0.5 gives 16383.5, which becomes 16384. The value 1.5 is
    // clipped to 1.0 first, and -1.0 gives -32767, not -32768.
    EXPECT_EQ(pcm[1], 16384);
    EXPECT_EQ(pcm[2], -16384);
    EXPECT_EQ(pcm[3], 32767);
    EXPECT_EQ(pcm[5], -32767);
    SDL_FreeWAV(buffer);
}

namespace
{
// Largest absolute sample over all channels; an empty sound gives 0.
float Peak(const Sound& s)
{
    float p = 0;
    for (float v : s.samples)
        p = std::max(p, std::fabs(v));
    return p;
}

// Energy of the first and last tenth: a sound effect must die away, not stop dead.
float EdgeRms(const Sound& s, bool tail)
{
    // Below ten samples n is 0, the loop does not run and the result is 0; the divisor is then
    // replaced by 1 to avoid 0 / 0.
    const size_t n = s.samples.size() / 10;
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // The tail is read backwards from the last sample; the order makes no difference to a sum
        // of squares.
        const float v = s.samples[tail ? s.samples.size() - 1 - i : i];
        sum += v * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(n ? n : 1)));
}
} // namespace

TEST(DatagenSynth, EffectVoicesAreAudibleBoundedAndFadeOut)
{
    const struct
    {
        const char* name;
        Sound sound;
        // Each window is 0.01 s either side of the expected length, for example 0.07..0.09 for the
        // 0.08 s blip.
        double minSeconds, maxSeconds;
    } cases[] = {
        {"blip", Blip(1200, 800, 0.08f, Wave::Square, 0.6f), 0.07, 0.09},
        {"light hit", Hit(0.0f, 1), 0.17, 0.19},
        {"heavy hit", Hit(1.0f, 1), 0.42, 0.44},
        {"whoosh", Whoosh(0.3f, 300, 3000, 7), 0.29, 0.31},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sound.channels, 1);
        EXPECT_GE(c.sound.Seconds(), c.minSeconds);
        EXPECT_LE(c.sound.Seconds(), c.maxSeconds);
        EXPECT_GT(Peak(c.sound), 0.3f);
        EXPECT_LE(Peak(c.sound), 1.0f);
        // A sound peaking at 0.6 must have an RMS below 0.12 over its last tenth.
        EXPECT_LT(EdgeRms(c.sound, true), Peak(c.sound) * 0.2f);
    }
}

TEST(DatagenSynth, SameSeedSameNoiseOtherSeedOtherNoise)
{
    // The samples are compared exactly, so any random state carried over from one call to the next
    // would fail here. The strength stays at 0.5 throughout, leaving the seed as the only
    // difference below.
    EXPECT_EQ(Hit(0.5f, 3).samples, Hit(0.5f, 3).samples);
    EXPECT_NE(Hit(0.5f, 3).samples, Hit(0.5f, 4).samples);
}

TEST(DatagenSynth, SongLoopsWithoutAJumpAtItsSeam)
{
    Song song;
    song.bpm = 120;
    song.beats = 4;
    // A long note across the loop end: its tail must continue at the start of the file.
    song.notes.push_back({3.0, 2.0, 60, 1.0f, Instrument::Pad});
    song.notes.push_back({0.0, 0.5, 36, 1.0f, Instrument::Kick});
    const Sound s = RenderSong(song);
    ASSERT_EQ(s.channels, 2);
    // At 120 bpm a beat lasts 0.5 s, so four take 2 s, or 88200 frames at 44100 Hz. The pad ends
    // at beat 5 and must not lengthen the file.
    ASSERT_EQ(s.Frames(), 88200u); // four beats at 120 bpm
    EXPECT_LE(Peak(s), 0.9f);
    // The step from the last frame to the first is no larger than the largest step inside the file.
    float largest = 0;
    // Stepping by 2 compares left samples with left samples; neighbouring entries belong to
    // different channels.
    for (size_t i = 2; i < s.samples.size(); i += 2)
        largest = std::max(largest, std::fabs(s.samples[i] - s.samples[i - 2]));
    // Index size - 2 is the left sample of the last frame.
    const float seam = std::fabs(s.samples[0] - s.samples[s.samples.size() - 2]);
    EXPECT_LE(seam, largest);
}

TEST(DatagenOutput, AcceptsOnlyPlainRelativePaths)
{
    // Spaces and bare file names are accepted. Refused are empty and absolute paths, "." and ".."
    // parts wherever they stand, empty parts from a doubled or trailing slash, and backslashes.
    const struct
    {
        const char* path;
        bool ok;
    } cases[] = {{"Images/Default.png", true},
                 {"Fonts/Mars Landing.ttf", true},
                 {"a", true},
                 {"", false},
                 {"/etc/passwd", false},
                 {"../x", false},
                 {"Images/../x", false},
                 {"./x", false},
                 {"Images//x", false},
                 {"Images/", false},
                 {"Images\\x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeRelativePath(c.path), c.ok) << c.path;
}

TEST(DatagenOutput, WritesListsAndRemovesOnlyFilesItMadeBefore)
{
    TempDir dir;
    // The root sits one level below the temporary folder, so a path that climbs out with ".."
    // still lands where the test can look for it.
    const fs::path root = dir.Path() / "data";
    fs::create_directories(root / "Images");
    {
        std::ofstream(root / "Images" / "Old.png") << "old";
        std::ofstream(root / "Images" / "Mine.png") << "mine";
        std::ofstream(dir.Path() / "outside.txt") << "outside";
        // The ignore file doubles as the record of earlier output. Its three lines are a plain
        // file, a wildcard that would also match Mine.png, and a path leading out of the root.
        std::ofstream(root / ".gitignore") << "/Images/Old.png\n/Images/*.png\n/../outside.txt\n";
    }
    Output out(root);
    EXPECT_TRUE(out.WriteText("Images/New.png", "new"));
    EXPECT_FALSE(out.WriteText("../escape.png", "x"));
    // The same path may be written only once per run, so this call fails although the first one
    // succeeded.
    EXPECT_FALSE(out.WriteText("Images/New.png", "twice"));
    EXPECT_TRUE(out.Failed());

    // A new Output carries neither the failure nor the written paths of the first, so
    // Images/New.png is accepted again even though it is already on disk.
    Output clean(root);
    EXPECT_TRUE(clean.WriteText("Images/New.png", "new"));
    EXPECT_TRUE(clean.Finish());
    EXPECT_FALSE(fs::exists(root / "Images" / "Old.png")); // listed before, not made now
    EXPECT_TRUE(fs::exists(root / "Images" / "Mine.png")); // never listed by name
    EXPECT_TRUE(fs::exists(dir.Path() / "outside.txt"));   // outside the folder
    EXPECT_FALSE(fs::exists(dir.Path() / "escape.png"));
    const std::string list = ReadText(root / ".gitignore");
    // The line breaks on both sides make sure the entry is a whole line, not part of a longer
    // path.
    EXPECT_NE(list.find("\n/Images/New.png\n"), std::string::npos);
    EXPECT_EQ(list.find("Old.png"), std::string::npos);
}
