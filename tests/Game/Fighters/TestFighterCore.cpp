// The fighter component: its block, OnCreate and LateInitialize, the update steps, facing and the state report.
#include "FightTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROArchetypeImporter.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "ScratchFolder.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

// Runs fighters from a loaded scene through the frame driver and compares their fields with the
// expected values. Load builds the scene and fills mP1 and mP2, so it comes before any use of
// them. A test then sets fields directly and either steps the driver for whole frames or calls one
// method, such as UpdateFacing, to keep the rest of the frame out. Events are checked through
// small logs that subscribe to the event system; a log sees only what is triggered after it
// subscribes, so its place among the steps matters.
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
    EXPECT_FLOAT_EQ(mP2->mTransform->mLocal.position.y, -317.0f);
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.scale.x, -0.35f); // the art faces left unflipped
    EXPECT_FLOAT_EQ(mP2->mTransform->mLocal.scale.x, 0.35f);
    EXPECT_FLOAT_EQ(mP1->mTransform->mWorld.position.x, -600.0f); // recomputed at once
    EXPECT_EQ(mP1->mOpponent, mP2);
    EXPECT_EQ(mP2->mOpponent, mP1);
    EXPECT_EQ(mP1->mOpponentLinks, 1);
    // A pointer to the opponent's own field, not a copy: it follows every change of that health
    // and is valid only as long as the other fighter lives.
    EXPECT_EQ(mP1->mOpponentHealth, &mP2->mHealth);
    EXPECT_EQ(mP1->mOpponentBodyBox, mP2->mBodyBox);
    EXPECT_EQ(mP1->mOpponentAttackBox, mP2->mAttackBoxTransform);
    EXPECT_TRUE(mP1->mbIsPlayer1);
    EXPECT_FALSE(mP2->mbIsPlayer1);
    EXPECT_FALSE(mP1->mbHasInputComp); // written by the opponent: no InputComp on this object
    EXPECT_FALSE(mP1->mbIsAI);
    EXPECT_TRUE(mP1->mbCanAct);
    EXPECT_TRUE(mP1->mbGrounded);
    EXPECT_EQ(mP1->mHitsInCombo, 1);
    EXPECT_EQ(State(mP1), "Idle");
    EXPECT_EQ(Vulnerability(mP1), "Vulnerable");
    EXPECT_FLOAT_EQ(mP1->mHealth, 1000.0f);
    EXPECT_FLOAT_EQ(mP1->Duration("JumpPrep"), 0.1f);
    EXPECT_FLOAT_EQ(mP1->Duration("JumpUp"), 0.2f);
    EXPECT_FLOAT_EQ(mP1->Duration("JumpApex"), 0.2f);
    EXPECT_FLOAT_EQ(mP1->Duration("JumpDown"), 0.2f);
    EXPECT_FLOAT_EQ(mP1->Duration("JumpLanding"), 0.1f);
    EXPECT_NE(mP1->mCameraTransform, nullptr);
    EXPECT_NE(mP1->mFloorTransform, nullptr);
    EXPECT_FALSE(mP1->mbTraining);
    // A fighter without an AudioComp gets one.
    EXPECT_NE(mP1->mOwner->GetComp<AudioComp>(), nullptr);
}

