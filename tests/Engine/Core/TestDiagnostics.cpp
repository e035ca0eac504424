// Run-time checks: when a box is shown, what it says, what each answer does, and the OpenGL error drain.
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KRORtti.h"
#include "Engine/Platform/KROMessageBox.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace KRO;

namespace
{

namespace fs = std::filesystem;

// Runs each case in a working directory of its own making, so the shortened paths are known.
class DiagnosticsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // In this style a death test starts the test program afresh for its child process instead
        // of only forking, which is slower but sound when threads are running.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        mOldCwd = fs::current_path();
        // While recording is on, boxes are stored and answered with the given answer, so no test
        // waits for a person to click.
        SetMessageBoxRecording(true, BoxAnswer::Ignore);
        ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        // The old directory is restored first, so the process is not left standing in a folder
        // that is about to be removed.
        fs::current_path(mOldCwd);
        for (const fs::path& dir : mMade)
            fs::remove_all(dir);
        SetMessageBoxRecording(false);
        ClearRecordedMessageBoxes();
    }
    // Makes <tmp>/<name>-<pid> and enters it; returns its path as the working directory reports it.
    // The cases below assume the temporary folder itself is spelled in lower case.
    std::string EnterDir(const std::string& name)
    {
        // The process id keeps test runs going on at the same time out of each other's folders.
        fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        fs::create_directories(dir);
        mMade.push_back(dir);
        fs::current_path(dir);
        // The path is read back because the system may resolve symbolic links, and the shortened
        // paths depend on the resolved form.
        const std::string cwd = fs::current_path().string();
        mParent = fs::path(cwd).parent_path().string();
        if (Lower(mParent) != mParent)
            mSkip = true;
        return cwd;
    }
    static std::string Lower(std::string text)
    {
        // The cast to unsigned char is needed: tolower is undefined for negative values other than
        // EOF, which a plain char can hold.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    std::string mParent;
    // EnterDir only sets this flag, because GTEST_SKIP inside a helper would return from the
    // helper alone. Each test that calls EnterDir has to check it.
    bool mSkip = false;
    fs::path mOldCwd;
    std::vector<fs::path> mMade;
};

TEST_F(DiagnosticsTest, ChecksThatPassShowNothing)
{
    // The two checks have opposite senses: AssertCheck fires when its condition is false,
    // ErrorCheck when it is true.
    EXPECT_FALSE(AssertCheck(true, __FILE__, __LINE__, "never shown"));
    EXPECT_FALSE(ErrorCheck(false, __FILE__, __LINE__, "never shown"));
    EXPECT_FALSE(KRO_ASSERT(1 + 1 == 2, "never shown"));
    // A null pointer counts as "no error", so a function that returns an error text or null can be
    // passed straight to KRO_ERROR.
    const char* noFailure = nullptr;
    EXPECT_FALSE(KRO_ERROR(noFailure, "never shown"));
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(DiagnosticsTest, FailedChecksAnsweredRetryOrIgnoreReturnTrue)
{
    struct Case
    {
        bool mAssert;
        BoxAnswer mAnswer;
        const char* mCaption;
    };
    // No debugger is attached under the test runner, so Retry carries on like Ignore.
    const Case cases[] = {
        {true, BoxAnswer::Ignore, "ASSERT FAILED!"},
        {true, BoxAnswer::Retry, "ASSERT FAILED!"},
        {false, BoxAnswer::Ignore, "ERROR!"},
        {false, BoxAnswer::Retry, "ERROR!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mCaption);
        // Boxes add up over the cases; clearing them makes the count of one below hold for each
        // case.
        ClearRecordedMessageBoxes();
        SetMessageBoxRecording(true, c.mAnswer);
        const bool result = c.mAssert ? AssertCheck(false, __FILE__, __LINE__, "failed")
                                      : ErrorCheck(true, __FILE__, __LINE__, "failed");
        EXPECT_TRUE(result);
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].mCaption, c.mCaption);
    }
}

TEST_F(DiagnosticsTest, BoxTextNamesFileLineAndQuotedMessage)
{
    const std::string cwd = EnterDir("kro-diag-text");
    if (mSkip)
        GTEST_SKIP() << "temporary folder not in lower case: " << mParent;
    const std::string file = cwd + "/src/Engine/Core/KRORtti.cpp";
    AssertCheck(false, file.c_str(), 42, "value %d of %s", 7, "seven");
    ErrorCheck(true, "elsewhere.cpp", 9, "folder: %s", "100%s%n");
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mText,
              "FILE:\t/src/Engine/Core/KRORtti.cpp\nLINE:\t42\nMESSAGE:\n\n\"value 7 of seven\"");
    // Outside text handed over as an argument is copied, never read as a format.
    EXPECT_EQ(RecordedMessageBoxes()[1].mText, "FILE:\telsewhere.cpp\nLINE:\t9\nMESSAGE:\n\n\"folder: 100%s%n\"");
}

