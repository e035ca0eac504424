#include "Engine/Platform/KROClock.h"

#include <chrono>

namespace KRO
{

namespace
{
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
double (*gSource)() = &SteadySeconds;
} // namespace

double Now()
{
    return gSource();
}

void SetClockSource(double (*source)())
{
    gSource = source ? source : &SteadySeconds;
}

} // namespace KRO