TEST_F(FightTest, OnCreateSetsTheBodyAndMakesAHiddenUnsavedAttackBox)
{
    Load();
    RigidBody* body = mP1->mRigidBody;
    ASSERT_NE(body, nullptr);
    // The inverse of a mass of 57: 1 / 57 = 0.017543859.
    EXPECT_FLOAT_EQ(body->mInvMass, 0.017543859f);
    EXPECT_FLOAT_EQ(body->mDrag, 0.7f);
    EXPECT_TRUE(mP1->mOwner->mbFighter);
    EXPECT_EQ(mP1->mBodyBox, mP1->mOwner->GetComp<Collider>());

    GameObject* box = mP1->mAttackBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mName, "AttackCollider");
    EXPECT_EQ(box->mParent, mP1->mOwner);
    EXPECT_FALSE(box->mEnabled);
    ASSERT_NE(mP1->mAttackBoxCollider, nullptr);
    EXPECT_TRUE(mP1->mAttackBoxCollider->mbStatic);
    EXPECT_TRUE(mP1->mAttackBoxCollider->mbGhost);
    EXPECT_TRUE(mP1->mAttackBoxCollider->mbNoResponse);
    EXPECT_EQ(mP1->mAttackBoxCollider->mParentTransform, mP1->mAttackBoxTransform);
    EXPECT_NE(box->GetComp<RigidBody>(), nullptr); // the collider defaults add one
    ASSERT_NE(mP1->mAttackBoxRenderable, nullptr);
    EXPECT_EQ(mP1->mAttackBoxRenderable->mModel->mName, "Quad.model");
    EXPECT_EQ(mP1->mAttackBoxRenderable->mTexture->mName, "KRO.png");
    EXPECT_EQ(mP1->mAttackBoxRenderable->mShaderProgram->mName, "TextureMap.shader");
    EXPECT_EQ(mP1->mAttackBoxRenderable->mName, "KRO.png");
    EXPECT_EQ(mP1->mAttackBoxTransform->mParentTransform, mP1->mTransform);
    // Idle collapsed it.
    EXPECT_FLOAT_EQ(mP1->mAttackBoxTransform->mLocal.scale.x, 0.0f);

    // The box is made again by each OnCreate, so a saved copy would come back as a second one. As
    // the fighter's object has no other child to save, the key holds null.
    json saved;
    mP1->mOwner->ToJson(saved);
    EXPECT_TRUE(saved["children"].is_null()) << saved["children"].dump();
}

TEST_F(FightTest, FileSpeedsAreOverwrittenByOnCreateAndWrittenBackWithAllEightKeys)
{
    Load();
    auto* fighter = GetInstance<Factory>()->Create<TestFighter>();
    fighter->FromJson(json::parse(R"({"Speed X": 500, "Speed Y": 7, "Slow Time": 5, "Time Scale": 0.5,
        "Distance in air X": 2.5, "Kick Attack Translation": 1, "Horizontal Attack Translation": 2,
        "Vertical Attack Translation": 3})"));
    EXPECT_EQ(fighter->mSpeedX, 500);
    GameObject object;
    object.AddComp<TransformComp>();
    // The component is put in by hand and given its owner, so that the block is read before
    // OnCreate runs and the overwriting can be seen: 500 becomes 1000, 7 becomes 2000 and 5
    // becomes 200.
    object.mComponents.push_back(fighter);
    fighter->mOwner = &object;
    fighter->OnCreate();
    EXPECT_EQ(fighter->mSpeedX, 1000);
    EXPECT_EQ(fighter->mSpeedY, 2000);
    EXPECT_FLOAT_EQ(fighter->mSlowTime, 200.0f);

    json out;
    fighter->ToJson(out);
    const std::vector<std::string> keys = {"Speed X",
                                           "Speed Y",
                                           "Distance in air X",
                                           "Kick Attack Translation",
                                           "Horizontal Attack Translation",
                                           "Vertical Attack Translation",
                                           "Slow Time",
                                           "Time Scale"};
    // The size together with the loop below proves the exact set: all eight keys are there and no
    // other.
    EXPECT_EQ(out.size(), keys.size());
    for (const std::string& key : keys)
        EXPECT_TRUE(out.contains(key)) << key;
    EXPECT_EQ(out["Speed X"], 1000);
    EXPECT_EQ(out["Speed Y"], 2000);
    EXPECT_EQ(out["Slow Time"], 200.0);
    EXPECT_EQ(out["Time Scale"], 0.5); // kept from the file until a character sets its speeds
    EXPECT_EQ(out["Distance in air X"], 2.5);
    EXPECT_FALSE(out.contains("Brain"));
}

