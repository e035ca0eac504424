// A whole run of the generator into scratch folders, checked through decoders and parsers: every picture
// decodes at its size, every atlas region lies inside its page, every sound decodes at its length, a second
// run gives the same bytes, and the committed data/.gitignore names exactly what the generator makes.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "Music.h"
#include "tools/DatagenTestUtil.h"

using namespace DatagenTest;

namespace
{
// One generator run per test process, shared by the tests below.
const fs::path& Generated()
{
    static TempDir dir;
    static bool ran = false;
    static int status = -1;
    if (!ran)
    {
        ran = true;
        status = RunGenerator({"--out", (dir.Path() / "data").string()});
    }
    EXPECT_EQ(status, 0) << "the generator failed";
    static const fs::path root = dir.Path() / "data";
    return root;
}

std::vector<std::string> GeneratedWith(const std::string& suffix)
{
    std::vector<std::string> out;
    for (const std::string& f : ListFiles(Generated()))
        if (EndsWith(f, suffix))
            out.push_back(f);
    return out;
}

// The folders the game registers at start-up; a file outside them is found only by its path.
const char* kBootFolders[] = {"Fonts/",
                              "Music/",
                              "SFX/",
                              "SFX/CAT/",
                              "SFX/MAFIA BOOS FAST ATTACK/",
                              "Images/",
                              "Shaders/",
                              "Models/",
                              "Atlas/",
                              "Particles/",
                              "Archetypes/",
                              "Images/Cat_BG/",
                              "Atlas/controls_page_1/",
                              "Atlas/controls_page_2/",
                              "Atlas/language_settings/",
                              "Atlas/main_menu/",
                              "Atlas/mode_menu/",
                              "Atlas/pause_menu/",
                              "Atlas/settings_menu/",
                              "Atlas/sound_menu/",
                              "Images/Cat_Icons/",
                              "Images/Hacker_Icons/",
                              "Images/Mafia_Icons/",
                              "Images/Moth_Icons/",
                              "Images/Yokai_Icons/",
                              "Atlas/CorruptedLobby/",
                              "Atlas/FixedLobby/",
                              "StoryModeResources/StoryFrames/",
                              "StoryModeResources/LoadingScreen/",
                              "StoryModeResources/StoryBG/"};

std::string FolderOf(const std::string& rel)
{
    const size_t slash = rel.rfind('/');
    return slash == std::string::npos ? "" : rel.substr(0, slash + 1);
}

std::string NameOf(const std::string& rel)
{
    const size_t slash = rel.rfind('/');
    return slash == std::string::npos ? rel : rel.substr(slash + 1);
}

// ---- A small reader of the atlas text, independent of the skeleton runtime --------------------------------------

struct ParsedRegion
{
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    bool hasOffsets = false;
    int left = 0, bottom = 0, origW = 0, origH = 0;
};

struct ParsedPage
{
    std::string name;
    int w = 0, h = 0;
    std::string filter;
    std::vector<ParsedRegion> regions;
};

std::vector<int> Numbers(const std::string& values)
{
    std::vector<int> out;
    std::stringstream in(values);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(std::stoi(item));
    return out;
}

bool ParseAtlas(const std::string& text, std::vector<ParsedPage>& pages, std::string& error)
{
    std::stringstream in(text);
    std::string line;
    ParsedPage* page = nullptr;
    ParsedRegion* region = nullptr;
    bool expectPage = true;
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            expectPage = true;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
        {
            if (expectPage)
            {
                pages.push_back({});
                page = &pages.back();
                page->name = line;
                region = nullptr;
                expectPage = false;
            }
            else
            {
                page->regions.push_back({});
                region = &page->regions.back();
                region->name = line;
            }
            continue;
        }
        if (!page)
        {
            error = "entry before any page: " + line;
            return false;
        }
        const std::string key = line.substr(0, colon), value = line.substr(colon + 1);
        std::vector<int> n;
        if (key == "size" || key == "bounds" || key == "offsets")
            n = Numbers(value);
        if (!region)
        {
            if (key == "size" && n.size() == 2)
            {
                page->w = n[0];
                page->h = n[1];
            }
            else if (key == "filter")
                page->filter = value;
            else
            {
                error = "unexpected page entry: " + line;
                return false;
            }
        }
        else if (key == "bounds" && n.size() == 4)
        {
            region->x = n[0];
            region->y = n[1];
            region->w = n[2];
            region->h = n[3];
        }
        else if (key == "offsets" && n.size() == 4)
        {
            region->hasOffsets = true;
            region->left = n[0];
            region->bottom = n[1];
            region->origW = n[2];
            region->origH = n[3];
        }
        else
        {
            error = "unexpected region entry: " + line;
            return false;
        }
    }
    return true;
}

