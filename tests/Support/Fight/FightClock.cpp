/*
 * Keeps the time in one file-wide number and gives the engine's clock a function that returns it,
 * so time stands still until Advance or Set changes it.
 */
#include "Fight/FightClock.h"

#include "Engine/Platform/KROClock.h"

namespace KROTest::Fight
{

namespace
{
double gNow = 0.0;
double ReadFake()
{
    return gNow;
}
} // namespace

void FakeClock::Install(double start)
{
    gNow = start;
    KRO::SetClockSource(&ReadFake);
}

void FakeClock::Uninstall()
{
    KRO::SetClockSource(nullptr);
}

void FakeClock::Advance(double seconds)
{
    gNow += seconds;
}

void FakeClock::Set(double seconds)
{
    gNow = seconds;
}

double FakeClock::Now()
{
    return gNow;
}

} // namespace KROTest::Fight
