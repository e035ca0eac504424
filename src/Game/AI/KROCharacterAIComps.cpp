/*
 * Turns a difficulty number into the percentages, reactions and pauses an AIComp rolls against,
 * and loads each character's reaches. Each SetDifficulty method passes its row number and a
 * dash-toward chance to Apply, which writes straight into the component's public maps.
 * SetupCharacter loads difficulty 2 and then the reaches. Apply and SetReaches touch different
 * members, so neither undoes the other, and a later Apply replaces the numbers of an earlier one.
 */
#include "Game/AI/KROCharacterAIComps.h"

#include "Engine/Core/KRODiagnostics.h"

namespace KRO
{

namespace AITuning
{

namespace
{

// Chances: Horizontal, Vertical, each special, Kick, Block, walk toward, dash toward, dash away, jump;
// reactions: Horizontal, Vertical, each special, Kick, bullet and air attack; then the two scalars.
constexpr Difficulty kStandard[4] = {
    {75, 75, 5, 75, 75, 75, 50, 75, 10, 55, 40, 5, 60, 60, 5, 3.0f},
    {80, 80, 10, 85, 90, 85, 50, 80, 20, 65, 45, 10, 70, 70, 4, 2.0f},
    {85, 85, 15, 90, 95, 90, 50, 85, 30, 70, 55, 15, 75, 80, 3, 1.25f},
    {90, 90, 25, 95, 95, 95, 50, 95, 50, 75, 65, 20, 85, 90, 3, 1.0f},
};
// Only the dash toward is kept apart for the Moth; the rest of its row is read from kStandard. The
// entry for 3 equals the standard 50.
constexpr float kMothDashToward[4] = {15, 25, 30, 50};
constexpr float kTargetDistance = 700.0f;

// The assertion reports a bad difficulty, and the clamped result keeps the table read in bounds
// should execution go on: -1 gives row 0 and 7 gives row 3.
int Clamp(int n)
{
    KRO_ASSERT(n >= 0 && n <= 3, "difficulty %d out of 0..3", n);
    return n < 0 ? 0 : (n > 3 ? 3 : n);
}

} // namespace

const Difficulty& Standard(int n)
{
    return kStandard[Clamp(n)];
}

float MothDashToward(int n)
{
    return kMothDashToward[Clamp(n)];
}

// The dash-toward chance comes from the caller because it is the one number that varies by
// character. With n = 1 the Moth passes 25 where the others pass 50, and the remaining values are
// shared. Each write inserts or overwrites its key, so repeated calls leave just the last
// difficulty.
void Apply(AIComp& ai, int n, float dashToward)
{
    const Difficulty& d = Standard(n);
    ai.mChances[AIMove::kHorizontal] = d.mHorizontal;
    ai.mChances[AIMove::kVertical] = d.mVertical;
    // One table value serves both specials, so difficulty 2 gives each of them 15.
    ai.mChances[AIMove::kSpecial1] = d.mSpecial;
    ai.mChances[AIMove::kSpecial2] = d.mSpecial;
    ai.mChances[AIMove::kKick] = d.mKick;
    ai.mChances[AIMove::kBlock] = d.mBlock;
    ai.mChances[AIMove::kIdle] = 100.0f;
    ai.mChances[AIMove::kWalkToward] = d.mWalkToward;
    ai.mChances[AIMove::kDashToward] = dashToward;
    ai.mChances[AIMove::kDashAway] = d.mDashAway;
    ai.mChances[AIMove::kJump] = d.mJump;

    ai.mReactions[AIMove::kHorizontal] = d.mReactHorizontal;
    ai.mReactions[AIMove::kVertical] = d.mReactVertical;
    ai.mReactions[AIMove::kSpecial1] = d.mReactSpecial;
    ai.mReactions[AIMove::kSpecial2] = d.mReactSpecial;
    ai.mReactions[AIMove::kKick] = d.mReactKick;
    // Bullets and air attacks share one reaction value, 80 at difficulty 2.
    ai.mReactions[AIMove::kBullet] = d.mReactProjectile;
    ai.mReactions[AIMove::kAirAttack] = d.mReactProjectile;

    ai.mAttacksBeforeSpecial = d.mAttacksBeforeSpecial;
    ai.mThinkPause = d.mThinkPause;
}

// The Moth differs in two reaches: a shorter kick (450 against 550) and a longer horizontal (1200
// against 800).
void SetReaches(AIComp& ai, bool moth)
{
    ai.mReaches[AIMove::kKick] = moth ? 450.0f : 550.0f;
    ai.mReaches[AIMove::kHorizontal] = moth ? 1200.0f : 800.0f;
    ai.mReaches[AIMove::kVertical] = 500.0f;
    ai.mReaches[AIMove::kSpecial1] = 1000.0f;
    ai.mReaches[AIMove::kSpecial2] = 550.0f;
    ai.mReaches[AIMove::kDashAway] = 75.0f;
    ai.mReaches[AIMove::kBullet] = 550.0f;
    ai.mReaches[AIMove::kAirAttack] = 700.0f;
    ai.mTargetDistance = kTargetDistance;
    ai.mDefaultTargetDistance = kTargetDistance;
}

} // namespace AITuning

namespace
{
float StandardDash(int n)
{
    return AITuning::Standard(n).mDashToward;
}
} // namespace

// ---- Yokai ----
void YokaiAIComp::SetupCharacter()
{
    // A complete set of numbers has to be in place even if no difficulty is applied afterwards.
    SetDifficulty2();
    AITuning::SetReaches(*this, false);
}
void YokaiAIComp::SetDifficulty0()
{
    AITuning::Apply(*this, 0, StandardDash(0));
}
void YokaiAIComp::SetDifficulty1()
{
    AITuning::Apply(*this, 1, StandardDash(1));
}
void YokaiAIComp::SetDifficulty2()
{
    AITuning::Apply(*this, 2, StandardDash(2));
}
void YokaiAIComp::SetDifficulty3()
{
    AITuning::Apply(*this, 3, StandardDash(3));
}

// ---- Cat ----
void CatAIComp::SetupCharacter()
{
    SetDifficulty2();
    AITuning::SetReaches(*this, false);
}
void CatAIComp::SetDifficulty0()
{
    AITuning::Apply(*this, 0, StandardDash(0));
}
void CatAIComp::SetDifficulty1()
{
    AITuning::Apply(*this, 1, StandardDash(1));
}
void CatAIComp::SetDifficulty2()
{
    AITuning::Apply(*this, 2, StandardDash(2));
}
void CatAIComp::SetDifficulty3()
{
    AITuning::Apply(*this, 3, StandardDash(3));
}

// ---- Mafia ----
void MafiaAIComp::SetupCharacter()
{
    // Difficulty 2 first: "AI" is not saved, so after every restart the setting is missing until the
    // difficulty menu is used, and the Mafia must not stand idle then.
    SetDifficulty2();
    // Changes something only for a setting of 0 to 3, by calling one of the SetDifficulty methods
    // below.
    ApplyDifficultySetting();
    AITuning::SetReaches(*this, false);
}
void MafiaAIComp::SetDifficulty0()
{
    AITuning::Apply(*this, 0, StandardDash(0));
}
void MafiaAIComp::SetDifficulty1()
{
    AITuning::Apply(*this, 1, StandardDash(1));
}
void MafiaAIComp::SetDifficulty2()
{
    AITuning::Apply(*this, 2, StandardDash(2));
}
void MafiaAIComp::SetDifficulty3()
{
    AITuning::Apply(*this, 3, StandardDash(3));
}

// ---- Moth ----
void MothAIComp::SetupCharacter()
{
    SetDifficulty2();
    AITuning::SetReaches(*this, true);
}
void MothAIComp::SetDifficulty0()
{
    AITuning::Apply(*this, 0, AITuning::MothDashToward(0));
}
void MothAIComp::SetDifficulty1()
{
    AITuning::Apply(*this, 1, AITuning::MothDashToward(1));
}
void MothAIComp::SetDifficulty2()
{
    AITuning::Apply(*this, 2, AITuning::MothDashToward(2));
}
void MothAIComp::SetDifficulty3()
{
    // Takes the standard chance instead of MothDashToward(3); both are 50, so changing one of them
    // would separate the two tables.
    AITuning::Apply(*this, 3, StandardDash(3));
}

} // namespace KRO
