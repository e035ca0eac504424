/*
 * Keeps two records of start-up time: an ordered list of stage ends, where the gap between
 * neighbours is a stage's length, and a sum per name for stages that run in pieces. Both live in
 * function-local statics, built on first use.
 */
#include "Engine/Core/KROBootTimeline.h"

#include <ctime>
#include <map>

namespace KRO
{

namespace
{
std::vector<BootMark>& Marks()
{
    static std::vector<BootMark> marks;
    return marks;
}

struct Piecewise
{
    double mSeconds = 0.0;
    int mPieces = 0;
};

std::map<std::string, Piecewise>& Pieces()
{
    static std::map<std::string, Piecewise> pieces;
    return pieces;
}
} // namespace

void MarkBootStage(const char* stage)
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    // Processor time joins seconds and nanoseconds: 2 s and 500000000 ns give 2.5.
    Marks().push_back(BootMark{stage ? stage : "", std::chrono::steady_clock::now(),
                               static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9});
}

void AddBootStageTime(const char* stage, double seconds)
{
    Piecewise& piece = Pieces()[stage ? stage : ""];
    piece.mSeconds += seconds;
    ++piece.mPieces;
}

const std::vector<BootMark>& BootMarks()
{
    return Marks();
}

double BootStageTime(const std::string& stage)
{
    // Looked up with find, because operator[] would add an empty entry for an unknown stage.
    auto it = Pieces().find(stage);
    return it == Pieces().end() ? 0.0 : it->second.mSeconds;
}

int BootStagePieces(const std::string& stage)
{
    auto it = Pieces().find(stage);
    return it == Pieces().end() ? 0 : it->second.mPieces;
}

} // namespace KRO
