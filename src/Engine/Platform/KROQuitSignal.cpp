#include "Engine/Platform/KROQuitSignal.h"

#include <SDL.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace KRO
{

namespace
{
// Lock-free, so the handler may touch it.
std::atomic<bool> gQuit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
int gPipe[2] = {-1, -1};
bool gInstalled = false;

void WakeWaiters()
{
    if (gPipe[1] >= 0)
    {
        const char byte = 1;
        // A full pipe already holds a wake-up; losing this byte loses nothing.
        [[maybe_unused]] const ssize_t written = write(gPipe[1], &byte, 1);
    }
}

void OnQuitSignal(int)
{
    const int savedErrno = errno;
    gQuit.store(true);
    WakeWaiters();
    errno = savedErrno;
}

bool MakePipe()
{
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) == 0)
        return true;
    gPipe[0] = gPipe[1] = -1;
    return false;
}
} // namespace

void InstallQuitSignalHandlers()
{
    if (gInstalled)
        return;
    gInstalled = true;
    MakePipe();
    // SDL's own handlers would only queue a quit event, which nobody reads while a box is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in progress returns, so whoever waits looks at the flag.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitRequested()
{
    return gQuit.load();
}

void RequestQuit()
{
    gQuit.store(true);
    WakeWaiters();
}

void ClearQuitRequest()
{
    gQuit.store(false);
    if (gPipe[0] >= 0)
    {
        char drain[64];
        while (read(gPipe[0], drain, sizeof drain) > 0)
        {
        }
    }
}

int QuitSignalFd()
{
    return gPipe[0];
}

} // namespace KRO
