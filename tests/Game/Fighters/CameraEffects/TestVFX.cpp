// The combat effects: the effect table's rules, the six events and where their effects appear, the footstep
// sounds, the caps, the mirroring, and an effect's end on its duration (real time) or on "Timer ends" --
// after which nothing reads it again (this suite also runs under the address sanitizer).
#include "CameraEffectsRig.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FightClock.h"
#include "Fight/SkeletonBuilder.h"
#include "Fight/TestFighter.h"
#include "Game/Fighters/KROEffectHandle.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROVFX.h"
#include "Game/Fighters/KROVFXManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace KRO;
using namespace KROTest::CameraEffects;
using KROTest::Fight::FakeClock;
using KROTest::Fight::FrameDriver;
using KROTest::Fight::LoadFightScene;
using KROTest::Fight::SkeletonBuilder;

namespace
{

// The name "Effects" is what SetUp() and Effects() look up. The object goes into the two-fighter
// scene as an extra member, so the manager shares a space with whatever it spawns.
const char* const kManagerObject =
    R"({"name": "Effects", "tag": "", "children": null, "components": [{"_type": "VFXManager"}]})";

struct SoundLog
{
    // Keeps the names in order of arrival, so a test can check how many sounds came and which one
    // each step chose.
    bool OnSound(SFXEvent* e)
    {
        mSounds.push_back(e->mSoundName);
        return false;
    }
    std::vector<std::string> mSounds;
};

class VFXTest : public ::testing::Test
{
  protected:
    // The skeleton is registered before the scene loads, and the frame counts in the tests below
    // rest on its lengths: 0.5 s ends an effect on the 32nd frame, and 0.2 s ends the bomb between
    // the 9th and the 15th. A fatal failure in here skips the test body, but TearDown() still
    // runs.
    void SetUp() override
    {
        mDriver = std::make_unique<FrameDriver>();
        // The effect skeleton: every effect animation 0.5 s long; the bomb's fires "Timer ends" at 0.2 s.
        SkeletonBuilder effects;
        for (const char* name : {"impact", "landing dust", "footstep dust", "block spark", "stun stars"})
            effects.Animation(name, 0.5f);
        effects.Animation("cat bomb", 0.5f, {{0.2f, "Timer ends"}});
        ASSERT_NE(effects.Register("VFX.spinedata"), nullptr);
        // The game's own table and effect archetypes (data/VFXEvents.json, data/Archetypes/*FX.arch).
        ASSERT_TRUE(LoadFightScene(KROTest::Fight::TwoFighterScene("TestFighter", 0.0f, true, true, kManagerObject)));
        mManager = Find("Effects")->GetComp<VFXManager>();
        ASSERT_NE(mManager, nullptr);
        mFighter = Find("Player1")->GetComp<Fighter>(true);
    }
    void TearDown() override { mDriver.reset(); }

  public:
    // Static and public so that the case table at namespace scope can store Send<E> as a plain
    // function pointer. It fits only events with an mPosition member; ImpactEvent carries
    // mHitPoint instead and has its own SendImpact().
    template <typename E> static void Send(KRVec2 point)
    {
        E event;
        event.mPosition = point;
        GetInstance<EventSystem>()->Trigger(event, nullptr);
    }

  protected:
    // Sends one footstep event; unlike mDriver->Step() it advances no frame. mFighter has to be
    // set because the step's sound comes from that fighter's mSounds and is heard on its owner.
    void Step(int direction, KRVec2 point = KRVec2(100.0f, -317.0f))
    {
        FootStep step;
        step.mPosition = point;
        step.mDirection = direction;
        step.mFighter = mFighter;
        GetInstance<EventSystem>()->Trigger(step, nullptr);
    }
    // The effect objects below the manager's space whose name is `name`.
    static std::vector<GameObject*> Effects(const std::string& name)
    {
        std::vector<GameObject*> found;
        // An object asked to go stays among the children until the end of the frame, so pending
        // ones are left out here. The result follows child order, which the footstep test relies
        // on to tell its first effect from its second. The pointers are good only until a frame
        // step deletes an effect.
        for (GameObject* child : Find("Effects")->mSpace->mChildren)
            if (child->mName == name && !child->mbPendingDestroy)
                found.push_back(child);
        return found;
    }
    // Both maps are emptied first so that the game's own records, loaded in SetUp(), can't mix
    // with the test's. Checks such as "three archetypes looked up" then count just the records
    // given here.
    void UseTable(const json& table)
    {
        mManager->mTable.clear();
        mManager->mArchetypes.clear();
        mManager->LoadTable(table, "test table");
    }