TEST_F(FightTest, KeysOfTheWrongTypeKeepTheCurrentValues)
{
    // No owner and no OnCreate here, so the values that survive below are the ones the constructor
    // gave.
    TestFighter fighter;
    // Each key is judged by itself: the three wrong ones are passed over and the 4 after them is
    // still read.
    EXPECT_NO_THROW(fighter.FromJson(json::parse(
        R"({"Speed X": "fast", "Time Scale": [1], "Distance in air X": true, "Kick Attack Translation": 4})")));
    EXPECT_EQ(fighter.mSpeedX, 200);
    EXPECT_FLOAT_EQ(fighter.mTimeScale, 0.0f);
    EXPECT_FLOAT_EQ(fighter.mDistanceInAirX, 1.0f);
    EXPECT_FLOAT_EQ(fighter.mKickTranslation, 4.0f);
    // A block that is not an object at all, here an array and then null, is accepted too and must
    // not throw.
    EXPECT_NO_THROW(fighter.FromJson(json::parse("[1, 2]")));
    EXPECT_NO_THROW(fighter.FromJson(json()));
}

TEST_F(FightTest, AFighterFromAnArchetypeFileFindsItsOpponentFacesItWalksAndJumps)
{
    const std::string folder = MakeScratchFolder("fighter_arch");
    ASSERT_FALSE(folder.empty());
    const json scene = json::parse(TwoFighterScene());
    // Player 2 comes from an archetype file; the scene holds the rest.
    json p2 = scene["spaces"][0]["children"].back();
    // The last child is Player 2. It was copied out above before being erased here, so the
    // archetype and the remaining scene together hold what the full scene held.
    json rest = scene;
    rest["spaces"][0]["children"].erase(rest["spaces"][0]["children"].size() - 1);
    const std::string path = folder + "/TestFighterArch.arch";
    std::ofstream(path) << p2.dump(4);
    // The importer is added before the load, which needs it to read the .arch extension.
    GetInstance<ResourceManager>()->AddImporter(".arch", new ArchetypeImporter);
    ASSERT_NE(GetInstance<ResourceManager>()->LoadResource(path.c_str(), false, false), nullptr);

    Load(rest.dump());
    Space* space = GetInstance<Scene>()->mSpaces[0];
    // The archetype is found by its bare name, without folder or extension, which works only
    // because the file was loaded above.
    GameObject* placed = InstantiateArchetype("TestFighterArch", space);
    ASSERT_NE(placed, nullptr);
    auto* p2Fighter = dynamic_cast<TestFighter*>(placed->GetComp<Fighter>(true));
    ASSERT_NE(p2Fighter, nullptr);
    // Player 1 was late-initialised before Player 2 existed; it is the newcomer that finds its opponent.
    EXPECT_EQ(p2Fighter->mOpponent, mP1);
    EXPECT_EQ(p2Fighter->mOpponentLinks, 1);
    EXPECT_EQ(p2Fighter->mFacing, -1);
    EXPECT_FLOAT_EQ(p2Fighter->mRigidBody->mInvMass, 0.017543859f);
    ASSERT_NE(p2Fighter->mAttackBox, nullptr);
    EXPECT_FALSE(p2Fighter->mAttackBox->mEnabled);

    // "WalkF" walks towards +x whatever the facing: Player 2 backs away.
    Command(p2Fighter, "WalkF");
    mDriver->Step(2);
    EXPECT_EQ(State(p2Fighter), "WalkF");
    EXPECT_GT(p2Fighter->mTransform->mLocal.position.x, 500.0f);
    Command(p2Fighter, "JumpU");
    mDriver->Step();
    EXPECT_EQ(State(p2Fighter), "JumpPrep");
    // The direction comes from the walk that the jump interrupted, 1 for WalkF, and not from the
    // facing, which is -1 here.
    EXPECT_EQ(p2Fighter->mJumpDirection, 1);
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(p2Fighter) == "Idle"; }, 120));
    RemoveScratchFolder(folder);
}

