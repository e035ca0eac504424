/*
 * Draws random numbers from one shared Mersenne Twister. Both float functions go through Next15
 * and use up one engine step per call, and Seed marks the state so that SeedOnceFromClock leaves
 * it alone.
 */
#include "Game/KROGameRandom.h"

#include <chrono>
#include <random>

namespace KRO
{

namespace
{

struct RandomState
{
    std::mt19937 engine{5489u};
    bool seeded = false;
};

RandomState& State()
{
    // Built on the first call, so a draw during static initialisation finds a ready engine.
    static RandomState state;
    return state;
}

} // namespace

std::int32_t GameRandom::Next15()
{
    return static_cast<std::int32_t>(State().engine() >> 17); // the top 15 bits: 0..32767
}

float GameRandom::NextFloat01()
{
    return static_cast<float>(Next15()) / static_cast<float>(kMax);
}

float GameRandom::NextFloat(float lo, float hi)
{
    return NextFloat01() * (hi - lo) + lo;
}

void GameRandom::Seed(std::uint32_t seed)
{
    State().engine.seed(seed);
    State().seeded = true;
}

void GameRandom::SeedOnceFromClock()
{
    if (State().seeded)
        return;
    Seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

} // namespace KRO
