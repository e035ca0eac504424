/*
 * Builds a two-character scene by editing the JSON of the two-fighter test scene, and fills the
 * resource manager with the skeletons such a scene names. The skeletons come either from memory or
 * from the generated data, read without textures. Both ways register them under the names in the
 * character profiles, the same names the scene text gets, so they belong in place before the scene
 * is loaded.
 */
#include "Fight/CharacterScenes.h"

#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Fight/FrameDriver.h"
#include "Fight/SkeletonBuilder.h"
#include "Game/Fighters/KROCharacterProfiles.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace KROTest::Fight
{

namespace
{

// Atlas pages keep their sizes from the atlas file and get no texture.
class NoTextures : public spine::TextureLoader
{
  public:
    void load(spine::AtlasPage&, const spine::String&) override {}
    void unload(void*) override {}
};

// An atlas keeps a pointer to its loader and calls it again when it is destroyed, so the loader is
// one static object that outlives the function that made the atlas.
NoTextures& Loader()
{
    static NoTextures loader;
    return loader;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string CharacterPairScene(const std::string& player1Type, const std::string& player2Type,
                               const std::string& player1Comp, const std::string& player2Comp)
{
    // A type that matches none of the four profiles keeps the skeleton TwoFighterScene gave it.
    nlohmann::json scene = nlohmann::json::parse(TwoFighterScene(player1Type));
    for (auto& object : scene["spaces"][0]["children"])
    {
        const std::string name = object.value("name", "");
        if (name != "Player1" && name != "Player2")
            continue;
        auto& comps = object["components"];
        const std::string& type = name == "Player1" ? player1Type : player2Type;
        // The fighter block is the last component FighterObject writes, so back() is the one to
        // retype.
        comps.back()["_type"] = type;
        // The skeleton component reads its file before the fighter could name it, as in the archetypes.
        for (int id = 0; id < 4; ++id)
            if (type == KRO::Characters::ById(id)->mType)
                for (auto& comp : comps)
                    if (comp.value("_type", "") == "SkeletonAnimComp")
                        comp["spineData"] = KRO::Characters::ById(id)->mSkeleton;
        const std::string& comp = name == "Player1" ? player1Comp : player2Comp;
        // Inserting at end() - 1 keeps the fighter block last: skeleton, fighter becomes skeleton,
        // control component, fighter.
        if (!comp.empty())
            comps.insert(comps.end() - 1, nlohmann::json{{"_type", comp}});
    }
    return scene.dump();
}

void RegisterCharacterSkeletons(float length)
{
    for (int id = 0; id < 4; ++id)
    {
        const KRO::Characters::Profile* p = KRO::Characters::ById(id);
        CharacterSkeleton(p->mType, length).Register(p->mSkeleton);
    }
    EffectsSkeleton().Register("VFX.spinedata");
}

bool RegisterDataSkeleton(const std::string& resourceName)
{
    // With exceptions off, a missing file (empty text) and malformed JSON both give a value that
    // is not an object, so one check covers them.
    const nlohmann::json descriptor = nlohmann::json::parse(ReadFile("data/Atlas/" + resourceName), nullptr, false);
    if (!descriptor.is_object() || !descriptor.contains("jsonPath") || !descriptor.contains("atlasFile"))
    {
        std::fprintf(stderr, "no skeleton descriptor data/Atlas/%s\n", resourceName.c_str());
        return false;
    }
    auto* atlas = new spine::Atlas(descriptor["atlasFile"].get<std::string>().c_str(), &Loader());
    spine::SkeletonJson reader(atlas);
    const std::string text = ReadFile(descriptor["jsonPath"].get<std::string>());
    spine::SkeletonData* skeleton = reader.readSkeletonData(text.c_str(), text.size());
    if (!skeleton)
    {
        std::fprintf(stderr, "skeleton %s refused: %s\n", resourceName.c_str(), reader.getError().c_str());
        // Until the SpineData takes it over below, the atlas is owned here and has to be freed by
        // hand.
        delete atlas;
        return false;
    }
    auto* data = KRO::GetInstance<KRO::Factory>()->Create<KRO::SpineData>();
    data->mAtlas.reset(atlas);
    data->mSkeletonData.reset(skeleton);
    data->mStateData.reset(new spine::AnimationStateData(skeleton));
    auto* resource = KRO::GetInstance<KRO::ResourceManager>()->GetResource<KRO::SpineData>(resourceName.c_str());
    resource->SetRawResource(data, true);
    return true;
}

bool RegisterDataSkeletons()
{
    bool ok = RegisterDataSkeleton("VFX.spinedata");
    // The call stands left of && so that every skeleton is tried and reports its own error, even
    // after one has failed.
    for (int id = 0; id < 4; ++id)
        ok = RegisterDataSkeleton(KRO::Characters::ById(id)->mSkeleton) && ok;
    return ok;
}

} // namespace KROTest::Fight
