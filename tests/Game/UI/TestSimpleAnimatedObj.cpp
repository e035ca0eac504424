// Props: the states built from a skeleton's animations, the rotation through them with its hold times drawn
// from the game's random-number service, the drift and its wrap, and the block's round trip.
#include "Support/ScreenTestScene.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/Animation.h"
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Engine/Animation/spine/Skin.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/KROGameRandom.h"
#include "Game/UI/KROSimpleAnimatedObj.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KRO;
using Names = std::vector<std::string>;

namespace
{

// One update at 60 per second, in seconds. The timing tests also use it as the unit of their
// tolerance.
constexpr double k60 = 1.0 / 60.0;

// The children start as null; SceneOf and the nested-parent test put an array in their place.
nlohmann::json Object(const std::string& name, nlohmann::json components)
{
    return {{"name", name},    {"tag", ""},           {"uid", 4294967295u},
            {"locked", false}, {"children", nullptr}, {"components", std::move(components)}};
}

nlohmann::json Transform(float x, float y)
{
    return {{"_type", "TransformComp"}, {"Position", {x, y, 0}}, {"Scale", {1, 1}}, {"Rotation", 0}};
}

// A prop object: transform, skeleton (of `spineData`, or none for the prop to choose), renderer and the prop
// block with `keys`.
nlohmann::json Prop(const std::string& name, const nlohmann::json& keys, float x = 0, const char* spineData = nullptr)
{
    nlohmann::json anim = {{"_type", "SkeletonAnimComp"}};
    if (spineData)
        anim["spineData"] = spineData;
    nlohmann::json renderer = {{"_type", "SkeletonRenderable"},
                               {"Color R", 1.0},
                               {"Color G", 1.0},
                               {"Color B", 1.0},
                               {"Color A", 1.0},
                               {"Model", "data\\Models\\Quad.model"},
                               {"ShaderProgram", "data\\Shaders\\TextureMap.shader"}};
    // Works on a copy and sets the type last, so a block saved by ToJson can be passed in as keys,
    // as the round-trip test does.
    nlohmann::json prop = keys;
    prop["_type"] = "SimpleAnimatedObj";
    return Object(name, {Transform(x, 0), anim, renderer, prop});
}

nlohmann::json SceneOf(const std::vector<nlohmann::json>& objects)
{
    nlohmann::json space = Object("Main", nullptr);
    space["children"] = objects;
    // The inner braces around a single object make a JSON array with one space.
    return {{"name", "PropTest"}, {"spaces", {space}}};
}

class PropTest : public KROTest::ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A fatal failure in the base SetUp ends that function only, so this one has to stop by
        // itself before it uses the resource manager.
        if (HasFatalFailure())
            return;
        // The engine's test skeleton (first animation "Idle", then "Attack") lives outside the boot folders.
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->LoadResource("data/Spine/test/test_skeleton.png", false, false);
        resources->LoadResource("data/Spine/test/test_skeleton.spinedata", false, false);
        // Makes the draws repeatable in each test. Tests that work out particular hold times seed
        // again themselves.
        GameRandom::Seed(1234);
    }

    SimpleAnimatedObj* Load(const std::vector<nlohmann::json>& objects, const char* name = "Prop")
    {
        // A non-fatal check, because the fatal ones cannot be used in a function that returns a
        // value. A failed load or a missing object gives null in the end, so callers assert on the
        // result.
        EXPECT_TRUE(LoadSceneJson(SceneOf(objects)));
        GameObject* object = Find(name);
        return object ? object->GetComp<SimpleAnimatedObj>() : nullptr;
    }

    // The name of the first machine's current state, or an empty string when it has none, as for a
    // prop without a skeleton.
    static std::string State(const SimpleAnimatedObj* prop)
    {
        const Logic::State* current = prop->mMachines[0].mCurrent;
        return current ? current->mName : std::string();
    }
    // What the skeleton really plays on track 0, read apart from the state machine so that tests
    // can compare the two. Needs a prop with a skeleton component.
    static std::string Playing(const SimpleAnimatedObj* prop)
    {
        const spine::TrackEntry* entry = prop->mAnimComp->mAnimState->getCurrent(0);
        return entry && entry->getAnimation() ? entry->getAnimation()->getName() : std::string();
    }
    static Names StateNames(const SimpleAnimatedObj* prop)
    {
        Names names;
        for (const Logic::State* state : prop->mMachines[0].mStates)
            names.push_back(state->mName);
        return names;
    }
    // Game seconds until the prop's state changes, at most `limit`.
    double UntilChange(const SimpleAnimatedObj* prop, double limit = 30)
    {
        // Compares states by address, since two of them can share a name, as the two Idle states
        // do.
        const Logic::State* start = prop->mMachines[0].mCurrent;
        double seconds = 0;
        // The limit ends the loop for a prop that stays put; the result is then about the limit,
        // not an error.
        while (prop->mMachines[0].mCurrent == start && seconds < limit)
        {
            Step(k60);
            // Scaled by the time scale, so the sum is game time. The update that brings the change
            // is included, which puts the result up to about one update above the hold time.
            seconds += k60 * GetInstance<FRC>()->mTimeScale;
        }
        return seconds;
    }
};

