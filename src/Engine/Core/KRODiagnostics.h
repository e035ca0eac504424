#pragma once
// Run-time checks that stay on in the shipped game, and the one path every engine message takes.
// A failed check shows a box naming the source place; Abort ends the program with status 1, Retry breaks
// into an attached debugger, Ignore carries on.
//
// Reporting: every message the engine and the game print goes through
//     KRO::Report(const char* area, const char* format, ...)
// which writes "<area>: <text>" as one line to stderr. Tests switch on recording (SetReportRecording)
// and read RecordedReports(), the same way they read RecordedMessageBoxes().
#include <string>
#include <vector>

namespace KRO
{

struct RecordedReport
{
    std::string mArea; // who speaks: "Scene", "Settings", "Audio", ...
    std::string mText; // the formatted message, without the area or a line break
};

// Writes "<area>: <text>\n" to stderr (just "<text>\n" for an empty area, for lines whose form is fixed),
// and keeps the report while recording is on. A message names the file and the key it is about; bad data is
// reported once, where it is found. Any thread may report.
void Report(const char* area, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Recording keeps every report in a list (they are still written to stderr); it is off unless a test
// switches it on.
void SetReportRecording(bool enabled);
const std::vector<RecordedReport>& RecordedReports();
void ClearRecordedReports();

// Returns false when `condition` holds; true after the box when the user chose Retry or Ignore.
bool AssertCheck(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Returns false when `condition` is false; true after the box when the user chose Retry or Ignore.
bool ErrorCheck(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Reports a failed system call with errno's text ("%s failed with error %d: %s") and ends the program
// with that error code (1 when the code does not fit an exit status).
[[noreturn]] void ShowWin32ErrorAndExit(const char* operation);

// Drains pending OpenGL errors, reporting the line "GL_<name> - <file>:<line>" (area "") for each.
void CheckGLError(const char* file, int line);
// The same with a replaceable error source, for tests; at most 32 errors are read per call.
void CheckGLError(const char* file, int line, unsigned (*getError)());

// Strips the common prefix with the lower-cased working directory; `out` holds 4096 bytes.
void ShortenSourcePath(const char* path, char* out);

} // namespace KRO

#define KRO_ASSERT(cond, ...) ::KRO::AssertCheck(!!(cond), __FILE__, __LINE__, __VA_ARGS__)
#define KRO_ERROR(cond, ...) ::KRO::ErrorCheck(!!(cond), __FILE__, __LINE__, __VA_ARGS__)
// The GL error check costs a driver call each time: it is compiled in unless the build turns it off
// (KRO_GL_CHECKS=0, a Release build's default); debug and test builds keep it.
#if !defined(KRO_GL_CHECKS) || KRO_GL_CHECKS
#define KRO_CHECK_GL() ::KRO::CheckGLError(__FILE__, __LINE__)
#else
#define KRO_CHECK_GL() ((void)0)
#endif
