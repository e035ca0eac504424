#pragma once
// The four characters' computer opponents. They differ from AIComp only in the numbers they load: the
// reaches and target distances (SetupCharacter) and the percentage tables, attacks before special and think
// pause of each difficulty (SetDifficulty0..3). The difficulty comes from the settings key "AI" (0..3).
//
// Without a usable "AI" (missing, not an integer, or outside 0..3) every character plays difficulty 2.
//
//                 SetupCharacter                        SetDifficulty0..2   SetDifficulty3
//   YokaiAIComp   difficulty 2, standard reaches        standard            standard
//   CatAIComp     difficulty 2, standard reaches        standard            standard
//   MafiaAIComp   difficulty 2, the setting, standard   standard            standard
//   MothAIComp    difficulty 2, Moth reaches            Moth                standard
//
// The Moth tables equal the standard ones except for the dash toward (move 9); difficulty 3 is one table
// for everybody. Target distance and default target distance are 700 for all.
#include "Game/AI/KROAIComp.h"

namespace KRO
{

class YokaiAIComp : public AIComp
{
    KRO_RTTI(YokaiAIComp, AIComp)
  public:
    void SetupCharacter() override;
    void SetDifficulty0() override;
    void SetDifficulty1() override;
    void SetDifficulty2() override;
    void SetDifficulty3() override;
};

class CatAIComp : public AIComp
{
    KRO_RTTI(CatAIComp, AIComp)
  public:
    void SetupCharacter() override;
    void SetDifficulty0() override;
    void SetDifficulty1() override;
    void SetDifficulty2() override;
    void SetDifficulty3() override;
};

class MafiaAIComp : public AIComp
{
    KRO_RTTI(MafiaAIComp, AIComp)
  public:
    void SetupCharacter() override;
    void SetDifficulty0() override;
    void SetDifficulty1() override;
    void SetDifficulty2() override;
    void SetDifficulty3() override;
};

class MothAIComp : public AIComp
{
    KRO_RTTI(MothAIComp, AIComp)
  public:
    void SetupCharacter() override;
    void SetDifficulty0() override;
    void SetDifficulty1() override;
    void SetDifficulty2() override;
    void SetDifficulty3() override;
};

// The tables behind the classes, for the classes themselves and their tests.
namespace AITuning
{

struct Difficulty
{
    float mHorizontal, mVertical, mSpecial, mKick, mBlock, mWalkToward, mDashToward, mDashAway, mJump;
    float mReactHorizontal, mReactVertical, mReactSpecial, mReactKick, mReactProjectile;
    unsigned mAttacksBeforeSpecial;
    float mThinkPause;
};

// Difficulty n of the standard tables (0..3) and the Moth's dash-toward chance for 0..3.
const Difficulty& Standard(int n);
float MothDashToward(int n);

// Writes difficulty n into `ai`: every entry of both tables one by one (keys not named keep their values),
// then the two scalars; `dashToward` is the dash-toward chance.
void Apply(AIComp& ai, int n, float dashToward);
// Standard reaches (Yokai, Cat, Mafia) or the Moth's, and both target distances 700.
void SetReaches(AIComp& ai, bool moth);

} // namespace AITuning

} // namespace KRO
