// The settings document: the start-up rule for the nine start keys, damaged files, saves, safe reads.
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSettings.h"

#include "Support/TempFolder.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

using namespace KRO;

namespace
{

// Follows the settings document through loading at start, repair and saving, with the data home
// inside the test's temporary folder. A sound file is loaded as it is; one that lacks a start key
// gets all nine defaults but keeps its other keys; a complete one with bad values has only those
// keys mended. A damaged file gives way to the defaults. Wherever bad content is replaced, the old
// text is kept beside the file as .bad. Skins start at 0 in memory, even when the file holds 1.
// Report recording is process-wide, so a test that turns it on also turns it off.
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

// All nine start keys with valid values, plus two other keys. Both skins are 1, so their reset
// shows, and the layout differs from what a save produces, so any rewrite of the file would show
// too.
const char* const kCompleteWithSkin = R"({"Language": 3, "Camera Shake": false, "Vsync": false, "Player1": 2,
 "Player2": 3, "Player1Skin": 1, "Player2Skin": 1, "Map": 2, "GameMode": 0, "AI": 2, "StartDialogue": "Intro"})";

class SettingsTest : public KROTest::TempFolderTest
{
  protected:
    // The slash at the end is part of the expected folder value, and File relies on it when it
    // appends the name.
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
    // The library treats 0 and 0.0 as equal, so the comparison above would miss a number that had
    // become a float.
    EXPECT_TRUE(settings["Language"].is_number_integer());
    // A missing file is not a damaged one, so there is nothing to keep aside.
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
    // As a whole this is no longer valid JSON, but reading stops after the first value, so the
    // file still counts as sound.
    WriteFile(File(), std::string(kCompleteWithSkin) + "\n garbage");
    json settings;
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings["Map"], 2);
    EXPECT_FALSE(Exists(File() + ".bad"));
}

TEST_F(SettingsTest, IncompleteFileGetsAllNineDefaultsAndKeepsOtherKeys)
{
    // Map is the one start key missing, and that is enough to reset the valid ones as well:
    // Language goes from 3 to 0 and GameMode from 2 to 1. AI and Extra are not start keys and
    // stay.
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
    // Lacking a key is not damage: the file is rewritten without a .bad copy.
    EXPECT_FALSE(Exists(File() + ".bad"));
}

struct DamagedCase
{
    const char* mLabel;
    const char* mText;
};

// Prints the label, because an empty or blank text would not tell which case failed.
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
    // An earlier .bad file must be replaced, so the copy that remains is the one from the latest
    // damaged file.
    WriteFile(File() + ".bad", "an older damaged file");
    // Content the caller already had must not survive, so the result has to equal the defaults
    // without this key.
    json settings = {{"left over", 1}};
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings, json::parse(kDefaultFile));
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
    EXPECT_EQ(ReadFile(File() + ".bad"), damaged);
}

// Valid JSON that is not an object, such as 5 or null, is handled like text that does not parse.
// The later rows combine a bad value with missing keys: the missing keys bring all nine defaults,
// and the bad value brings the .bad copy that a merely incomplete file does not get.
INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedSettingsTable,
    ::testing::Values(DamagedCase{"empty", ""}, DamagedCase{"blank", "   \n"},
                      DamagedCase{"truncated", "{\"Language\": 0, \"Vsy"}, DamagedCase{"text", "Fraygrove settings"},
                      DamagedCase{"array", "[1, 2, 3]"}, DamagedCase{"number", "5"}, DamagedCase{"string", "\"text\""},
                      DamagedCase{"null", "null"},
                      // Bad keys in a file that also lacks start keys: the missing-key rule gives all nine defaults.
                      DamagedCase{"Language bool", R"({"Language": true, "Vsync": true})"},
                      DamagedCase{"Player1 null", R"({"Player1": null})"},
                      DamagedCase{"Camera Shake number", R"({"Camera Shake": 1})"},
                      DamagedCase{"GameMode string", R"({"GameMode": "1"})"},
                      DamagedCase{"Map array", R"({"Map": [0]})"}, DamagedCase{"Language -1", R"({"Language": -1})"},
                      DamagedCase{"Player1 4", R"({"Player1": 4})"}, DamagedCase{"Player2 -1", R"({"Player2": -1})"},
                      DamagedCase{"Player1Skin 2", R"({"Player1Skin": 2})"},
                      DamagedCase{"Player2Skin -1", R"({"Player2Skin": -1})"}, DamagedCase{"Map 4", R"({"Map": 4})"},
                      DamagedCase{"GameMode 4", R"({"GameMode": 4})"},
                      DamagedCase{"Language 2^40", R"({"Language": 1099511627776})"}));

// One start key of a complete file holding a bad value: that key alone takes its default.
struct BadKeyCase
{
    std::string mKey;
    std::string mValue; // JSON text
};

void PrintTo(const BadKeyCase& c, std::ostream* os)
{
    *os << c.mKey << " = " << c.mValue;
}

