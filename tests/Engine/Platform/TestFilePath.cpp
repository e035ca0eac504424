// Path splitting on the stored (backslash) form, sorted folder listings, file times, folders, the data root.
#include "Engine/Platform/KROFilePath.h"

#include "Support/TempFolder.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

using namespace KRO;

namespace
{

// Exercises the path helpers on two forms of a path: the stored one with backslashes, which
// FilePath splits into folder, name and extension, and the native one with forward slashes, which
// the file system calls need. Splitting and the data root are driven by tables of plain structs,
// whose PrintTo functions label a failing row. The listing, time and folder creation tests work on
// real files that FolderTest writes into a temporary folder for each test. The data root tests
// change environment variables of the whole process and therefore put the saved values back.
struct SplitCase
{
    const char* mPrior; // path set first (null: a fresh FilePath)
    const char* mPath;  // then this one
    const char* mFull;
    const char* mDirectory;
    const char* mName;
    const char* mExtension;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter;
// without it a failing row would show up as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '"' << c.mPath << '"';
}

class SetPathTable : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SetPathTable, SplitsIntoFolderNameAndExtension)
{
    const SplitCase& c = GetParam();
    FilePath path;
    // A path set earlier on the same object shows which parts the second SetPath leaves untouched.
    if (c.mPrior)
        path.SetPath(c.mPrior);
    path.SetPath(c.mPath);
    EXPECT_EQ(path.mFullPath, c.mFull);
    EXPECT_EQ(path.mDirectory, c.mDirectory);
    EXPECT_EQ(path.mName, c.mName);
    EXPECT_EQ(path.mExtension, c.mExtension);
}

// The folder runs up to and including the last backslash. The name ends at the last dot after it,
// and the extension keeps that dot. So in a\b.c\file the only dot lies in the folder: the name is
// "file" and the extension stays as it was. In .hidden the dot comes first, so the name is empty
// and the whole text is the extension.
INSTANTIATE_TEST_SUITE_P(
    FilePath, SetPathTable,
    ::testing::Values(
        SplitCase{nullptr, "data/Images/Default.png", "data\\Images\\Default.png", "data\\Images\\", "Default", ".png"},
        SplitCase{nullptr, "a/b/c.txt", "a\\b\\c.txt", "a\\b\\", "c", ".txt"},
        SplitCase{nullptr, "c.txt", "c.txt", "", "c", ".txt"},
        // A folder: no name, and the extension of the former path stays.
        SplitCase{"x.png", "data\\Music\\", "data\\Music\\", "data\\Music\\", "", ".png"},
        SplitCase{nullptr, "data\\Music\\", "data\\Music\\", "data\\Music\\", "", ""},
        // The dot of a folder does not count.
        SplitCase{"y.wav", "a\\b.c\\file", "a\\b.c\\file", "a\\b.c\\", "file", ".wav"},
        SplitCase{nullptr, "archive.tar.gz", "archive.tar.gz", "", "archive.tar", ".gz"},
        SplitCase{nullptr, "data/SFX/MAFIA BOOS FAST ATTACK/hit 1.wav", "data\\SFX\\MAFIA BOOS FAST ATTACK\\hit 1.wav",
                  "data\\SFX\\MAFIA BOOS FAST ATTACK\\", "hit 1", ".wav"},
        SplitCase{nullptr, ".hidden", ".hidden", "", "", ".hidden"},
        // An empty path empties the full path only.
        SplitCase{"a/b/c.txt", "", "", "a\\b\\", "c", ".txt"}));

TEST(FilePath, NullResplitsTheStoredPath)
{
    FilePath path;
    // The field is written directly and still has forward slashes. A null argument keeps this
    // text, converts it to the stored form and fills the other parts from it.
    path.mFullPath = "x/y/z.json";
    path.SetPath(nullptr);
    EXPECT_EQ(path.mFullPath, "x\\y\\z.json");
    EXPECT_EQ(path.mDirectory, "x\\y\\");
    EXPECT_EQ(path.mName, "z");
    EXPECT_EQ(path.mExtension, ".json");
}

TEST(FilePath, NativePathUsesForwardSlashes)
{
    EXPECT_EQ(NativePath("data\\Images\\a.png"), "data/Images/a.png");
    EXPECT_EQ(NativePath("/tmp/x\\Fraygrove/"), "/tmp/x/Fraygrove/");
}