double ExpectedSeconds(const KRO::DataGen::Song& song)
{
    return std::llround(song.beats * 60.0 / song.bpm * 44100.0) / 44100.0;
}
} // namespace

TEST(GeneratedData, ASecondRunGivesTheSameFilesByteForByte)
{
    TempDir other;
    ASSERT_EQ(RunGenerator({"--out", (other.Path() / "data").string()}), 0);
    const std::vector<std::string> a = ListFiles(Generated()), b = ListFiles(other.Path() / "data");
    ASSERT_EQ(a, b);
    for (const std::string& f : a)
        EXPECT_TRUE(ReadBytes(Generated() / f) == ReadBytes(other.Path() / "data" / f)) << f;
}

TEST(GeneratedData, RunningAgainOverItsOwnOutputRewritesNothing)
{
    TempDir dir;
    const fs::path root = dir.Path() / "data";
    ASSERT_EQ(RunGenerator({"--out", root.string()}), 0);
    std::map<std::string, fs::file_time_type> before;
    for (const std::string& f : ListFiles(root))
        before[f] = fs::last_write_time(root / f);
    ASSERT_EQ(RunGenerator({"--out", root.string()}), 0);
    for (const auto& [f, time] : before)
        EXPECT_EQ(fs::last_write_time(root / f), time) << f;
}