TEST_F(PropTest, AKodamaPropBuildsOneStatePerAnimationAndWearsItsLastSkin)
{
    // Names neither a skeleton nor an animation, so the prop falls back on its own choice, the
    // kodama.
    SimpleAnimatedObj* prop = Load({Prop("Prop", nlohmann::json::object())});
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->mAnimComp, nullptr);
    ASSERT_NE(prop->mAnimComp->mSkeleton, nullptr) << "kodama.spinedata did not load";
    EXPECT_EQ(prop->mAnimationNames, (Names{"Sway", "Look", "Idle"}));
    EXPECT_EQ(prop->mSkinNames, (Names{"default", "CORRUPTED", "NEUTRAL"}));
    EXPECT_EQ(StateNames(prop), (Names{"Sway", "Look", "Idle"}));
    EXPECT_EQ(State(prop), "Sway");
    EXPECT_EQ(Playing(prop), "Sway");
    EXPECT_TRUE(prop->mAnimComp->mAnimState->getCurrent(0)->getLoop());
    ASSERT_NE(prop->mAnimComp->mSkeleton->getSkin(), nullptr);
    EXPECT_EQ(prop->mAnimComp->mSkeleton->getSkin()->getName(), "NEUTRAL");
    // The prop registers itself as the listener for animation events, which it has to undo when it
    // is removed.
    EXPECT_EQ(prop->mAnimComp->mAnimState->getListener(), prop);
    EXPECT_EQ(prop->mAnimComp->mSpeed, 1.0f);
    // The skeleton runs on: half a second later the track has moved on by as much.
    Run(0.5, k60);
    // The tolerance is a little more than one update of 0.0167 s.
    EXPECT_NEAR(prop->mAnimComp->mAnimState->getCurrent(0)->getTrackTime(), 0.5f, 0.02f);
}

// One stored "Animation" value with the names and the states it leads to. The two lists are kept
// apart because there can be more names than states.
struct KeptName
{
    const char* animation;
    Names names;
    Names states;
};

class PropAnimationKey : public PropTest, public ::testing::WithParamInterface<KeptName>
{
};

TEST_P(PropAnimationKey, OnlyALeadingIdleSurvivesTheBuild)
{
    // "Look" and the empty name are dropped, and the list is the skeleton's own three. "Idle"
    // stays in front and makes four names, but only the first three get a state, so the skeleton's
    // own Idle at the end has none.
    const KeptName c = GetParam();
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Animation", c.animation}})});
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->mAnimationNames, c.names);
    EXPECT_EQ(StateNames(prop), c.states);
}

// The generator names each case after its animation. The empty one needs a word of its own, as a
// test name may not be empty.
INSTANTIATE_TEST_SUITE_P(
    Names, PropAnimationKey,
    ::testing::Values(KeptName{"Look", {"Sway", "Look", "Idle"}, {"Sway", "Look", "Idle"}},
                      KeptName{"", {"Sway", "Look", "Idle"}, {"Sway", "Look", "Idle"}},
                      KeptName{"Idle", {"Idle", "Sway", "Look", "Idle"}, {"Idle", "Sway", "Look"}}),
    [](const ::testing::TestParamInfo<KeptName>& info)
    { return std::string(info.param.animation).empty() ? std::string("Empty") : std::string(info.param.animation); });

