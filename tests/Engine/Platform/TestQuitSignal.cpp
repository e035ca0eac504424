// SIGTERM and SIGINT become the quit request, and wake whoever waits on the pipe; each case runs in a child
// process of its own, so this test program keeps the signals' usual meaning.
#include "Engine/Platform/KROQuitSignal.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace KRO;

namespace
{

// Exits 0 when the signal raised the request and made the pipe readable, and a later clear took both back.
[[noreturn]] void RaiseAndCheck(int signal)
{
    InstallQuitSignalHandlers();
    if (QuitRequested() || QuitSignalFd() < 0)
        _exit(2);
    raise(signal);
    if (!QuitRequested())
        _exit(3);
    pollfd wake{QuitSignalFd(), POLLIN, 0};
    if (poll(&wake, 1, 0) != 1)
        _exit(4);
    ClearQuitRequest();
    if (QuitRequested() || poll(&wake, 1, 0) != 0)
        _exit(5);
    // A second installation changes nothing, and the next signal is seen again.
    InstallQuitSignalHandlers();
    raise(signal);
    _exit(QuitRequested() ? 0 : 6);
}

class QuitSignals : public ::testing::TestWithParam<int>
{
};

TEST_P(QuitSignals, RaiseTheQuitRequestAndWakeThePipeInsteadOfEndingTheProcess)
{
    EXPECT_EXIT(RaiseAndCheck(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == SIGTERM ? std::string("SIGTERM") : std::string("SIGINT"); });

TEST(QuitRequest, ARequestFromInsideIsSeenAndCleared)
{
    EXPECT_FALSE(QuitRequested());
    RequestQuit();
    EXPECT_TRUE(QuitRequested());
    ClearQuitRequest();
    EXPECT_FALSE(QuitRequested());
}

} // namespace
