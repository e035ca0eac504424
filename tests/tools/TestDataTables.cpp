// The committed text data: the six language tables and the intro scene.
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Language/KROLanguage.h"
#include "tools/DatagenTestUtil.h"

using namespace DatagenTest;
using Json = nlohmann::json;

namespace
{
// Every key the game's texts are looked up by, per category: the engine's own table, which the editor offers
// too, so the committed data is checked against what the game will really ask for.
const std::map<std::string, std::vector<std::string>>& KeyTable()
{
    // Built on first use and kept for the whole run. The lambda returns a copy of the keys, so the
    // table outlives the temporary Language it came from.
    static const std::map<std::string, std::vector<std::string>> table = []
    {
        KRO::Language language;
        language.BuildKeyTable();
        return language.mKeys;
    }();
    return table;
}

// File names without ".json". lang_en is also the reference that the translation test compares the
// others with.
const char* kLanguages[] = {"lang_en", "lang_es", "lang_eu", "lang_pl", "lang_fr", "lang_ds"};

// A missing file reads as empty text, and empty or malformed text parses to a discarded value
// instead of throwing. Such a value is not an object, so a test's is_object check reports it.
Json Load(const fs::path& path)
{
    return Json::parse(ReadText(path), nullptr, /*allow_exceptions=*/false);
}

// The fonts bake single-byte codes only and the tables are UTF-8, so texts keep to printable ASCII.
bool PrintableAscii(const std::string& s)
{
    // Going byte by byte refuses all UTF-8 sequences: an accented e is stored as 195 169, both
    // above 126. Tabs and line breaks fall below 32. An empty string passes, so a caller that
    // needs some text checks for that itself.
    for (unsigned char c : s)
        if (c < 32 || c > 126)
            return false;
    return true;
}

// Every (category, key) a text of a committed scene or archetype looks up.
std::set<std::pair<std::string, std::string>> KeysUsedByData()
{
    std::set<std::pair<std::string, std::string>> used;
    std::vector<Json> pending;
    // A folder that does not exist is passed over, since iterating it would throw.
    for (const char* folder : {"Scenes", "Archetypes"})
        if (fs::is_directory(SourceData() / folder))
            for (const auto& entry : fs::directory_iterator(SourceData() / folder))
                pending.push_back(Load(entry.path()));
    // Walks the documents with a stack of its own, so a text is found at any depth. The order of
    // visits does not matter, as the result is a set.
    while (!pending.empty())
    {
        // Taken out of the vector before the pushes below, which may move its storage while the
        // children are being read.
        const Json j = std::move(pending.back());
        pending.pop_back();
        // value() throws on anything but an object, hence the is_object test first. A block with
        // mKey "Text" and mInnerKey "IntroWarn" adds the pair (Text, IntroWarn).
        if (j.is_object() && j.value("_type", "") == "LangText")
            used.insert({j.value("mKey", ""), j.value("mInnerKey", "")});
        if (j.is_object() || j.is_array())
            for (const Json& child : j)
                pending.push_back(child);
    }
    return used;
}

// Looks at direct children only and gives the first match, or null. The pointer leads into the
// caller's document, so that document must stay alive and unchanged while it is used.
const Json* FindObject(const Json& children, const std::string& name)
{
    if (!children.is_array())
        return nullptr;
    for (const Json& child : children)
        if (child.is_object() && child.value("name", "") == name)
            return &child;
    return nullptr;
}

// The object must have a "components" key, because the const operator[] does not check for it. The
// result is a pointer into the document, or null when no component has the type.
const Json* FindComponent(const Json& object, const std::string& type)
{
    const Json& components = object["components"];
    if (!components.is_array())
        return nullptr;
    for (const Json& c : components)
        if (c.value("_type", "") == type)
            return &c;
    return nullptr;
}
} // namespace

