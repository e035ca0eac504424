/*
 * Formats engine messages and sends them to one of two places: Report writes a line to stderr and
 * can keep a copy, while failed checks and failed system calls open a message box. AssertCheck and
 * ErrorCheck differ only in which condition counts as failure and in the caption; both hand their
 * arguments to ShowCheckBox, whose answer decides whether the program ends, breaks or goes on.
 * CheckGLError turns pending OpenGL errors into reports.
 */
#include "Engine/Core/KRODiagnostics.h"

#include "Engine/Platform/KROMessageBox.h"

#include <GL/glew.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>

namespace KRO
{

namespace
{
// Also the size ShortenSourcePath assumes for its output, so a caller's buffer must not be
// smaller. Longer text is cut off by the bounded prints.
constexpr size_t kBufferSize = 4096;

bool DebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // Linux gives the tracer's process id on this line, 0 when there is none. The label is 10
    // characters long, so "TracerPid:" followed by a tab and 4711 is parsed from the tab on and
    // counts as attached. If the file cannot be read, the answer is no.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::atoi(line.c_str() + 10) != 0;
    return false;
}

bool ShowCheckBox(const char* caption, const char* file, int line, const char* format, va_list args)
{
    char shortPath[kBufferSize];
    char message[kBufferSize];
    char text[kBufferSize];
    ShortenSourcePath(file ? file : "", shortPath);
    std::vsnprintf(message, sizeof message, format ? format : "", args);
    std::snprintf(text, sizeof text, "FILE:\t%s\nLINE:\t%i\nMESSAGE:\n\n\"%s\"", shortPath, line, message);

    switch (ShowMessageBox(caption, text, BoxButtons::AbortRetryIgnore))
    {
    case BoxAnswer::Abort:
        std::exit(1);
    case BoxAnswer::Retry:
        // Breaking without a debugger would only kill the program, so Retry then acts as Ignore.
        if (DebuggerAttached())
            std::raise(SIGTRAP);
        return true;
    default:
        return true;
    }
}

unsigned ReadGLError()
{
    return glGetError();
}

bool gRecordingReports = false;
std::vector<RecordedReport> gReports;
} // namespace

void Report(const char* area, const char* format, ...)
{
    char text[kBufferSize];
    va_list args;
    va_start(args, format);
    // Formatted before the lock is taken, so threads wait for each other only while writing and
    // recording.
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    // Both the test of the first character and the recorded string need a real pointer.
    if (!area)
        area = "";
    // A loader running on a thread of its own (the boot's font bakes) may report too.
    static std::mutex reporting;
    std::lock_guard<std::mutex> lock(reporting);
    if (*area)
        std::fprintf(stderr, "%s: %s\n", area, text);
    else
        std::fprintf(stderr, "%s\n", text);
    if (gRecordingReports)
        gReports.push_back({area, text});
}

void SetReportRecording(bool enabled)
{
    gRecordingReports = enabled;
}

const std::vector<RecordedReport>& RecordedReports()
{
    return gReports;
}

void ClearRecordedReports()
{
    gReports.clear();
}

bool AssertCheck(bool condition, const char* file, int line, const char* format, ...)
{
    if (condition)
        return false;
    va_list args;
    va_start(args, format);
    bool result = ShowCheckBox("ASSERT FAILED!", file, line, format, args);
    va_end(args);
    return result;
}

bool ErrorCheck(bool condition, const char* file, int line, const char* format, ...)
{
    if (!condition)
        return false;
    va_list args;
    va_start(args, format);
    bool result = ShowCheckBox("ERROR!", file, line, format, args);
    va_end(args);
    return result;
}

void ShowWin32ErrorAndExit(const char* operation)
{
    // Saved first, because later calls may change errno.
    int code = errno;
    char text[kBufferSize];
    std::snprintf(text, sizeof text, "%s failed with error %d: %s", operation, code, std::strerror(code));
    ShowMessageBox("Error", text, BoxButtons::Ok);
    // Only 8 bits of an exit status survive, and 0 would read as success.
    std::exit(code >= 1 && code <= 255 ? code : 1);
}

void CheckGLError(const char* file, int line, unsigned (*getError)())
{
    // Capped: without a current context some drivers report an error for ever.
    for (int i = 0; i < 32; ++i)
    {
        // OpenGL may hold several error flags and glGetError hands back and clears one at a time,
        // so one read would not drain them.
        unsigned error = getError();
        if (error == GL_NO_ERROR)
            return;
        const char* name = "";
        switch (error)
        {
        case GL_INVALID_ENUM:
            name = "INVALID_ENUM";
            break;
        case GL_INVALID_VALUE:
            name = "INVALID_VALUE";
            break;
        case GL_INVALID_OPERATION:
            name = "INVALID_OPERATION";
            break;
        case GL_OUT_OF_MEMORY:
            name = "OUT_OF_MEMORY";
            break;
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            name = "INVALID_FRAMEBUFFER_OPERATION";
            break;
        // A code not listed is still reported, with nothing after "GL_".
        default:
            break;
        }
        Report("", "GL_%s - %s:%d", name, file ? file : "", line);
    }
}

void CheckGLError(const char* file, int line)
{
    CheckGLError(file, line, &ReadGLError);
}

void ShortenSourcePath(const char* path, char* out)
{
    if (!path)
        path = "";
    char cwd[kBufferSize] = {};
    // Without a working directory the common prefix is empty and the whole path is copied.
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = '\0';
    for (char* c = cwd; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    size_t common = 0;
    size_t limit = std::min(std::strlen(path), std::strlen(cwd));
    // With the directory "/work/game", the path "/work/game/src/a.cpp" matches for 10 characters
    // and becomes "/src/a.cpp".
    while (common < limit && path[common] == cwd[common])
        ++common;
    std::snprintf(out, kBufferSize, "%s", path + common);
}

} // namespace KRO
