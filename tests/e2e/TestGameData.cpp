// The game's data as the running game meets it: every scene file loads in the real engine without a word
// from it, every file a scene, an archetype, a skeleton or the code names is there under that exact name, and
// a scene left and entered again holds what it held the first time (nothing of the scene in between, nor of
// its own first visit, stays behind in the systems' lists).
#include "WalkSupport.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Graphics/KROEmitterProperties.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace KRO;
namespace fs = std::filesystem;

namespace KROTest::Walk
{
namespace
{

class GameData : public WalkTest
{
  protected:
    // Loads the scene through a scene change and plays a few passes in it.
    void Visit(const std::string& name)
    {
        GetInstance<KRO::Scene>()->ChangeScene(name);
        Frames(4);
        ASSERT_EQ(Scene(), name);
    }
};

std::vector<std::string> SceneNames()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("data/Scenes"))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Reports()
{
    std::string text;
    for (const RecordedReport& report : RecordedReports())
        text += "  " + report.mArea + ": " + report.mText + "\n";
    for (const RecordedBox& box : RecordedMessageBoxes())
        text += "  box: " + box.mText + "\n";
    return text;
}

TEST_F(GameData, EverySceneFileLoadsWithoutAWord)
{
    const std::vector<std::string> names = SceneNames();
    ASSERT_GE(names.size(), 19u);
    // The story's lobby and the stages read the story's and the fight's settings as a story fight leaves them.
    Settings()["GameMode"] = 1;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ClearRecordedReports();
        ClearRecordedMessageBoxes();
        Visit(name);
        Frames(30);
        EXPECT_TRUE(RecordedReports().empty() && RecordedMessageBoxes().empty()) << name << " said:\n" << Reports();
    }
}

// Every file name a data file or the code gives, with where it was found.
struct NamedFile
{
    std::string name;
    std::string where;
};

const std::regex
    kFileName(R"(^[A-Za-z0-9_ .\\/-]+\.(png|wav|mp3|arch|spinedata|json|ttf|shader|model|gfx|atlas|vert|frag)$)");

void CollectStrings(const json& value, const std::string& where, std::vector<NamedFile>& out)
{
    if (value.is_string())
    {
        const std::string text = value.get<std::string>();
        if (std::regex_match(text, kFileName))
            out.push_back({text, where});
    }
    else if (value.is_object())
    {
        for (const auto& item : value.items())
        {
            if (item.key() == "SceneName" && item.value().is_string() && !item.value().get<std::string>().empty())
                out.push_back({item.value().get<std::string>() + ".json", where + " SceneName"});
            CollectStrings(item.value(), where, out);
        }
    }
    else if (value.is_array())
        for (const json& item : value)
            CollectStrings(item, where, out);
}

// The string literals of the game's sources that name a file.
void CollectCodeNames(const fs::path& folder, std::vector<NamedFile>& out)
{
    const std::regex literal(R"re("([A-Za-z0-9_ .\\/-]+\.(png|wav|mp3|arch|spinedata|json|ttf|shader|model|gfx))")re");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it)
        {
            // The tail of a name put together (`character + "Icon2.png"`) is checked with the whole names below.
            size_t before = static_cast<size_t>(it->position(0));
            while (before > 0 && source[before - 1] == ' ')
                --before;
            if (before > 0 && source[before - 1] == '+')
                continue;
            std::string name = (*it)[1].str();
            // The portraits' endings, kept in a variable before they are put together.
            if (name == "Icon.png" || name == "Icon2.png")
                continue;
            for (size_t at = name.find("\\\\"); at != std::string::npos; at = name.find("\\\\", at + 1))
                name.erase(at, 1);
            out.push_back({name, entry.path().string()});
        }
    }
}

// Where a name is looked for: a path from the game folder as it stands (backslashes as folder marks), else a
// bare name in one of the folders the boot registers, the dialogue folder or the scene folder.
bool Resolves(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.rfind("data/", 0) == 0)
        return fs::is_regular_file(path);
    if (path.find('/') != std::string::npos)
        return false;
    std::vector<std::string> folders(kBootFolders.begin(), kBootFolders.end());
    folders.push_back("data/Dialogues");
    folders.push_back("data/Scenes");
    for (const std::string& folder : folders)
        if (fs::is_regular_file(fs::path(folder) / path))
            return true;
    return false;
}

