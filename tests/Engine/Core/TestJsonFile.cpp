// Whole JSON documents: lenient reading, four-space writing, and saves that cannot leave a half file behind.
#include "Engine/Core/KROJsonFile.h"

#include "Support/TempFolder.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace KRO;

namespace
{

using JsonFileTest = KROTest::TempFolderTest;

// Exercises reading and saving of whole JSON documents on real files below a folder that the
// fixture reaches through Path, and compares saved files byte for byte. The reading cases require
// that a failed read leaves the caller's document untouched. The saving cases rest on a write in
// two steps, first to a sibling file ending in .tmp and then a rename onto the target, with no
// temporary left once a save returns. SetJsonSaveHook gives the last test its stopping point
// between the two steps.
TEST_F(JsonFileTest, MissingFileLeavesTheDocumentAsItWas)
{
    json doc = {{"kept", 1}};
    EXPECT_FALSE(LoadJsonFile(doc, Path("none.json")));
    EXPECT_EQ(doc, (json{{"kept", 1}}));
    EXPECT_EQ(ReadJsonFile(doc, Path("none.json")), JsonReadResult::CannotOpen);
}

TEST_F(JsonFileTest, FolderIsNotADocument)
{
    // On POSIX systems a directory can be opened for reading, so neither its existence nor a
    // successful open proves that there is a document.
    std::filesystem::create_directories(Path("folder.json"));
    json doc = 3;
    EXPECT_EQ(ReadJsonFile(doc, Path("folder.json")), JsonReadResult::CannotOpen);
    EXPECT_EQ(doc, json(3));
}

struct ReadCase
{
    const char* mText;
    JsonReadResult mResult;
    const char* mExpected; // the document after the read, as JSON text
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages.
// PrintToString escapes line breaks, so a text stays on one line.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.mText));
}

class ReadTable : public KROTest::TempFolderTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ReadTable, ReadsTheFirstValueOrLeavesTheDocument)
{
    const ReadCase& c = GetParam();
    WriteFile(Path("doc.json"), c.mText);
    // A marker that occurs in none of the file texts: a failing read that cleared or partly filled
    // the document would lose it and show up in the comparison.
    json doc = {{"before", true}};
    std::string error;
    EXPECT_EQ(ReadJsonFile(doc, Path("doc.json"), &error), c.mResult);
    EXPECT_EQ(doc, json::parse(c.mExpected));
    // The error text has to be filled exactly when the result is Damaged, so a successful read
    // must leave it empty.
    EXPECT_EQ(error.empty(), c.mResult != JsonReadResult::Damaged);
}

// Rows that expect Damaged name the marker document as their outcome. The empty file is one of
// them: it can be opened, so the result is not CannotOpen.
INSTANTIATE_TEST_SUITE_P(JsonFile, ReadTable,
                         ::testing::Values(ReadCase{"{\"a\": 1}", JsonReadResult::Loaded, "{\"a\": 1}"},
                                           ReadCase{"{\r\n    \"a\": [1, 2.5]\r\n}\r\n", JsonReadResult::Loaded,
                                                    "{\"a\": [1, 2.5]}"},
                                           // Text after the first value is not examined.
                                           ReadCase{"{\"a\": 1} trailing text", JsonReadResult::Loaded, "{\"a\": 1}"},
                                           ReadCase{"[1, 2]", JsonReadResult::Loaded, "[1, 2]"},
                                           ReadCase{"", JsonReadResult::Damaged, "{\"before\": true}"},
                                           ReadCase{"{\"a\": ", JsonReadResult::Damaged, "{\"before\": true}"},
                                           ReadCase{"not json", JsonReadResult::Damaged, "{\"before\": true}"}));