TEST_F(FightTest, BothHealthsAreReportedInTheFirstFrameOnly)
{
    Load();
    FightLog log;
    // Subscribed after Load but before the first step, so the reports of the first frame are
    // caught.
    log.Listen();
    mDriver->Step();
    EXPECT_EQ(log.mHealth, (std::vector<std::string>{"Player1 1000", "Player2 1000"}));
    mDriver->Step(3);
    EXPECT_EQ(log.mHealth.size(), 2u);
}

TEST_F(FightTest, OutOfBoundsPutsTheFighterBackAtTheOrigin)
{
    Load();
    // One value beyond each end of the allowed height; both must lead to the same reset.
    for (float y : {-3001.0f, 5001.0f})
    {
        SCOPED_TRACE(y);
        mP1->mTransform->mLocal.position = KRVec3(-600.0f, y, 0.0f);
        mDriver->Step();
        // Put at the origin in the logic step; the frame's physics then moves it by at most one step.
        EXPECT_NEAR(mP1->mTransform->mLocal.position.x, 0.0f, 30.0f);
        EXPECT_NEAR(mP1->mTransform->mLocal.position.y, 0.0f, 30.0f);
    }
    // Just inside: -3001 was reset and -2999 is not, so the lower limit lies between the two. The
    // fighter still moves during the frame, hence a bound instead of an exact height.
    mP1->mTransform->mLocal.position = KRVec3(-600.0f, -2999.0f, 0.0f);
    mDriver->Step();
    EXPECT_LT(mP1->mTransform->mLocal.position.y, -2900.0f);
}

TEST_F(FightTest, TrainingRefillComesThreeSecondsAfterTheLastHitOwnHealthFirst)
{
    Load();
    mDriver->mDt = 0.25; // exact sums of frame times
    // This frame sends the opening health reports before the log subscribes, so they do not count
    // below.
    mDriver->Step();
    FightLog log;
    log.Listen();
    mP1->mHealth = 900.0f;
    // Above the full value on purpose: the refill sets the health to 1000 and does not merely add
    // to it.
    mP2->mHealth = 1100.0f;
    // The test starts the refill on Player 2 alone, yet it restores both fighters. That is why
    // Player2 comes first in the log.
    mP2->mbRefillRunning = true;
    mP2->mRefillTimer = 0.0f;
    mDriver->Step(12); // 3.0 s: not yet past
    EXPECT_FLOAT_EQ(mP1->mHealth, 900.0f);
    EXPECT_TRUE(log.mHealth.empty());
    // The thirteenth frame brings the sum to 3.25. Twelve gave exactly 3.0 without a refill, so
    // the limit has to be exceeded and not just reached.
    mDriver->Step();
    EXPECT_FLOAT_EQ(mP1->mHealth, 1000.0f);
    EXPECT_FLOAT_EQ(mP2->mHealth, 1000.0f);
    EXPECT_EQ(log.mHealth, (std::vector<std::string>{"Player2 1000", "Player1 1000"}));
    EXPECT_FALSE(mP2->mbRefillRunning);
    EXPECT_FLOAT_EQ(mP2->mRefillTimer, 0.0f);
    // Another 5 seconds, longer than one full wait: with the running flag cleared the refill does
    // not repeat.
    mDriver->Step(20);
    EXPECT_EQ(log.mHealth.size(), 2u);
}

TEST_F(FightTest, TheAttackBoxShowsOnlyInDebugMode)
{
    Load();
    mDriver->Step();
    EXPECT_FALSE(mP1->mAttackBoxRenderable->mEnabled);
    GetInstance<Scene>()->mbDebugMode = true;
    // The renderable follows the debug flag only when the fighter updates, so each change of the
    // flag needs a frame before it shows.
    mDriver->Step();
    EXPECT_TRUE(mP1->mAttackBoxRenderable->mEnabled);
    EXPECT_TRUE(mP2->mAttackBoxRenderable->mEnabled);
    GetInstance<Scene>()->mbDebugMode = false;
    mDriver->Step();
    EXPECT_FALSE(mP1->mAttackBoxRenderable->mEnabled);
}