TEST_F(GameData, EveryFileASceneAnArchetypeASkeletonOrTheCodeNamesIsThere)
{
    std::vector<NamedFile> named;
    for (const char* folder : {"data/Scenes", "data/Archetypes"})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            CollectStrings(ReadJson(entry.path().string()), entry.path().string(), named);
    // A skeleton descriptor names its skeleton and its atlas; the atlas its page pictures.
    for (const char* folder : kBootFolders)
    {
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            if (entry.path().extension() == ".spinedata")
            {
                const json descriptor = ReadJson(entry.path().string());
                for (const char* key : {"jsonPath", "atlasFile"})
                    named.push_back({descriptor.value(key, std::string("(no ") + key + ")"), entry.path().string()});
            }
            if (entry.path().extension() == ".atlas")
            {
                std::ifstream in(entry.path());
                std::string line;
                while (std::getline(in, line))
                    if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0)
                        named.push_back({line, entry.path().string()});
            }
        }
    }
    // The effect table's archetypes.
    const json effects = ReadJson("data/VFXEvents.json");
    ASSERT_FALSE(effects.is_discarded());
    CollectStrings(effects, "data/VFXEvents.json", named);
    CollectCodeNames("src/Game", named);
    CollectCodeNames("src/Engine/Editor", named);

    // Names the code puts together: portraits and bedrooms by character and mood, versus scripts by character
    // and language, the archetypes it instances by name, the stages' music.
    for (const char* character : {"Yokai", "Moth", "Cat", "Mafia"})
    {
        for (const char* mood : {"Neutral", "Win", "Loose"})
        {
            named.push_back({std::string(character) + mood + "Icon2.png", "fight portraits"});
            named.push_back({std::string(character) + "User" + mood + ".png", "dialogue portraits"});
        }
        for (const char* language : {"eng", "es", "eus"})
            named.push_back({std::string(character) + "_" + language + ".json", "versus scripts"});
        named.push_back({std::string(character) + "_Music.mp3", "stage music"});
        named.push_back({std::string(character) + "Bedroom.png", "story backgrounds"});
    }
    for (const char* mood : {"Neutral", "Win", "Loose"})
    {
        named.push_back({std::string("Hacker") + mood + "Icon.png", "fight portraits"});
        named.push_back({std::string("HackerUser") + mood + ".png", "dialogue portraits"});
    }
    for (const char* question : {"0", "1"})
        for (const char* answer : {"0", "1"})
            for (const char* language : {"", "_es", "_eus"})
                named.push_back({std::string("Answer_") + question + "_" + answer + language + ".json", "answers"});
    for (const char* archetype : {"Yokai",
                                  "Moth",
                                  "CatKeeper",
                                  "Mafia",
                                  "CatInvisibleBullet",
                                  "CatBomb",
                                  "MafiaRock",
                                  "MothBullet",
                                  "Words",
                                  "Warning",
                                  "AISelection",
                                  "InvitationBox",
                                  "CorruptedMenu",
                                  "LoadingScreen",
                                  "BlackScreen",
                                  "Bedroom",
                                  "MissionComplete",
                                  "GameOver",
                                  "InGamePause",
                                  "InGameSettings",
                                  "InGameSoundMenu",
                                  "InGameScreenMenu",
                                  "InGameLanguageMenu",
                                  "Controls1",
                                  "Controls2"})
        named.push_back({std::string(archetype) + ".arch", "archetypes instanced by name"});
    for (const char* sound : {"3.wav", "2.wav", "1.wav", "KO.wav", "BlackBG.png", "Default.png", "Cynax_V1.ttf",
                              "text.shader", "GlitchEffects.shader"})
        named.push_back({sound, "engine and match"});

    ASSERT_GT(named.size(), 200u);
    std::set<std::string> missing;
    for (const NamedFile& file : named)
        if (file.name.rfind("data/SaveFiles", 0) != 0 && !Resolves(file.name))
            missing.insert(file.name + " (" + file.where + ")");
    std::string list;
    for (const std::string& entry : missing)
        list += "  " + entry + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " names find no file:\n" << list;
}

TEST_F(GameData, EveryParticleSettingsFileReads)
{
    ClearRecordedReports();
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("data/Particles"))
    {
        SCOPED_TRACE(entry.path().string());
        EmitterProperties settings;
        EXPECT_TRUE(settings.Load(entry.path().string().c_str()));
        ++files;
    }
    EXPECT_GE(files, 1u);
    EXPECT_TRUE(RecordedReports().empty()) << Reports();
}

TEST_F(GameData, NoSceneLeavesAnythingBehindAcrossARoundTrip)
{
    Settings()["GameMode"] = 1;
    Visit("MainMenu");
    const Census menu = Count();
    for (const std::string& name : SceneNames())
    {
        SCOPED_TRACE(name);
        Visit(name);
        const Census first = Count();
        Visit("MainMenu");
        EXPECT_EQ(Count(), menu) << "after " << name << ": " << Describe(Count()) << "\nfirst: " << Describe(menu);
        Visit(name);
        EXPECT_EQ(Count(), first) << "again: " << Describe(Count()) << "\nfirst: " << Describe(first);
    }
}

} // namespace
} // namespace KROTest::Walk