TEST(GeneratedData, StampSkipsACurrentFolderAndRemakesADeletedFile)
{
    TempDir dir;
    const fs::path root = dir.Path() / "data", stamp = dir.Path() / "data.stamp";
    ASSERT_EQ(RunGenerator({"--out", root.string(), "--stamp", stamp.string()}), 0);
    ASSERT_TRUE(fs::exists(stamp));
    const auto listTime = fs::last_write_time(root / ".gitignore");

    // Current: nothing is touched, not even a file that differs in content but not in size.
    std::vector<uint8_t> click = ReadBytes(root / "SFX/CLICKING_1.wav");
    click.back() ^= 1;
    std::ofstream(root / "SFX/CLICKING_1.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(click.data()), static_cast<std::streamsize>(click.size()));
    ASSERT_EQ(RunGenerator({"--out", root.string(), "--stamp", stamp.string()}), 0);
    EXPECT_EQ(ReadBytes(root / "SFX/CLICKING_1.wav"), click);

    // A deleted asset is made again.
    fs::remove(root / "Images/KRO.png");
    ASSERT_EQ(RunGenerator({"--out", root.string(), "--stamp", stamp.string()}), 0);
    EXPECT_TRUE(fs::exists(root / "Images/KRO.png"));
    EXPECT_EQ(ReadBytes(root / "Images/KRO.png"), ReadBytes(Generated() / "Images/KRO.png"));
    EXPECT_EQ(fs::last_write_time(root / ".gitignore"), listTime);
}

TEST(GeneratedData, CommittedIgnoreListIsTheGeneratorsList)
{
    // The build keeps data/.gitignore in step with the generator (commit it with any generator change); a data
    // folder left by another generator version fails here, and every generated file must be on the list.
    EXPECT_EQ(ReadText(Generated() / ".gitignore"), ReadText(SourceData() / ".gitignore"));
    const std::string list = ReadText(Generated() / ".gitignore");
    for (const std::string& f : ListFiles(Generated()))
    {
        if (f != ".gitignore")
        {
            EXPECT_NE(list.find("\n/" + f + "\n"), std::string::npos) << f << " is generated but not ignored";
        }
    }
}

TEST(GeneratedData, TextDataStaysHandWritten)
{
    // Tables and scenes are committed; the generator must never write over them.
    for (const std::string& f : ListFiles(Generated()))
    {
        EXPECT_NE(f.rfind("Languages/", 0), 0u) << f;
        EXPECT_NE(f.rfind("Scenes/", 0), 0u) << f;
        EXPECT_NE(f.rfind("Shaders/", 0), 0u) << f;
        EXPECT_NE(f.rfind("Models/", 0), 0u) << f;
    }
}

TEST(GeneratedData, EngineFilesExistUnderTheNamesTheCodeUses)
{
    for (const char* f :
         {"Images/Default.png", "Images/KRO.png", "Images/noise_map.png", "Images/Play.png", "Images/Pause.png",
          "Images/Stop.png", "Fonts/Cynax_V1.ttf", "Fonts/Mars Landing.ttf", "Music/Menu_Music.mp3",
          "Music/Story_Music.wav", "Music/Yokai_Music.mp3", "Music/Moth_Music.mp3", "Music/Cat_Music.mp3",
          "Music/Mafia_Music.mp3", "SFX/CLICKING_1.wav", "SFX/SELECTING_SOUND.wav"})
        EXPECT_TRUE(fs::is_regular_file(Generated() / f)) << f;
    // The fonts are real TrueType files (they start with the sfnt version 1.0).
    for (const char* f : {"Fonts/Cynax_V1.ttf", "Fonts/Mars Landing.ttf"})
    {
        const std::vector<uint8_t> ttf = ReadBytes(Generated() / f);
        ASSERT_GT(ttf.size(), 4u) << f;
        EXPECT_EQ(ttf[0], 0);
        EXPECT_EQ(ttf[1], 1);
        EXPECT_EQ(ttf[2], 0);
        EXPECT_EQ(ttf[3], 0);
    }
}

TEST(GeneratedData, FileNamesInTheBootFoldersAreUnique)
{
    // Resources are found by file name alone, so two files of one name in the scanned folders would shadow
    // each other.
    const std::set<std::string> boot(std::begin(kBootFolders), std::end(kBootFolders));
    std::map<std::string, std::string> seen;
    for (const std::string& f : ListFiles(Generated()))
    {
        if (!boot.count(FolderOf(f)))
            continue;
        const auto [it, fresh] = seen.emplace(NameOf(f), f);
        EXPECT_TRUE(fresh) << f << " and " << it->second;
    }
}

TEST(GeneratedData, EveryPngDecodesAsRgbaAtItsSize)
{
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"Images/Default.png", {128, 128}}, {"Images/KRO.png", {128, 128}},      {"Images/noise_map.png", {256, 256}},
        {"Images/Play.png", {64, 64}},      {"Images/Pause.png", {64, 64}},      {"Images/Stop.png", {64, 64}},
        {"Images/HVLogo.png", {512, 512}},  {"Images/TeamLogo.png", {1024, 512}}};
    const std::vector<std::string> pngs = GeneratedWith(".png");
    ASSERT_GE(pngs.size(), sizes.size());
    for (const std::string& f : pngs)
    {
        const std::vector<uint8_t> bytes = ReadBytes(Generated() / f);
        int w = 0, h = 0, n = 0;
        ASSERT_TRUE(stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) << f;
        EXPECT_EQ(n, 4) << f;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << f;
        // Not blank: some pixel is visible.
        bool visible = false;
        for (int i = 0; i < w * h && !visible; ++i)
            visible = pixels[i * 4 + 3] != 0;
        EXPECT_TRUE(visible) << f;
        stbi_image_free(pixels);
        const auto expected = sizes.find(f);
        if (expected != sizes.end())
        {
            EXPECT_EQ(w, expected->second.first) << f;
            EXPECT_EQ(h, expected->second.second) << f;
        }
    }
}