TEST_F(FightTest, CollisionEventKindsSetGroundedAndContact)
{
    Load();
    struct Case
    {
        int mKind;
        bool mGrounded;
        bool mContact;
    };
    // Kind 0 means ground and kind 1 contact; 7 stands for any other kind and must leave both
    // flags alone.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{7, false, false}})
    {
        SCOPED_TRACE(c.mKind);
        mP1->mbGrounded = false;
        mP1->mbContact = false;
        CollisionEvent e;
        e.mKind = c.mKind;
        // The event is keyed on the fighter's object, not on the component. No frame is stepped,
        // since the collision pass of a real frame could set the same flags and hide the result.
        GetInstance<EventSystem>()->Trigger(e, mP1->mOwner);
        EXPECT_EQ(mP1->mbGrounded, c.mGrounded);
        EXPECT_EQ(mP1->mbContact, c.mContact);
    }
}

TEST_F(FightTest, TheFloorGroundsAndTouchingFightersSetContactForOneFrame)
{
    Load();
    mP1->mbGrounded = false;
    mDriver->Step(2);
    EXPECT_TRUE(mP1->mbGrounded);
    // Body boxes 350 wide: 300 apart they overlap.
    mP1->mTransform->mLocal.position.x = 200.0f;
    // The world transform is derived from the local one, so it is recomputed after the position
    // was written directly.
    mP1->mTransform->UpdateWorld();
    mDriver->Step();
    EXPECT_TRUE(mP1->mbContact); // set by this frame's collision pass, after the logic
    EXPECT_TRUE(mP2->mbContact);
    EXPECT_GT(mP2->mTransform->mLocal.position.x - mP1->mTransform->mLocal.position.x, 300.0f); // pushed apart
}

// Moves a fighter to x (local and world) without a frame.
void PlaceAt(Fighter* f, float x)
{
    f->mTransform->mLocal.position.x = x;
    f->mTransform->UpdateWorld();
}

TEST_F(FightTest, GroundedFightersTurnInTheFrameTheyCross)
{
    Load();
    // This frame stores the starting difference, -600 - 500 = -1100, in mPrevDx. A crossing is a
    // change of sign against that stored value.
    mDriver->Step();
    // Player 2 stands at 500, so the difference is now about +500 and the sign has changed.
    PlaceAt(mP1, 1000.0f);
    mDriver->Step();
    EXPECT_EQ(mP1->mFacing, -1);
    EXPECT_EQ(mP2->mFacing, 1);
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.scale.x, 0.35f);
    EXPECT_FLOAT_EQ(mP2->mTransform->mLocal.scale.x, -0.35f);
    // The flag does not outlast the turn: it is set and used up within the same frame.
    EXPECT_FALSE(mP1->mbCrossed);
}

TEST_F(FightTest, EqualXIsNoCrossing)
{
    Load();
    mDriver->Step();
    // Exactly Player 2's position, so the difference goes from -1100 to 0, which has no side.
    PlaceAt(mP1, 500.0f);
    mP1->UpdateFacing();
    EXPECT_FALSE(mP1->mbCrossed);
    EXPECT_EQ(mP1->mFacing, 1);
    EXPECT_FLOAT_EQ(mP1->mPrevDx, 0.0f);
    // From a difference of 0 no side change counts either.
    PlaceAt(mP1, 900.0f);
    mP1->UpdateFacing();
    EXPECT_FALSE(mP1->mbCrossed);
    EXPECT_EQ(mP1->mFacing, 1);
}

