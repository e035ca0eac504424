// The dialogue script files without a display: the file names by character, story position and language, the
// speaker switch of the right story script, the reading rules for broken files, and the versus files we ship.
#include "Game/Flow/KRODialogueFiles.h"
#include "Support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace KRO;
namespace DF = KRO::DialogueFiles;

namespace
{

// One row of the table: the two menu choices and the path expected from them. An empty path stands
// for a character outside the table.
struct VersusCase
{
    int character;
    int language;
    const char* path;
};

class VersusNames : public ::testing::TestWithParam<VersusCase>
{
};

TEST_P(VersusNames, FollowCharacterAndLanguage)
{
    EXPECT_EQ(DF::VersusPath(GetParam().character, GetParam().language), GetParam().path);
}

// The two indexes fail differently. A language outside 0 to 2 falls back to the "_eng" file, but a
// character outside 0 to 3 gives an empty path, even when its language is valid as in {-1, 1}.
INSTANTIATE_TEST_SUITE_P(
    Table, VersusNames,
    ::testing::Values(
        VersusCase{0, 0, "data/Dialogues/Yokai_eng.json"}, VersusCase{0, 1, "data/Dialogues/Yokai_es.json"},
        VersusCase{0, 2, "data/Dialogues/Yokai_eus.json"}, VersusCase{1, 0, "data/Dialogues/Moth_eng.json"},
        VersusCase{1, 1, "data/Dialogues/Moth_es.json"}, VersusCase{1, 2, "data/Dialogues/Moth_eus.json"},
        VersusCase{2, 0, "data/Dialogues/Cat_eng.json"}, VersusCase{2, 1, "data/Dialogues/Cat_es.json"},
        VersusCase{2, 2, "data/Dialogues/Cat_eus.json"}, VersusCase{3, 0, "data/Dialogues/Mafia_eng.json"},
        VersusCase{3, 1, "data/Dialogues/Mafia_es.json"}, VersusCase{3, 2, "data/Dialogues/Mafia_eus.json"},
        // Languages without translations read the English lines.
        VersusCase{3, 3, "data/Dialogues/Mafia_eng.json"}, VersusCase{1, 4, "data/Dialogues/Moth_eng.json"},
        VersusCase{2, 5, "data/Dialogues/Cat_eng.json"}, VersusCase{0, -1, "data/Dialogues/Yokai_eng.json"},
        // No character, no file.
        VersusCase{4, 0, ""}, VersusCase{-1, 1, ""}));

TEST(DialogueNames, StoryFamiliesKeepTheirTwoNamingSchemes)
{
    // Language 0 uses the longer "StoryModeCat" stems without a suffix, while 1 and 2 use
    // "StoryLeft" and "StoryRight" with one. Adding a suffix to the language 0 name would
    // therefore miss the files; only the last phrase keeps one stem throughout. Languages 3 to 5
    // share the names of language 0.
    const struct
    {
        int language;
        const char *left, *right, *last;
    } cases[] = {
        {0, "StoryModeCatLeft", "StoryModeCatRight", "StoryModeLastFrase"},
        {1, "StoryLeft_es", "StoryRight_es", "StoryModeLastFrase_es"},
        {2, "StoryLeft_eus", "StoryRight_eus", "StoryModeLastFrase_eus"},
        {3, "StoryModeCatLeft", "StoryModeCatRight", "StoryModeLastFrase"},
        {4, "StoryModeCatLeft", "StoryModeCatRight", "StoryModeLastFrase"},
        {5, "StoryModeCatLeft", "StoryModeCatRight", "StoryModeLastFrase"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(DF::StoryLeftPath(c.language), std::string("data/Dialogues/") + c.left + ".json");
        EXPECT_EQ(DF::StoryRightPath(c.language), std::string("data/Dialogues/") + c.right + ".json");
        EXPECT_EQ(DF::LastPhrasePath(c.language), std::string("data/Dialogues/") + c.last + ".json");
    }
}

TEST(DialogueNames, AnswersByQuestionAnswerAndSuffix)
{
    // Unlike the versus files, answers in language 0 carry no "_eng" suffix, and languages 3 and 5
    // get the same bare name. Questions 10 and 12 check that the number is written in full.
    const struct
    {
        int question, answer, language;
        const char* path;
    } cases[] = {
        {0, 0, 0, "data/Dialogues/Answer_0_0.json"},      {0, 1, 0, "data/Dialogues/Answer_0_1.json"},
        {1, 0, 1, "data/Dialogues/Answer_1_0_es.json"},   {1, 1, 2, "data/Dialogues/Answer_1_1_eus.json"},
        {12, 1, 3, "data/Dialogues/Answer_12_1.json"},    {0, 0, 5, "data/Dialogues/Answer_0_0.json"},
        {10, 0, 1, "data/Dialogues/Answer_10_0_es.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DF::AnswerPath(c.question, c.answer, c.language), c.path);
}

TEST(DialogueNames, CharactersNamesAndPortraits)
{
    // The stem goes into file names and the name is the one shown on screen. Both lists share one
    // index, so their order must change together: index 3 is "Mafia" in files and "Deborah" on
    // screen.
    const char* stems[] = {"Yokai", "Moth", "Cat", "Mafia"};
    const char* names[] = {"Aira", "Aylo", "Kai", "Deborah"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(DF::CharacterStem(i), stems[i]);
        EXPECT_STREQ(DF::CharacterName(i), names[i]);
    }
    // Out of range gives a null pointer, not an empty string as VersusPath does. Callers must test
    // for it before building a std::string, which may not be made from null.
    EXPECT_EQ(DF::CharacterStem(4), nullptr);
    EXPECT_EQ(DF::CharacterName(-1), nullptr);
    EXPECT_EQ(DF::PortraitFile("Mafia", "Neutral"), "MafiaUserNeutral.png");
    // PortraitFile takes text and not an index, so it also works for speakers outside the
    // character table.
    EXPECT_EQ(DF::PortraitFile("Hacker", "Loose"), "HackerUserLoose.png");
}

TEST(DialogueNames, SpeakerLines)
{
    // In "Name:Zero" the last colon is the one that ends the prefix, so the speaker is empty and
    // "Zero" becomes the mood. A bare "Name:" still counts as a switch, with both parts empty. The
    // prefix is case-sensitive: "name:" is an ordinary line.
    const struct
    {
        const char* line;
        bool isSwitch;
        const char *speaker, *mood;
    } cases[] = {
        {"Name:Zero:Loose", true, "Zero", "Loose"},
        {"Name:KittyAI:Neutral", true, "KittyAI", "Neutral"},
        {"Name:AiraCorrupted:Win", true, "AiraCorrupted", "Win"},
        // The speaker runs to the LAST colon; the mood keeps whatever follows it, a line feed included.
        {"Name:Dr:Who:Neutral", true, "Dr:Who", "Neutral"},
        {"Name:Aylo:Neutral\n", true, "Aylo", "Neutral\n"},
        {"Name:Nobody:Neutral", true, "Nobody", "Neutral"},
        {"Name:", true, "", ""},
        {"Name:Zero", true, "", "Zero"},
        {"name:Zero:Loose", false, "", ""},
        {"Zero: hello", false, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The preset values show that a line which is no switch leaves both output arguments as
        // they were, so the caller keeps its current speaker and mood.
        std::string speaker = "untouched", mood = "untouched";
        EXPECT_EQ(DF::ParseSpeakerLine(c.line, speaker, mood), c.isSwitch);
        if (c.isSwitch)
        {
            EXPECT_EQ(speaker, c.speaker);
            EXPECT_EQ(mood, c.mood);
        }
        else
        {
            EXPECT_EQ(speaker, "untouched");
            EXPECT_EQ(mood, "untouched");
        }
    }
}

// Googletest builds a new fixture for each test, so each one gets its folder in SetUp() and gives
// it back in TearDown(), even after a failed assertion.
class ScriptReading : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mRoot = KROTest::MakeScratchFolder("kro_dialogue");
        ASSERT_FALSE(mRoot.empty());
    }
    void TearDown() override { KROTest::RemoveScratchFolder(mRoot); }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = mRoot + "/" + name;
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before the path is returned and read. Writing the same name again replaces the old
        // content.
        std::ofstream(path) << text;
        return path;
    }
    std::string mRoot;
};

TEST_F(ScriptReading, AMissingFileIsAnEmptyScriptSilently)
{
    // The capture has to start before the load. A missing file must differ from a broken one in
    // that it prints nothing, yet both give an empty object that Line() can search.
    testing::internal::CaptureStderr();
    const auto script = DF::LoadScript(mRoot + "/Nope.json");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(script.is_object());
    EXPECT_TRUE(script.empty());
}

TEST_F(ScriptReading, ABrokenFileIsAnEmptyScriptWithOneMessage)
{
    // Four ways to be broken: cut off in the middle of a string, an array, a lone string, and no
    // content at all. The array and the string are valid JSON, so a check for parse errors alone
    // would let them through.
    for (const char* text : {"{\"Neutral_Left\": \"unterminated", "[\"a\", \"b\"]", "\"just a text\"", ""})
    {
        SCOPED_TRACE(text);
        const std::string path = Write("Broken.json", text);
        testing::internal::CaptureStderr();
        const auto script = DF::LoadScript(path);
        // Reading the captured text also ends the capture. This must happen in each round, because
        // googletest allows only one stderr capture at a time.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(script.is_object());
        EXPECT_TRUE(script.empty());
        EXPECT_NE(err.find(path), std::string::npos) << err;
        // Counting line feeds holds the report to a single line, even if the parser's own error
        // text is part of it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(ScriptReading, AValueThatIsNoTextIsNamedAndReadsAsMissing)
{
    const std::string path = Write("Mixed.json", R"({"Neutral_Left": 5, "Neutral_Right": "Hello ", "Win": null})");
    testing::internal::CaptureStderr();
    const auto script = DF::LoadScript(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"Neutral_Left\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"Win\""), std::string::npos) << err;
    EXPECT_EQ(err.find("\"Neutral_Right\""), std::string::npos) << err;
    // The keys still count (the story families are bounded by their number of keys).
    EXPECT_EQ(script.size(), 3u);
    // Line() gives the same empty result for a value of the wrong type and for the key "Loose",
    // which is not in the file. Callers need only one fallback for both.
    EXPECT_FALSE(DF::Line(script, "Neutral_Left").has_value());
    EXPECT_FALSE(DF::Line(script, "Win").has_value());
    EXPECT_FALSE(DF::Line(script, "Loose").has_value());
    EXPECT_EQ(DF::Line(script, "Neutral_Right").value_or(""), "Hello ");
}

// The twelve versus files we ship: one per character and language, each with our four lines as plain ASCII,
// short enough rows for the screen (the text is drawn at 0.7 of the 96-pixel font).
TEST(ShippedVersusFiles, EveryCharacterSpeaksInEveryTranslatedLanguage)
{
    for (int character = 0; character < DF::kCharacterCount; ++character)
        for (int language = 0; language < 3; ++language)
        {
            const std::string path = DF::VersusPath(character, language);
            SCOPED_TRACE(path);
            // Checked separately because LoadScript stays silent about a missing file and would
            // only show it later as a missing key.
            ASSERT_TRUE(std::filesystem::exists(path));
            const auto script = DF::LoadScript(path);
            for (const char* key : {"Neutral_Left", "Neutral_Right", "Win", "Loose"})
            {
                SCOPED_TRACE(key);
                const auto line = DF::Line(script, key);
                // Must be an ASSERT: the lines below dereference the optional, which is undefined
                // when it is empty.
                ASSERT_TRUE(line.has_value());
                EXPECT_FALSE(line->empty());
                // `row` is the length of the current row and `rows` the number of rows, starting
                // at 1 because text without a line feed is still one row. For "ab\nc" `row` runs
                // 1, 2, 0, 1 and `rows` ends at 2.
                size_t row = 0, rows = 1;
                for (char ch : *line)
                {
                    // Bytes of accented letters in UTF-8 fail here whether char is signed
                    // (negative) or not (128 and up).
                    EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << int(ch);
                    row = ch == '\n' ? 0 : row + 1;
                    rows += ch == '\n';
                    // The right speaker's line has less width, 25 characters against 29 for the
                    // three lines spoken on the left.
                    EXPECT_LE(row, std::string(key) == "Neutral_Right" ? 25u : 29u);
                }
                EXPECT_LE(rows, 3u);
            }
        }
    // Translations, not copies.
    EXPECT_NE(DF::LoadScript(DF::VersusPath(2, 0)), DF::LoadScript(DF::VersusPath(2, 1)));
    EXPECT_NE(DF::LoadScript(DF::VersusPath(2, 1)), DF::LoadScript(DF::VersusPath(2, 2)));
}

} // namespace
