// Every pairing of the four characters, the computer against the computer at difficulty 3, for 60 s of game
// time each on the game's generated skeletons (their real event timings), headless at a fixed frame time:
// nothing breaks, health only ever moves between the two, and each side lands hits on the other. The hit
// counts are printed.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/CharacterScenes.h"
#include "Fight/FrameDriver.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROCharacterProfiles.h"
#include "Game/Fighters/KROFighter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

struct Pairing
{
    int mPlayer1;
    int mPlayer2;
};

std::string AIOf(const Characters::Profile& p)
{
    return p.mAIComp;
}

class CharacterMatrix : public ::testing::TestWithParam<Pairing>
{
};

TEST_P(CharacterMatrix, SixtySecondsComputerAgainstComputerBothLandHitsAndHealthIsConserved)
{
    const Characters::Profile& one = *Characters::ById(GetParam().mPlayer1);
    const Characters::Profile& two = *Characters::ById(GetParam().mPlayer2);
    FrameDriver driver(1000u + 10u * static_cast<uint32_t>(one.mCharacterId) + static_cast<uint32_t>(two.mCharacterId));
    ASSERT_TRUE(RegisterDataSkeletons()) << "the build's data step makes the skeletons";
    GetInstance<MainEngine>()->mSettings["AI"] = 3;
    // The Cat's and the Mafia's opponents are known to the factory from their first typed create on, as the
    // spawner makes them.
    delete GetInstance<Factory>()->Create<CatAIComp>();
    delete GetInstance<Factory>()->Create<MafiaAIComp>();
    ASSERT_TRUE(LoadFightScene(CharacterPairScene(one.mType, two.mType, AIOf(one), AIOf(two))));
    Fighter* p1 = FindFighter("Player1");
    Fighter* p2 = FindFighter("Player2");
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    ASSERT_EQ(p1->GetType()->mName, one.mType);
    ASSERT_EQ(p2->GetType()->mName, two.mType);
    ASSERT_TRUE(p1->mbIsAI && p2->mbIsAI);

    int landedBy1 = 0, landedBy2 = 0, refills = 0;
    float health1 = p1->mHealth, health2 = p2->mHealth;
    const int frames = static_cast<int>(std::lround(60.0 / driver.mDt));
    for (int i = 0; i < frames; ++i)
    {
        driver.Step();
        // Health moves from the hit fighter to the hitter: the sum never changes.
        ASSERT_NEAR(p1->mHealth + p2->mHealth, 2000.0f, 0.05f) << "frame " << i;
        landedBy1 += p2->mHealth < health2 - 1e-3f ? 1 : 0;
        landedBy2 += p1->mHealth < health1 - 1e-3f ? 1 : 0;
        for (Fighter* f : {p1, p2})
        {
            const KRVec3& p = f->mTransform->mLocal.position;
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << i;
            ASSERT_FALSE(f->mbKnockedOut) << f->mOwner->mName << " frame " << i;
        }
        // Both are refilled before either could be knocked out, as training does, so the fight keeps going
        // (no single hit takes more than 240).
        if (p1->mHealth < 300.0f || p2->mHealth < 300.0f)
        {
            p1->mHealth = p2->mHealth = 1000.0f;
            ++refills;
        }
        health1 = p1->mHealth;
        health2 = p2->mHealth;
    }
    std::printf("%-5s vs %-5s: hits landed %3d / %3d, refills %d\n", one.mType, two.mType, landedBy1, landedBy2,
                refills);
    std::fflush(stdout);
    EXPECT_GT(landedBy1, 0) << one.mType << " never hit " << two.mType;
    EXPECT_GT(landedBy2, 0) << two.mType << " never hit " << one.mType;
}

std::vector<Pairing> AllPairings()
{
    std::vector<Pairing> all;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            all.push_back({a, b});
    return all;
}

INSTANTIATE_TEST_SUITE_P(AllSixteen, CharacterMatrix, ::testing::ValuesIn(AllPairings()),
                         [](const ::testing::TestParamInfo<Pairing>& info)
                         {
                             return std::string(Characters::ById(info.param.mPlayer1)->mType) + "_vs_" +
                                    Characters::ById(info.param.mPlayer2)->mType;
                         });

} // namespace
} // namespace KROTest::Fight