TEST_F(FightTest, AnAirCrossingWaitsUntilBothFightersAreGrounded)
{
    Load();
    mDriver->Step();
    mP1->mbAirAttackUsed = true;
    mP2->mbGrounded = false;
    PlaceAt(mP1, 1000.0f);
    // The difference is +500 now, but with Player 2 in the air it is not stored. If it were, the
    // old side would be lost and the landing would show no change of sign.
    mP1->UpdateFacing();
    EXPECT_EQ(mP1->mFacing, 1);
    EXPECT_FLOAT_EQ(mP1->mPrevDx, -1100.0f); // the last difference with both on the ground
    mP2->mbGrounded = true;
    // Both are on the ground again, so +500 is compared with the kept -1100 and the fighter turns.
    mP1->UpdateFacing();
    EXPECT_EQ(mP1->mFacing, -1);
    // The call that turns the fighter also clears the used air attack, without any command being
    // given.
    EXPECT_FALSE(mP1->mbAirAttackUsed);
}

TEST_F(FightTest, WithoutAnOpponentTheStatesRunAndTheFacingStays)
{
    json scene = json::parse(TwoFighterScene());
    scene["spaces"][0]["children"].erase(3); // Player 2
    Load(scene.dump());
    ASSERT_NE(mP1, nullptr);
    EXPECT_EQ(mP1->mOpponent, nullptr);
    EXPECT_EQ(mP1->mOpponentLinks, 0);
    EXPECT_EQ(mP1->mOpponentHealth, nullptr);
    Command(mP1, "Kick");
    mDriver->Step(2);
    EXPECT_EQ(State(mP1), "Kick");
    // Turns polling on with nobody to poll, so the frames below also run that path with a null
    // opponent.
    mP1->mbIsAI = true;
    mDriver->StepUntil([&] { return State(mP1) == "Idle"; }, 120);
    EXPECT_EQ(State(mP1), "Idle");
    EXPECT_EQ(mP1->mFacing, 1);
}

// Keeps a copy of each report, because the record belongs to whoever triggered it and may be gone
// by the time the test reads the list.
struct InfoLog
{
    bool OnInfo(StateInfoEvent* e)
    {
        mInfos.push_back(*e);
        return false;
    }
    std::vector<StateInfoEvent> mInfos;
};

TEST_F(FightTest, AComputerFighterPollsItsOpponentWhichReportsOnItsOwnObject)
{
    Load();
    InfoLog log;
    // A report is keyed on the object of the fighter it describes, so listening to Player 2's
    // object gives Player 2's state whoever asked for it.
    GetInstance<EventSystem>()->Subscribe(mP2->mOwner, &log, &InfoLog::OnInfo);
    mDriver->Step();
    EXPECT_TRUE(log.mInfos.empty()); // a player's fighter polls nobody
    mP1->mbIsAI = true;
    mDriver->Step();
    // One poll a frame gives one report a frame.
    ASSERT_EQ(log.mInfos.size(), 1u);
    EXPECT_EQ(log.mInfos[0].mStateName, "Idle");
    EXPECT_TRUE(log.mInfos[0].mCounterMoves.empty());
    EXPECT_FLOAT_EQ(log.mInfos[0].mX, mP2->mTransform->mWorld.position.x);

    Command(mP2, "Kick");
    mDriver->Step(2);
    ASSERT_EQ(State(mP2), "Kick");
    FireSpineEvent(*mP2, "prep");
    // Called directly and without an event record: the report is built from the fighter's own
    // state and sent before the call returns, so it already shows the flag that "prep" raised.
    mP2->OnAnimationEnded(nullptr);
    EXPECT_EQ(log.mInfos.back().mStateName, "Kick");
    EXPECT_TRUE(log.mInfos.back().mbAttackIncoming);
    EXPECT_EQ(log.mInfos.back().mCounterMoves, std::vector<std::string>{"Block"});

    // The poll needs the combo window and the can-act flag.
    const size_t before = log.mInfos.size();
    mP1->mbCanAct = false;
    mP1->mbComboWindow = false;
    // Update alone instead of a whole frame, so that no animation event can raise the two flags
    // again first.
    mP1->Update();
    EXPECT_EQ(log.mInfos.size(), before);
}

