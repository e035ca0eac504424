/*
 * Compares the fighters' healths with their damage tallies, against figures stored at the round's
 * start and at the previous check. Check is meant to run once per frame, since it stores the
 * current figures as the next call's previous ones. Broken rules are gathered into one text, so a
 * single frame can report several.
 */
#include "Fight/HealthLedger.h"

#include "Game/Fighters/KROFighter.h"

#include <cmath>
#include <cstdio>

namespace KROTest::Fight
{

using namespace KRO;

void HealthLedger::Rebase(const Fighter& player1, const Fighter& player2)
{
    const Fighter* f[2] = {&player1, &player2};
    for (int i = 0; i < 2; ++i)
    {
        mStartHealth[i] = f[i]->mHealth;
        mStartTally[i] = f[i]->mDamageTaken;
        mLastHealth[i] = f[i]->mHealth;
        mLastTally[i] = f[i]->mDamageTaken;
    }
    mbBased = true;
}

std::string HealthLedger::Check(const Fighter& player1, const Fighter& player2)
{
    // Without an earlier Rebase the first check takes the current figures as the start.
    if (!mbBased)
        Rebase(player1, player2);
    const Fighter* f[2] = {&player1, &player2};
    const char* names[2] = {"Player1", "Player2"};
    char text[256];
    std::string out;
    for (int i = 0; i < 2; ++i)
    {
        const int j = 1 - i;
        const float health = f[i]->mHealth;
        // Tested on its own because every comparison with NaN is false, so the checks below would
        // let it pass.
        if (!std::isfinite(health))
        {
            std::snprintf(text, sizeof text, "%s health is %f; ", names[i], static_cast<double>(health));
            out += text;
            continue;
        }
        const double taken = f[i]->mDamageTaken - mStartTally[i];
        const double dealt = f[j]->mDamageTaken - mStartTally[j];
        // If both start at 100 and Player1 has taken 10, Player1 should have 100 - 10 + 0 = 90 and
        // Player2 100 - 0 + 10 = 110.
        const double expected = mStartHealth[i] - taken + dealt;
        if (std::fabs(static_cast<double>(health) - expected) > kTolerance)
        {
            std::snprintf(text, sizeof text, "%s health %.4f, expected %.4f (start %.4f, taken %.4f, dealt %.4f); ",
                          names[i], static_cast<double>(health), expected, mStartHealth[i], taken, dealt);
            out += text;
        }
        if (health > mLastHealth[i] && f[j]->mDamageTaken == mLastTally[j])
        {
            std::snprintf(text, sizeof text, "%s health rose from %.4f to %.4f with no hit on %s; ", names[i],
                          static_cast<double>(mLastHealth[i]), static_cast<double>(health), names[j]);
            out += text;
        }
    }
    const double sum = static_cast<double>(player1.mHealth) + static_cast<double>(player2.mHealth);
    const double startSum = mStartHealth[0] + mStartHealth[1];
    // Each health may be off by kTolerance, so the sum may be off by twice that.
    if (std::isfinite(sum) && std::fabs(sum - startSum) > 2.0 * kTolerance)
    {
        std::snprintf(text, sizeof text, "health sum %.4f, the round began with %.4f; ", sum, startSum);
        out += text;
    }
    // Stored only after both fighters are checked: storing Player1's tally inside the loop above
    // would make Player2's gain from a hit look like a rise without one.
    for (int i = 0; i < 2; ++i)
    {
        mLastHealth[i] = f[i]->mHealth;
        mLastTally[i] = f[i]->mDamageTaken;
    }
    return out;
}

} // namespace KROTest::Fight
