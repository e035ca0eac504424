// The fighters' data, checked against the one table of names the fighters use (Game/Fighters/
// KROFighterDataNames.h): every skeleton loads with our runtime, has the skins, animations and events its
// character's states rely on, with moves of fighting-game length; every sound decodes, short and unclipped;
// every archetype is in place with its components; the projectile and effect skeleton has what the
// projectiles and the effect table name.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "Engine/Animation/spine/spine.h"
#include "Game/Fighters/KROFighterDataNames.h"
#include "tools/DatagenTestUtil.h"

using namespace DatagenTest;
using KRO::FighterData::Character;
using Json = nlohmann::json;

namespace
{
// The data folder the build's generator run keeps current: the files the game reads. (The generator's own
// tests run it into scratch folders; these check what it made, so they read the real folder.)
const fs::path& Generated()
{
    static const fs::path root = SourceData();
    return root;
}

class PageSizeLoader : public spine::TextureLoader
{
  public:
    void load(spine::AtlasPage& page, const spine::String& path) override
    {
        int w = 0, h = 0, n = 0;
        if (stbi_info(path.c_str(), &w, &h, &n))
        {
            page.width = w;
            page.height = h;
        }
    }
    void unload(void*) override {}
};

// A skeleton read the way the engine reads it: its descriptor, then the atlas and the JSON it names.
struct LoadedSkeleton
{
    PageSizeLoader loader;
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
    std::string error;

    explicit LoadedSkeleton(const std::string& descriptorName)
    {
        const Json descriptor = Json::parse(ReadText(Generated() / "Atlas" / descriptorName), nullptr, false);
        if (!descriptor.is_object() || !descriptor.contains("jsonPath") || !descriptor.contains("atlasFile"))
        {
            error = "unreadable descriptor";
            return;
        }
        // The descriptor's paths are relative to the game's folder, whose data folder is ours here.
        const fs::path base = Generated().parent_path();
        atlas = std::make_unique<spine::Atlas>((base / descriptor["atlasFile"].get<std::string>()).string(), &loader);
        spine::SkeletonJson json(atlas.get());
        data.reset(json.readSkeletonDataFile((base / descriptor["jsonPath"].get<std::string>()).string()));
        error = json.getError();
    }
};

// Event names of an animation with their times.
std::multimap<std::string, float> EventsOf(spine::Animation& animation)
{
    std::multimap<std::string, float> out;
    for (spine::Timeline* timeline : animation.getTimelines())
        if (auto* events = dynamic_cast<spine::EventTimeline*>(timeline))
            for (const spine::Event* e : events->getEvents())
                out.insert({e->getData().getName(), e->getTime()});
    return out;
}

std::string Str(std::string_view s)
{
    return std::string(s);
}

// Every file below the data folder by file name (names are unique there, a check of its own).
const std::map<std::string, fs::path>& FilesByName()
{
    static const std::map<std::string, fs::path> files = []
    {
        std::map<std::string, fs::path> m;
        for (const std::string& f : ListFiles(Generated()))
            m[fs::path(f).filename().string()] = Generated() / f;
        return m;
    }();
    return files;
}

} // namespace

namespace KRO::FighterData
{
// Test names and failure messages show the character, not its bytes.
void PrintTo(const Character& c, std::ostream* os)
{
    *os << c.type;
}
} // namespace KRO::FighterData

namespace
{
class FighterData : public testing::TestWithParam<Character>
{
};

std::string NameOf(const testing::TestParamInfo<Character>& info)
{
    return Str(info.param.type);
}

TEST_P(FighterData, SkeletonLoadsWithBothSkinsAndEveryAttachmentInItsPage)
{
    const Character& c = GetParam();
    LoadedSkeleton s(Str(c.skeleton));
    ASSERT_NE(s.data, nullptr) << s.error;
    ASSERT_NE(s.data->getDefaultSkin(), nullptr);
    // Parts that look the same in both skins are drawn once, in the default skin.
    EXPECT_FALSE(s.data->getDefaultSkin()->getAttachments().empty());
    for (std::string_view skin : KRO::FighterData::kSkins)
        EXPECT_NE(s.data->findSkin(Str(skin)), nullptr) << skin;
    // Every region the atlas holds lies inside its page, and the skins use only regions of the atlas
    // (the reader refuses a missing one), so every attachment samples its own picture.
    for (spine::AtlasRegion* r : s.atlas->getRegions())
    {
        SCOPED_TRACE(r->name);
        ASSERT_NE(r->page, nullptr);
        EXPECT_GT(r->page->width, 0);
        EXPECT_LE(r->x + r->width, r->page->width);
        EXPECT_LE(r->y + r->height, r->page->height);
    }
    // At least one weighted mesh (tail, wings, cloth or coat) and no bounding boxes anywhere.
    int weighted = 0, boxes = 0;
    std::vector<spine::Skin*> skins = {s.data->getDefaultSkin()};
    for (std::string_view skin : KRO::FighterData::kSkins)
        skins.push_back(s.data->findSkin(Str(skin)));
    for (spine::Skin* skin : skins)
        for (const auto& entry : skin->getAttachments())
        {
            if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(entry.attachment))
                weighted += mesh->getBones().empty() ? 0 : 1;
            if (dynamic_cast<spine::BoundingBoxAttachment*>(entry.attachment))
                ++boxes;
        }
    EXPECT_GE(weighted, 1);
    EXPECT_EQ(boxes, 0);
}

