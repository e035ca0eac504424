/*
 * Takes a non-blocking flock on a file and keeps its descriptor open as the sign that this process
 * holds the lock. The file stays on disk after release; only the lock counts, not the file's
 * presence.
 */
#include "Engine/Platform/KROSingleInstance.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Platform/KROFilePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace KRO
{

namespace
{
int gLockFd = -1;
}

InstanceCheck AcquireSingleInstance(const std::string& folder)
{
    // flock belongs to one opening of the file, so a second open here would clash with our own
    // lock and answer AlreadyRunning.
    if (gLockFd >= 0)
        return InstanceCheck::First;
    if (folder.empty())
    {
        Report("Instance", "No per-user folder for the instance lock; another copy of the game is not detected");
        return InstanceCheck::Unchecked;
    }
    if (!PathExists(folder))
        CreateDir(folder.c_str());

    const std::string path = NativePath(folder + "fraygrove.lock");
    // Not inherited by programs the game might start, so they never keep the lock alive after it ends.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Report("Instance", "Cannot open the instance lock %s: %s", path.c_str(), std::strerror(errno));
        return InstanceCheck::Unchecked;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // Saved first, as close may overwrite the errno that tells a held lock from a failure.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return InstanceCheck::AlreadyRunning;
        Report("Instance", "Cannot lock %s: %s", path.c_str(), std::strerror(error));
        return InstanceCheck::Unchecked;
    }
    gLockFd = fd;
    return InstanceCheck::First;
}

void ReleaseSingleInstance()
{
    if (gLockFd < 0)
        return;
    flock(gLockFd, LOCK_UN);
    close(gLockFd);
    // Back to -1, so a later acquire locks afresh.
    gLockFd = -1;
}

} // namespace KRO
