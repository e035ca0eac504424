#include "Engine/Core/KROBootTimeline.h"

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

std::map<std::string, double>& Pieces()
{
    static std::map<std::string, double> pieces;
    return pieces;
}
} // namespace

void MarkBootStage(const char* stage)
{
    Marks().push_back(BootMark{stage ? stage : "", std::chrono::steady_clock::now()});
}

void AddBootStageTime(const char* stage, double seconds)
{
    Pieces()[stage ? stage : ""] += seconds;
}

const std::vector<BootMark>& BootMarks()
{
    return Marks();
}

double BootStageTime(const std::string& stage)
{
    auto it = Pieces().find(stage);
    return it == Pieces().end() ? 0.0 : it->second;
}

} // namespace KRO