TEST(GeneratedData, EveryAtlasParsesWithEachRegionInsideItsPage)
{
    const std::vector<std::string> atlases = GeneratedWith(".atlas");
    ASSERT_FALSE(atlases.empty());
    for (const std::string& f : atlases)
    {
        SCOPED_TRACE(f);
        std::vector<ParsedPage> pages;
        std::string error;
        ASSERT_TRUE(ParseAtlas(ReadText(Generated() / f), pages, error)) << error;
        ASSERT_FALSE(pages.empty());
        // Sprite atlases must show whole images; only skeleton atlases (under Spine/, or beside a skeleton
        // descriptor of the same name) may be trimmed.
        const bool skeletonAtlas =
            f.rfind("Spine/", 0) == 0 || fs::exists(Generated() / (f.substr(0, f.size() - 6) + ".spinedata"));
        for (const ParsedPage& page : pages)
        {
            SCOPED_TRACE(page.name);
            EXPECT_EQ(page.filter, " Linear, Linear");
            const std::vector<uint8_t> png = ReadBytes(Generated() / FolderOf(f) / page.name);
            int w = 0, h = 0, n = 0;
            ASSERT_TRUE(stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n));
            EXPECT_EQ(w, page.w);
            EXPECT_EQ(h, page.h);
            ASSERT_FALSE(page.regions.empty());
            for (size_t i = 0; i < page.regions.size(); ++i)
            {
                const ParsedRegion& r = page.regions[i];
                SCOPED_TRACE(r.name);
                EXPECT_GT(r.w, 0);
                EXPECT_GT(r.h, 0);
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.w, page.w);
                EXPECT_LE(r.y + r.h, page.h);
                if (r.hasOffsets)
                {
                    EXPECT_TRUE(skeletonAtlas);
                    EXPECT_LE(r.left + r.w, r.origW);
                    EXPECT_LE(r.bottom + r.h, r.origH);
                }
                for (size_t j = i + 1; j < page.regions.size(); ++j)
                {
                    const ParsedRegion& o = page.regions[j];
                    EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                        << "overlaps " << o.name;
                }
            }
        }
    }
}

TEST(GeneratedData, SkeletonDescriptorsNameFilesThatExist)
{
    const std::vector<std::string> descriptors = GeneratedWith(".spinedata");
    ASSERT_FALSE(descriptors.empty());
    for (const std::string& f : descriptors)
    {
        const std::string text = ReadText(Generated() / f);
        for (const char* key : {"\"jsonPath\": \"data/", "\"atlasFile\": \"data/"})
        {
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << f << " lacks " << key;
            const size_t start = at + std::strlen(key), end = text.find('"', start);
            EXPECT_TRUE(fs::is_regular_file(Generated() / text.substr(start, end - start)))
                << f << ": " << text.substr(start, end - start);
        }
    }
}