TEST_F(DiagnosticsTest, OverlongMessageIsCutToTheBuffer)
{
    const std::string huge(10000, 'm');
    AssertCheck(false, "f.cpp", 1, "%s", huge.c_str());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    // The whole text, header included, fits a 4096-byte buffer with its terminator. The header is
    // written first, so only the message loses its tail.
    EXPECT_EQ(RecordedMessageBoxes()[0].mText.size(), 4095u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mText.rfind("FILE:\tf.cpp\nLINE:\t1\n", 0), 0u);
}

TEST_F(DiagnosticsTest, ShortenSourcePathStripsTheCommonPrefixWithTheWorkingDirectory)
{
    const std::string cwd = EnterDir("kro-diag-short");
    if (mSkip)
        GTEST_SKIP() << "temporary folder not in lower case: " << mParent;
    // Matching bytes are dropped up to the first difference. In the `zzz` row the path and the
    // directory share the parent and its slash, then part at 'z' against 'k', which leaves
    // "zzz/f.cpp". A path that is wholly a prefix of the directory leaves nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {cwd + "/src/Engine/Core/KRORtti.cpp", "/src/Engine/Core/KRORtti.cpp"},
        {cwd + "/src/Engine/Core/KRORtti.h", "/src/Engine/Core/KRORtti.h"},
        {"src/x.cpp", "src/x.cpp"},            // the first byte differs: copied whole
        {cwd, ""},                             // the directory itself
        {cwd.substr(0, 4), ""},                // shorter than the directory
        {mParent + "/zzz/f.cpp", "zzz/f.cpp"}, // only a byte prefix is compared, not whole folders
        {"", ""},
    };
    // The function takes no size, so the caller must supply the full 4096 bytes.
    char out[4096];
    for (const auto& [path, shortened] : cases)
    {
        ShortenSourcePath(path.c_str(), out);
        EXPECT_EQ(std::string(out), shortened) << path;
    }
}

TEST_F(DiagnosticsTest, ShortenSourcePathLowerCasesOnlyTheWorkingDirectory)
{
    const std::string cwd = EnterDir("KRO-Diag-Upper");
    if (mSkip)
        GTEST_SKIP() << "temporary folder not in lower case: " << mParent;
    char out[4096];
    // The path keeps its capitals, the directory is compared in lower case: they part at the 'K'.
    ShortenSourcePath((cwd + "/src/x.cpp").c_str(), out);
    // The parent and the slash after it match and are dropped, hence the + 1; everything from the
    // capital 'K' on is kept.
    EXPECT_EQ(std::string(out), cwd.substr(mParent.size() + 1) + "/src/x.cpp");
    // Written in lower case, the path matches the directory.
    ShortenSourcePath((Lower(cwd) + "/src/x.cpp").c_str(), out);
    EXPECT_EQ(std::string(out), "/src/x.cpp");
}

TEST_F(DiagnosticsTest, ShortenSourcePathNeverOverrunsItsBuffer)
{
    // The leading 'x' differs from the '/' that starts the working directory, so nothing is
    // stripped and all 6001 characters compete for the buffer.
    const std::string longPath = "x" + std::string(6000, 'p');
    // The 64 extra bytes are a guard: the '#' just past the 4096th byte must survive the call.
    std::vector<char> out(4096 + 64, '#');
    ShortenSourcePath(longPath.c_str(), out.data());
    EXPECT_EQ(std::strlen(out.data()), 4095u);
    EXPECT_EQ(out[4096], '#');
}

// A scripted OpenGL error queue.
std::deque<unsigned> gPendingGLErrors;
// While set, FakeGetError reports an error on each call and leaves the queue alone. It is a
// global, so a test that sets it has to clear it again.
bool gEndlessGLErrors = false;
// Behaves like glGetError: each call returns and removes the oldest error, and an empty queue
// gives GL_NO_ERROR, which ends the drain.
unsigned FakeGetError()
{
    if (gEndlessGLErrors)
        return GL_INVALID_OPERATION;
    if (gPendingGLErrors.empty())
        return GL_NO_ERROR;
    unsigned e = gPendingGLErrors.front();
    gPendingGLErrors.pop_front();
    return e;
}

// An unknown code such as 0x1234 still gets its line, with nothing after the "GL_" prefix.
TEST(CheckGLError, WritesOneLinePerPendingErrorInOrder)
{
    struct Case
    {
        const char* mTitle;
        std::deque<unsigned> mErrors;
        std::string mOutput;
    };
    const std::string where = " - /abs/src/Engine/Graphics/KROTexture.cpp:67\n";
    const std::vector<Case> cases = {
        {"none", {}, ""},
        {"two", {GL_INVALID_ENUM, GL_INVALID_VALUE}, "GL_INVALID_ENUM" + where + "GL_INVALID_VALUE" + where},
        {"unknown code", {0x1234}, "GL_" + where},
        {"the other named codes",
         {GL_INVALID_OPERATION, GL_OUT_OF_MEMORY, GL_INVALID_FRAMEBUFFER_OPERATION},
         "GL_INVALID_OPERATION" + where + "GL_OUT_OF_MEMORY" + where + "GL_INVALID_FRAMEBUFFER_OPERATION" + where},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTitle);
        gEndlessGLErrors = false;
        // The queue is filled by copy, because the drain empties it and the case itself is const.
        gPendingGLErrors = c.mErrors;
        ::testing::internal::CaptureStderr();
        // The file is written as passed, not shortened.
        CheckGLError("/abs/src/Engine/Graphics/KROTexture.cpp", 67, &FakeGetError);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.mOutput);
        EXPECT_TRUE(gPendingGLErrors.empty());
    }
}