// The standing fighter fills about its body box (x -500..500, y 0..1000), feet on the origin, facing left.
TEST_P(FighterData, IdleFillsTheBodyBoxWithTheFeetAtTheOrigin)
{
    const Character& c = GetParam();
    LoadedSkeleton s(Str(c.skeleton));
    ASSERT_NE(s.data, nullptr) << s.error;
    for (std::string_view skinName : KRO::FighterData::kSkins)
    {
        SCOPED_TRACE(skinName);
        spine::Skeleton skeleton(s.data.get());
        skeleton.setSkin(Str(skinName));
        skeleton.setSlotsToSetupPose();
        s.data->findAnimation("Idle")->apply(skeleton, 0.0f);
        skeleton.updateWorldTransform();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (spine::Slot* slot : skeleton.getDrawOrder())
        {
            std::vector<float> v;
            if (auto* region = dynamic_cast<spine::RegionAttachment*>(slot->getAttachment()))
            {
                v.resize(8);
                region->computeWorldVertices(*slot, v.data(), 0);
            }
            else if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(slot->getAttachment()))
            {
                v.resize(mesh->getWorldVerticesLength());
                mesh->computeWorldVertices(*slot, 0, v.size(), v.data(), 0, 2);
            }
            for (size_t i = 0; i + 1 < v.size(); i += 2)
            {
                x0 = std::min(x0, v[i]);
                x1 = std::max(x1, v[i]);
                y0 = std::min(y0, v[i + 1]);
                y1 = std::max(y1, v[i + 1]);
            }
        }
        // These are the parts' quads, transparent corners included, so the margins are generous.
        EXPECT_NEAR(y0, 0.0f, 100.0f) << "feet on the origin";
        EXPECT_GT(y1, 900.0f);
        EXPECT_LT(y1, 1450.0f);
        EXPECT_GT(x0, -750.0f);
        EXPECT_LT(x1, 750.0f);
        EXPECT_GT(x1 - x0, 400.0f);
    }
}

TEST_P(FighterData, HasEveryAnimationItsStatesPlayOrTime)
{
    const Character& c = GetParam();
    LoadedSkeleton s(Str(c.skeleton));
    ASSERT_NE(s.data, nullptr) << s.error;
    for (const auto* list : {&c.played, &c.durations})
        for (std::string_view name : *list)
        {
            spine::Animation* a = s.data->findAnimation(Str(name));
            ASSERT_NE(a, nullptr) << "missing animation \"" << name << "\"";
            EXPECT_GT(a->getDuration(), 0.05f) << name;
            EXPECT_LT(a->getDuration(), 2.0f) << name;
        }
    EXPECT_NE(s.data->findAnimation("Win"), nullptr);
    // A cross-fade naming a missing animation never applies: both ends of every one must exist.
    for (const auto& [from, to] : c.mixes)
    {
        EXPECT_NE(s.data->findAnimation(Str(from)), nullptr) << "mix from " << from;
        EXPECT_NE(s.data->findAnimation(Str(to)), nullptr) << "mix to " << to;
    }
    EXPECT_FALSE(c.mixes.empty());
}

TEST_P(FighterData, AttacksCarryTheirEventsInOrderWithFinBeforeTheEnd)
{
    const Character& c = GetParam();
    LoadedSkeleton s(Str(c.skeleton));
    ASSERT_NE(s.data, nullptr) << s.error;
    for (std::string_view name : c.attacks)
    {
        SCOPED_TRACE(name);
        spine::Animation* a = s.data->findAnimation(Str(name));
        ASSERT_NE(a, nullptr);
        // A fighting game's timing: quick attacks about 0.3-0.5 s, heavy ones up to about a second.
        EXPECT_GE(a->getDuration(), 0.3f);
        EXPECT_LE(a->getDuration(), 1.05f);
        const auto events = EventsOf(*a);
        for (const char* e : {"prep", "recovery", "fin"})
            ASSERT_EQ(events.count(e), 1u) << e;
        const float prep = events.find("prep")->second, recovery = events.find("recovery")->second,
                    fin = events.find("fin")->second;
        EXPECT_LT(prep, recovery);
        EXPECT_LT(recovery, fin);
        EXPECT_LT(fin, a->getDuration()) << "a looping entry would fire it twice";
        if (events.count("hit"))
        {
            const float hit = events.find("hit")->second;
            EXPECT_GE(hit, prep);
            EXPECT_LE(hit, recovery);
        }
    }
}

