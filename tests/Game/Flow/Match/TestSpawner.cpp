// The spawner on the four real fighter archetypes in the fight harness: skins with the mirror rule, the
// computer side by game mode, pre-placed fighters, each fighter started exactly once.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FrameDriver.h"
#include "Game/AI/KROAIComp.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROInputComp.h"
#include "Game/Flow/KROSpawner.h"
#include "MatchTestSupport.h"

#include <gtest/gtest.h>

using namespace KRO;
using namespace KROTest::Fight;
using namespace KROTest::Match;

namespace
{

// Each test calls Spawn, which fills mP1 and mP2 from the scene it has just loaded. A test may
// call it several times, as the game mode test does, and must then use the refreshed pointers and
// not copies taken before the call.
class SpawnerTest : public ::testing::Test
{
  protected:
    // Settings and skeletons are put in place before the scene loads, because the fighters are
    // looked up right after loading, with no frame stepped in between. By then the spawner must
    // have read its settings and built both. A failed ASSERT leaves only this function.
    void Spawn(int p1, int p2, int skin1, int skin2, int mode, const std::string& extra = "")
    {
        SetMatchSettings(p1, p2, skin1, skin2, mode);
        ProvideMatchSkeletons();
        ASSERT_TRUE(LoadFightScene(SpawnerScene(extra)));
        mP1 = FindFighterObject("Player1");
        mP2 = FindFighterObject("Player2");
        ASSERT_NE(mP1, nullptr);
        ASSERT_NE(mP2, nullptr);
    }
    // Looks at direct children only and compares the whole name, so deeper descendants are not
    // counted.
    static int CountNamed(GameObject* object, const char* name)
    {
        int n = 0;
        for (GameObject* child : object->mChildren)
            n += child->mName == name ? 1 : 0;
        return n;
    }

