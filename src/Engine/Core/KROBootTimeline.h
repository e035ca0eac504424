#pragma once
// Where the time of a start goes: start-up marks the end of each of its stages as it passes it, and stages
// that happen in pieces inside others (the fonts, baked while the first scene is built) add up their own
// time. The boot benchmark prints both; the game only pays a clock read per mark. Main thread only.
#include <chrono>
#include <string>
#include <vector>

namespace KRO
{

struct BootMark
{
    std::string mStage; // the stage that ends here
    std::chrono::steady_clock::time_point mAt;
    double mCpuSeconds = 0.0; // processor time of the whole process so far, every thread
};

// Notes that `stage` ends now.
void MarkBootStage(const char* stage);
// Adds `seconds` to the time of the piecewise stage `stage`, as one more piece of it.
void AddBootStageTime(const char* stage, double seconds);

// The marks in the order they were made.
const std::vector<BootMark>& BootMarks();
// The time added up for `stage`, in seconds, and the number of pieces; 0 when none was added.
double BootStageTime(const std::string& stage);
int BootStagePieces(const std::string& stage);

} // namespace KRO