    std::unique_ptr<FrameDriver> mDriver;
    VFXManager* mManager = nullptr;
    Fighter* mFighter = nullptr;
};

TEST_F(VFXTest, TheGameTableNamesAnArchetypeWithAnEffectForEverySourceEvent)
{
    for (const char* key : {"Impact", "Fall", "FootStep", "BlockAttack", "Stunned", "CatBomb"})
    {
        // The count is asserted before the lookup because operator[] on a map would insert a blank
        // entry for a missing key and hide the gap.
        ASSERT_TRUE(mManager->mTable.count(key)) << key;
        const VFXEventEntry& entry = mManager->mTable[key];
        ASSERT_TRUE(mManager->mArchetypes.count(entry.mArchetypeName)) << entry.mArchetypeName;
        EXPECT_NE(mManager->mArchetypes[entry.mArchetypeName]->GetRawResource(), nullptr) << entry.mArchetypeName;
        // Zero would mean the effect never shows and a negative number would lift the cap, so the
        // game's table must hold a positive one for each of these keys.
        EXPECT_GT(entry.mMaxAlive, 0) << key;
    }
}

// One row of the spawn test. mDx and mDy are offsets added to the event's point, while mDepth is
// the expected z itself. For "Fall", a point at y = -100 with mDy = 25 must give an effect at y =
// -75; for "CatBomb", mDy = -50 gives -150.
struct SpawnCase
{
    const char* mKey;
    const char* mObjectName;
    void (*mSend)(KRVec2);
    float mDx, mDy, mDepth;
};

// The counterpart of Send() for ImpactEvent, with the signature SpawnCase::mSend needs.
void SendImpact(KRVec2 p)
{
    ImpactEvent e;
    e.mHitPoint = p;
    e.mStrength = 60.0f;
    GetInstance<EventSystem>()->Trigger(e, nullptr);
}

// Adds the parameter to the shared fixture in a subclass, so the tests on VFXTest itself stay
// plain TEST_F ones.
class VFXSpawnTest : public VFXTest, public ::testing::WithParamInterface<SpawnCase>
{
};

TEST_P(VFXSpawnTest, EachEventMakesItsEffectAtItsPoint)
{
    const SpawnCase c = GetParam();
    c.mSend(KRVec2(240.0f, -100.0f));
    // No frame is stepped between the event and this lookup: the effect has to exist by the time
    // Trigger() returns.
    std::vector<GameObject*> made = Effects(c.mObjectName);
    ASSERT_EQ(made.size(), 1u);
    const Transform& local = made[0]->GetComp<TransformComp>()->mLocal;
    EXPECT_FLOAT_EQ(local.position.x, 240.0f + c.mDx);
    EXPECT_FLOAT_EQ(local.position.y, -100.0f + c.mDy);
    EXPECT_FLOAT_EQ(local.position.z, c.mDepth);
    EXPECT_GT(local.scale.x, 0.0f);
    EXPECT_EQ(mManager->LiveCount(c.mKey), 1u);
    // The parent is the space, not the manager's object, so the effect is a sibling of the manager
    // and its local position isn't relative to it.
    EXPECT_EQ(made[0]->mParent, Find("Effects")->mSpace);
    auto* vfx = made[0]->GetComp<VFX>();
    ASSERT_NE(vfx, nullptr);
    // Matches the length SetUp() gave the effect animations.
    EXPECT_FLOAT_EQ(vfx->mDuration, 0.5f);
}

// FootStep has no row because its event also needs a direction and a fighter, which a function
// taking only a point can't supply; the next test covers it. A depth of 1.5 puts an effect in
// front of the fighters and -0.5 behind them.
INSTANTIATE_TEST_SUITE_P(
    Events, VFXSpawnTest,
    ::testing::Values(SpawnCase{"Impact", "ImpactFX", SendImpact, 0.0f, 0.0f, 1.5f},
                      SpawnCase{"Fall", "FallDustFX", VFXTest::Send<HitFloor>, 0.0f, 25.0f, -0.5f},
                      SpawnCase{"BlockAttack", "BlockSparkFX", VFXTest::Send<BlockAttack>, 0.0f, 0.0f, 1.5f},
                      SpawnCase{"Stunned", "StunStarsFX", VFXTest::Send<Stunned>, 0.0f, 0.0f, -0.5f},
                      SpawnCase{"CatBomb", "CatBombFX", VFXTest::Send<CatBomb>, 0.0f, -50.0f, 1.5f}));

TEST_F(VFXTest, AFootstepMakesItsEffectBehindTheFightersMirroredForDirectionMinusOne)
{
    Step(1, KRVec2(-40.0f, -317.0f));
    Step(-1, KRVec2(60.0f, -317.0f));
    std::vector<GameObject*> made = Effects("FootStepDustFX");
    ASSERT_EQ(made.size(), 2u);
    const Transform& forward = made[0]->GetComp<TransformComp>()->mLocal;
    const Transform& back = made[1]->GetComp<TransformComp>()->mLocal;
    EXPECT_FLOAT_EQ(forward.position.z, -0.5f);
    EXPECT_GT(forward.scale.x, 0.0f);
    // Mirroring negates the x scale alone. Size, height and position stay as for direction 1.
    EXPECT_FLOAT_EQ(back.scale.x, -forward.scale.x);
    EXPECT_FLOAT_EQ(back.scale.y, forward.scale.y);
    EXPECT_FLOAT_EQ(back.position.x, 60.0f);
}

TEST_F(VFXTest, ACapOfTwoMakesTwoFootstepEffectsOfThreeButThreeSounds)
{
    UseTable(json::array({{{"sourceEvent", "FootStep"}, {"archName", "FootStepDustFX.arch"}, {"maxAlive", 2}}}));
    SoundLog log;
    // The listener is attached to the fighter's owner, the object on which its step sounds are
    // raised.
    GetInstance<EventSystem>()->Subscribe(mFighter->mOwner, &log, &SoundLog::OnSound);
    Step(1);
    Step(-1);
    Step(1);
    // No frame passes between the three steps, so neither of the first two effects can end and
    // make room. The third step finds the count at its cap and makes no effect, yet its sound must
    // still play.
    EXPECT_EQ(Effects("FootStepDustFX").size(), 2u);
    EXPECT_EQ(mManager->LiveCount("FootStep"), 2u);
    ASSERT_EQ(log.mSounds.size(), 3u);
    EXPECT_EQ(log.mSounds[0], mFighter->mSounds[7]); // "WalkF"'s sound when stepping with direction 1
    EXPECT_EQ(log.mSounds[1], mFighter->mSounds[8]);
    EXPECT_EQ(log.mSounds[2], mFighter->mSounds[7]);
}

TEST_F(VFXTest, TheFirstRecordOfAKeyCountsAndCapsZeroAndNegativeMeanNeverAndUnbounded)
{
    UseTable(json::array({
        {{"sourceEvent", "Impact"}, {"archName", "ImpactFX.arch"}, {"maxAlive", -1}},
        {{"sourceEvent", "Impact"}, {"archName", "BlockSparkFX.arch"}, {"maxAlive", 1}},
        {{"sourceEvent", "Stunned"}, {"archName", "StunStarsFX.arch"}, {"maxAlive", 0}},
    }));
    EXPECT_EQ(mManager->mTable["Impact"].mArchetypeName, "ImpactFX.arch");
    EXPECT_EQ(mManager->mArchetypes.size(), 3u); // every named archetype is looked up
    // Twelve impacts in one frame all spawn under the cap of -1. Had the second "Impact" record
    // won, there would be a single block spark instead.
    for (int i = 0; i < 12; ++i)
        SendImpact(KRVec2(0.0f, 0.0f));
    EXPECT_EQ(Effects("ImpactFX").size(), 12u);
    EXPECT_TRUE(Effects("BlockSparkFX").empty());
    Send<Stunned>(KRVec2(0.0f, 0.0f));
    EXPECT_TRUE(Effects("StunStarsFX").empty());
}

TEST_F(VFXTest, ATopLevelObjectIsTakenMemberByMemberAndBadRecordsAreSkipped)
{
    // "b" is written before "a" on purpose, to show that key order decides and not the order in
    // the source. "c" has a number for its archetype name, "d" has none and "e" is no object; each
    // is skipped without stopping the load.
    UseTable({{"b", {{"sourceEvent", "Fall"}, {"archName", "FallDustFX.arch"}, {"maxAlive", 2}}},
              {"a", {{"sourceEvent", "Fall"}, {"archName", "ImpactFX.arch"}, {"maxAlive", 2}}},
              {"c", {{"sourceEvent", "Stunned"}, {"archName", 7}, {"maxAlive", 2}}},
              {"d", {{"sourceEvent", "BlockAttack"}, {"maxAlive", 2}}},
              {"e", "not a record"}});
    EXPECT_EQ(mManager->mTable["Fall"].mArchetypeName, "ImpactFX.arch"); // "a" comes first in key order
    // Uses count() because operator[] would create the very entry that must be absent.
    EXPECT_FALSE(mManager->mTable.count("Stunned"));
    EXPECT_FALSE(mManager->mTable.count("BlockAttack"));
    Send<Stunned>(KRVec2(0.0f, 0.0f)); // no record: nothing happens
    EXPECT_TRUE(Effects("StunStarsFX").empty());
}

TEST_F(VFXTest, ACapPastTheIntegerRangeSkipsItsRecordAlone)
{
    ::testing::internal::CaptureStderr();
    // 1LL << 40 is 1099511627776, far above the int maximum of 2147483647. Its low 32 bits are all
    // zero, so a plain narrowing would turn either bad cap into 0, which reads as "never" and
    // would silence the effect without a word. The good "Fall" record beside them must survive.
    UseTable(
        json::array({{{"sourceEvent", "Fall"}, {"archName", "FallDustFX.arch"}, {"maxAlive", 2}},
                     {{"sourceEvent", "Stunned"}, {"archName", "StunStarsFX.arch"}, {"maxAlive", 1LL << 40}},
                     {{"sourceEvent", "BlockAttack"}, {"archName", "BlockSparkFX.arch"}, {"maxAlive", -(1LL << 40)}}}));
    // Ends the capture before any check runs, so failure output goes to the real stream again.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mManager->mTable["Fall"].mMaxAlive, 2);
    EXPECT_FALSE(mManager->mTable.count("Stunned"));
    EXPECT_FALSE(mManager->mTable.count("BlockAttack"));
    EXPECT_NE(err.find("has a \"maxAlive\" outside the integer range"), std::string::npos) << err;
}

TEST_F(VFXTest, AMissingArchetypeOrTableMakesNoEffectButTheFootstepStillSounds)
{
    UseTable(json::array({{{"sourceEvent", "Impact"}, {"archName", "NoSuchEffect.arch"}, {"maxAlive", 3}}}));
    SendImpact(KRVec2(0.0f, 0.0f));
    EXPECT_EQ(mManager->LiveCount("Impact"), 0u);

    // A manager with no owner object, pointed at a table that isn't there: OnCreate() must return
    // with an empty table.
    VFXManager lonely;
    lonely.mTablePath = "data\\NoSuchTable.json";
    lonely.OnCreate();
    EXPECT_TRUE(lonely.mTable.empty());

    // With an empty table there is no "FootStep" record at all, so the sound can't depend on
    // finding one.
    UseTable(json::array());
    SoundLog log;
    GetInstance<EventSystem>()->Subscribe(mFighter->mOwner, &log, &SoundLog::OnSound);
    Step(1);
    EXPECT_EQ(log.mSounds.size(), 1u);
}

TEST_F(VFXTest, AnEffectGoesAtTheFirstUpdatePastItsDurationAndLeavesTheCountAtOnce)
{
    SendImpact(KRVec2(0.0f, 0.0f));
    std::vector<GameObject*> made = Effects("ImpactFX");
    ASSERT_EQ(made.size(), 1u);
    auto* vfx = made[0]->GetComp<VFX>();
    // Copied by value, because vfx is deleted with its effect during the loop and only the handle
    // may be used afterwards.
    const EffectHandle handle = vfx->mHandle;
    ASSERT_EQ(EffectHandles::Resolve(handle), made[0]);
    // 0.5 s of real time: frame k updates the effect (k - 1) / 60 s after its spawn, so the 31st frame is at
    // 0.5 s exactly and the 32nd the first past it.
    int frames = 0;
    // The limit of 100 keeps an effect that never ends from hanging the test; it then fails on the
    // frame count.
    while (EffectHandles::Resolve(handle) && frames < 100)
    {
        mDriver->Step();
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(mManager->LiveCount("Impact"), 0u);
    EXPECT_TRUE(Effects("ImpactFX").empty()); // deleted at the end of that frame
    mDriver->Step(3);                         // the manager's later updates never touch it
    EXPECT_EQ(mManager->LiveCount("Impact"), 0u);
}

TEST_F(VFXTest, TimerEndsEndsAnEffectBeforeItsDuration)
{
    Send<CatBomb>(KRVec2(0.0f, 0.0f));
    ASSERT_EQ(Effects("CatBombFX").size(), 1u);
    mDriver->Step(9); // 0.15 s
    EXPECT_EQ(Effects("CatBombFX").size(), 1u);
    // 15 frames in all are 0.25 s, while the duration alone would keep the effect until its 32nd
    // frame. Only the animation event can have ended it here.
    mDriver->Step(6); // past 0.2 s of animation, well before 0.5 s
    EXPECT_TRUE(Effects("CatBombFX").empty());
    EXPECT_EQ(mManager->LiveCount("CatBomb"), 0u);
}

TEST_F(VFXTest, AnEffectIsQueuedOnceWhateverAsksFirst)
{
    Send<CatBomb>(KRVec2(0.0f, 0.0f));
    GameObject* effect = Effects("CatBombFX").at(0);
    auto* vfx = effect->GetComp<VFX>();
    vfx->RequestDestroy();
    vfx->RequestDestroy();
    // The event keeps a reference to its data, so data is declared first and outlives it.
    spine::EventData data("Timer ends");
    spine::Event event(0.0f, data);
    vfx->callback(nullptr, spine::EventType_Event, nullptr, &event);
    // Three requests, two direct and one through the animation callback, must leave one entry in
    // the queue. A second entry would hand the same object to the end-of-frame deletion twice.
    EXPECT_EQ(std::count(effect->mSpace->mPendingDestroy.begin(), effect->mSpace->mPendingDestroy.end(), effect), 1);
    EXPECT_EQ(mManager->LiveCount("CatBomb"), 0u); // gone from the count the moment it asked
    // Runs the real deletion, so that a double delete would show up here and not only in the
    // queue's count.
    mDriver->Step();
}

TEST_F(VFXTest, AnEffectDestroyedFromOutsideIsNeverReadAgain)
{
    for (int i = 0; i < 3; ++i)
        SendImpact(KRVec2(0.0f, 0.0f));
    std::vector<GameObject*> made = Effects("ImpactFX");
    ASSERT_EQ(made.size(), 3u);
    // Deleted by somebody else within the frame: its handle ends with it.
    made[1]->mSpace->DestroyObject(made[1]);
    // made[1] dangles from here on. It was destroyed through the space, without RequestDestroy(),
    // and the manager must still drop it from its count.
    mDriver->Step();
    EXPECT_EQ(mManager->LiveCount("Impact"), 2u);
    // And the whole space at once, manager first: the effects' handles end as they go.
    const uint32_t before = EffectHandles::LiveCount();
    GetInstance<Scene>()->ClearScene();
    // Compared as a difference because the handle count is global. Two of the three impacts were
    // still alive before the clear. mManager and mFighter went with the scene and must not be used
    // after it.
    EXPECT_EQ(EffectHandles::LiveCount(), before - 2u);
}

TEST_F(VFXTest, ManyEffectsComeAndGoOverAFightMinute)
{
    // Events every few frames for a minute of frames, with the game's caps: the live lists never exceed them
    // and every effect that went is forgotten (the sanitizer run checks nothing freed is read).
    for (int frame = 0; frame < 3600; ++frame)
    {
        // An impact lives 32 frames, so one every third frame would pile up to about 11 alive with
        // no cap.
        if (frame % 3 == 0)
            SendImpact(KRVec2(static_cast<float>(frame % 400), 0.0f));
        // Directions alternate: frame 0 steps with 1, frame 5 with -1, frame 10 with 1 again.
        if (frame % 5 == 0)
            Step(frame % 10 == 0 ? 1 : -1);
        if (frame % 7 == 0)
            Send<CatBomb>(KRVec2(0.0f, 0.0f));
        mDriver->Step();
        // The cast needs a cap that isn't negative: -1 would become a huge size_t and the check
        // could never fail. The first test in this suite asserts that the game's caps are
        // positive.
        ASSERT_LE(mManager->LiveCount("Impact"), static_cast<size_t>(mManager->mTable["Impact"].mMaxAlive));
        ASSERT_LE(mManager->LiveCount("FootStep"), static_cast<size_t>(mManager->mTable["FootStep"].mMaxAlive));
    }
    // 60 frames is well past the 32 an effect can last, so even one spawned on the last frame is
    // gone.
    mDriver->Step(60);
    EXPECT_EQ(mManager->LiveCount("Impact"), 0u);
    EXPECT_EQ(mManager->LiveCount("FootStep"), 0u);
    EXPECT_EQ(mManager->LiveCount("CatBomb"), 0u);
}

TEST_F(VFXTest, TheBlockWritesThePlayingAnimation)
{
    SendImpact(KRVec2(0.0f, 0.0f));
    json out;
    Effects("ImpactFX").at(0)->GetComp<VFX>()->ToJson(out);
    EXPECT_EQ(out["animationName"], "impact");
    VFX bare;
    // A number where the name should be is ignored and leaves the name empty.
    bare.FromJson({{"animationName", 3}});
    EXPECT_TRUE(bare.mAnimationName.empty());
}

} // namespace