TEST_F(JsonFileTest, BackslashPathsReachTheFileSystem)
{
    WriteFile(Path("sub/doc.json"), "{\"x\": 2}");
    // On POSIX a backslash is an ordinary file name character. Without a conversion this would
    // name a single file in the test folder instead of doc.json inside sub.
    std::string stored = Path("sub\\doc.json");
    json doc;
    EXPECT_TRUE(LoadJsonFile(doc, stored));
    EXPECT_EQ(doc["x"], 2);
    EXPECT_TRUE(SaveJsonFile(json{{"y", 3}}, Path("sub\\out.json")));
    EXPECT_EQ(ReadFile(Path("sub/out.json")), "{\n    \"y\": 3\n}");
}

TEST_F(JsonFileTest, EmptyObjectIsWrittenAsBraces)
{
    ASSERT_TRUE(SaveJsonFile(json::object(), Path("empty.json")));
    EXPECT_EQ(ReadFile(Path("empty.json")), "{}");
}

TEST_F(JsonFileTest, WritesFourSpacesInKeyOrderWithoutTrailingNewline)
{
    json doc;
    // The keys go in as b, a, c and come out sorted, because the library's default object type is
    // an ordered map.
    doc["b"] = {1, 2.5};
    doc["a"] = "caf\xc3\xa9";
    doc["c"] = json::object();
    ASSERT_TRUE(SaveJsonFile(doc, Path("out.json")));
    EXPECT_EQ(ReadFile(Path("out.json")),
              "{\n    \"a\": \"caf\xc3\xa9\",\n    \"b\": [\n        1,\n        2.5\n    ],\n    \"c\": {}\n}");
    EXPECT_FALSE(Exists(Path("out.json.tmp")));
}

TEST_F(JsonFileTest, InvalidUtf8NeverFailsASave)
{
    // The bytes ff and fe never occur in UTF-8, and the library's dump throws on them by default.
    // Here each one must become its own replacement character, ef bf bd.
    json doc = {{"StartDialogue", std::string("bad\xff\xfe")}};
    ASSERT_TRUE(SaveJsonFile(doc, Path("utf.json")));
    EXPECT_EQ(ReadFile(Path("utf.json")), "{\n    \"StartDialogue\": \"bad\xef\xbf\xbd\xef\xbf\xbd\"\n}");
}

TEST_F(JsonFileTest, UnwritableFolderFailsAndCreatesNothing)
{
    EXPECT_FALSE(SaveJsonFile(json::object(), Path("missing/out.json")));
    EXPECT_FALSE(Exists(Path("missing")));
}

TEST_F(JsonFileTest, ReplacingFailsWhenTheTargetIsAFolder)
{
    // A file cannot be renamed onto a directory. The inner folder shows afterwards that the failed
    // save removed nothing from the target.
    std::filesystem::create_directories(Path("taken.json/inner"));
    EXPECT_FALSE(SaveJsonFile(json::object(), Path("taken.json")));
    EXPECT_FALSE(Exists(Path("taken.json.tmp")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("taken.json/inner")));
}

using JsonFileDeathTest = KROTest::TempFolderTest;

TEST_F(JsonFileDeathTest, SaveCutShortAfterTheTemporaryWriteLeavesTheOldFileWhole)
{
    const std::string file = Path("doc.json");
    ASSERT_TRUE(SaveJsonFile(json{{"old", 1}}, file));
    const std::string before = ReadFile(file);

    // The block runs in a child process, so the hook is never set in the parent, while the files
    // the child wrote remain. _exit skips destructors and exit handlers, so no cleanup takes the
    // temporary away. If the hook were not called, the block would finish normally and the check
    // would fail.
    EXPECT_EXIT(
        {
            // The process dies where a crash or a power cut would hurt most: new text on disk, not yet renamed.
            SetJsonSaveHook([](const char*) { _exit(0); });
            SaveJsonFile(json{{"new", 2}}, file);
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(ReadFile(file + ".tmp"), "{\n    \"new\": 2\n}");
    // The next save takes over the stale temporary file.
    ASSERT_TRUE(SaveJsonFile(json{{"next", 3}}, file));
    EXPECT_EQ(ReadFile(file), "{\n    \"next\": 3\n}");
    EXPECT_FALSE(Exists(file + ".tmp"));
}

} // namespace