TEST_P(FighterData, HitIsInExactlyTheListedAnimations)
{
    const Character& c = GetParam();
    LoadedSkeleton s(Str(c.skeleton));
    ASSERT_NE(s.data, nullptr) << s.error;
    const std::set<std::string> expected(c.hits.begin(), c.hits.end());
    std::set<std::string> found;
    for (spine::Animation* a : s.data->getAnimations())
    {
        const size_t hits = EventsOf(*a).count("hit");
        if (hits)
            found.insert(a->getName());
        EXPECT_LE(hits, 1u) << a->getName();
    }
    EXPECT_EQ(found, expected);
}

TEST_P(FighterData, OtherEventsSitWhereTheCodeWaitsForThem)
{
    const Character& c = GetParam();
    LoadedSkeleton s(Str(c.skeleton));
    ASSERT_NE(s.data, nullptr) << s.error;
    for (const KRO::FighterData::EventAt& e : c.events)
    {
        spine::Animation* a = s.data->findAnimation(Str(e.animation));
        ASSERT_NE(a, nullptr) << e.animation;
        const auto events = EventsOf(*a);
        EXPECT_GE(events.count(Str(e.event)), 1u) << e.event << " in " << e.animation;
        if (e.event == "footstep")
        {
            EXPECT_EQ(events.count("footstep"), 2u) << "one per foot in " << e.animation;
        }
    }
    // A throw makes the thrower invincible until its recovery, so it must come before that.
    for (spine::Animation* a : s.data->getAnimations())
    {
        const auto events = EventsOf(*a);
        if (events.count("throw"))
        {
            ASSERT_EQ(events.count("recovery"), 1u) << a->getName();
            EXPECT_LT(events.find("throw")->second, events.find("recovery")->second) << a->getName();
        }
    }
}

