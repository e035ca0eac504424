/*
 * Gives the inputs of one process a shared scratch folder and resets the engine between them. The
 * first Begin makes the folder, moves into it and turns recording on; later calls return at once,
 * because a set gScratch marks the work as done. WriteScratch builds its paths on that folder, so
 * it belongs after Begin. End leaves the files in place until the process exits.
 */
#include "FuzzSupport.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROMessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace KROFuzz
{

namespace
{
std::filesystem::path gScratch;

void RemoveScratch()
{
    std::error_code ignored;
    if (!gScratch.empty())
        std::filesystem::remove_all(gScratch, ignored);
}
} // namespace

void Begin()
{
    if (!gScratch.empty())
        return;
    // A memory file system when there is one: the settings writer syncs every file it saves, and on a disk
    // that costs more than the rest of an input.
    std::error_code noShm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", noShm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's files.
    gScratch = base / ("kro-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(gScratch / "settings");
    std::filesystem::current_path(gScratch);
    setenv("XDG_DATA_HOME", (gScratch / "settings").c_str(), 1);
    std::atexit(RemoveScratch);
    KRO::SetMessageBoxRecording(true, KRO::BoxAnswer::Ignore);
    KRO::SetReportRecording(true);
}

void End()
{
    KRO::DeleteAllSingletons();
    KRO::ClearRecordedReports();
    KRO::ClearRecordedMessageBoxes();
}

std::string WriteScratch(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = gScratch / relative;
    std::filesystem::create_directories(path.parent_path());
    if (FILE* out = std::fopen(path.c_str(), "wb"))
    {
        // An empty input may come with a null pointer, yet its file must still be made, with no
        // bytes.
        if (size)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    return relative;
}

} // namespace KROFuzz
