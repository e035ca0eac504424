// The hit-stop: what an impact switches off, how long for, what a second impact does, and what is switched
// back on at the end.
#include "CameraEffectsRig.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROFrameFreeze.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace KRO;
using namespace KROTest::CameraEffects;
using KROTest::Fight::FrameDriver;
using KROTest::Fight::LoadFightScene;

namespace
{

// Extra object for the scene text. The hit-stop sits on an object of its own, apart from the
// fighters whose components it switches off, so it keeps being updated and can release them.
const char* const kFreezeObject =
    R"({"name": "Effects", "tag": "", "children": null, "components": [{"_type": "FrameFreeze"}]})";

// Drives the hit-stop mostly through direct Update calls with a fixed step, so the length of a
// freeze can be counted in whole updates.
class FrameFreezeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mDriver = std::make_unique<FrameDriver>();
        ASSERT_TRUE(LoadFightScene(KROTest::Fight::TwoFighterScene("TestFighter", 0.0f, true, true, kFreezeObject)));
        mFreeze = Find("Effects")->GetComp<FrameFreeze>();
        mP1 = Find("Player1");
        mP2 = Find("Player2");
        ASSERT_TRUE(mFreeze && mP1 && mP2);
        // The step that a direct mFreeze->Update() uses; the expected counts below depend on it.
        GetInstance<FRC>()->mDt = 0.04;
    }
    void TearDown() override { mDriver.reset(); }

    static void Impact(float strength)
    {
        ImpactEvent impact;
        impact.mStrength = strength;
        GetInstance<EventSystem>()->Trigger(impact, nullptr);
    }
    // Looks at the components only, not at the object's own flag or its children. It is not the
    // opposite of AllOn: an object with mixed components fails both.
    static bool AllOff(const GameObject* object)
    {
        for (const IComp* comp : object->mComponents)
            if (comp->mEnabled)
                return false;
        return true;
    }
    static bool AllOn(const GameObject* object)
    {
        for (const IComp* comp : object->mComponents)
            if (!comp->mEnabled)
                return false;
        return true;
    }
    // Updates (0.04 s each) until the fighters are switched back on; the number of updates it took.
    int UpdatesUntilRelease(int limit = 100)
    {
        // The limit turns a freeze that never ends into -1 and a failed check instead of an
        // endless loop.
        for (int i = 1; i <= limit; ++i)
        {
            mFreeze->Update();
            if (!mFreeze->IsFreezing())
                return i;
        }
        return -1;
    }

    std::unique_ptr<FrameDriver> mDriver;
    FrameFreeze* mFreeze = nullptr;
    GameObject* mP1 = nullptr;
    GameObject* mP2 = nullptr;
};

TEST_F(FrameFreezeTest, HasNoBlockKeysAtAll)
{
    json out;
    mFreeze->ToJson(out);
    // A json value is null until something is written to it, so this holds only if ToJson adds no
    // key at all.
    EXPECT_TRUE(out.is_null());
    FrameFreeze fresh;
    fresh.FromJson({{"Brain", json::array({nullptr, nullptr})}});
    // The block lists two entries; had it been read, the size would not have stayed at 1.
    EXPECT_EQ(fresh.mMachines.size(), 1u); // not even the logic block's "Brain" is read
}

TEST_F(FrameFreezeTest, AnImpactSwitchesOffBothFightersButNotTheirChildren)
{
    ASSERT_TRUE(AllOn(mP1) && AllOn(mP2));
    // Flags from before the impact, stored fighter by fighter; the loop after the impact must
    // visit the children in the same order for the index to match.
    std::vector<bool> children;
    for (GameObject* fighter : {mP1, mP2})
        for (const GameObject* child : fighter->mChildren)
            children.push_back(child->mEnabled);
    // With no children the comparison below would pass without checking anything.
    ASSERT_FALSE(children.empty()) << "the fighters have their attack box child";
    Impact(60.0f);
    EXPECT_TRUE(mFreeze->IsFreezing());
    EXPECT_TRUE(AllOff(mP1));
    EXPECT_TRUE(AllOff(mP2));
    size_t i = 0;
    for (GameObject* fighter : {mP1, mP2})
        for (const GameObject* child : fighter->mChildren)
            EXPECT_EQ(child->mEnabled, children[i++]) << child->mName;
    // The length in seconds is the strength divided by 300: 60 / 300 = 0.2.
    EXPECT_FLOAT_EQ(mFreeze->mFreezeLength, 0.2f);
}

struct LengthCase
{
    float mStrength;
    // The smallest n for which n x 0.04 is greater than the strength divided by 300.
    int mUpdates; // of 0.04 s until the release
};

