#pragma once
// The game's one source of random numbers: every draw of the game (idle delays, the computer opponent's
// rolls, props) comes from here. Seeded once at start; tests seed it themselves so a fight replays exactly.
#include <cstdint>

namespace KRO
{

class GameRandom
{
  public:
    static constexpr std::int32_t kMax = 32767;

    // One draw in 0..32767, the range the game's constants assume.
    static std::int32_t Next15();
    // Next15() / 32767: 0 to 1, both included.
    static float NextFloat01();
    // A draw from lo to hi (both included) as NextFloat01() * (hi - lo) + lo.
    static float NextFloat(float lo, float hi);
    // Restarts the sequence; the same seed gives the same draws.
    static void Seed(std::uint32_t seed);
    // Seeds from the clock, once per run; later calls do nothing (a test's own Seed stays in force).
    static void SeedOnceFromClock();
};

} // namespace KRO
