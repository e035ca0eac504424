// The soak: computer-against-computer matches, one after another, for a given time (default 30 minutes), on
// the four stages with the four characters in turn, in the real engine and window at a fixed frame time, as
// fast as the machine runs them. Every match is played from the spawn to the result; the dialogue scene the
// flow then asks for is replaced by the next stage.
//
// It fails (exit status 1) when:
//   - the resident size at the end is more than kMemoryGrowth above the reference, taken after the first
//     minute (after half the run for runs of less than two minutes, so a short run has a warm reference too);
//   - a message box was raised (failed assertions go through one) - a crash fails it by itself;
//   - the health ledger broke in any frame of a round (Fight/HealthLedger.h);
//   - a match did not reach its result within kMatchFrameLimit frames.
//
// Usage: kro_soak [minutes] [--dt seconds] [--round-seconds s]
// The minutes may be fractional; the working folder is the checkout, the display the one in DISPLAY.
// --round-seconds cuts each round's clock down to s seconds once the round is under way (as a test of the
// match flow does), so that a short run on a slow machine still sees rounds and matches end and the stages
// change; without it every round runs its full clock.
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Fight/AutoMatch.h"
#include "Fight/HealthLedger.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Flow/KROInGameStatesManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{

using namespace KROTest::Fight;
using Clock = std::chrono::steady_clock;

constexpr double kMemoryGrowth = 0.05;

// The soak's own report. The game's standard output (the state machines log every switch there) goes to
// /dev/null; the report keeps the original standard output.
FILE* gReport = stdout;

void SilenceTheGamesOutput()
{
    std::fflush(gReport);
    const int original = dup(STDOUT_FILENO);
    if (original < 0)
        return;
    if (FILE* report = fdopen(original, "w"))
    {
        gReport = report;
        if (!std::freopen("/dev/null", "w", stdout))
            gReport = stdout;
    }
}
constexpr const char* kStages[4] = {"BGYokai", "BGMoth", "BGCat", "BGMafia"};
constexpr const char* kCharacters[4] = {"Yokai", "Moth", "Cat", "Mafia"};

// Resident set size in bytes, from /proc/self/statm (second field, in pages).
long long ResidentBytes()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The rounds' own resets of the healths happen in these states; every other frame is checked.
bool ResetState(const std::string& state)
{
    return state.empty() || state == "Setup" || state == "Fading" || state == "Delay";
}