// A complete file with no key at its default, so a key that wrongly took its default shows.
const char* const kAllChanged = R"({"Language": 3, "Camera Shake": false, "Vsync": false, "Player1": 2,
 "Player2": 3, "Player1Skin": 1, "Player2Skin": 1, "Map": 2, "GameMode": 0, "AI": 2, "StartDialogue": "Intro"})";

// Parsed on the first call and shared afterwards; being static, the object outlives every
// reference handed out.
const json& StartDefaults()
{
    static const json defaults = json::parse(kDefaultFile);
    return defaults;
}

// Builds 105 cases: 13 bad values for each of the seven integer keys and 7 for each of the two
// boolean keys.
std::vector<BadKeyCase> BadKeyCases()
{
    struct Range
    {
        const char* mKey;
        int mMin;
        int mMax;
    };
    // Both bounds are allowed values, so Language with 0 to 5 yields the bad values -1 and 6. The
    // value 1.0 is bad for every key here even though 1 is in range, because a float is not
    // accepted as an integer.
    const Range integers[] = {{"Language", 0, 5},    {"Player1", 0, 3}, {"Player2", 0, 3}, {"Player1Skin", 0, 1},
                              {"Player2Skin", 0, 1}, {"Map", 0, 3},     {"GameMode", 0, 3}};
    std::vector<BadKeyCase> cases;
    // The large numbers catch a conversion made before the range check. 1099511627776 is 2 to the
    // 40th, so its low 32 bits are zero, and cutting it to a 32-bit int would give a valid 0. The
    // same holds for -9223372036854775808.
    for (const Range& r : integers)
        for (const std::string& value :
             {std::to_string(r.mMin - 1), std::to_string(r.mMax + 1), std::string("1.0"), std::string("0.5"),
              std::string("true"), std::string("\"1\""), std::string("null"), std::string("[0]"), std::string("{}"),
              std::string("1099511627776"), std::string("-9223372036854775808"), std::string("18446744073709551615"),
              std::string("1e300")})
            cases.push_back({r.mKey, value});
    // Numbers are refused for a boolean key, even 0 and 1.
    for (const char* key : {"Camera Shake", "Vsync"})
        for (const char* value : {"1", "0", "\"yes\"", "null", "[true]", "{}", "0.0"})
            cases.push_back({key, value});
    return cases;
}

class BadStartKeyTable : public SettingsTest, public ::testing::WithParamInterface<BadKeyCase>
{
};

