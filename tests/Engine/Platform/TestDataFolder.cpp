// The data folder check at start: present, missing, or a file where the folder should be.
#include "Engine/Platform/KRODataFolder.h"
#include "Engine/Platform/KROMessageBox.h"

#include "Support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace KRO;

namespace
{

// Runs CheckDataFolder against the process's working directory, which is why the tests create
// "data" by a relative path. The fixture moves into a fresh scratch folder and turns message box
// recording on, so a failed check can be read back as a caption and a text. Each test then puts a
// folder, nothing or a plain file under that name. TearDown undoes the setup, as the working
// directory and the recording switch belong to the whole process.
class DataFolderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mRoot = KROTest::MakeScratchFolder("kro_datafolder");
        ASSERT_FALSE(mRoot.empty());
        mWasIn = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
        SetMessageBoxRecording(true);
        ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        ClearRecordedMessageBoxes();
        SetMessageBoxRecording(false);
        // The working directory has to leave the scratch folder before its removal; current_path()
        // in the next SetUp would throw if that directory were gone.
        std::filesystem::current_path(mWasIn);
        KROTest::RemoveScratchFolder(mRoot);
    }
    std::string mRoot;
    std::filesystem::path mWasIn;
};

TEST_F(DataFolderTest, APresentFolderPassesWithoutAMessage)
{
    std::filesystem::create_directory("data");
    EXPECT_TRUE(CheckDataFolder());
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(DataFolderTest, AMissingFolderGivesOneBoxNamingWhereItWasLookedFor)
{
    EXPECT_FALSE(CheckDataFolder());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    // canonical resolves symbolic links in the scratch path, so the expected text has the same
    // resolved form as the reported folder.
    const std::string looked = (std::filesystem::canonical(mRoot) / "data").string();
    EXPECT_EQ(DataFolderLookedFor(), looked);
    EXPECT_EQ(RecordedMessageBoxes()[0].mCaption, "Error");
    EXPECT_NE(RecordedMessageBoxes()[0].mText.find("data folder was not found at " + looked), std::string::npos)
        << RecordedMessageBoxes()[0].mText;
}

TEST_F(DataFolderTest, AFileNamedDataIsNoDataFolder)
{
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // check runs.
    std::ofstream("data") << "not a folder";
    EXPECT_FALSE(CheckDataFolder());
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
}

} // namespace