TEST_F(PropTest, AKeptIdleInFrontOfASkeletonStartingWithIdleNeverLeavesTheFirstState)
{
    SimpleAnimatedObj* prop =
        Load({Prop("Prop", {{"Animation", "Idle"}, {"Change Skin", true}}, 0, "test_skeleton.spinedata")});
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->mAnimComp->mSkeleton, nullptr);
    EXPECT_EQ(prop->mAnimationNames, (Names{"Idle", "Idle", "Attack"}));
    EXPECT_EQ(StateNames(prop), (Names{"Idle", "Idle", "Attack"}));
    // Both of the first two states are called Idle, so a check by name could not tell whether the
    // prop had moved on.
    const Logic::State* first = prop->mMachines[0].mStates[0];
    // Far longer than the longest drawn hold of 8.5 s, so a change would have shown.
    Run(40.0, k60);
    EXPECT_EQ(prop->mMachines[0].mCurrent, first);
}

TEST_F(PropTest, WithoutRotationTheFirstAnimationPlaysForGood)
{
    SimpleAnimatedObj* prop = Load({Prop("Prop", nlohmann::json::object())});
    ASSERT_NE(prop, nullptr);
    Run(40.0, k60);
    EXPECT_EQ(State(prop), "Sway");
    EXPECT_EQ(Playing(prop), "Sway");
}

TEST_F(PropTest, ARotatingPropCyclesThroughItsThreeAnimations)
{
    // The key "Change Skin" is what turns on mbRotate, the rotation through the animations.
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Change Skin", true}})});
    ASSERT_NE(prop, nullptr);
    Names seen = {State(prop)};
    // Four changes are one more than a full round, so the way back from the third state to the
    // first is covered too.
    for (int i = 0; i < 4; ++i)
    {
        UntilChange(prop);
        seen.push_back(State(prop));
        // The track has to change together with the state, not an update later.
        EXPECT_EQ(Playing(prop), State(prop));
    }
    EXPECT_EQ(seen, (Names{"Sway", "Look", "Idle", "Sway", "Look"}));
}

TEST_F(PropTest, WithTwoAnimationsTheRotationStopsInTheSecond)
{
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Change Skin", true}}, 0, "test_skeleton.spinedata")});
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(StateNames(prop), (Names{"Idle", "Attack"}));
    UntilChange(prop);
    EXPECT_EQ(State(prop), "Attack");
    // Attack is held for good: with two states there is no way back to the first, while a third
    // state does lead back.
    Run(40.0, k60);
    EXPECT_EQ(State(prop), "Attack");
}

TEST_F(PropTest, HoldTimesComeFromTheRandomServiceAndLieBetweenFourAndEightAndAHalfSeconds)
{
    for (uint32_t seed : {1u, 7u, 99u, 2024u, 31337u})
    {
        SCOPED_TRACE(seed);
        // The draws a prop will take: one per state entry, in order.
        GameRandom::Seed(seed);
        std::vector<double> expected;
        // The remainder is 0 to 9, so holds run from (1 + 7 + 0) / 2 = 4 s to (1 + 7 + 9) / 2 =
        // 8.5 s in steps of half a second.
        for (int i = 0; i < 3; ++i)
            expected.push_back((1 + 7 + GameRandom::Next15() % 10) / 2.0);
        // Working out the expected values used up draws, so the generator goes back to the same
        // seed before the prop takes its own. The first draw happens during the load, when the
        // first state is entered.
        GameRandom::Seed(seed);
        SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Change Skin", true}, {"Add Delay", 1}})});
        ASSERT_NE(prop, nullptr);
        for (double hold : expected)
        {
            const double seconds = UntilChange(prop);
            // A change falls on a whole update, so the measured time can miss the hold by about
            // one; the extra half absorbs rounding in the sum.
            EXPECT_NEAR(seconds, hold, 1.5 * k60);
            EXPECT_GE(seconds, 4.0);
            EXPECT_LE(seconds, 8.5 + 2 * k60);
        }
    }
}