TEST_P(BadStartKeyTable, TakesItsDefaultAloneNamedInTheMessageAndTheRestIsKept)
{
    const BadKeyCase& c = GetParam();
    json original = json::parse(kAllChanged);
    // Only the value changes and all nine keys remain present, so the missing-key rule, which
    // would reset everything, does not apply.
    original[c.mKey] = json::parse(c.mValue);
    const std::string text = original.dump(4);
    WriteFile(File(), text);

    SetReportRecording(true);
    ClearRecordedReports();
    json settings;
    LoadSettingsAtStart(settings);
    // A copy, because the recorded list is cleared before the checks look at the reports.
    const std::vector<RecordedReport> reports = RecordedReports();
    SetReportRecording(false);
    ClearRecordedReports();

    json expected = json::parse(kAllChanged);
    // If the bad key is a skin, its default 0 is expected on disk too, while the other skin keeps
    // its 1 there.
    expected[c.mKey] = StartDefaults()[c.mKey];
    // The mended document is what was saved; the skins start neutral in memory only, as for a sound file.
    json onDisk;
    ASSERT_TRUE(LoadJsonFile(onDisk, File()));
    EXPECT_EQ(onDisk, expected);
    expected["Player1Skin"] = 0;
    expected["Player2Skin"] = 0;
    EXPECT_EQ(settings, expected);
    // The copy must hold the damaged text byte for byte, not a newly formatted version of it.
    EXPECT_EQ(ReadFile(File() + ".bad"), text);

    int naming = 0;
    for (const RecordedReport& r : reports)
    {
        EXPECT_EQ(r.mArea, "Settings");
        // The quotes matter: a search for Player1 without them would also hit a message about
        // Player1Skin.
        if (r.mText.find("\"" + c.mKey + "\"") != std::string::npos)
        {
            ++naming;
            EXPECT_NE(r.mText.find(File()), std::string::npos) << r.mText;
            // dump gives the default as JSON text, for example 1 for GameMode and true for Vsync.
            EXPECT_NE(r.mText.find("takes its default " + StartDefaults()[c.mKey].dump()), std::string::npos)
                << r.mText;
        }
    }
    // Other reports from the same area are allowed, but exactly one may name the key.
    EXPECT_EQ(naming, 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, BadStartKeyTable, ::testing::ValuesIn(BadKeyCases()),
                         [](const ::testing::TestParamInfo<BadKeyCase>& info)
                         {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores. A key repeats for many values, so the index sets them
                             // apart, and the space in Camera Shake is replaced: its first case is
                             // Camera_Shake_91.
                             std::string name = info.param.mKey + "_" + std::to_string(info.index);
                             // isalnum is undefined for negative values other than EOF, which a
                             // plain char can hold, hence the cast.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(SettingsTest, SeveralBadKeysAreEachNamedAndOnlyTheyTakeTheirDefaults)
{
    // Three start keys are bad: Language is above 5, Vsync is text and Map is below 0. Winner is
    // no start key and has to pass through unchanged.
    const char* text = R"({"Language": 9, "Camera Shake": false, "Vsync": "no", "Player1": 2, "Player2": 3,
        "Player1Skin": 1, "Player2Skin": 1, "Map": -4, "GameMode": 0, "Winner": 2})";
    WriteFile(File(), text);
    SetReportRecording(true);
    ClearRecordedReports();
    json settings;
    LoadSettingsAtStart(settings);
    // The texts are joined so that neither the order of the reports nor their number matters to
    // the searches.
    std::string all;
    for (const RecordedReport& r : RecordedReports())
        all += r.mText + "\n";
    SetReportRecording(false);
    ClearRecordedReports();

    for (const char* named : {"\"Language\" is 9", "\"Vsync\" is \"no\"", "\"Map\" is -4"})
        EXPECT_NE(all.find(named), std::string::npos) << all;
    // Keys with good values must not be reported in the same form as the bad ones.
    for (const char* kept : {"\"Camera Shake\" is", "\"Player1\" is", "\"GameMode\" is"})
        EXPECT_EQ(all.find(kept), std::string::npos) << all;
    EXPECT_EQ(settings["Language"], 0);
    EXPECT_EQ(settings["Vsync"], true);
    EXPECT_EQ(settings["Map"], 0);
    EXPECT_EQ(settings["Camera Shake"], false);
    EXPECT_EQ(settings["Player1"], 2);
    EXPECT_EQ(settings["Player2"], 3);
    // 0 is valid and differs from the default 1, so this tells a kept value from a reset one.
    EXPECT_EQ(settings["GameMode"], 0);
    EXPECT_EQ(settings["Winner"], 2);
    EXPECT_EQ(ReadFile(File() + ".bad"), text);

    // The mended file is sound: the next start loads it as it is and keeps no new copy.
    ASSERT_EQ(std::remove((File() + ".bad").c_str()), 0);
    json again;
    LoadSettingsAtStart(again);
    // The file still holds 1 for both skins. The two documents agree because each load resets them
    // in memory.
    EXPECT_EQ(again, settings);
    EXPECT_FALSE(Exists(File() + ".bad"));
}

TEST_F(SettingsTest, UnreadableFileIsOverwrittenWithTheDefaults)
{
    // Permission bits do not keep root from reading, so the file would load normally and the
    // expectations below would not hold.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    WriteFile(File(), kCompleteWithSkin);
    // Mode 0 denies reading even to the owner. Replacing the file by a rename needs write
    // permission on the folder, not on the file, so the defaults can still be saved.
    ASSERT_EQ(chmod(File().c_str(), 0), 0);
    json settings;
    LoadSettingsAtStart(settings);
    EXPECT_EQ(settings, json::parse(kDefaultFile));
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
    // A file that cannot be opened is not treated as damaged, so no copy is made.
    EXPECT_FALSE(Exists(File() + ".bad"));
}

TEST_F(SettingsTest, SaveCreatesTheFolderAndWritesTheDocument)
{
    json settings = json::parse(kDefaultFile);
    // The byte ff is not valid UTF-8. The save must still succeed, with ef bf bd in its place.
    settings["StartDialogue"] = std::string("Intro\xff");
    settings["Winner"] = 1;
    ASSERT_TRUE(SaveSettingsDocument(settings));
    json back;
    // Read with LoadJsonFile and not LoadSettingsAtStart, so that no start rule changes what is
    // compared.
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
    // The hook is set only in the child process, so saves in the parent are not cut short.
    EXPECT_EXIT(
        {
            SetJsonSaveHook([](const char*) { _exit(0); });
            SaveSettingsDocument(changed);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(File()), kCompleteWithSkin);

    json settings;
    // The temporary file left by the child must not influence the next start, which reads the old
    // Language 3 and not the unsaved 4.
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
    // Only an integer that fits an int is returned; 9 marks the default, as no key holds it. Big
    // is 4294967296, which a cast to 32 bits would turn into 0. Float is not rounded, and true is
    // not read as 1.
    for (IntCase c : {IntCase{"AI", 2}, IntCase{"Neg", -3}, IntCase{"Big", 9}, IntCase{"Float", 9}, IntCase{"Flag", 9},
                      IntCase{"Text", 9}, IntCase{"Null", 9}, IntCase{"Arr", 9}, IntCase{"Winner", 9}})
        EXPECT_EQ(ReadSettingInt(doc, c.mKey, 9), c.mExpected) << c.mKey;

    EXPECT_TRUE(ReadSettingBool(doc, "Flag", false));
    // Reading the integer 2 as true would fail here, since the default is false.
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
