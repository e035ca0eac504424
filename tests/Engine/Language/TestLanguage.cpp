// Language tables: which tables are found, which is loaded, the settings that follow a switch, and the
// switches that are refused.
#include "Engine/Scene/DataTreeFixture.h"

#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Language/KROLanguage.h"

#include <gtest/gtest.h>

using namespace KRO;
using namespace KROTest;

namespace
{

// Exercises the Language singleton against small tables written into the test's own data folder. A
// test writes its tables first, then calls Start, which initializes the singleton from mSettings
// and keeps what it printed in mStartErr. Results are then read from three places: the singleton's
// fields, the loaded texts through Play, and the settings file through SavedLanguage. SetLanguage
// takes only an index yet changes mSettings, so that member has to live as long as the singleton
// is in use.
class LanguageTest : public DataTreeTest
{
  protected:
    // One entry, Button/Play, is enough to tell by its word which table is loaded. Calling this
    // again for the same stem replaces the file, which the reload test relies on.
    void Table(const std::string& stem, const std::string& play)
    {
        WriteJson("data/Languages/" + stem + ".json", json{{"Button", {{"Play", play}}}});
    }
    std::string Play() const
    {
        // The reference is const, and operator[] on a const json must not be given a missing key.
        // Only texts that are no object are caught here, so tests whose texts may lack Button/Play
        // ask LangText::LookUp instead.
        const json& texts = GetInstance<Language>()->mTexts;
        return texts.is_object() ? texts["Button"]["Play"].get<std::string>() : "(none)";
    }
    int SavedLanguage() const
    {
        json saved;
        // -100 means the settings file could not be loaded, while -99 is the fallback passed for
        // the entry. Neither is an index used here, so a failed comparison shows a value that
        // cannot be mistaken for a language.
        if (!LoadJsonFile(saved, GetSettingsFilePath()))
            return -100;
        return ReadSettingInt(saved, "Language", -99);
    }
    // Initialize with a settings document holding `index`, stderr swallowed.
    Language* Start(int index)
    {
        mSettings = json{{"Language", index}, {"Player1Skin", 0}};
        ::testing::internal::CaptureStderr();
        Language* language = GetInstance<Language>();
        EXPECT_TRUE(language->Initialize(mSettings));
        // This also ends the capture. GoogleTest allows one stderr capture at a time, so tests
        // that capture a switch begin theirs after Start has returned.
        mStartErr = ::testing::internal::GetCapturedStderr();
        return language;
    }

