#pragma once
// The health ledger of a match: health only ever moves between the two fighters, by exactly what a hit took.
//
// Each fighter tallies the health its hits cost it (Fighter::mDamageTaken, added where TakeDamage takes the
// health off and gives it to the opponent). From a round's start on, for each fighter i with opponent j:
//     health_i = health_i at the round's start - (i's tally - i's tally then) + (j's tally - j's tally then)
// and therefore health_1 + health_2 stays what it was at the round's start. Further, a health never rises in a
// frame in which the opponent's tally stood still, and never becomes NaN or infinite.
//
// The round's start is re-taken (Rebase) whenever the caller knows the healths were set from outside: the match
// flow's resets before each round, a training refill. Float healths against double tallies: the equalities
// hold to kTolerance.
#include <string>

namespace KRO
{
class Fighter;
}

namespace KROTest::Fight
{

class HealthLedger
{
  public:
    static constexpr double kTolerance = 0.05;

    // Takes the two fighters' healths and tallies as the new round start.
    void Rebase(const KRO::Fighter& player1, const KRO::Fighter& player2);
    // Checks one frame (the first after a Rebase too). Empty when it holds; else what broke, with the figures.
    std::string Check(const KRO::Fighter& player1, const KRO::Fighter& player2);

  private:
    bool mbBased = false;
    double mStartHealth[2] = {};
    double mStartTally[2] = {};
    float mLastHealth[2] = {};
    double mLastTally[2] = {};
};

} // namespace KROTest::Fight
