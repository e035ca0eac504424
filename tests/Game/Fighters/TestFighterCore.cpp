// The fighter component: its block, OnCreate and LateInitialize, the update steps and facing.
#include "FightTestSupport.h"

#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROTransformComp.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

TEST_F(FightTest, StartPositionsFacingAndMirroring)
{
    Load();
    ASSERT_NE(mP1, nullptr);
    ASSERT_NE(mP2, nullptr);
    EXPECT_EQ(mP1->mFacing, 1);
    EXPECT_EQ(mP2->mFacing, -1);
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.position.x, -600.0f);
    EXPECT_FLOAT_EQ(mP2->mTransform->mLocal.position.x, 500.0f);
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.position.y, -317.0f);
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.scale.x, -0.35f); // the art faces left unflipped
    EXPECT_FLOAT_EQ(mP2->mTransform->mLocal.scale.x, 0.35f);
    EXPECT_FLOAT_EQ(mP1->mTransform->mWorld.position.x, -600.0f); // recomputed at once
    EXPECT_EQ(mP1->mOpponent, mP2);
    EXPECT_EQ(mP1->mOpponentLinks, 1);
    EXPECT_EQ(mP1->mOpponentHealth, &mP2->mHealth);
    EXPECT_EQ(mP1->mOpponentBodyBox, mP2->mBodyBox);
    EXPECT_EQ(mP1->mOpponentAttackBox, mP2->mAttackBoxTransform);
    EXPECT_FLOAT_EQ(mP1->mDx, -1100.0f);
    EXPECT_TRUE(mP1->mbIsPlayer1);
    EXPECT_FALSE(mP2->mbIsPlayer1);
    EXPECT_EQ(State(mP1), "Idle");
    EXPECT_EQ(Vulnerability(mP1), "Vulnerable");
    EXPECT_FLOAT_EQ(mP1->mHealth, 1000.0f);
}

} // namespace
} // namespace KROTest::Fight
