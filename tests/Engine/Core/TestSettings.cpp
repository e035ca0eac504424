// The settings document: the start-up rule for the nine start keys, damaged files, saves, safe reads.
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSettings.h"

#include "Support/TempFolder.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace KRO;

namespace
{

const char* const kDefaultFile = "{\n"
                                 "    \"Camera Shake\": true,\n"
                                 "    \"GameMode\": 1,\n"
                                 "    \"Language\": 0,\n"
                                 "    \"Map\": 0,\n"
                                 "    \"Player1\": 0,\n"
                                 "    \"Player1Skin\": 0,\n"
                                 "    \"Player2\": 0,\n"
                                 "    \"Player2Skin\": 0,\n"
                                 "    \"Vsync\": true\n"
                                 "}";

const char* const kCompleteWithSkin = R"({"Language": 3, "Camera Shake": false, "Vsync": false, "Player1": 2,
 "Player2": 3, "Player1Skin": 1, "Player2Skin": 1, "Map": 2, "GameMode": 0, "AI": 2, "StartDialogue": "Intro"})";

class SettingsTest : public KROTest::TempFolderTest
{
  protected:
    std::string Folder() const { return Path("data/Fraygrove/"); }
    std::string File() const { return Folder() + "gameModeManager.json"; }
};

TEST_F(SettingsTest, FolderAndFileLiveUnderTheDataHome)
{
    EXPECT_EQ(GetSettingsFolder(), Folder());
    EXPECT_EQ(GetSettingsFilePath(), File());
}

TEST_F(SettingsTest, NoFileCreatesTheFolderAndWritesExactlyTheDefaults)
{
    // Not even the data home exists yet, as on a fresh account.
    ASSERT_FALSE(Exists(Path("data")));
    json settings;
    LoadSettingsAtStart(settings);
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
    EXPECT_EQ(settings, json::parse(kDefaultFile));
    EXPECT_TRUE(settings["Language"].is_number_integer());
    EXPECT_FALSE(Exists(File() + ".bad"));
}

TEST_F(SettingsTest, CompleteFileIsLoadedWithSkinsResetInMemoryOnly)
{
    WriteFile(File(), kCompleteWithSkin);
    json settings;
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings["Player1Skin"], 0);
    EXPECT_EQ(settings["Player2Skin"], 0);
    EXPECT_EQ(settings["Language"], 3);
    EXPECT_EQ(settings["Vsync"], false);
    EXPECT_EQ(settings["Camera Shake"], false);
    EXPECT_EQ(settings["AI"], 2);
    EXPECT_EQ(settings["StartDialogue"], "Intro");
    // Nothing was written.
    EXPECT_EQ(ReadFile(File()), kCompleteWithSkin);
}

TEST_F(SettingsTest, TextAfterTheDocumentIsNotExamined)
{
    WriteFile(File(), std::string(kCompleteWithSkin) + "\n garbage");
    json settings;
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings["Map"], 2);
    EXPECT_FALSE(Exists(File() + ".bad"));
}

TEST_F(SettingsTest, IncompleteFileGetsAllNineDefaultsAndKeepsOtherKeys)
{
    const char* text = R"({"Language": 3, "AI": 2, "Camera Shake": false, "Vsync": true, "Player1": 1,
        "Player2": 1, "Player1Skin": 0, "Player2Skin": 0, "GameMode": 2, "Extra": [1, "x"]})";
    WriteFile(File(), text);
    json settings;
    LoadSettingsAtStart(settings);
    json expected = json::parse(kDefaultFile);
    expected["AI"] = 2;
    expected["Extra"] = {1, "x"};
    EXPECT_EQ(settings, expected);
    json onDisk;
    ASSERT_TRUE(LoadJsonFile(onDisk, File()));
    EXPECT_EQ(onDisk, expected);
    EXPECT_FALSE(Exists(File() + ".bad"));
}

struct DamagedCase
{
    const char* mLabel;
    const char* mText;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.mLabel;
}

class DamagedSettingsTable : public SettingsTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedSettingsTable, CountsAsMissingAndIsKeptAsBad)
{
    const std::string damaged = GetParam().mText;
    WriteFile(File(), damaged);
    WriteFile(File() + ".bad", "an older damaged file");
    json settings = {{"left over", 1}};
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings, json::parse(kDefaultFile));
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
    EXPECT_EQ(ReadFile(File() + ".bad"), damaged);
}

const char* const kNineWithBadVsync = R"({"Language": 0, "Camera Shake": true, "Vsync": "yes", "Player1": 0,
    "Player2": 0, "Player1Skin": 0, "Player2Skin": 0, "Map": 0, "GameMode": 1, "AI": 2})";
const char* const kNineWithFloatLanguage = R"({"Language": 1.0, "Camera Shake": true, "Vsync": true, "Player1": 0,
    "Player2": 0, "Player1Skin": 0, "Player2Skin": 0, "Map": 0, "GameMode": 1})";
const char* const kNineWithLanguage6 = R"({"Language": 6, "Camera Shake": true, "Vsync": true, "Player1": 0,
    "Player2": 0, "Player1Skin": 0, "Player2Skin": 0, "Map": 0, "GameMode": 1})";

INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedSettingsTable,
    ::testing::Values(
        DamagedCase{"empty", ""}, DamagedCase{"blank", "   \n"}, DamagedCase{"truncated", "{\"Language\": 0, \"Vsy"},
        DamagedCase{"text", "Fraygrove settings"}, DamagedCase{"array", "[1, 2, 3]"}, DamagedCase{"number", "5"},
        DamagedCase{"string", "\"text\""}, DamagedCase{"null", "null"}, DamagedCase{"Vsync string", kNineWithBadVsync},
        DamagedCase{"Language float", kNineWithFloatLanguage},
        DamagedCase{"Language bool", R"({"Language": true, "Vsync": true})"},
        DamagedCase{"Player1 null", R"({"Player1": null})"},
        DamagedCase{"Camera Shake number", R"({"Camera Shake": 1})"},
        DamagedCase{"GameMode string", R"({"GameMode": "1"})"}, DamagedCase{"Map array", R"({"Map": [0]})"},
        DamagedCase{"Language 6", kNineWithLanguage6}, DamagedCase{"Language -1", R"({"Language": -1})"},
        DamagedCase{"Player1 4", R"({"Player1": 4})"}, DamagedCase{"Player2 -1", R"({"Player2": -1})"},
        DamagedCase{"Player1Skin 2", R"({"Player1Skin": 2})"}, DamagedCase{"Player2Skin -1", R"({"Player2Skin": -1})"},
        DamagedCase{"Map 4", R"({"Map": 4})"}, DamagedCase{"GameMode 4", R"({"GameMode": 4})"},
        DamagedCase{"Language 2^40", R"({"Language": 1099511627776})"}));

TEST_F(SettingsTest, UnreadableFileIsOverwrittenWithTheDefaults)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    WriteFile(File(), kCompleteWithSkin);
    ASSERT_EQ(chmod(File().c_str(), 0), 0);
    json settings;
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings, json::parse(kDefaultFile));
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
    EXPECT_FALSE(Exists(File() + ".bad"));
}

TEST_F(SettingsTest, SaveCreatesTheFolderAndWritesTheDocument)
{
    json settings = json::parse(kDefaultFile);
    settings["StartDialogue"] = std::string("Intro\xff");
    settings["Winner"] = 1;
    ASSERT_TRUE(SaveSettingsDocument(settings));
    json back;
    ASSERT_TRUE(LoadJsonFile(back, File()));
    EXPECT_EQ(back["Winner"], 1);
    EXPECT_EQ(back["StartDialogue"], "Intro\xef\xbf\xbd");
    EXPECT_EQ(back["Language"], 0);
}

TEST_F(SettingsTest, SaveFailsWhenTheFolderCannotExist)
{
    // A file where the data home should be.
    WriteFile(Path("data"), "not a folder");
    EXPECT_FALSE(SaveSettingsDocument(json::object()));
}

using SettingsDeathTest = SettingsTest;

TEST_F(SettingsDeathTest, SaveCutShortLeavesTheOldFileWhole)
{
    WriteFile(File(), kCompleteWithSkin);
    json changed = json::parse(kCompleteWithSkin);
    changed["Language"] = 4;
    EXPECT_EXIT(
        {
            SetJsonSaveHook([](const char*) { _exit(0); });
            SaveSettingsDocument(changed);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(File()), kCompleteWithSkin);

    json settings;
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings["Language"], 3);
    EXPECT_FALSE(Exists(File() + ".bad"));
}

TEST(SettingsRead, KeysWithoutADefaultGiveTheCallersDefault)
{
    const json doc = json::parse(R"({"AI": 2, "Neg": -3, "Big": 4294967296, "Float": 1.5, "Flag": true,
        "Text": "Intro", "Null": null, "Arr": [1]})");
    struct IntCase
    {
        const char* mKey;
        int mExpected;
    };
    for (IntCase c : {IntCase{"AI", 2}, IntCase{"Neg", -3}, IntCase{"Big", 9}, IntCase{"Float", 9}, IntCase{"Flag", 9},
                      IntCase{"Text", 9}, IntCase{"Null", 9}, IntCase{"Arr", 9}, IntCase{"Winner", 9}})
        EXPECT_EQ(ReadSettingInt(doc, c.mKey, 9), c.mExpected) << c.mKey;

    EXPECT_TRUE(ReadSettingBool(doc, "Flag", false));
    EXPECT_FALSE(ReadSettingBool(doc, "AI", false));
    EXPECT_TRUE(ReadSettingBool(doc, "Missing", true));

    EXPECT_EQ(ReadSettingString(doc, "Text", "x"), "Intro");
    EXPECT_EQ(ReadSettingString(doc, "AI", "x"), "x");
    EXPECT_EQ(ReadSettingString(doc, "PrevCharacter", "none"), "none");

    // A document that is not an object, and one never loaded.
    EXPECT_EQ(ReadSettingInt(json::array({1}), "AI", 5), 5);
    EXPECT_EQ(ReadSettingInt(json(), "AI", 5), 5);
    // Reading never adds the key.
    EXPECT_FALSE(doc.contains("Winner"));
}

} // namespace