    FrameDriver mDriver;
    GameObject* mP1 = nullptr;
    GameObject* mP2 = nullptr;
};

TEST(SpawnerRules, SkinsFollowTheMirrorRuleForTheSameCharacterAndSkin)
{
    struct Case
    {
        // Character and skin setting of player 1, then of player 2; p1 and p2 below are the skin
        // names expected for them.
        int c1, s1, c2, s2;
        const char* p1;
        const char* p2;
    };
    // With equal characters player 1 keeps his skin and player 2 gets the other one, even if he
    // asked for that already: 1/0 against 1/1 gives NEUTRAL and CORRUPTED. Different characters
    // choose independently, so 0/1 against 2/1 leaves both CORRUPTED. The 7 in the last row counts
    // as NEUTRAL because the characters differ.
    const Case cases[] = {
        {1, 0, 1, 0, "NEUTRAL", "CORRUPTED"},
        {1, 1, 1, 1, "CORRUPTED", "NEUTRAL"},
        {1, 0, 1, 1, "NEUTRAL", "CORRUPTED"},
        {1, 1, 1, 0, "CORRUPTED", "NEUTRAL"},
        {0, 1, 2, 1, "CORRUPTED", "CORRUPTED"},
        {3, 0, 2, 0, "NEUTRAL", "NEUTRAL"},
        {2, 2, 2, 2, "", ""}, // an equal value that is no skin number sets no skin
        {2, 7, 3, 0, "NEUTRAL", "NEUTRAL"},
    };
    for (const Case& c : cases)
    {
        // Fresh strings for each row, so no skin name carries over into the row that expects empty
        // ones.
        std::string a, b;
        Spawner::ChooseSkins(c.c1, c.s1, c.c2, c.s2, a, b);
        EXPECT_EQ(a, c.p1) << c.c1 << "/" << c.s1 << " against " << c.c2 << "/" << c.s2;
        EXPECT_EQ(b, c.p2) << c.c1 << "/" << c.s1 << " against " << c.c2 << "/" << c.s2;
    }
}

TEST(SpawnerRules, ArchetypeNamesByCharacterIndex)
{
    EXPECT_STREQ(Spawner::ArchetypeName(0), "Yokai");
    EXPECT_STREQ(Spawner::ArchetypeName(1), "Moth");
    EXPECT_STREQ(Spawner::ArchetypeName(2), "CatKeeper");
    EXPECT_STREQ(Spawner::ArchetypeName(3), "Mafia");
    // Indices on either side of 0 to 3 fall back to the first archetype instead of reading outside
    // the table.
    EXPECT_STREQ(Spawner::ArchetypeName(4), "Yokai");
    EXPECT_STREQ(Spawner::ArchetypeName(-1), "Yokai");
}

TEST_F(SpawnerTest, AMothMirrorMatchWearsBothSkinsOnTheRealSkeletons)
{
    // The first row of the rule table, this time through the settings and a loaded scene, with the
    // skin read back from the fighters themselves.
    Spawn(1, 1, 0, 0, 0);
    EXPECT_EQ(SkinOf(mP1), "NEUTRAL");
    EXPECT_EQ(SkinOf(mP2), "CORRUPTED");
}

TEST_F(SpawnerTest, BothSkinsOneSwapsTheMirror)
{
    Spawn(1, 1, 1, 1, 1);
    EXPECT_EQ(SkinOf(mP1), "CORRUPTED");
    EXPECT_EQ(SkinOf(mP2), "NEUTRAL");
}

TEST_F(SpawnerTest, FightersAreNamedTaggedPlacedUnsavedAndIdle)
{
    Spawn(0, 2, 0, 1, 0);
    EXPECT_EQ(mP1->mTag, "Player1");
    EXPECT_EQ(mP2->mTag, "Player2");
    EXPECT_NE(mP1->GetComp("Yokai"), nullptr);
    // The component is called "Cat" although the archetype for index 2 is "CatKeeper".
    EXPECT_NE(mP2->GetComp("Cat"), nullptr);
    EXPECT_FALSE(mP1->mbSave);
    EXPECT_FALSE(mP2->mbSave);
    EXPECT_FLOAT_EQ(mP1->GetComp<TransformComp>()->mLocal.position.x, -600.0f);
    EXPECT_FLOAT_EQ(mP2->GetComp<TransformComp>()->mLocal.position.x, 500.0f);
    // No frame has been stepped yet, so the world position must already match the local one when
    // the spawn is done.
    EXPECT_FLOAT_EQ(mP1->GetComp<TransformComp>()->mWorld.position.x, -600.0f);
    EXPECT_EQ(SkinOf(mP1), "NEUTRAL");
    EXPECT_EQ(SkinOf(mP2), "CORRUPTED");
    // The spawner's own space holds them.
    auto* spawner = FindByTag("Spawner", GetInstance<Scene>()->mSpaces[0])->GetComp<Spawner>();
    // The spawner keeps pointers to the very objects found by name, and both hang directly under
    // the first space.
    EXPECT_EQ(spawner->mPlayer1, mP1);
    EXPECT_EQ(spawner->mPlayer2, mP2);
    EXPECT_EQ(mP1->mParent, GetInstance<Scene>()->mSpaces[0]);
}

TEST_F(SpawnerTest, TheComputerSideFollowsTheGameMode)
{
    struct Case
    {
        int mode;
        bool p2AI;
        bool inactive;
    };
    // Only mode 0 leaves player 2 to a human. With four characters for each mode this makes
    // sixteen spawns, each on a newly loaded scene.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, false}, Case{3, true, false}})
    {
        for (int character = 0; character < 4; ++character)
        {
            Spawn(2, character, 0, 0, c.mode);
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " character " << character);
            EXPECT_NE(mP1->GetComp<InputComp>(), nullptr);
            EXPECT_EQ(mP1->GetComp<AIComp>(true), nullptr); // Player 1 never gets a computer opponent
            auto* ai = mP2->GetComp<AIComp>(true);
            EXPECT_EQ(ai != nullptr, c.p2AI);
            // Input and computer control exclude each other: in mode 0 player 2 has an InputComp
            // and no AIComp, in the other modes the reverse.
            EXPECT_EQ(mP2->GetComp<InputComp>() == nullptr, c.p2AI);
            if (ai && c.mode == 3)
            {
                EXPECT_FALSE(ai->mbInactive); // cleared by the spawner; the match flow sets it again
            }
            // Indexed by character, in the same order as the archetype names, so character 2 must
            // carry CatAIComp.
            const char* types[] = {"YokaiAIComp", "MothAIComp", "CatAIComp", "MafiaAIComp"};
            if (c.p2AI)
            {
                EXPECT_NE(mP2->GetComp(types[character]), nullptr);
            }
        }
    }
}

