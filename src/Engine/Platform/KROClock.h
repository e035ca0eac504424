#pragma once
// The program's time base: seconds of a monotonic high-resolution counter, in double precision, read afresh
// at every call. Every time stamp of the engine (frame starts, stopwatches) is in these seconds.
// Tests can replace the source to drive time by hand.

namespace KRO
{

double Now();

// Replaces the clock (null restores the real one).
void SetClockSource(double (*source)());

} // namespace KRO