// The kodama prop's head rests on its body in the setup pose: the head picture's lower edge reaches well into
// the body picture (past the transparent margins round both drawings), so no gap shows at the neck, with
// either face.
TEST(GeneratedData, TheKodamasHeadSitsOnItsBody)
{
    const nlohmann::json skeleton = nlohmann::json::parse(ReadText(Generated() / "Atlas/kodama.json"), nullptr, false);
    ASSERT_TRUE(skeleton.is_object());
    std::map<std::string, std::pair<std::string, double>> bones; // name -> parent, y
    for (const auto& bone : skeleton["bones"])
        bones[bone["name"]] = {bone.value("parent", ""), bone.value("y", 0.0)};
    auto boneY = [&](std::string name)
    {
        double y = 0.0;
        for (; !name.empty() && bones.count(name); name = bones[name].first)
            y += bones[name].second;
        return y;
    };
    double bodyTop = 0.0;
    std::vector<double> headBottoms;
    for (const auto& skin : skeleton["skins"])
    {
        const nlohmann::json& attachments = skin["attachments"];
        if (attachments.contains("body"))
        {
            const nlohmann::json& body = attachments["body"]["body"];
            bodyTop = boneY("body") + body.value("y", 0.0) + body.value("height", 0.0) / 2;
        }
        if (attachments.contains("head"))
        {
            const nlohmann::json& head = attachments["head"]["head"];
            headBottoms.push_back(boneY("head") + head.value("y", 0.0) - head.value("height", 0.0) / 2);
        }
    }
    ASSERT_GT(bodyTop, 0.0);
    ASSERT_EQ(headBottoms.size(), 2u);
    for (double bottom : headBottoms)
    {
        EXPECT_LE(bottom, bodyTop - 12.0);
        EXPECT_GT(bottom, boneY("body")); // and the head still sits above the body's middle
    }
}

// The menus' backdrop keeps its moon away from the character screens' side labels ("Player 1" and the right
// label, at x -600 and 600, y 318 of the 1920 x 1080 view; the picture is half that size): hardly a bright
// pixel in a box round either label's place, while the moon itself is one elsewhere.
TEST(GeneratedData, TheMenuMoonLeavesTheSideLabelsClear)
{
    const std::vector<uint8_t> bytes = ReadBytes(Generated() / "Images/MenuBackground.png");
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, 960);
    ASSERT_EQ(h, 540);
    auto bright = [&](int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const stbi_uc* p = pixels + (y * w + x) * 4;
                count += (p[0] + p[1] + p[2]) > 3 * 120;
            }
        return count;
    };
    int all = 0;
    for (int cx : {180, 780}) // (+-600 + 960) / 2
    {
        EXPECT_LT(bright(cx - 110, 111 - 15, cx + 110, 111 + 15), 40) << "label at " << cx;
        all += bright(cx - 110, 111 - 15, cx + 110, 111 + 15);
    }
    EXPECT_GT(bright(0, 0, w, h), all + 500); // the moon
    stbi_image_free(pixels);
}

TEST(GeneratedData, WavFilesDecodeWithSdlAtTheirLength)
{
    for (const std::string& f : GeneratedWith(".wav"))
    {
        SCOPED_TRACE(f);
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV((Generated() / f).c_str(), &spec, &buffer, &length), nullptr) << SDL_GetError();
        EXPECT_EQ(spec.freq, 44100);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        const size_t frames = length / (2u * spec.channels);
        EXPECT_GT(frames, 441u); // longer than 10 ms
        // Audible, and short effects stay short.
        int peak = 0;
        const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
        for (size_t i = 0; i < length / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        // The match's "SILENCE.wav" (sent as the countdown begins) is silent by name and on purpose.
        if (f != "SFX/SILENCE.wav")
        {
            EXPECT_GT(peak, 3000);
        }
        if (f.rfind("SFX/", 0) == 0)
        {
            EXPECT_LT(frames, 44100u);
        }
        SDL_FreeWAV(buffer);
    }
}

TEST(GeneratedData, MusicDecodesThroughTheMixerAtEachLoopsExactLength)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    ASSERT_EQ(freq, 44100);
    const std::vector<KRO::DataGen::MusicTrack> tracks = KRO::DataGen::MusicTracks();
    ASSERT_EQ(tracks.size(), 6u);
    for (const KRO::DataGen::MusicTrack& t : tracks)
    {
        SCOPED_TRACE(t.fileName);
        Mix_Chunk* chunk = Mix_LoadWAV((Generated() / "Music" / t.fileName).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const double seconds = static_cast<double>(chunk->alen) / (freq * channels * 2.0);
        // The encoder's delay and padding are cut by the decoder, so the loop keeps its length.
        EXPECT_NEAR(seconds, ExpectedSeconds(t.song), 0.002);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_Quit();
}