class FrameFreezeLengthTest : public FrameFreezeTest, public ::testing::WithParamInterface<LengthCase>
{
};

TEST_P(FrameFreezeLengthTest, TheFightersComeBackAtTheFirstUpdatePastStrengthOverThreeHundredSeconds)
{
    Impact(GetParam().mStrength);
    EXPECT_EQ(UpdatesUntilRelease(), GetParam().mUpdates);
    EXPECT_TRUE(AllOn(mP1));
    EXPECT_TRUE(AllOn(mP2));
    // The time goes back to 0 on release, so the next freeze is measured from its own first
    // impact.
    EXPECT_FLOAT_EQ(mFreeze->mFreezeTime, 0.0f);
}

// 100: 0.333 s (0.36 is the first past it); 30: 0.1 s (0.12); 75: 0.25 s (0.28).
INSTANTIATE_TEST_SUITE_P(Strengths, FrameFreezeLengthTest,
                         ::testing::Values(LengthCase{100.0f, 9}, LengthCase{30.0f, 3}, LengthCase{75.0f, 7}));

// The first impact starts the clock and a later one changes only the end. At 0.2 s the length
// drops to 0.1, so the next update, at 0.24, releases; a restarted clock would need three updates
// to reach 0.12.
TEST_F(FrameFreezeTest, ASecondImpactOnlyReplacesTheLengthMeasuredFromTheFirst)
{
    Impact(90.0f); // 0.3 s
    for (int i = 0; i < 5; ++i)
        mFreeze->Update(); // 0.2 s
    ASSERT_TRUE(mFreeze->IsFreezing());
    Impact(30.0f); // 0.1 s, already passed
    // A length that has already passed does not release by itself; that waits for the next update.
    EXPECT_TRUE(AllOff(mP1));
    EXPECT_EQ(UpdatesUntilRelease(), 1);
    EXPECT_TRUE(AllOn(mP1));
}

TEST_F(FrameFreezeTest, AComponentThatWasOffBeforeTheFreezeStaysOff)
{
    Fighter* fighter = mP1->GetComp<Fighter>(true);
    ASSERT_NE(fighter, nullptr);
    // Switched off before the impact, so the release must restore the earlier state and not simply
    // enable everything.
    fighter->SetEnabled(false);
    Impact(30.0f);
    ASSERT_GT(UpdatesUntilRelease(), 0);
    EXPECT_FALSE(fighter->mEnabled);
    for (const IComp* comp : mP1->mComponents)
    {
        if (comp == fighter)
            continue;
        EXPECT_TRUE(comp->mEnabled) << comp->GetType()->mName;
    }
    EXPECT_TRUE(AllOn(mP2));
}

TEST_F(FrameFreezeTest, FrozenFightersDoNotMoveInTheFrameLoop)
{
    // This test leaves the updates to the frame loop, which runs with the driver's own step rather
    // than the 0.04 s from SetUp.
    mDriver->mDt = 1.0 / 60.0;
    Fighter* fighter = mP1->GetComp<Fighter>(true);
    // Gives the fighter a speed that would show as a change in x within the first frames if it
    // were not frozen.
    fighter->mRigidBody->mVelocity.x = 300.0f;
    const float x = fighter->mTransform->mLocal.position.x;
    Impact(60.0f); // 0.2 s: 11 frames of 1/60 are well within it, 14 well past it
    // 11 / 60 is about 0.183 s, still under 0.2; three more frames make 14 / 60, about 0.233 s.
    mDriver->Step(11);
    EXPECT_FLOAT_EQ(fighter->mTransform->mLocal.position.x, x);
    EXPECT_TRUE(mFreeze->IsFreezing());
    mDriver->Step(3);
    EXPECT_FALSE(mFreeze->IsFreezing());
}

TEST_F(FrameFreezeTest, WithoutBothFightersImpactsAreIgnored)
{
    json scene = json::parse(KROTest::Fight::TwoFighterScene("TestFighter", 0.0f, true, true, kFreezeObject));
    scene["spaces"][0]["children"].erase(3); // Player2
    // Loads a second scene over the one from SetUp, so the objects are looked up again below
    // instead of using mFreeze and mP1.
    ASSERT_TRUE(LoadFightScene(scene.dump()));
    auto* freeze = Find("Effects")->GetComp<FrameFreeze>();
    EXPECT_EQ(freeze->mPlayer2, nullptr);
    Impact(60.0f);
    EXPECT_FALSE(freeze->IsFreezing());
    // The fighter that is present must not be frozen alone: either both are switched off or
    // neither.
    EXPECT_TRUE(AllOn(Find("Player1")));
}

} // namespace