TEST(CheckGLError, StopsReadingAfterThirtyTwoErrors)
{
    // Without a current context some drivers never stop reporting; the drain must still end.
    gEndlessGLErrors = true;
    ::testing::internal::CaptureStderr();
    CheckGLError("f.cpp", 1, &FakeGetError);
    const std::string out = ::testing::internal::GetCapturedStderr();
    // Reset before the check, so a failure here cannot leave the endless mode on for other tests.
    gEndlessGLErrors = false;
    size_t lines = 0;
    for (char c : out)
        lines += c == '\n';
    EXPECT_EQ(lines, 32u);
}

using DiagnosticsDeathTest = DiagnosticsTest;

// Each block runs in a child process, so the Abort answer and the registered types never reach the
// parent. The last argument is a pattern matched against the child's stderr, so the message must
// be written there as well as into the box.
TEST_F(DiagnosticsDeathTest, AbortEndsTheProgramWithStatusOne)
{
    EXPECT_EXIT(
        {
            SetMessageBoxRecording(true, BoxAnswer::Abort);
            AssertCheck(false, "f.cpp", 3, "abort me");
        },
        ::testing::ExitedWithCode(1), "abort me");
    EXPECT_EXIT(
        {
            SetMessageBoxRecording(true, BoxAnswer::Abort);
            ErrorCheck(true, "f.cpp", 4, "abort me too");
        },
        ::testing::ExitedWithCode(1), "abort me too");
    // The first registration is accepted; the second names another parent for the same type and
    // must end the program.
    EXPECT_EXIT(
        {
            SetMessageBoxRecording(true, BoxAnswer::Abort);
            RegisterType("DeathConflict.A", "DeathConflict.B");
            RegisterType("DeathConflict.A", "DeathConflict.C");
        },
        ::testing::ExitedWithCode(1), "RTTI Error conflicting Parent!");
}

TEST_F(DiagnosticsDeathTest, SystemErrorExitsWithTheErrorCode)
{
    struct Case
    {
        int mErrno;
        int mStatus;
    };
    // A zero or out-of-range code still ends with a failure status.
    const Case cases[] = {{ENOENT, ENOENT}, {EACCES, EACCES}, {0, 1}, {300, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mErrno);
        // This text is used as a regular expression, so the brackets are escaped to be matched
        // literally.
        const std::string text =
            "\\[Error\\] FilePath::LastAccessTime failed with error " + std::to_string(c.mErrno) + ": ";
        EXPECT_EXIT(
            {
                errno = c.mErrno;
                ShowWin32ErrorAndExit("FilePath::LastAccessTime");
            },
            ::testing::ExitedWithCode(c.mStatus), text);
    }
}

TEST_F(DiagnosticsDeathTest, SystemErrorNamesTheSystemText)
{
    // The literal 2 is the value of ENOENT, and strerror supplies the wording, so the test does
    // not depend on the system's exact text.
    EXPECT_EXIT(
        {
            errno = ENOENT;
            ShowWin32ErrorAndExit("FilePath::LastAccessTime");
        },
        ::testing::ExitedWithCode(ENOENT), std::string("error 2: ") + std::strerror(ENOENT));
}

} // namespace

TEST(Report, WritesOneLineAndRecordsWhileRecordingIsOn)
{
    struct Case
    {
        const char* mArea;
        const char* mLine;
    };
    // An empty area drops the prefix together with its colon, so the line starts with the message
    // itself.
    const std::vector<Case> cases = {
        {"Scene", "Scene: data/Scenes/a.json: key \"spaces\" 7\n"},
        {"", "data/Scenes/a.json: key \"spaces\" 7\n"},
    };
    SetReportRecording(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mArea);
        ClearRecordedReports();
        ::testing::internal::CaptureStderr();
        Report(c.mArea, "%s: key \"%s\" %d", "data/Scenes/a.json", "spaces", 7);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.mLine);
        ASSERT_EQ(RecordedReports().size(), 1u);
        EXPECT_EQ(RecordedReports()[0].mArea, c.mArea);
        // The recorded text holds neither the area nor the newline; those belong to the written
        // line only.
        EXPECT_EQ(RecordedReports()[0].mText, "data/Scenes/a.json: key \"spaces\" 7");
    }
    // Turning recording off stops only the keeping: the report below still reaches stderr.
    SetReportRecording(false);
    ClearRecordedReports();
    ::testing::internal::CaptureStderr();
    Report("Scene", "not kept");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Scene: not kept\n");
    EXPECT_TRUE(RecordedReports().empty());
}
