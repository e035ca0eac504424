#include "Engine/Platform/KROMessageBox.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"

#include "Engine/Platform/KROQuitSignal.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace KRO
{

namespace
{
bool gRecording = false;
BoxAnswer gRecordedAnswer = BoxAnswer::Ignore;
std::vector<RecordedBox> gRecorded;

bool RecordingFromEnvironment()
{
    // The test harness sets this for every test process, so boxes raised before a test can switch
    // the mode (static initialisers, death-test children) never block either.
    static const bool fromEnv = std::getenv("KRO_TEST") != nullptr;
    return fromEnv;
}

// The time a modal box stays open is not frame time: without this, answering a check box mid-frame turns
// into one giant step for every system that integrates the frame time. Only an existing controller is
// touched; a box never creates one.
void ExcludeFromFrame(double seconds)
{
    if (seconds <= 0.0)
        return;
    if (FRC* frc = FindInstance<FRC>())
        frc->mFrameStartTime += seconds;
}

// The SDL message box blocks in a loop of its own that no signal and no flag of ours reaches. So the box is
// shown by a second copy of the program started for this alone (RunMessageBoxHelper), and the game waits for
// it while watching the quit flag: a quit ends the helper at once. A copy started afresh shares nothing with
// the game (its X connection, its threads), which a forked child would.
const char* const kHelperArgument = "--kro-message-box";
bool gHelperEnabled = false;

// Exit statuses of the helper besides the button (0 Ok, 1 Abort, 2 Retry, 3 Ignore).
constexpr int kHelperClosed = 10; // closed by the window manager, no button
constexpr int kHelperFailed = 11; // no box could be shown

enum class BoxOutcome
{
    Pressed,
    ClosedByWindowManager,
    Quit,
    Failed,
    NoHelper,
};

int ShowInProcess(const std::string& caption, const std::string& text, BoxButtons buttons, int& pressed)
{
    SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    SDL_MessageBoxButtonData ariButtons[] = {
        {0, 1, "Abort"},
        {0, 2, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 3, "Ignore"}};
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.title = caption.c_str();
    data.message = text.c_str();
    if (buttons == BoxButtons::Ok)
    {
        data.numbuttons = 1;
        data.buttons = okButtons;
    }
    else
    {
        data.numbuttons = 3;
        data.buttons = ariButtons;
    }
    pressed = -1;
    return SDL_ShowMessageBox(&data, &pressed);
}

BoxAnswer AnswerOf(int pressed, BoxButtons buttons)
{
    switch (pressed)
    {
    case 1:
        return BoxAnswer::Abort;
    case 2:
        return BoxAnswer::Retry;
    case 3:
        return BoxAnswer::Ignore;
    case 0:
        return BoxAnswer::Ok;
    default:
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Ignore;
    }
}

void EndHelper(pid_t pid)
{
    // Its own process group: SDL's box may run in a child of the helper.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
}

BoxOutcome ShowInHelper(const std::string& caption, const std::string& text, BoxButtons buttons, int& pressed)
{
    const std::string parent = std::to_string(getpid());
    const char* kind = buttons == BoxButtons::Ok ? "ok" : "ari";
    char* const argv[] = {const_cast<char*>("fraygrove"),
                          const_cast<char*>(kHelperArgument),
                          const_cast<char*>(kind),
                          const_cast<char*>(caption.c_str()),
                          const_cast<char*>(text.c_str()),
                          const_cast<char*>(parent.c_str()),
                          nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0)
        return BoxOutcome::NoHelper;

    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            if (!WIFEXITED(status))
                return BoxOutcome::Failed;
            const int code = WEXITSTATUS(status);
            if (code <= 3)
            {
                pressed = code;
                return BoxOutcome::Pressed;
            }
            return code == kHelperClosed ? BoxOutcome::ClosedByWindowManager : BoxOutcome::Failed;
        }
        if (done < 0 && errno != EINTR)
            return BoxOutcome::Failed;
        if (QuitRequested())
        {
            EndHelper(pid);
            return BoxOutcome::Quit;
        }
        // Woken at once by a signal's byte; the timeout is for the helper's end, which writes nothing.
        pollfd wake{QuitSignalFd(), POLLIN, 0};
        poll(&wake, wake.fd >= 0 ? 1 : 0, 20);
    }
}

BoxAnswer AskUser(const std::string& caption, const std::string& text, BoxButtons buttons)
{
    if (gRecording || RecordingFromEnvironment())
    {
        gRecorded.push_back({caption, text});
        Report("Message box", "[%s] %s", caption.c_str(), text.c_str());
        if (buttons == BoxButtons::Ok)
            return BoxAnswer::Ok;
        return gRecording ? gRecordedAnswer : BoxAnswer::Ignore;
    }

    Report("Message box", "%s\n%s", caption.c_str(), text.c_str());
    const BoxAnswer fallback = buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Ignore;
    // The player asked to stop: no box would be seen to the end, so none is opened.
    if (QuitRequested())
        return fallback;

    int pressed = -1;
    switch (gHelperEnabled ? ShowInHelper(caption, text, buttons, pressed) : BoxOutcome::NoHelper)
    {
    case BoxOutcome::Pressed:
        break;
    case BoxOutcome::ClosedByWindowManager:
        // Alt+F4 or the close button on the box itself: the same as on the game's window.
        RequestQuit();
        return fallback;
    case BoxOutcome::Quit:
    case BoxOutcome::Failed:
        return fallback;
    case BoxOutcome::NoHelper:
        if (ShowInProcess(caption, text, buttons, pressed) != 0)
            return fallback;
        break;
    }
    return AnswerOf(pressed, buttons);
}
} // namespace

BoxAnswer ShowMessageBox(const std::string& caption, const std::string& text, BoxButtons buttons)
{
    const double opened = Now();
    const BoxAnswer answer = AskUser(caption, text, buttons);
    ExcludeFromFrame(Now() - opened);
    return answer;
}

void EnableMessageBoxHelper()
{
    gHelperEnabled = true;
}

bool IsMessageBoxHelperCall(int argc, char** argv)
{
    return argc >= 2 && argv[1] && std::strcmp(argv[1], kHelperArgument) == 0;
}

int RunMessageBoxHelper(int argc, char** argv)
{
    if (argc < 6)
        return kHelperFailed;
    // A box outliving the game that asked would answer no one.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(getppid()) != argv[5])
        return kHelperFailed;
    const BoxButtons buttons = std::strcmp(argv[2], "ari") == 0 ? BoxButtons::AbortRetryIgnore : BoxButtons::Ok;
    int pressed = -1;
    if (ShowInProcess(argv[3], argv[4], buttons, pressed) != 0)
        return kHelperFailed;
    return pressed >= 0 && pressed <= 3 ? pressed : kHelperClosed;
}

void SetMessageBoxRecording(bool enabled, BoxAnswer answer)
{
    gRecording = enabled;
    gRecordedAnswer = answer;
}

const std::vector<RecordedBox>& RecordedMessageBoxes()
{
    return gRecorded;
}

void ClearRecordedMessageBoxes()
{
    gRecorded.clear();
}

} // namespace KRO
