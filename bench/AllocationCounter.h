#pragma once
// Counts the heap allocations of the whole process (a replaced global operator new), so a benchmark can say how
// many a frame makes. Link AllocationCounter.cpp into the benchmark to use it.
#include <cstdint>

namespace KRO::BenchSupport
{

// Allocations through operator new since the process started.
int64_t AllocationCount();

} // namespace KRO::BenchSupport