// Match k: the sixteen pairings in turn, each on a stage that moves on by one every sixteen matches.
AutoMatchSetup MatchSetup(int k)
{
    AutoMatchSetup s;
    const int pairing = k % 16;
    s.mPlayer1 = pairing / 4;
    s.mPlayer2 = pairing % 4;
    s.mStage = kStages[(k + k / 16) % 4];
    s.mSkin1 = 0;
    s.mSkin2 = k % 2;
    s.mDifficulty = 2 + k % 2;
    s.mSeed = 1000u + static_cast<std::uint32_t>(k);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    double minutes = 30.0;
    double dt = 1.0 / 60.0;
    double roundSeconds = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--dt") == 0 && i + 1 < argc)
            dt = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--round-seconds") == 0 && i + 1 < argc)
            roundSeconds = std::atof(argv[++i]);
        else
            minutes = std::atof(argv[i]);
    }
    if (!(minutes > 0.0) || !(dt > 0.0))
    {
        std::fprintf(stderr, "usage: %s [minutes] [--dt seconds] [--round-seconds s]\n", argv[0]);
        return 2;
    }
    const double runSeconds = minutes * 60.0;
    const double referenceAt = runSeconds >= 120.0 ? 60.0 : runSeconds / 2.0;
    // A match is at most three 60-second rounds plus its announcements: far less than ten minutes of game time.
    const std::int64_t matchFrameLimit = static_cast<std::int64_t>(600.0 / dt);

    SilenceTheGamesOutput();
    AutoMatch run(dt);
    if (!run.Boot())
    {
        std::fprintf(stderr, "soak: %s\n", run.mError.c_str());
        return 1;
    }

    int failures = 0;
    int matches = 0;
    long long ledgerBreaks = 0;
    long long reference = 0;
    const long long atBoot = ResidentBytes();
    const Clock::time_point start = Clock::now();
    double nextSample = 60.0; // a memory figure every minute, to show the trend
    std::fprintf(gReport, "soak: %.1f minutes at dt %.6f s, resident after boot %.1f MiB\n", minutes, dt,
                 static_cast<double>(atBoot) / 1048576.0);

    for (int k = 0; Seconds(start) < runSeconds; ++k)
    {
        const AutoMatchSetup setup = MatchSetup(k);
        run.Start(setup);
        HealthLedger ledger;
        const std::int64_t firstFrame = run.mFrames;
        int rounds = 0;
        std::string previousState;
        bool stopped = false;
        bool outOfTime = false;
        while (!run.Finished())
        {
            if (Seconds(start) >= runSeconds)
            {
                outOfTime = true; // the match under way when the time runs out is not counted
                break;
            }
            run.Frame();
            if (Seconds(start) >= nextSample)
            {
                std::fprintf(gReport, "soak: resident at %.0f s: %.1f MiB, %lld frames\n", nextSample,
                             static_cast<double>(ResidentBytes()) / 1048576.0, static_cast<long long>(run.mFrames));
                std::fflush(gReport);
                nextSample += 60.0;
            }
            if (reference == 0 && Seconds(start) >= referenceAt)
            {
                reference = ResidentBytes();
                std::fprintf(gReport, "soak: resident at %.0f s: %.1f MiB\n", referenceAt,
                             static_cast<double>(reference) / 1048576.0);
            }
            const std::string state = AutoMatch::FlowState();
            if (roundSeconds > 0.0 && state == "GameLoop")
                if (KRO::InGameStatesManager* flow = AutoMatch::Flow())
                    flow->mRoundTime = std::min(flow->mRoundTime, static_cast<float>(roundSeconds));
            if (state == "Delay" && previousState != "Delay")
                ++rounds;
            previousState = state;
            KRO::Fighter* one = AutoMatch::FighterOf(0);
            KRO::Fighter* two = AutoMatch::FighterOf(1);
            if (one && two)
            {
                if (ResetState(state))
                    ledger.Rebase(*one, *two);
                else if (const std::string broken = ledger.Check(*one, *two); !broken.empty())
                {
                    if (++ledgerBreaks <= 20)
                        std::fprintf(stderr, "soak: match %d frame %lld (%s): %s\n", matches + 1,
                                     static_cast<long long>(run.mFrames - firstFrame), state.c_str(), broken.c_str());
                }
            }
            if (!KRO::RecordedMessageBoxes().empty())
            {
                for (const KRO::RecordedBox& box : KRO::RecordedMessageBoxes())
                    std::fprintf(stderr, "soak: message box \"%s\": %s\n", box.mCaption.c_str(), box.mText.c_str());
                KRO::ClearRecordedMessageBoxes();
                ++failures;
            }
            if (run.mFrames - firstFrame > matchFrameLimit)
            {
                std::fprintf(stderr, "soak: match %d (%s, %s vs %s) has not ended after %lld frames (state %s)\n",
                             matches + 1, setup.mStage.c_str(), kCharacters[setup.mPlayer1],
                             kCharacters[setup.mPlayer2], static_cast<long long>(run.mFrames - firstFrame),
                             state.c_str());
                ++failures;
                stopped = true;
                break;
            }
        }
        if (stopped || outOfTime)
            break;
        ++matches;
        KRO::Fighter* one = AutoMatch::FighterOf(0);
        KRO::Fighter* two = AutoMatch::FighterOf(1);
        std::fprintf(gReport,
                     "soak: match %d on %s, %s vs %s: %d rounds, %lld frames, healths %.1f / %.1f, %.0f s in\n",
                     matches, setup.mStage.c_str(), kCharacters[setup.mPlayer1], kCharacters[setup.mPlayer2], rounds,
                     static_cast<long long>(run.mFrames - firstFrame), one ? static_cast<double>(one->mHealth) : -1.0,
                     two ? static_cast<double>(two->mHealth) : -1.0, Seconds(start));
        std::fflush(gReport);
    }

    const long long atEnd = ResidentBytes();
    if (reference == 0)
        reference = atEnd;
    const double growth = static_cast<double>(atEnd - reference) / static_cast<double>(reference);
    std::fprintf(gReport, "soak: %d matches, %lld frames in %.0f s (%.0f frames/s)\n", matches,
                 static_cast<long long>(run.mFrames), Seconds(start),
                 static_cast<double>(run.mFrames) / Seconds(start));
    std::fprintf(gReport, "soak: resident at %.0f s %.1f MiB, at the end %.1f MiB (%+.2f%%)\n", referenceAt,
                 static_cast<double>(reference) / 1048576.0, static_cast<double>(atEnd) / 1048576.0, growth * 100.0);
    if (growth > kMemoryGrowth)
    {
        std::fprintf(stderr, "soak: the resident size grew by more than %.0f%%\n", kMemoryGrowth * 100.0);
        ++failures;
    }
    if (ledgerBreaks > 0)
    {
        std::fprintf(stderr, "soak: the health ledger broke in %lld frames\n", ledgerBreaks);
        ++failures;
    }
    // A short run on a busy machine may not see a whole match; a long one must.
    if (matches == 0 && runSeconds >= 300.0)
    {
        std::fprintf(stderr, "soak: no match reached its result\n");
        ++failures;
    }
    std::fprintf(gReport, "soak: %s (%d failures)\n", failures == 0 ? "passed" : "FAILED", failures);
    std::fflush(gReport);
    return failures == 0 ? 0 : 1;
}