    json mSettings;
    std::string mStartErr;
};

TEST_F(LanguageTest, TheSettingChoosesAmongTheTablesFound)
{
    Table("lang_en", "Play");
    Table("lang_es", "Jugar");
    Language* language = Start(1);
    EXPECT_EQ(language->mFiles, (std::map<int32_t, std::string>{{0, "lang_en"}, {1, "lang_es"}}));
    EXPECT_EQ(language->mCurrent, 1);
    EXPECT_EQ(Play(), "Jugar");
    // Start-up always writes the settings back (a skin reset in memory reaches the file this way).
    EXPECT_EQ(SavedLanguage(), 1);
}

TEST_F(LanguageTest, SwitchingLoadsTheTableAndSavesTheSettingAtOnce)
{
    Table("lang_en", "Play");
    Table("lang_pl", "Graj");
    Language* language = Start(0);
    // An index belongs to its stem and is not a position in the list: lang_pl is 3 even though
    // only two tables exist.
    EXPECT_TRUE(language->SetLanguage(3));
    EXPECT_EQ(language->mCurrent, 3);
    EXPECT_EQ(Play(), "Graj");
    EXPECT_EQ(mSettings["Language"], 3);
    EXPECT_EQ(SavedLanguage(), 3);
    // The same index again through SetLanguage still saves and reloads.
    Table("lang_pl", "Graj!");
    EXPECT_TRUE(language->SetLanguage(3));
    EXPECT_EQ(Play(), "Graj!");
}

struct RefusedCase
{
    int index;
};

class RefusedIndices : public LanguageTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// Starting from 1 instead of 0 tells a kept language apart from a fall back to the first one.
TEST_P(RefusedIndices, KeepTheLanguageTheTableAndTheSettings)
{
    Table("lang_en", "Play");
    Table("lang_es", "Jugar");
    Language* language = Start(1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(language->SetLanguage(GetParam().index));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no table for language " + std::to_string(GetParam().index)), std::string::npos) << err;
    EXPECT_EQ(language->mCurrent, 1);
    EXPECT_EQ(Play(), "Jugar");
    EXPECT_EQ(mSettings["Language"], 1);
    EXPECT_EQ(SavedLanguage(), 1);
    // Looking up the refused index with the map's operator[] would have added an empty third
    // entry.
    EXPECT_EQ(language->mFiles.size(), 2u);
}

// 2 and 5 have no table in this tree, 6 lies just past the six indices 0 to 5, and -1 lies just
// below them.
INSTANTIATE_TEST_SUITE_P(Indices, RefusedIndices,
                         ::testing::Values(RefusedCase{2}, RefusedCase{5}, RefusedCase{6}, RefusedCase{-1},
                                           RefusedCase{1000}));

TEST_F(LanguageTest, ASettingWithoutATableStartsInTheFirstLanguageThereIs)
{
    Table("lang_es", "Jugar");
    Table("lang_fr", "Jouer");
    // The tables present have indices 1 and 4, so the lowest, 1, replaces the 5 in memory and in
    // the settings file.
    Language* language = Start(5);
    EXPECT_EQ(language->mCurrent, 1);
    EXPECT_EQ(Play(), "Jugar");
    EXPECT_EQ(SavedLanguage(), 1);
    EXPECT_NE(mStartErr.find("no table for the setting 5"), std::string::npos) << mStartErr;

    // The next Start needs a new Language that looks at the folder again. With lang_en added the
    // indices are 0, 1 and 4, so a setting of 9 ends at 0. The earlier pointer is dead from here
    // on.
    DeleteAllSingletons();
    Table("lang_en", "Play");
    EXPECT_EQ(Start(9)->mCurrent, 0);
}

TEST_F(LanguageTest, AnyFileWithARecognisedStemCountsButOnlyItsJsonLoads)
{
    Table("lang_en", "Play");
    WriteFile("data/Languages/lang_fr.txt", "not a table");
    // Stems are matched with their case: this file is listed among the stems but gives no entry
    // for index 1.
    WriteFile("data/Languages/LANG_ES.json", "{}");
    WriteFile("data/Languages/readme.md", "");
    MakeFolder("data/Languages/lang_eu");
    Language* language = Start(0);
    EXPECT_EQ(language->mFiles, (std::map<int32_t, std::string>{{0, "lang_en"}, {4, "lang_fr"}}));
    // The stems are in byte order, capitals first. The folder lang_eu keeps its place between
    // lang_en and lang_fr as an empty string.
    EXPECT_EQ(language->mFileStems, (std::vector<std::string>{"LANG_ES", "lang_en", "", "lang_fr", "readme"}));
    // Index 4 is available, but its table cannot be read: the English one stands in.
    EXPECT_TRUE(language->SetLanguage(4));
    EXPECT_EQ(language->mCurrent, 4);
    EXPECT_EQ(Play(), "Play");
}

TEST_F(LanguageTest, ADamagedTableIsReportedAndTheEnglishOneStandsIn)
{
    Table("lang_en", "Play");
    WriteFile("data/Languages/lang_es.json", R"({"Button": {"Play": )");
    Language* language = Start(0);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(language->SetLanguage(1));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("lang_es.json"), std::string::npos) << err;
    EXPECT_EQ(Play(), "Play");
}

struct DamagedTableCase
{
    const char* mLabel;
    const char* mText;
};

// GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const DamagedTableCase& c, std::ostream* os)
{
    *os << c.mLabel;
}

class DamagedTables : public LanguageTest, public ::testing::WithParamInterface<DamagedTableCase>
{
  protected:
    // The reports of the start, each line once.
    int CountLines(const std::string& err, const std::string& needle) const
    {
        int count = 0;
        // Counts occurrences, not lines: the search resumes one character after each hit, so two
        // on the same line count as two.
        for (size_t at = err.find(needle); at != std::string::npos; at = err.find(needle, at + 1))
            ++count;
        return count;
    }
};

TEST_P(DamagedTables, AtStartGiveTheEnglishTextsWithOneMessageAndKeepTheSetting)
{
    Table("lang_en", "Play");
    WriteFile("data/Languages/lang_es.json", GetParam().mText);
    Language* language = Start(1);
    EXPECT_EQ(Play(), "Play");
    EXPECT_EQ(LangText::LookUp("Button", "Play"), "Play");
    // The player's choice stays: a mended table is used at the next start.
    EXPECT_EQ(language->mCurrent, 1);
    EXPECT_EQ(SavedLanguage(), 1);
    EXPECT_EQ(CountLines(mStartErr, "Language: "), 1) << mStartErr;
    EXPECT_NE(mStartErr.find("data/Languages/lang_es.json is damaged"), std::string::npos) << mStartErr;
    EXPECT_NE(mStartErr.find("English texts are shown instead"), std::string::npos) << mStartErr;
}

TEST_P(DamagedTables, OfEnglishItselfLeaveTheTextsEmptyWithOneMessage)
{
    WriteFile("data/Languages/lang_en.json", GetParam().mText);
    Table("lang_es", "Jugar");
    Language* language = Start(0);
    EXPECT_EQ(language->mCurrent, 0);
    EXPECT_EQ(LangText::LookUp("Button", "Play"), "");
    EXPECT_EQ(CountLines(mStartErr, "Language: "), 1) << mStartErr;
    EXPECT_NE(mStartErr.find("lang_en.json is damaged"), std::string::npos) << mStartErr;
    // Another language still switches in.
    EXPECT_TRUE(language->SetLanguage(1));
    EXPECT_EQ(Play(), "Jugar");
}

// The first three do not parse at all; array, string and null are valid JSON but not objects. The
// labels become part of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Tables, DamagedTables,
                         ::testing::Values(DamagedTableCase{"truncated", R"({"Button": {"Play": "Jug)"},
                                           DamagedTableCase{"empty", ""}, DamagedTableCase{"garbage", "\x89PNG\r\n"},
                                           DamagedTableCase{"array", R"([{"Button": {"Play": "Jugar"}}])"},
                                           DamagedTableCase{"string", R"("Jugar")"}, DamagedTableCase{"null", "null"}),
                         [](const ::testing::TestParamInfo<DamagedTableCase>& info) { return info.param.mLabel; });

