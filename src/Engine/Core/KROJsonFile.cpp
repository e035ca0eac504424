/*
 * Moves whole JSON documents between memory and disk so that a failure leaves the destination as
 * it was. Reading parses into a local value and moves it into the caller's document only after the
 * parse succeeds; LoadJsonFile adds the report for damaged text. Saving serialises first, then
 * writes, flushes and closes a temporary file before renaming it, and removes that file if a step
 * after opening it fails. The save hook is the one piece of shared state.
 */
#include "Engine/Core/KROJsonFile.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Platform/KROFilePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace KRO
{

namespace
{
void (*gAfterTempWrite)(const char*) = nullptr;

// A single write may take fewer bytes than asked, so the loop advances by what was accepted: of 10
// bytes with 4 taken, 6 remain. A call interrupted by a signal is repeated; any other error ends
// the loop.
bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0)
    {
        ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}
} // namespace

JsonReadResult ReadJsonFile(json& doc, const std::string& path, std::string* error)
{
    const std::string native = NativePath(path);
    // Only regular files: reading a folder would look like a damaged document.
    struct stat info;
    if (::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return JsonReadResult::CannotOpen;
    std::ifstream in(native, std::ios::binary);
    if (!in)
        return JsonReadResult::CannotOpen;
    // An empty file throws here too, so it counts as Damaged, not CannotOpen.
    try
    {
        // The stream operator reads one value and leaves whatever follows it unread.
        json parsed;
        in >> parsed;
        doc = std::move(parsed);
        return JsonReadResult::Loaded;
    }
    catch (const json::exception& e)
    {
        if (error)
            *error = e.what();
        return JsonReadResult::Damaged;
    }
}

bool LoadJsonFile(json& doc, const std::string& path)
{
    std::string error;
    switch (ReadJsonFile(doc, path, &error))
    {
    case JsonReadResult::Loaded:
        return true;
    case JsonReadResult::Damaged:
        Report("LoadJsonFile", "%s: %s", path.c_str(), error.c_str());
        return false;
    default:
        return false;
    }
}

bool SaveJsonFile(const json& doc, const std::string& path)
{
    // Bad UTF-8 (names that came from data files) becomes U+FFFD rather than an exception mid-save.
    const std::string text = doc.dump(4, ' ', false, json::error_handler_t::replace);
    const std::string native = NativePath(path);
    // Staying in one folder matters because rename cannot move a file across file systems.
    const std::string temp = native + ".tmp";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        Report("SaveJsonFile", "cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, text);
    // Flushed to the disk before the rename, so the rename can never expose a half-written file.
    ok = ::fsync(fd) == 0 && ok;
    // The call stands left of && so the descriptor is closed even after a failed write or flush.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
    {
        Report("SaveJsonFile", "cannot write %s: %s", temp.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (gAfterTempWrite)
        gAfterTempWrite(temp.c_str());
    if (::rename(temp.c_str(), native.c_str()) != 0)
    {
        Report("SaveJsonFile", "cannot replace %s: %s", native.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// The hook stays set for later saves until replaced; null turns it off.
void SetJsonSaveHook(void (*afterTempWrite)(const char* tempPath))
{
    gAfterTempWrite = afterTempWrite;
}

} // namespace KRO