class FolderTest : public KROTest::TempFolderTest
{
  protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The trailing slash matters, because the listing puts this text in front of each entry as
        // it stands.
        mFolder = Path("sounds") + "/";
        WriteFile(mFolder + "x.wav", "x");
        WriteFile(mFolder + "y.mp3", "y");
        WriteFile(mFolder + ".z.wav", "z");
        WriteFile(mFolder + "b.png.bak", "b");
        WriteFile(mFolder + "a.wav", "a");
        std::filesystem::create_directories(mFolder + "sub");
        std::filesystem::create_directories(mFolder + "wavs.wav");
    }
    std::vector<std::string> List(const char* filter) const
    {
        // ListFolder appends, so each call gets a fresh list.
        std::vector<std::string> list;
        ListFolder(mFolder.c_str(), list, filter);
        return list;
    }
    std::string mFolder;
};

TEST_F(FolderTest, FiltersByExtensionInNameOrder)
{
    // The folder wavs.wav is absent, as a filter with an extension takes files only. The three
    // spellings of the filter below mean the same.
    const std::vector<std::string> wav = {mFolder + "a.wav", mFolder + "x.wav"};
    EXPECT_EQ(List("wav"), wav);
    EXPECT_EQ(List("*.wav"), wav);
    EXPECT_EQ(List(".wav"), wav);
    EXPECT_EQ(List("mp3"), std::vector<std::string>{mFolder + "y.mp3"});
    // "png" is not the extension of b.png.bak, and case counts.
    EXPECT_TRUE(List("png").empty());
    EXPECT_TRUE(List("WAV").empty());
}

TEST_F(FolderTest, EverythingFiltersListFilesAndFoldersButNotHiddenOnes)
{
    // Files and folders are sorted together by name, and a folder is marked by a slash at its end.
    const std::vector<std::string> all = {mFolder + "a.wav",     mFolder + "b.png.bak", mFolder + "sub/",
                                          mFolder + "wavs.wav/", mFolder + "x.wav",     mFolder + "y.mp3"};
    EXPECT_EQ(List("*.*"), all);
    EXPECT_EQ(List("*"), all);
    EXPECT_EQ(List(""), all);
    EXPECT_EQ(List(nullptr), all);
}

// Backslashes are converted for the file system call only; the entries keep the folder text just
// as the caller passed it.
TEST_F(FolderTest, StoredBackslashFolderIsListedAndKeptInItsForm)
{
    std::string stored = mFolder;
    std::replace(stored.begin(), stored.end(), '/', '\\');
    std::vector<std::string> list;
    ListFolder(stored.c_str(), list, "mp3");
    EXPECT_EQ(list, std::vector<std::string>{stored + "y.mp3"});
}