TEST_P(FighterData, EverySoundIsThereShortAndUnclipped)
{
    const Character& c = GetParam();
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (std::string_view name : c.sounds)
    {
        SCOPED_TRACE(name);
        auto it = FilesByName().find(Str(name));
        ASSERT_NE(it, FilesByName().end()) << "no such file under data/";
        EXPECT_EQ(fs::relative(it->second, Generated()).generic_string().rfind("SFX/", 0), 0u);
        if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3")
        {
            const std::vector<uint8_t> head = ReadBytes(it->second);
            ASSERT_GT(head.size(), 3u);
            EXPECT_TRUE((head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
                        (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))
                << "not an MP3";
        }
        // Decoded as the game decodes it: short, audible, peaking near -1 dBFS and never at full scale.
        Mix_Chunk* chunk = Mix_LoadWAV(it->second.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t samples = chunk->alen / 2;
        int peak = 0;
        for (size_t i = 0; i < samples; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        const double seconds = samples / (2.0 * 44100.0);
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 0.85);
        EXPECT_LT(peak, 32000) << "clipped";
        EXPECT_GT(peak, 0.3 * 32767) << "too quiet";
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

TEST_P(FighterData, ArchetypeHoldsTheComponentsInTheRecommendedOrder)
{
    const Character& c = GetParam();
    const Json arch = Json::parse(ReadText(SourceData() / "Archetypes" / Str(c.archetype)), nullptr, false);
    ASSERT_TRUE(arch.is_object()) << c.archetype;
    std::vector<std::string> types;
    for (const Json& comp : arch["components"])
        types.push_back(comp.value("_type", ""));
    const std::vector<std::string> expected = {"TransformComp",      "RigidBody", "Collider",  "SkeletonAnimComp",
                                               "SkeletonRenderable", "AudioComp", "InputComp", Str(c.type)};
    EXPECT_EQ(types, expected);
    const Json& comps = arch["components"];
    EXPECT_EQ(comps[3]["spineData"], Str(c.skeleton));
    EXPECT_EQ(comps[2]["Position"], Json::array({0.0, 500.0, 0.0}));
    EXPECT_EQ(comps[2]["Scale"], Json::array({1000.0, 1000.0}));
    for (const char* key : {"Color R", "Color G", "Color B", "Color A"})
        EXPECT_TRUE(comps[4].contains(key)) << key;
    // The Cat's code sets no object scale: the archetype's is the one it plays at.
    const float scale = comps[0]["Scale"][0].get<float>();
    EXPECT_GT(scale, 0.2f);
    EXPECT_LT(scale, 0.5f);
    EXPECT_FALSE(comps[7].contains("Brain"));
}

TEST_P(FighterData, ProjectilesPickAnAnimationOfTheEffectsSkeleton)
{
    const Character& c = GetParam();
    LoadedSkeleton vfx(Str(KRO::FighterData::kEffectsSkeleton));
    ASSERT_NE(vfx.data, nullptr) << vfx.error;
    for (std::string_view name : c.projectiles)
    {
        SCOPED_TRACE(name);
        const Json arch = Json::parse(ReadText(SourceData() / "Archetypes" / (Str(name) + ".arch")), nullptr, false);
        ASSERT_TRUE(arch.is_object());
        const Json* bullet = nullptr;
        for (const Json& comp : arch["components"])
            if (comp.value("_type", "") == "Bullet")
                bullet = &comp;
        ASSERT_NE(bullet, nullptr);
        const int skin = bullet->value("Skin", 1);
        ASSERT_GE(skin, 0);
        ASSERT_LT(static_cast<size_t>(skin), vfx.data->getAnimations().size());
        EXPECT_EQ(bullet->value("SpineDataFile", ""), Str(KRO::FighterData::kEffectsSkeleton));
        EXPECT_GT(bullet->value("Lifetime", 0.0), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, FighterData, testing::ValuesIn(KRO::FighterData::Characters()), NameOf);

TEST(FighterDataYokai, BlockHoldsItsGuardBetweenTheLoopPoints)
{
    LoadedSkeleton s("yokai skeleton.spinedata");
    ASSERT_NE(s.data, nullptr) << s.error;
    spine::Animation* block = s.data->findAnimation("Block");
    ASSERT_NE(block, nullptr);
    EXPECT_GT(block->getDuration(), 0.8f);
    // The state sets the time back from past 0.8 s to 0.34 s: the pose there must be the raised guard at
    // both ends, so the jump does not show, and clearly not the stance it starts from.
    spine::Skeleton skeleton(s.data.get());
    auto handAt = [&](float t)
    {
        skeleton.setToSetupPose();
        block->apply(skeleton, t);
        skeleton.updateWorldTransform();
        spine::Bone* hand = skeleton.findBone("handF");
        return std::pair<float, float>(hand->getWorldX(), hand->getWorldY());
    };
    const auto start = handAt(0.0f), from = handAt(0.34f), to = handAt(0.8f);
    EXPECT_NEAR(from.first, to.first, 2.0f);
    EXPECT_NEAR(from.second, to.second, 2.0f);
    EXPECT_GT(std::hypot(from.first - start.first, from.second - start.second), 60.0f);
}

TEST(FightEffects, TheTableNamesEffectsWhoseAnimationsExist)
{
    LoadedSkeleton vfx(Str(KRO::FighterData::kEffectsSkeleton));
    ASSERT_NE(vfx.data, nullptr) << vfx.error;
    for (std::string_view name : KRO::FighterData::kProjectileHitAnimations)
    {
        spine::Animation* a = vfx.data->findAnimation(Str(name));
        ASSERT_NE(a, nullptr) << name;
    }
    const Json table = Json::parse(ReadText(SourceData() / "VFXEvents.json"), nullptr, false);
    ASSERT_TRUE(table.is_array());
    std::set<std::string> events;
    int timerEnds = 0;
    for (const Json& record : table)
    {
        const std::string event = record.value("sourceEvent", "");
        SCOPED_TRACE(event);
        events.insert(event);
        EXPECT_GT(record.value("maxAlive", 0), 0);
        const std::string archName = record.value("archName", "");
        const Json arch = Json::parse(ReadText(SourceData() / "Archetypes" / archName), nullptr, false);
        ASSERT_TRUE(arch.is_object()) << archName;
        std::string animation;
        for (const Json& comp : arch["components"])
        {
            if (comp.value("_type", "") == "VFX")
                animation = comp.value("animationName", "");
            if (comp.value("_type", "") == "SkeletonAnimComp")
            {
                EXPECT_EQ(comp.value("spineData", ""), Str(KRO::FighterData::kEffectsSkeleton));
            }
        }
        spine::Animation* a = vfx.data->findAnimation(animation);
        ASSERT_NE(a, nullptr) << animation;
        // Effects are short.
        EXPECT_GE(a->getDuration(), 0.2f);
        EXPECT_LE(a->getDuration(), 0.65f);
        timerEnds += static_cast<int>(EventsOf(*a).count("Timer ends"));
    }
    std::set<std::string> expected;
    for (std::string_view e : KRO::FighterData::kEffectEvents)
        expected.insert(Str(e));
    EXPECT_EQ(events, expected);
    EXPECT_GE(timerEnds, 1);
}

} // namespace