TEST(LanguageTables, KeyTableHasItsFullSize)
{
    size_t total = 0;
    for (const auto& [category, keys] : KeyTable())
        total += keys.size();
    // The other tests loop over this table and would check next to nothing if it came out empty.
    // Adding or removing a key in BuildKeyTable means changing this number too.
    EXPECT_EQ(total, 117u);
}

TEST(LanguageTables, EachTableHoldsEveryKeyAsPrintableText)
{
    for (const char* stem : kLanguages)
    {
        SCOPED_TRACE(stem);
        const Json table = Load(SourceData() / "Languages" / (std::string(stem) + ".json"));
        ASSERT_TRUE(table.is_object()) << "not a JSON object";
        // Together with the contains check on each category below, the equal count means that a
        // table has exactly the engine's categories, with no extra one.
        EXPECT_EQ(table.size(), KeyTable().size());
        for (const auto& [category, keys] : KeyTable())
        {
            ASSERT_TRUE(table.contains(category) && table[category].is_object()) << category;
            const Json& texts = table[category];
            // Keys beyond the engine's table are the scenes' own lines: each must be looked up by some text.
            static const auto used = KeysUsedByData();
            const std::set<std::string> known(keys.begin(), keys.end());
            for (const auto& [key, text] : texts.items())
            {
                // The engine's own keys are judged in the second loop, which also finds those that
                // are absent from the table.
                if (known.count(key))
                    continue;
                EXPECT_TRUE(used.count({category, key})) << category << "/" << key << " is a key no text uses";
                EXPECT_TRUE(text.is_string() && PrintableAscii(text.get<std::string>())) << category << "/" << key;
            }
            for (const std::string& key : keys)
            {
                // These two are assertions because the lines after them read the value as a
                // string. The first failure ends the test, so later languages are not looked at in
                // that run.
                ASSERT_TRUE(texts.contains(key)) << category << "/" << key;
                ASSERT_TRUE(texts[key].is_string()) << category << "/" << key;
                const std::string text = texts[key];
                EXPECT_FALSE(text.empty()) << category << "/" << key;
                EXPECT_TRUE(PrintableAscii(text)) << category << "/" << key << ": " << text;
            }
        }
    }
}

TEST(LanguageTables, TablesAreTranslatedNotCopied)
{
    // One line of text and one button label stand for the whole table, as other entries may
    // rightly be the same word in two languages.
    const Json english = Load(SourceData() / "Languages" / "lang_en.json");
    for (const char* stem : kLanguages)
    {
        // Made a std::string so that the characters are compared and not the two pointers.
        if (std::string(stem) == "lang_en")
            continue;
        const Json table = Load(SourceData() / "Languages" / (std::string(stem) + ".json"));
        EXPECT_NE(table["Text"]["IntroWarn"], english["Text"]["IntroWarn"]) << stem;
        EXPECT_NE(table["Button"]["Play"], english["Button"]["Play"]) << stem;
    }
}