TEST_F(FightTest, APollOfAnOpponentWithoutAFighterReachesNobody)
{
    json scene = json::parse(TwoFighterScene());
    json& p2 = scene["spaces"][0]["children"][3];
    // The fighter is the last entry of the component list. The rest of Player 2's object stays,
    // which shows that an object alone does not make an opponent.
    p2["components"].erase(p2["components"].size() - 1); // no fighter component
    Load(scene.dump());
    ASSERT_NE(mP1, nullptr);
    EXPECT_EQ(mP1->mOpponent, nullptr);
    mP1->mbIsAI = true;
    InfoLog log;
    // Looked up by name, as there is no fighter on that object to reach it through.
    GetInstance<EventSystem>()->Subscribe(FindFighterObject("Player2"), &log, &InfoLog::OnInfo);
    mDriver->Step(3);
    EXPECT_TRUE(log.mInfos.empty());
}

TEST_F(FightTest, ProjectilesWithoutAnArchetypeOrABulletPlaceNothing)
{
    Load();
    // A name with no archetype behind it: nothing is placed and mProjectile stays null.
    mP1->SpawnProjectile("NoSuchProjectile", KRVec3(100.0f, -30.0f, 3.0f), true);
    EXPECT_EQ(mP1->mProjectile, nullptr);

    const std::string folder = MakeScratchFolder("fighter_proj");
    const std::string path = folder + "/NoBullet.arch";
    std::ofstream(path) << R"({"name": "NoBullet", "tag": "", "children": null,
        "components": [{"_type": "TransformComp", "Position": [0, 0, 0], "Scale": [1, 1], "Rotation": 0}]})";
    GetInstance<ResourceManager>()->AddImporter(".arch", new ArchetypeImporter);
    GetInstance<ResourceManager>()->LoadResource(path.c_str(), false, false);
    Space* space = GetInstance<Scene>()->mSpaces[0];
    // Counted before the spawn. The archetype does place an object, and only the removal at the
    // end of the frame brings the number back.
    const size_t children = space->mChildren.size();
    mP1->SpawnProjectile("NoBullet", KRVec3(100.0f, -30.0f, 3.0f), true);
    EXPECT_EQ(mP1->mProjectile, nullptr);
    mDriver->Step(); // the empty object is destroyed at the end of the frame
    EXPECT_EQ(space->mChildren.size(), children);
    RemoveScratchFolder(folder);
}

TEST_F(FightTest, ADestroyedFighterLeavesNoHandlerAndNoListenerBehind)
{
    Load();
    // The object and the skeleton are fetched now, because mP2 must not be used once the fighter
    // is destroyed.
    GameObject* p2Object = mP2->mOwner;
    SkeletonAnimComp* skeleton = mP2->mSkeleton;
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->mAnimState->getListener(), mP2);
    // Player 2 listens for hits under its opponent's pointer, the attacker being the key. A
    // HitEvent triggered with mP1 is therefore the one that would reach it below.
    EXPECT_EQ(GetInstance<EventSystem>()->HandlerCount(mP1, HitEvent::GetStaticType()->mName), 1u);
    // The fighter goes first and the skeleton lives on a moment: the listener slot is emptied.
    mP2->OnDestroy();
    EXPECT_EQ(skeleton->mAnimState->getListener(), nullptr);
    p2Object->mSpace->DestroyObject(p2Object);
    // Destruction waits for the end of a frame, so the events below are sent only after this step.
    mDriver->Step();
    // Events that would have reached it go nowhere.
    HitEvent hit;
    hit.mAttackKind = 1;
    hit.mDamage = 10;
    hit.mReaction = "GetHitLow";
    GetInstance<EventSystem>()->Trigger(hit, mP1);
    CollisionEvent touch;
    touch.mKind = 1;
    GetInstance<EventSystem>()->Trigger(touch, p2Object);
    // The test passes by getting here: a handler left behind would have been called on a deleted
    // fighter by one of the two triggers.
    SUCCEED();
}

} // namespace
} // namespace KROTest::Fight