TEST_F(PropTest, TwoPropsDrawSuccessiveValuesRatherThanTheSameOne)
{
    GameRandom::Seed(5);
    // The two draws are made from left to right, so first is the earlier one.
    const int first = GameRandom::Next15() % 10, second = GameRandom::Next15() % 10;
    GameRandom::Seed(5);
    // Prop stands before Other in the scene and starts first, so it takes the first draw.
    Load({Prop("Prop", {{"Change Skin", true}}), Prop("Other", {{"Change Skin", true}}, 300)});
    const auto* a = Find("Prop")->GetComp<SimpleAnimatedObj>();
    const auto* b = Find("Other")->GetComp<SimpleAnimatedObj>();
    // A drawn hold is kept in half seconds: a draw of 5 gives 8 + 5 = 13, which lasts 6.5 s.
    EXPECT_EQ(a->mHoldTime, static_cast<float>(8 + first));
    EXPECT_EQ(b->mHoldTime, static_cast<float>(8 + second));
}

TEST_F(PropTest, TheDefaultDurationHoldsForTheWholeAnimation)
{
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Change Skin", true}, {"mbUseDefaultDuration", true}})});
    ASSERT_NE(prop, nullptr);
    // Here the value is in whole seconds, unlike a drawn hold.
    EXPECT_FLOAT_EQ(prop->mHoldTime, 2.0f); // "Sway" is 2 s long
    EXPECT_NEAR(UntilChange(prop), 2.0, 1.5 * k60);
    EXPECT_EQ(State(prop), "Look");
    // Taken anew when the state is entered, from the length of the animation now playing.
    EXPECT_FLOAT_EQ(prop->mHoldTime, 2.4f);
}

TEST_F(PropTest, HoldsRunOnGameTimeSoSlowMotionStretchesThem)
{
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Change Skin", true}, {"mbUseDefaultDuration", true}})});
    ASSERT_NE(prop, nullptr);
    // Set after the load, so the hold was already fixed at 2 s and only its running down is
    // slowed.
    GetInstance<FRC>()->mTimeScale = 0.5f;
    int frames = 0;
    // The cap keeps a prop that does not change from looping here for ever.
    while (State(prop) == "Sway" && frames < 1000)
    {
        Step(k60);
        ++frames;
    }
    // Each update adds 0.5 / 60 s of game time, and 2 s divided by that is 240 updates.
    EXPECT_NEAR(frames, 240, 2); // 2 s of game time at half speed
}

struct Drift
{
    // In world units per second; the sign gives the direction.
    float velocity;
    float x;
    float expected; // world x after one update of 1/60 s
};

class PropDrift : public PropTest, public ::testing::WithParamInterface<Drift>
{
};

TEST_P(PropDrift, MovesByItsVelocityAndReappearsAtTheOtherSide)
{
    const Drift d = GetParam();
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Velocity", d.velocity}, {"Map Limit", 2000.0}}, d.x)});
    ASSERT_NE(prop, nullptr);
    Step(k60);
    EXPECT_NEAR(prop->mTransform->mLocal.position.x, d.expected, 1e-3f);
    EXPECT_EQ(prop->mTransform->mLocal.position.y, 0.0f);
}

// The limit is checked before the move, and a wrap takes the place of that update's move: 2001
// goes to exactly -2000, not to -1998.33. Exactly 2000 is not beyond the limit, so it moves on to
// 2001.67. With zero velocity a prop outside the limit stays where it is.
INSTANTIATE_TEST_SUITE_P(Cases, PropDrift,
                         ::testing::Values(Drift{100, 0, 100.0f / 60}, Drift{-60, 10, 9}, Drift{100, 2001, -2000},
                                           Drift{-100, -2001, 2000}, Drift{100, 2000, 2000 + 100.0f / 60},
                                           Drift{0, 2500, 2500}));

TEST_F(PropTest, ADriftingChildKeepsItsPlaceInItsParentsSpace)
{
    nlohmann::json parent = Object("Parent", {Transform(500, 100)});
    // The scale makes the difference visible: the local 10 is world 500 + 2 * 10 = 520. A drift in
    // local units would end at 12 instead of 11.
    parent["components"][0]["Scale"] = {2, 2};
    parent["children"] = {Prop("Prop", {{"Velocity", 120.0}}, 10)};
    SimpleAnimatedObj* prop = Load({parent});
    ASSERT_NE(prop, nullptr);
    Step(k60);
    // World x 520 + 2 = 522 back in the parent's space: (522 - 500) / 2.
    EXPECT_NEAR(prop->mTransform->mLocal.position.x, 11.0f, 1e-3f);
    EXPECT_NEAR(prop->mTransform->mLocal.position.y, 0.0f, 1e-3f);
}