TEST_F(LanguageTest, SwitchingToADamagedTableShowsEnglishNotTheLanguageLeft)
{
    Table("lang_en", "Play");
    Table("lang_es", "Jugar");
    WriteFile("data/Languages/lang_fr.json", "[]");
    Language* language = Start(1);
    ASSERT_EQ(Play(), "Jugar");
    ::testing::internal::CaptureStderr();
    // A switch is refused only when the index has no file. A damaged one still counts as a switch,
    // so 4 becomes current while the words are English.
    EXPECT_TRUE(language->SetLanguage(4));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Play(), "Play");
    EXPECT_EQ(language->mCurrent, 4);
    EXPECT_NE(err.find("lang_fr.json is damaged (the document is array, not an object)"), std::string::npos) << err;
}

TEST_F(LanguageTest, NoTablesAtAllStillStartsAndSavesTheSettings)
{
    Language* language = Start(2);
    EXPECT_TRUE(language->mFiles.empty());
    // With no first language to fall back to, the setting stays as it was.
    EXPECT_EQ(language->mCurrent, 2);
    EXPECT_TRUE(language->mTexts.is_null());
    EXPECT_EQ(SavedLanguage(), 2);
}

TEST_F(LanguageTest, KeyTableHasFiveCategoriesInOrder)
{
    Language* language = Start(0);
    EXPECT_EQ(language->mCategories,
              (std::vector<std::string>{"Button", "Text", "Dialogue", "Onomatopoeia", "Credits"}));
    EXPECT_EQ(language->mKeys["Button"].size(), 35u);
    EXPECT_EQ(language->mKeys["Text"].size(), 44u);
    EXPECT_EQ(language->mKeys["Dialogue"], std::vector<std::string>{"Exit"});
    EXPECT_EQ(language->mKeys["Onomatopoeia"], std::vector<std::string>{"YokaiHit"});
    EXPECT_EQ(language->mKeys["Credits"].size(), 36u);
    EXPECT_EQ(language->mKeys["Text"][5], "Strenght");
    EXPECT_EQ(language->mKeys["Credits"][24], "Music&Sound");
    // A second build must replace the categories; appending would give ten.
    language->BuildKeyTable();
    EXPECT_EQ(language->mCategories.size(), 5u);
}

TEST_F(LanguageTest, TheShippedTablesCarryEveryKeyOfTheKeyTable)
{
    // The data folder of the game itself, not the test's own tree.
    const std::filesystem::path shipped = mOldCwd / "data" / "Languages";
    if (!std::filesystem::exists(shipped))
        GTEST_SKIP() << "no shipped language tables";
    // The recursive copy creates only the last folder of its target, so the parent has to exist
    // first.
    std::filesystem::create_directories("data");
    std::filesystem::copy(shipped, "data/Languages", std::filesystem::copy_options::recursive);
    Language* language = Start(0);
    ASSERT_EQ(language->mFiles.size(), 6u);
    for (int32_t index = 0; index < 6; ++index)
    {
        ASSERT_TRUE(language->SetLanguage(index));
        for (const auto& [category, keys] : language->mKeys)
            for (const std::string& key : keys)
            {
                const json& texts = language->mTexts;
                // The order matters: each contains check guards the operator[] after it, which
                // must not meet a missing key on a const json.
                const bool present =
                    texts.contains(category) && texts[category].contains(key) && texts[category][key].is_string();
                EXPECT_TRUE(present) << Language::StemOfIndex(index) << ": " << category << "/" << key;
            }
    }
}

} // namespace
