#include "Engine/Platform/KROClock.h"

#include <chrono>
#include <cstdint>

namespace KRO
{

namespace
{
double CounterSeconds()
{
    // Whole seconds plus the remainder's fraction: a large counter value divided in one step would lose
    // the low digits that frame times are made of.
    constexpr int64_t frequency = 1'000'000'000;
    const int64_t counter =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return static_cast<double>(counter / frequency) +
           static_cast<double>(counter % frequency) / static_cast<double>(frequency);
}
double (*gSource)() = &CounterSeconds;
} // namespace

double Now()
{
    return gSource();
}

void SetClockSource(double (*source)())
{
    gSource = source ? source : &CounterSeconds;
}

} // namespace KRO