TEST_F(FolderTest, MissingOrNullFolderAppendsNothing)
{
    std::vector<std::string> list = {"kept"};
    ListFolder((mFolder + "nothing/").c_str(), list, "*.*");
    ListFolder(nullptr, list, "*.*");
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

TEST_F(FolderTest, AppendFolderListingCountsWhatItAppends)
{
    FilePath path;
    // Only the folder part of the path decides what is listed, so any file name in that folder
    // will do.
    path.SetPath((mFolder + "x.wav").c_str());
    std::vector<std::string> list = {"first"};
    // The result counts the new entries, 2 here, and not the list's size, which is 3 with the
    // entry that was there before.
    EXPECT_EQ(path.AppendFolderListing(list, "wav"), 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "first");
    // SetPath has turned the folder into its backslash form and the entries inherit it, so they
    // are converted back before comparing.
    EXPECT_EQ(NativePath(list[1]), mFolder + "a.wav");

    EXPECT_EQ(path.AppendFolderListing(list, "ogg"), 0);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(FolderTest, LastAccessTimeIsTheWriteTimeInWindowsUnits)
{
    const std::string file = mFolder + "x.wav";
    // 2020-01-01 00:00:00.5 UTC.
    timespec times[2] = {{1577836800, 0}, {1577836800, 500000000}};
    // The array holds the access time first and the write time second. They differ by half a
    // second, so the expected value can only come from the write time.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    FilePath path;
    path.SetPath(file.c_str());
    // Windows file times count steps of 100 ns from the year 1601, which is 11644473600 s before
    // the Unix epoch: (1577836800 + 11644473600) * 10000000 + 5000000 = 132223104005000000.
    EXPECT_EQ(path.LastAccessTime(), 132223104005000000ull);

    FilePath folder;
    folder.SetPath(mFolder.c_str());
    EXPECT_GT(folder.LastAccessTime(), 0u);

    FilePath missing;
    missing.SetPath((mFolder + "gone.wav").c_str());
    // Zero means that there is no time to read, both for a missing file and for a path that was
    // never set.
    EXPECT_EQ(missing.LastAccessTime(), 0u);
    EXPECT_EQ(FilePath().LastAccessTime(), 0u);
}

TEST_F(FolderTest, CreateDirMakesMissingParents)
{
    const std::string deep = Path("one/two/three/");
    EXPECT_TRUE(CreateDir(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(KRO::RecordedMessageBoxes().empty());

    // The stored form and a path without a slash at the end must work as well, and the result must
    // be real nested folders, not one name with backslashes in it.
    std::string stored = Path("four/five");
    std::replace(stored.begin(), stored.end(), '/', '\\');
    EXPECT_TRUE(CreateDir(stored.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(Path("four/five")));
    EXPECT_TRUE(PathExists(stored));
}

// Creating a folder that is already there counts as a caller's error: the call returns false and
// one assert box names the folder. Callers need to test with PathExists first.
TEST_F(FolderTest, CreateDirOnAnExistingFolderAsserts)
{
    EXPECT_FALSE(CreateDir(mFolder.c_str()));
    ASSERT_EQ(KRO::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(KRO::RecordedMessageBoxes()[0].mCaption, "ASSERT FAILED!");
    EXPECT_NE(KRO::RecordedMessageBoxes()[0].mText.find("CreateDir: folder already exists \nfolder: " + mFolder),
              std::string::npos);
}

TEST_F(FolderTest, CreateDirBelowAFileFails)
{
    // x.wav is a file, so no folder can be made below it, and the failure comes back as false.
    EXPECT_FALSE(CreateDir((mFolder + "x.wav/inner/").c_str()));
}

// Null and the empty string are different inputs here: null removes the variable, while "" sets it
// to nothing.
struct RootCase
{
    const char* mXdg;  // null: unset
    const char* mHome; // null: unset
    const char* mExpected;
};

void PrintTo(const RootCase& c, std::ostream* os)
{
    *os << "XDG_DATA_HOME=" << (c.mXdg ? c.mXdg : "(unset)") << " HOME=" << (c.mHome ? c.mHome : "(unset)");
}

class DataRootTable : public ::testing::TestWithParam<RootCase>
{
  protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* v = std::getenv(name))
                mSaved.emplace_back(name, v);
    }
    void TearDown() override
    {
        // mSaved holds only variables that were set before the test, so XDG_DATA_HOME is removed
        // first and comes back only if it had a value.
        unsetenv("XDG_DATA_HOME");
        for (auto& [name, value] : mSaved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> mSaved;
};

TEST_P(DataRootTable, FollowsTheDataHomeRules)
{
    const RootCase& c = GetParam();
    c.mXdg ? setenv("XDG_DATA_HOME", c.mXdg, 1) : unsetenv("XDG_DATA_HOME");
    c.mHome ? setenv("HOME", c.mHome, 1) : unsetenv("HOME");
    EXPECT_EQ(GetLocalAppDataPath(), c.mExpected);
}

// The root ends in exactly one slash, whether or not the variable had one. An absolute
// XDG_DATA_HOME is used as it is; if it is unset, empty or relative, .local/share/ below HOME
// takes its place.
INSTANTIATE_TEST_SUITE_P(FilePath, DataRootTable,
                         ::testing::Values(RootCase{"/srv/data", "/home/p", "/srv/data/"},
                                           RootCase{"/srv/data/", "/home/p", "/srv/data/"},
                                           RootCase{nullptr, "/home/p", "/home/p/.local/share/"},
                                           RootCase{"", "/home/p/", "/home/p/.local/share/"},
                                           // A relative data home is invalid and ignored.
                                           RootCase{"rel/data", "/home/p", "/home/p/.local/share/"}));

TEST(FilePath, DataRootFallsBackToTheAccountsHome)
{
    // Copied into strings at once, because the pointer from getenv may no longer be valid after a
    // later setenv or unsetenv.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const std::string root = GetLocalAppDataPath();
    // Both variables are restored before the assertions, as a failing ASSERT leaves the function
    // at once and would skip this.
    if (!oldHome.empty())
        setenv("HOME", oldHome.c_str(), 1);
    if (!oldXdg.empty())
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ASSERT_FALSE(root.empty());
    // Only the shape of the path is checked, since the account's home differs from machine to
    // machine.
    EXPECT_EQ(root.front(), '/');
    EXPECT_NE(root.find("/.local/share/"), std::string::npos);
}

} // namespace
