#pragma once
// The program's time base: seconds of a monotonic high-resolution clock, in double precision.
// Tests can replace the source to drive time by hand.

namespace KRO
{

double Now();

// Replaces the clock (null restores the real one).
void SetClockSource(double (*source)());

} // namespace KRO