TEST(IntroScene, HoldsTheObjectsTheIntroLooksUp)
{
    const Json scene = Load(SourceData() / "Scenes" / "IntroScene.json");
    ASSERT_TRUE(scene.is_object());
    EXPECT_EQ(scene.value("name", ""), "IntroScene");
    ASSERT_TRUE(scene["spaces"].is_array());
    ASSERT_FALSE(scene["spaces"].empty());
    const Json& space = scene["spaces"][0];
    const Json& objects = space["children"];

    // Object names are unique: every lookup takes the first match.
    std::set<std::string> names;
    // insert gives false in second for a name already in the set. An object without a name counts
    // as "", so two of those clash as well.
    for (const Json& o : objects)
        EXPECT_TRUE(names.insert(o.value("name", "")).second) << o.value("name", "");

    // The scene camera: the first top-level object of the first space named "Camera", with all five keys.
    const Json* camera = FindObject(objects, "Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(FindComponent(*camera, "TransformComp"), nullptr);
    const Json* cam = FindComponent(*camera, "Camera");
    ASSERT_NE(cam, nullptr);
    for (const char* key : {"ViewRectangle", "Viewport", "ClearViewport", "ViewportColor", "DrawOrder"})
        EXPECT_TRUE(cam->contains(key)) << key;

    // The manager, with one machine for its states to go in.
    bool manager = false;
    // The manager is looked for by its component type, on top-level objects of any name, and each
    // one found has its Brain checked.
    for (const Json& o : objects)
        if (const Json* m = FindComponent(o, "GameIntroManager"))
        {
            manager = true;
            ASSERT_TRUE((*m)["Brain"].is_array());
            EXPECT_EQ((*m)["Brain"].size(), 1u);
        }
    EXPECT_TRUE(manager);

    const std::string ignoreList = ReadText(SourceData() / ".gitignore");
    for (const char* logo : {"HVLogo", "TeamLogo"})
    {
        SCOPED_TRACE(logo);
        const Json* object = FindObject(objects, logo);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(FindComponent(*object, "TransformComp"), nullptr);
        const Json* sprite = FindComponent(*object, "Renderable");
        ASSERT_NE(sprite, nullptr);
        for (const char* key : {"Color R", "Color G", "Color B", "Color A"})
            EXPECT_TRUE((*sprite)[key].is_number()) << key;
        // Our own art, made by the generator.
        const std::string texture = sprite->value("Texture", "");
        // rfind from position 0 can match only at the start, so this asks whether the path begins
        // with "data/".
        ASSERT_EQ(texture.rfind("data/", 0), 0u) << texture;
        // Generated art has to be listed in the data folder's ignore file. For
        // "data/Images/Logo.png", substr(4) leaves "/Images/Logo.png", and the line breaks around
        // it demand a whole line, so a longer path containing it does not count. The entry
        // therefore needs a line before it and a line break after it.
        EXPECT_NE(ignoreList.find("\n" + texture.substr(4) + "\n"), std::string::npos) << texture;
        EXPECT_EQ(sprite->value("ShaderProgram", ""), "data\\Shaders\\TextureMap.shader");
    }

    const Json* text = FindObject(objects, "Text");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(FindComponent(*text, "TransformComp"), nullptr);
    const Json* lang = FindComponent(*text, "LangText");
    ASSERT_NE(lang, nullptr);
    for (const char* key : {"Text", "Alignment", "Color R", "Color G", "Color B", "Color A"})
        EXPECT_TRUE(lang->contains(key)) << key;
    const Json english = Load(SourceData() / "Languages" / "lang_en.json");
    const std::string category = lang->value("mKey", ""), key = lang->value("mInnerKey", "");
    ASSERT_TRUE(english.contains(category) && english[category].contains(key)) << category << "/" << key;
    // The text stored in the scene has to equal the English entry for its key, so a change to
    // either must be made in both.
    EXPECT_EQ(lang->value("Text", ""), english[category][key]);
}

TEST(IntroScene, EveryObjectHasTheFullBlockForm)
{
    const Json scene = Load(SourceData() / "Scenes" / "IntroScene.json");
    ASSERT_TRUE(scene.is_object());
    // Holds pointers into scene instead of copies, which works because scene is const and outlives
    // the loop. Spaces go in first and are held to the same six keys as the objects below them.
    std::vector<const Json*> pending;
    for (const Json& space : scene["spaces"])
        pending.push_back(&space);
    while (!pending.empty())
    {
        const Json& o = *pending.back();
        pending.pop_back();
        SCOPED_TRACE(o.value("name", "?"));
        // Expectations, not assertions, so one run lists the missing keys of a block together,
        // under the name given by the trace.
        for (const char* key : {"name", "tag", "uid", "locked", "components", "children"})
            EXPECT_TRUE(o.contains(key)) << key;
        if (o["components"].is_array())
        {
            for (const Json& c : o["components"])
            {
                EXPECT_TRUE(c.contains("_type"));
            }
        }
        if (o["children"].is_array())
            for (const Json& child : o["children"])
                pending.push_back(&child);
    }
}