TEST_F(SpawnerTest, CatAndMafiaOpponentsWorkAlthoughTheyAreNotRegisteredAtStart)
{
    // The factory cannot make this type by name yet, so the spawns below show that the opponent
    // does not depend on an earlier registration.
    EXPECT_EQ(GetInstance<Factory>()->Create("CatAIComp"), nullptr);
    Spawn(0, 2, 0, 0, 1);
    EXPECT_NE(mP2->GetComp<CatAIComp>(), nullptr);
    Spawn(0, 3, 0, 0, 1);
    EXPECT_NE(mP2->GetComp<MafiaAIComp>(), nullptr);
}

TEST_F(SpawnerTest, AnIndexOutsideTheTableSpawnsAYokaiWithoutAComputerOpponent)
{
    // Both indices fall back to the Yokai archetype, but the choice of computer opponent has no
    // such fallback. In mode 1 player 2 therefore ends up with neither an InputComp nor an AIComp.
    Spawn(7, 9, 0, 0, 1);
    EXPECT_NE(mP1->GetComp("Yokai"), nullptr);
    EXPECT_NE(mP2->GetComp("Yokai"), nullptr);
    EXPECT_EQ(mP2->GetComp<InputComp>(), nullptr);
    EXPECT_EQ(mP2->GetComp<AIComp>(true), nullptr);
}

TEST_F(SpawnerTest, EachFighterIsStartedExactlyOnce)
{
    Spawn(2, 3, 0, 0, 1);
    // The fighter's start makes its hidden attack box once; a second start would make a second one.
    EXPECT_EQ(CountNamed(mP1, "AttackCollider"), 1);
    // Both sides are counted, since player 2 also receives a computer opponent in this mode.
    EXPECT_EQ(CountNamed(mP2, "AttackCollider"), 1);
    // Exactly two fighters in the whole scene.
    EXPECT_EQ(GetInstance<Scene>()->FindAllByTag("Player1").size(), 1u);
    EXPECT_EQ(GetInstance<Scene>()->FindAllByTag("Player2").size(), 1u);
    // They play: a second of frames moves their idle animation on without trouble.
    mDriver.Step(60);
    // The opponent link must be in place once the frames have run.
    EXPECT_NE(mP1->GetComp<Fighter>(true)->mOpponent, nullptr);
}

TEST_F(SpawnerTest, PrePlacedFightersSuppressTheWholeSpawn)
{
    // Only the tag matches a fighter; the name is "Placed". One tagged object, for just one side,
    // is enough to stop both spawns.
    const std::string placed = R"({"name": "Placed", "tag": "Player2", "components": [
        {"_type": "TransformComp", "Position": [123.0, 0.0, 0.0], "Scale": [1.0, 1.0], "Rotation": 0.0}]})";
    // The steps of Spawn are repeated by hand because that helper asserts that both fighters
    // exist, and here Player1 must not.
    SetMatchSettings(0, 0, 0, 0, 1);
    ProvideMatchSkeletons();
    ASSERT_TRUE(LoadFightScene(SpawnerScene(placed)));
    EXPECT_EQ(FindFighterObject("Player1"), nullptr);
    EXPECT_EQ(GetInstance<Scene>()->FindAllByTag("Player1").size(), 0u);
    GameObject* kept = FindFighterObject("Placed");
    ASSERT_NE(kept, nullptr);
    EXPECT_FLOAT_EQ(kept->GetComp<TransformComp>()->mLocal.position.x, 123.0f);
    // Mode 1 would give a spawned player 2 a computer opponent; the object that was already there
    // is left as it was.
    EXPECT_EQ(kept->GetComp<AIComp>(true), nullptr);
}

} // namespace
