// The four characters' tunings: one table of character x "AI" setting -> every chance, reaction, scalar and
// reach the component ends its OnCreate with. The expected numbers are written out here on their own, not
// taken from the code under test.
#include "AITestRig.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Editor/KROEditor.h"
#include "Game/Fighters/KROInputComp.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace KRO;

namespace
{

using Table = std::map<int, float>;

// Chances by difficulty: moves 0 Horizontal, 1 Vertical, 2 and 3 specials, 4 Kick, 5 Block, 6 Idle, 7 walk
// toward, 9 dash toward, 10 dash away, 11 jump. No entry for 8.
const Table kChances[4] = {
    {{0, 75}, {1, 75}, {2, 5}, {3, 5}, {4, 75}, {5, 75}, {6, 100}, {7, 75}, {9, 50}, {10, 75}, {11, 10}},
    {{0, 80}, {1, 80}, {2, 10}, {3, 10}, {4, 85}, {5, 90}, {6, 100}, {7, 85}, {9, 50}, {10, 80}, {11, 20}},
    {{0, 85}, {1, 85}, {2, 15}, {3, 15}, {4, 90}, {5, 95}, {6, 100}, {7, 90}, {9, 50}, {10, 85}, {11, 30}},
    {{0, 90}, {1, 90}, {2, 25}, {3, 25}, {4, 95}, {5, 95}, {6, 100}, {7, 95}, {9, 50}, {10, 95}, {11, 50}},
};
// Takes the place of entry 9 in kChances when the character is the Moth; its other ten chances are
// the shared ones.
const float kMothDashToward[4] = {15, 25, 30, 50};
// Reactions: against 0-4, 12 bullet, 13 air attack.
const Table kReactions[4] = {
    {{0, 55}, {1, 40}, {2, 5}, {3, 5}, {4, 60}, {12, 60}, {13, 60}},
    {{0, 65}, {1, 45}, {2, 10}, {3, 10}, {4, 70}, {12, 70}, {13, 70}},
    {{0, 70}, {1, 55}, {2, 15}, {3, 15}, {4, 75}, {12, 80}, {13, 80}},
    {{0, 75}, {1, 65}, {2, 20}, {3, 20}, {4, 85}, {12, 90}, {13, 90}},
};
// Difficulties 2 and 3 share the value 3, so this number alone cannot tell them apart; the think
// pause can.
const unsigned kAttacksBeforeSpecial[4] = {5, 4, 3, 3};
const float kThinkPause[4] = {3.0f, 2.0f, 1.25f, 1.0f};
// Reaches do not vary with the difficulty, so there is one table instead of four. The Moth's
// differs in two entries only: 450 instead of 550 for move 4, and 1200 instead of 800 for move 0.
const Table kStandardReaches = {{4, 550}, {0, 800}, {1, 500}, {2, 1000}, {3, 550}, {10, 75}, {12, 550}, {13, 700}};
const Table kMothReaches = {{4, 450}, {0, 1200}, {1, 500}, {2, 1000}, {3, 550}, {10, 75}, {12, 550}, {13, 700}};

// The order matters: Name() casts the value to an index into its own array of strings, so a new or
// moved entry has to be matched there.
enum class Character
{
    Yokai,
    Cat,
    Mafia,
    Moth
};

struct TuningCase
{
    Character mCharacter;
    int mSetting;    // -1: no "AI" key
    int mDifficulty; // what the component must end up with
};

// Builds the readable suffix of each case, such as "YokaiAI3". GoogleTest accepts only letters,
// digits and underscores here and wants unique names, so -1 becomes "NoSetting" instead of "AI-1".
std::string Name(const ::testing::TestParamInfo<TuningCase>& info)
{
    static const char* names[] = {"Yokai", "Cat", "Mafia", "Moth"};
    const int s = info.param.mSetting;
    return std::string(names[static_cast<int>(info.param.mCharacter)]) +
           (s < 0 ? "NoSetting" : "AI" + std::to_string(s));
}

class AITuningTable : public ::testing::TestWithParam<TuningCase>
{
};

// Starts one character under one setting and compares everything with the rows for mDifficulty.
// The setting 7 is out of range and must end at row 2, which is why the case carries the expected
// difficulty apart from the setting.
TEST_P(AITuningTable, TablesScalarsAndReachesAfterOnCreate)
{
    const TuningCase& c = GetParam();
    KROTest::AI::AIRig rig(c.mSetting);
    AIComp* ai = nullptr;
    // Start takes the class as a template argument, so the run-time enum has to be turned into a
    // type by hand; the result is held through the common base.
    switch (c.mCharacter)
    {
    case Character::Yokai:
        ai = rig.Start<YokaiAIComp>();
        break;
    case Character::Cat:
        ai = rig.Start<CatAIComp>();
        break;
    case Character::Mafia:
        ai = rig.Start<MafiaAIComp>();
        break;
    case Character::Moth:
        ai = rig.Start<MothAIComp>();
        break;
    }
    const int n = c.mDifficulty;
    const bool moth = c.mCharacter == Character::Moth;

    // A copy, because the Moth's entry is overwritten next and the shared table is const.
    Table chances = kChances[n];
    if (moth)
        chances[9] = kMothDashToward[n];
    // Whole maps are compared, so a surplus key fails just like a missing one; this also proves
    // that move 8 has no entry.
    EXPECT_EQ(ai->mChances, chances);
    EXPECT_EQ(ai->mReactions, kReactions[n]);
    EXPECT_EQ(ai->mAttacksBeforeSpecial, kAttacksBeforeSpecial[n]);
    EXPECT_FLOAT_EQ(ai->mThinkPause, kThinkPause[n]);
    EXPECT_EQ(ai->mReaches, moth ? kMothReaches : kStandardReaches);
    EXPECT_FLOAT_EQ(ai->mTargetDistance, 700.0f);
    EXPECT_FLOAT_EQ(ai->mDefaultTargetDistance, 700.0f);
}

// Without a usable setting every character, the Mafia too, plays difficulty 2.
INSTANTIATE_TEST_SUITE_P(ClassBySetting, AITuningTable,
                         ::testing::Values(TuningCase{Character::Yokai, -1, 2}, TuningCase{Character::Yokai, 0, 0},
                                           TuningCase{Character::Yokai, 3, 3}, TuningCase{Character::Yokai, 7, 2},
                                           TuningCase{Character::Cat, -1, 2}, TuningCase{Character::Cat, 0, 0},
                                           TuningCase{Character::Cat, 3, 3}, TuningCase{Character::Cat, 7, 2},
                                           TuningCase{Character::Mafia, -1, 2}, TuningCase{Character::Mafia, 0, 0},
                                           TuningCase{Character::Mafia, 3, 3}, TuningCase{Character::Mafia, 7, 2},
                                           TuningCase{Character::Moth, -1, 2}, TuningCase{Character::Moth, 0, 0},
                                           TuningCase{Character::Moth, 3, 3}, TuningCase{Character::Moth, 7, 2}),
                         Name);

using AITuning = KROTest::EngineTest;

TEST_F(AITuning, SettingOfAnotherTypeCountsAsMissing)
{
    KROTest::AI::AIRig rig;
    // Has to be written before Start, since the tuning is picked while the component is created.
    // The value is text, not a number.
    GetInstance<MainEngine>()->mSettings["AI"] = "3";
    auto* ai = rig.Start<MafiaAIComp>();
    // This line decides the test: 1.25 belongs to difficulty 2, while a converted "3" would give
    // 1.0. The attack count below is 3 in both cases.
    EXPECT_FLOAT_EQ(ai->mThinkPause, 1.25f);
    EXPECT_EQ(ai->mAttacksBeforeSpecial, 3u);
}

TEST_F(AITuning, PlainComponentKeepsEmptyTables)
{
    // A valid setting is given on purpose, so the empty tables come from the plain class and not
    // from a missing key.
    KROTest::AI::AIRig rig(1);
    auto* ai = rig.Start<AIComp>();
    EXPECT_TRUE(ai->mChances.empty());
    EXPECT_TRUE(ai->mReactions.empty());
    EXPECT_TRUE(ai->mReaches.empty());
    EXPECT_FALSE(ai->Chance(0.0f, AIMove::kKick)) << "a move the table lacks never passes";
    EXPECT_FLOAT_EQ(ai->Reach(AIMove::kKick), 0.0f);
    // Reading a std::map with operator[] would insert a zero entry; the lookup in Reach must not
    // do that.
    EXPECT_TRUE(ai->mReaches.empty()) << "reading a missing reach adds nothing";
}

TEST_F(AITuning, BootRegistersInputAndThreeOpponentsTheOtherTwoOnFirstCreate)
{
    Editor::RegisterComponentTypes();
    Factory* factory = GetInstance<Factory>();
    for (const char* name : {"InputComp", "YokaiAIComp", "MothAIComp", "AIComp"})
        EXPECT_EQ(factory->mCreators.count(name), 1u) << name;
    // This has to be checked before the Create calls below, because the first creation by type is
    // what makes the name known.
    for (const char* name : {"CatAIComp", "MafiaAIComp"})
        EXPECT_EQ(factory->mCreators.count(name), 0u) << name;

    // The factory hands back a raw pointer that the caller owns, hence the unique_ptr here and for
    // the second object.
    std::unique_ptr<CatAIComp> cat(factory->Create<CatAIComp>());
    ASSERT_TRUE(cat);
    // Creating by name works only because the typed creation above came first; swapping the two
    // would ask for a name that is not registered yet.
    std::unique_ptr<IBase> byName(factory->Create("CatAIComp"));
    EXPECT_NE(dynamic_cast<CatAIComp*>(byName.get()), nullptr);
    EXPECT_TRUE(CatAIComp::GetStaticType()->IsDerivedFrom(AIComp::GetStaticType()));
    EXPECT_TRUE(MafiaAIComp::GetStaticType()->IsDerivedFrom(AIComp::GetStaticType()));
    EXPECT_TRUE(InputComp::GetStaticType()->IsDerivedFrom(LogicComp::GetStaticType()));
}

} // namespace