TEST_F(PropTest, APropWithoutASkeletonBuildsNothingButStillDrifts)
{
    // Neither a skeleton component nor a renderer: the drift needs the transform alone.
    SimpleAnimatedObj* prop =
        Load({Object("Prop", {Transform(0, 0), {{"_type", "SimpleAnimatedObj"}, {"Velocity", 60.0}}})});
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->mAnimComp, nullptr);
    EXPECT_TRUE(prop->mMachines[0].mStates.empty());
    Step(k60);
    EXPECT_NEAR(prop->mTransform->mLocal.position.x, 1.0f, 1e-4f);
}

TEST_F(PropTest, ASavedPropLoadsBackWithTheSameNamesAndItsSpeedIsNotTakenFromTheFile)
{
    SimpleAnimatedObj* prop = Load({Prop(
        "Prop",
        {{"Change Skin", true}, {"Velocity", 12.5}, {"Add Delay", 3}, {"Map Limit", 900.0}, {"Playback Speed", 3.0}})});
    ASSERT_NE(prop, nullptr);
    // The file asked for 3.0. The speed stays at 1, and the block written below says 1.0 as well.
    EXPECT_EQ(prop->mAnimComp->mSpeed, 1.0f);
    nlohmann::json block;
    prop->ToJson(block);
    // The first name of the list is what gets saved.
    EXPECT_EQ(block["Animation"], "Sway");
    EXPECT_EQ(block["Playback Speed"], 1.0);
    EXPECT_EQ(block["Add Delay"], 3);
    EXPECT_EQ(block["Velocity"], 12.5);
    EXPECT_EQ(block["Map Limit"], 900.0);
    EXPECT_EQ(block["Change Skin"], true);
    EXPECT_EQ(block["mbLoop"], true);
    EXPECT_EQ(block["mbUseDefaultDuration"], false);
    EXPECT_EQ(block["SpineDataFile"], "");
    EXPECT_EQ(block["Skin"], 0);
    // Copied now, because the next load replaces the scene that holds prop. The saved "Sway" must
    // not be put in front of the skeleton's names again, or each save and load would add one.
    const Names names = prop->mAnimationNames;

    SimpleAnimatedObj* again = Load({Prop("Prop", block)});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mAnimationNames, names);
    EXPECT_EQ(again->mAddDelay, 3);
    EXPECT_EQ(again->mVelocity, 12.5f);
    EXPECT_TRUE(again->mbRotate);
}

TEST_F(PropTest, AWrongTypedKeyKeepsItsDefault)
{
    // A string for a number, a fraction for an integer and a number for a flag. The 2.5 is not cut
    // to 2: the key is passed over and the default of 1 stays.
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Velocity", "fast"}, {"Add Delay", 2.5}, {"mbLoop", 1}})});
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->mVelocity, 0.0f);
    EXPECT_EQ(prop->mAddDelay, 1);
    EXPECT_TRUE(prop->mbLoop);
}

TEST_F(PropTest, ANonLoopingPropPlaysItsAnimationOnce)
{
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"mbLoop", false}})});
    ASSERT_NE(prop, nullptr);
    EXPECT_FALSE(prop->mAnimComp->mAnimState->getCurrent(0)->getLoop());
}

} // namespace

namespace
{

TEST_F(PropTest, APropRemovedOnItsOwnLeavesItsSkeletonRunningWithoutItsListener)
{
    SimpleAnimatedObj* prop = Load({Prop("Prop", {{"Change Skin", true}})});
    ASSERT_NE(prop, nullptr);
    // Fetched before the removal, since prop must not be used after it.
    SkeletonAnimComp* skeleton = prop->mAnimComp;
    ASSERT_EQ(skeleton->mAnimState->getListener(), prop);
    Find("Prop")->RemoveComp(prop);
    // Without this the skeleton, which lives on, would keep calling a component that is gone.
    EXPECT_EQ(skeleton->mAnimState->getListener(), nullptr);
    // Loop ends and starts call the listener: none is left to call.
    Run(5.0, k60);
    EXPECT_EQ(Find("Prop")->GetComp<SimpleAnimatedObj>(), nullptr);
}

} // namespace
