// Particle settings files and the particle rules, without a display: reading and writing ".gfx" files,
// spawning, advancing, emit shapes and the emission rate. Random draws are seeded, and every check holds
// for any draw (bounds, not exact numbers) unless the rule itself fixes the value.
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Support/EngineTest.h"
#include "Support/ScratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace KRO;
namespace fs = std::filesystem;

namespace
{

constexpr float kPi = 3.14159265358979f;

// Gives each file test a scratch folder of its own, held in mRoot. The particle rule and emission
// tests further down use plain TEST because they touch no files.
class ParticleFileTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        // The base set-up runs before the folder is made. A failed ASSERT here makes gtest skip
        // the test body, which matters because an empty mRoot would turn "/" + name into a path at
        // the root of the file system.
        EngineTest::SetUp();
        mRoot = KROTest::MakeScratchFolder("kro_particles");
        ASSERT_FALSE(mRoot.empty());
    }
    void TearDown() override
    {
        // The folder is removed last, so the files still exist while the base class tears down.
        EngineTest::TearDown();
        KROTest::RemoveScratchFolder(mRoot);
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = mRoot + "/" + name;
        // The temporary stream is flushed and closed at the end of this statement, so a Load on
        // the returned path sees the whole text. An existing file is truncated, which lets a loop
        // reuse one name. A failed write is not reported here and shows up only in the caller's
        // load.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string mRoot;
};

// Settings with a different value in every member.
EmitterProperties MakeDistinct()
{
    // No particle texture is set, so these settings write an empty "mParticlePath". The spawn test
    // takes its bounds from the numbers below, so changing one here means changing the bounds
    // there too.
    EmitterProperties s;
    s.mMaxActiveCount = 77;
    s.mEmitRate = -1;
    s.mbUsePhysics = false;
    s.mbAnimateProperties = false;
    s.mbAnimatePhxProperties = false;
    s.mbLockedRotation = true;
    s.mLifeTimeRange[0] = 1.5f;
    s.mLifeTimeRange[1] = 2.5f;
    for (int i = 0; i < 4; ++i)
    {
        // f runs from 1 to 4, so most values differ between the four slots and a mixed-up index
        // shows. For example, mVelRange[1] is (20, -2) and mScaleRange[2] is (3, 6).
        const float f = static_cast<float>(i + 1);
        s.mColorRange[i] = KRVec4(0.1f * f, 0.2f, 0.05f * f, 0.25f * f);
        s.mVelRange[i] = KRVec2(10 * f, -f);
        s.mAngVelRange[i] = 0.5f * f;
        s.mDragRange[i] = 0.125f * f;
        s.mAngDragRange[i] = 0.2f * f;
        s.mScaleRange[i] = KRVec2(f, 2 * f);
        s.mRotRange[i] = -0.25f * f;
    }
    s.mEmitShapeType = ES_CIRCLE;
    s.mbEmitShapeFill = true;
    s.mEmitShapeOffset = KRVec2(3, 4);
    s.mEmitShapeSize = KRVec2(100, 50);
    s.mEmitShapeAngle[0] = 0.25f;
    s.mEmitShapeAngle[1] = 1.5f;
    s.mEmitShapeLineStart = KRVec2(-7, 8);
    s.mEmitShapeLineEnd = KRVec2(9, -10);
    return s;
}

// The comparison is exact on purpose: a float written to JSON and read back has to return as the
// same value. Use it elsewhere only where the arithmetic is exact in binary, such as halves.
bool Same(const KRVec2& a, const KRVec2& b)
{
    return a.x == b.x && a.y == b.y;
}
bool Same(const KRVec4& a, const KRVec4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Compares the 21 saved members and uses EXPECT, so one run reports every difference. The texture
// is left out and callers check it themselves. A new saved member has to be added here, in
// MakeDistinct and in the key count of the save test.
void ExpectSameSettings(const EmitterProperties& a, const EmitterProperties& b)
{
    EXPECT_EQ(a.mMaxActiveCount, b.mMaxActiveCount);
    EXPECT_EQ(a.mEmitRate, b.mEmitRate);
    EXPECT_EQ(a.mbUsePhysics, b.mbUsePhysics);
    EXPECT_EQ(a.mbAnimateProperties, b.mbAnimateProperties);
    EXPECT_EQ(a.mbAnimatePhxProperties, b.mbAnimatePhxProperties);
    EXPECT_EQ(a.mbLockedRotation, b.mbLockedRotation);
    EXPECT_EQ(a.mLifeTimeRange[0], b.mLifeTimeRange[0]);
    EXPECT_EQ(a.mLifeTimeRange[1], b.mLifeTimeRange[1]);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(Same(a.mColorRange[i], b.mColorRange[i])) << i;
        EXPECT_TRUE(Same(a.mVelRange[i], b.mVelRange[i])) << i;
        EXPECT_TRUE(Same(a.mScaleRange[i], b.mScaleRange[i])) << i;
        EXPECT_EQ(a.mAngVelRange[i], b.mAngVelRange[i]) << i;
        EXPECT_EQ(a.mDragRange[i], b.mDragRange[i]) << i;
        EXPECT_EQ(a.mAngDragRange[i], b.mAngDragRange[i]) << i;
        EXPECT_EQ(a.mRotRange[i], b.mRotRange[i]) << i;
    }
    EXPECT_EQ(a.mEmitShapeType, b.mEmitShapeType);
    EXPECT_EQ(a.mbEmitShapeFill, b.mbEmitShapeFill);
    EXPECT_TRUE(Same(a.mEmitShapeOffset, b.mEmitShapeOffset));
    EXPECT_TRUE(Same(a.mEmitShapeSize, b.mEmitShapeSize));
    EXPECT_EQ(a.mEmitShapeAngle[0], b.mEmitShapeAngle[0]);
    EXPECT_EQ(a.mEmitShapeAngle[1], b.mEmitShapeAngle[1]);
    EXPECT_TRUE(Same(a.mEmitShapeLineStart, b.mEmitShapeLineStart));
    EXPECT_TRUE(Same(a.mEmitShapeLineEnd, b.mEmitShapeLineEnd));
}

// A settings object with a pool-friendly configuration: life 1 s, no motion.
EmitterProperties Steady(int rate, int max = 50)
{
    // Members not set here keep their defaults, and several tests below rely on that. All four
    // scale slots are equal, so the scale stays at 1 whatever is drawn and however far the life
    // has run.
    EmitterProperties s;
    s.mEmitRate = rate;
    s.mMaxActiveCount = max;
    s.mLifeTimeRange[0] = 1.0f;
    s.mScaleRange[0] = s.mScaleRange[1] = s.mScaleRange[2] = s.mScaleRange[3] = KRVec2(1, 1);
    return s;
}

// Returns slot indices in ascending order, not just a count, because the emission rules decide
// which slots are revived as well as how many.
std::vector<int> LiveSlots(const std::vector<Particle>& pool)
{
    std::vector<int> live;
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i].mbActive)
            live.push_back(static_cast<int>(i));
    return live;
}

} // namespace

// ---- Files -------------------------------------------------------------------------------------------------

TEST_F(ParticleFileTest, SaveThenLoadKeepsEveryMember)
{
    EmitterProperties source = MakeDistinct();
    const std::string path = mRoot + "/spark.gfx";
    ASSERT_TRUE(source.Save(path.c_str()));

    json written;
    ASSERT_TRUE(LoadJsonFile(written, path));
    EXPECT_EQ(written.size(), 22u); // every member plus "mParticlePath"
    EXPECT_EQ(written.at("mParticlePath"), "");
    EXPECT_TRUE(written.at("mMaxActiveCount").is_number_integer());
    EXPECT_EQ(written.at("mColorRange").size(), 4u);
    EXPECT_EQ(written.at("mColorRange")[3].size(), 4u);
    // Four-space indentation.
    std::ifstream in(path);
    std::string firstLines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The newline directly before four spaces and the quote pins the depth: an indentation of two
    // or eight spaces would not match.
    EXPECT_NE(firstLines.find("\n    \"mAngDragRange\""), std::string::npos);

    EmitterProperties loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    ExpectSameSettings(loaded, source);
    // The empty image path loads as no texture at all, not as a resource with an empty name.
    EXPECT_EQ(loaded.mParticleTexture, nullptr);
    EXPECT_FALSE(loaded.mbEditorOpen);
}

TEST_F(ParticleFileTest, TheParticleImageIsKeptByNameThroughTheResourceManager)
{
    EmitterProperties source = MakeDistinct();
    json j;
    source.Write(j);
    // The name is put straight into the JSON, so the test needs neither a real image nor a texture
    // resource to start from.
    j["mParticlePath"] = "spark.png";
    const std::string path = Write("named.gfx", j.dump());

    EmitterProperties loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    // Two levels are told apart here: the named resource exists as soon as the settings are
    // loaded, while ParticleTexture() stays null as long as there is no image behind it.
    ASSERT_NE(loaded.mParticleTexture, nullptr);
    EXPECT_EQ(loaded.ParticleImageName(), "spark.png");
    // No such image exists here, so there is nothing to bind.
    EXPECT_EQ(loaded.ParticleTexture(), nullptr);

    // Saving again must keep the name even though the image was never found. Otherwise opening and
    // saving settings with a missing image would lose the reference.
    const std::string again = mRoot + "/again.gfx";
    ASSERT_TRUE(loaded.Save(again.c_str()));
    json back;
    ASSERT_TRUE(LoadJsonFile(back, again));
    EXPECT_EQ(back.at("mParticlePath"), "spark.png");

    // A name that would leave the particle folder is not opened.
    j["mParticlePath"] = "../../secret.png";
    EmitterProperties guarded;
    // The load itself still succeeds. Only the image is dropped, unlike the malformed files in the
    // next test, which are refused as a whole.
    ASSERT_TRUE(guarded.Load(Write("escape.gfx", j.dump()).c_str()));
    EXPECT_EQ(guarded.mParticleTexture, nullptr);
}

TEST_F(ParticleFileTest, AMalformedFileIsRefusedWholeAndChangesNothing)
{
    // Each case spoils a fresh copy of this valid document in one way, so a refusal can only come
    // from that one defect.
    json good;
    MakeDistinct().Write(good);
    const struct
    {
        const char* name;
        std::function<void(json&)> spoil;
    } cases[] = {
        {"missing key", [](json& j) { j.erase("mRotRange"); }},
        {"missing path", [](json& j) { j.erase("mParticlePath"); }},
        {"bool as number", [](json& j) { j["mbUsePhysics"] = 1; }},
        {"int as bool", [](json& j) { j["mEmitRate"] = true; }},
        {"int as fraction", [](json& j) { j["mMaxActiveCount"] = 2.5; }},
        {"number as string", [](json& j) { j["mLifeTimeRange"][0] = "2"; }},
        {"short range",
         [](json& j) {
             j["mAngVelRange"] = json::array({1, 2, 3});
         }},
        {"long pair",
         [](json& j) {
             j["mEmitShapeOffset"] = json::array({1, 2, 3});
         }},
        {"vector not array", [](json& j) { j["mVelRange"][2] = 5; }},
        {"colour of three",
         [](json& j) {
             j["mColorRange"][1] = json::array({1, 1, 1});
         }},
        {"path not string", [](json& j) { j["mParticlePath"] = nullptr; }},
        {"not an object",
         [](json& j) {
             j = json::array({1, 2});
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        json spoiled = good;
        c.spoil(spoiled);
        // The target starts with values unlike those in the file (rate 7 against -1, ceiling 9
        // against 77, life 1 against 1.5), so a load that stored some members before it met the
        // bad key would be noticed.
        EmitterProperties target = Steady(7, 9);
        EXPECT_FALSE(target.Load(Write("bad.gfx", spoiled.dump()).c_str()));
        ExpectSameSettings(target, Steady(7, 9));
        EXPECT_EQ(target.mParticleTexture, nullptr);
    }
    // One target goes through all three failures: text that breaks off, a file that does not exist
    // and a null path. Each returns false, and the single comparison afterwards covers them
    // together.
    EmitterProperties target = Steady(7, 9);
    EXPECT_FALSE(target.Load(Write("text.gfx", "{ \"mEmitRate\": ").c_str()));
    EXPECT_FALSE(target.Load((mRoot + "/missing.gfx").c_str()));
    EXPECT_FALSE(target.Load(nullptr));
    ExpectSameSettings(target, Steady(7, 9));
    // A refused file is reported through the return value alone, without a message box.
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ParticleFileTest, SavingToAFolderThatDoesNotExistFailsCleanly)
{
    EXPECT_FALSE(MakeDistinct().Save((mRoot + "/no/such/folder/x.gfx").c_str()));
    // Checks the topmost missing folder, so creating even part of the path would fail the test.
    EXPECT_FALSE(fs::exists(mRoot + "/no"));
}

// ---- Spawning and advancing --------------------------------------------------------------------------------

TEST(ParticleRulesTest, SpawnDrawsFromTheRangesAndStartsAtTheStartValues)
{
    std::srand(7);
    EmitterProperties s = MakeDistinct();
    // The range is widened to 2..5 so that a drawn life time would almost surely differ from 2
    // within the 50 rounds.
    s.mLifeTimeRange[0] = 2.0f;
    s.mLifeTimeRange[1] = 5.0f;
    for (int round = 0; round < 50; ++round)
    {
        Particle p;
        // The position and the angular factor get non-zero values first, to show that spawning
        // keeps the one and resets the other to 0.
        p.mTransform.position = KRVec3(11, 12, 13);
        p.mAngDrag = 9.0f;
        SpawnParticle(p, s);
        EXPECT_TRUE(p.mbActive);
        EXPECT_EQ(p.mLifeTime, 2.0f); // the first value, never a draw
        EXPECT_EQ(p.mAge, 0.0f);
        // A vector draw uses one r for both components: both sit at the same fraction of their range.
        const float fx = (p.mVelStart.x - s.mVelRange[0].x) / (s.mVelRange[1].x - s.mVelRange[0].x);
        // Velocity slots 0 and 1 are (10, -1) and (20, -2). A draw of 0.3 gives (13, -1.3), so fx
        // = 3 / 10 and fy = -0.3 / -1 are both 0.3. The two slots must differ in both components,
        // or this divides by zero.
        const float fy = (p.mVelStart.y - s.mVelRange[0].y) / (s.mVelRange[1].y - s.mVelRange[0].y);
        EXPECT_NEAR(fx, fy, 1e-4f);
        EXPECT_TRUE(fx >= 0.0f && fx <= 1.0f);
        // Slots 0 and 1 bound the start value and slots 2 and 3 the end value, so the end scale in
        // x lies between 3 and 4.
        EXPECT_TRUE(p.mScaleEnd.x >= 3.0f && p.mScaleEnd.x <= 4.0f);
        EXPECT_TRUE(p.mRotStart <= -0.25f && p.mRotStart >= -0.5f);
        // mDragRange would give 0.125 to 0.25 here, which overlaps these bounds only in part, so
        // over 50 rounds a draw from the wrong range would be caught.
        EXPECT_TRUE(p.mDragStart >= 0.2f && p.mDragStart <= 0.4f); // from mAngDragRange
        EXPECT_TRUE(p.mColorEnd.w >= 0.75f && p.mColorEnd.w <= 1.0f);
        // Current values are the start values; the position is untouched; no angular factor is drawn.
        EXPECT_TRUE(Same(p.mTransform.scale, p.mScaleStart));
        EXPECT_EQ(p.mTransform.rotation, p.mRotStart);
        EXPECT_TRUE(Same(p.mVel, p.mVelStart));
        EXPECT_EQ(p.mDrag, p.mDragStart);
        EXPECT_EQ(p.mAngVel, p.mAngVelStart);
        EXPECT_TRUE(Same(p.mColor, p.mColorStart));
        EXPECT_EQ(p.mAngDrag, 0.0f);
        EXPECT_EQ(p.mTransform.position.x, 11.0f);
        EXPECT_EQ(p.mTransform.position.z, 13.0f);
    }
    // Colour channels are drawn one by one: with equal ranges on every channel they still differ.
    EmitterProperties grey;
    grey.mColorRange[0] = KRVec4(0, 0, 0, 0);
    grey.mColorRange[1] = KRVec4(1, 1, 1, 1);
    Particle p;
    SpawnParticle(p, grey);
    // Fails only if all four channels are equal, which a single shared draw would cause. Two
    // channels that happen to match are allowed.
    EXPECT_FALSE(p.mColor.x == p.mColor.y && p.mColor.y == p.mColor.z && p.mColor.z == p.mColor.w);
}

TEST(ParticleRulesTest, ANewRecordIsDeadBlackAndAtTheOrigin)
{
    Particle p;
    EXPECT_FALSE(p.mbActive);
    EXPECT_TRUE(Same(p.mColor, KRVec4(0, 0, 0, 1)));
    EXPECT_TRUE(Same(p.mColorStart, KRVec4(0, 0, 0, 1)));
    EXPECT_TRUE(Same(p.mTransform.scale, KRVec2(1, 1)));
    EXPECT_EQ(p.mTransform.position.x, 0.0f);
    EXPECT_EQ(p.mLifeTime, 0.0f);
    // A dead record stays dead and still.
    EXPECT_FALSE(p.Update(0.5f, EmitterProperties()));
    // Update returns true only in the call in which the particle dies, so a record that was
    // already dead gives false and its age does not move.
    EXPECT_FALSE(p.mbActive);
    EXPECT_EQ(p.mAge, 0.0f);
}

TEST(ParticleRulesTest, AParticleDiesOnceItsAgePassesItsLifeTime)
{
    EmitterProperties s = Steady(1);
    Particle p;
    SpawnParticle(p, s);
    // Steps of 0.5 are exact in binary, so the age reaches exactly 1.0 and the next check really
    // tests the boundary, not a rounding error.
    EXPECT_FALSE(p.Update(0.5f, s));
    EXPECT_FALSE(p.Update(0.5f, s)); // age 1.0 is not past 1.0
    EXPECT_TRUE(p.mbActive);
    EXPECT_TRUE(p.Update(0.01f, s));
    EXPECT_FALSE(p.mbActive);

    // Life 0: dead in the update that follows its revival, even a frame of no time.
    s.mLifeTimeRange[0] = 0.0f;
    // With dt = 0 the age stays 0, which is not past a life of 0. The "age past life" comparison
    // alone would keep the particle alive, so a zero life needs to end it by itself.
    for (float dt : {0.016f, 0.0f})
    {
        SpawnParticle(p, s);
        EXPECT_TRUE(p.Update(dt, s)) << dt;
        EXPECT_FALSE(p.mbActive);
    }
}

TEST(ParticleRulesTest, VelocityFactorScalesTheBaseVelocityWithoutCompounding)
{
    EmitterProperties s = Steady(1);
    s.mLifeTimeRange[0] = 10.0f;
    // With this off, the end velocity of 100 set below must have no effect.
    s.mbAnimatePhxProperties = false;
    s.mVelRange[0] = s.mVelRange[1] = KRVec2(10, 0);
    s.mVelRange[2] = s.mVelRange[3] = KRVec2(100, 0);
    // The factor on the linear velocity is drawn from mAngDragRange: 10 * 0.5 gives 5 units per
    // second.
    s.mAngDragRange[0] = s.mAngDragRange[1] = 0.5f;
    Particle p;
    SpawnParticle(p, s);
    // Many small steps expose compounding: halving the velocity again in each update would carry
    // the particle only about 1 unit, not 10.
    for (int i = 0; i < 20; ++i)
        p.Update(0.1f, s);
    EXPECT_NEAR(p.mTransform.position.x, 10.0f, 1e-3f); // 5 units per second for 2 seconds
    EXPECT_EQ(p.mTransform.position.y, 0.0f);

    // With the physics values animated the velocity moves towards its end value over the life.
    s.mbAnimatePhxProperties = true;
    // The end factor equals the start factor, so only the velocity changes over the life.
    s.mAngDragRange[2] = s.mAngDragRange[3] = 0.5f;
    Particle q;
    SpawnParticle(q, s);
    q.Update(5.0f, s); // t = 0.5: velocity 55, factor 0.5
    EXPECT_NEAR(q.mVel.x, 27.5f, 1e-3f);
    // 27.5 * 5 seconds = 137.5, so the velocity is brought up to date before the particle is
    // moved. Moving with the start velocity of 5 would give 25.
    EXPECT_NEAR(q.mTransform.position.x, 137.5f, 1e-2f);
}

TEST(ParticleRulesTest, RotationRules)
{
    EmitterProperties s = Steady(1);
    s.mLifeTimeRange[0] = 4.0f;
    s.mRotRange[0] = s.mRotRange[1] = 1.0f;
    s.mRotRange[2] = s.mRotRange[3] = 3.0f;
    // An angular velocity that was really applied would turn the particle from 1 to 5 in two
    // seconds, a value none of the cases expects.
    s.mAngVelRange[0] = s.mAngVelRange[1] = 2.0f;

    const struct
    {
        bool physics, locked;
        float expected; // rotation after 2 of 4 seconds
    } cases[] = {
        {true, false, 1.0f},  // the angular factor is 0, so the angular velocity becomes 0
        {false, false, 2.0f}, // without physics the rotation is animated from start to end
        {true, true, 1.0f},
        {false, true, 1.0f},
    };
    for (const auto& c : cases)
    {
        // Locking wins in both modes and keeps the start rotation. Unlocked and without physics, 2
        // of 4 seconds is half the life, so the rotation is halfway from 1 to 3.
        s.mbUsePhysics = c.physics;
        s.mbLockedRotation = c.locked;
        Particle p;
        SpawnParticle(p, s);
        // Two steps, not one, show that the animated rotation is worked out from the start value
        // each time: 1.5 after the first update, 2 after the second.
        p.Update(1.0f, s);
        p.Update(1.0f, s);
        EXPECT_NEAR(p.mTransform.rotation, c.expected, 1e-5f) << c.physics << c.locked;
    }
}

TEST(ParticleRulesTest, ColourAndScaleFollowTheLifeWhenAnimated)
{
    EmitterProperties s = Steady(1);
    s.mLifeTimeRange[0] = 2.0f;
    // Equal values within each pair take the chance out of the draw, so exact results can be
    // expected at half the life: scale 1 + (3 - 1) / 2 = 2 in x and 1 + (5 - 1) / 2 = 3 in y.
    s.mColorRange[0] = s.mColorRange[1] = KRVec4(1, 0, 0, 1);
    s.mColorRange[2] = s.mColorRange[3] = KRVec4(0, 0, 1, 0);
    s.mScaleRange[2] = s.mScaleRange[3] = KRVec2(3, 5);
    Particle p;
    SpawnParticle(p, s);
    p.Update(1.0f, s);
    EXPECT_TRUE(Same(p.mColor, KRVec4(0.5f, 0, 0.5f, 0.5f)));
    EXPECT_TRUE(Same(p.mTransform.scale, KRVec2(2, 3)));

    // The end values still differ from the start values, so an unchanged colour and scale come
    // from the flag alone.
    s.mbAnimateProperties = false;
    Particle still;
    SpawnParticle(still, s);
    still.Update(1.0f, s);
    EXPECT_TRUE(Same(still.mColor, KRVec4(1, 0, 0, 1)));
    EXPECT_TRUE(Same(still.mTransform.scale, KRVec2(1, 1)));
}

// ---- Emission ----------------------------------------------------------------------------------------------

TEST(ParticleEmissionTest, ASteadyRateKeepsOnlyTheFirstSlotsGoing)
{
    std::srand(3);
    const EmitterProperties s = Steady(25);
    std::vector<Particle> pool(50);
    for (Particle& p : pool)
        SpawnParticle(p, s); // the whole pool bursts at start
    StepParticles(pool, 50, s, KRVec3(), 1.5f);
    // Emission comes before ageing within a step: the first 25 slots are still alive when they are
    // examined, then all 50 pass their life of 1. In the opposite order 25 particles would be
    // alive here.
    EXPECT_TRUE(LiveSlots(pool).empty());
    // Revived slots age together as 0.3, 0.6, 0.9 and 1.2, die in the fourth frame and return in
    // the fifth, so 40 frames cover ten full lives.
    for (int frame = 0; frame < 40; ++frame)
    {
        StepParticles(pool, 50, s, KRVec3(), 0.3f);
        for (int slot : LiveSlots(pool))
            EXPECT_LT(slot, 25) << frame;
    }
    // The last frame of the loop ended with the slots dead. A step of no time revives them without
    // ageing them, which makes the count below exact.
    StepParticles(pool, 50, s, KRVec3(), 0.0f);
    EXPECT_EQ(LiveSlots(pool).size(), 25u);
}

TEST(ParticleEmissionTest, NegativeRates)
{
    const EmitterProperties refill = Steady(-1, 50);
    std::vector<Particle> pool(50);
    // Five live slots at each end of the pool show that the count limits the slots examined, not
    // the particles revived.
    const std::vector<int> liveAtStart = {0, 1, 2, 3, 4, 45, 46, 47, 48, 49};
    for (int slot : liveAtStart)
        SpawnParticle(pool[slot], refill);
    // -1 asks for 50 - 10 = 40: the first 40 slots are examined (5 live, 35 revived).
    EmitParticles(pool, 50, refill.mMaxActiveCount - CountLiveParticles(pool, 50), refill, KRVec3());
    std::vector<int> live = LiveSlots(pool);
    // The 10 that were alive plus 35 revived. The pool does not reach 50, because live slots use
    // up part of the 40.
    EXPECT_EQ(live.size(), 45u);
    for (int slot = 40; slot < 45; ++slot)
        EXPECT_FALSE(pool[slot].mbActive) << slot;

    // Any other negative n is a huge unsigned count: the pool alone limits it.
    std::vector<Particle> other(50);
    EmitParticles(other, 50, -5, Steady(-5), KRVec3());
    EXPECT_EQ(LiveSlots(other).size(), 50u);

    // n = 0 does nothing; the pool count limits even a larger vector.
    std::vector<Particle> none(10);
    // The number to emit is the argument, so the rate of -1 in these settings plays no part in
    // these calls.
    EmitParticles(none, 10, 0, refill, KRVec3());
    EXPECT_TRUE(LiveSlots(none).empty());
    EmitParticles(none, 4, 100, refill, KRVec3());
    // min(100, 4) slots are revived and the six behind them stay dead, even though the vector
    // holds ten.
    EXPECT_EQ(LiveSlots(none).size(), 4u);
}

TEST(ParticleEmissionTest, ShapesPlaceRevivedParticlesAroundTheEmitter)
{
    std::srand(11);
    // The emitter is far from zero and has its own z, so a point placed without the origin misses
    // every bound below.
    const KRVec3 origin(1000, 2000, 7);
    EmitterProperties s = Steady(1);
    s.mEmitShapeOffset = KRVec2(10, 20);
    s.mEmitShapeSize = KRVec2(100, 50);
    s.mEmitShapeAngle[0] = 0.0f;
    // Angles from 0 to a quarter turn keep both coordinates at or above the centre, which the sign
    // checks below rely on.
    s.mEmitShapeAngle[1] = kPi / 2;
    s.mEmitShapeLineStart = KRVec2(-30, 5);
    s.mEmitShapeLineEnd = KRVec2(30, 65);

    for (int round = 0; round < 200; ++round)
    {
        KRVec3 p;
        s.mEmitShapeType = ES_CIRCLE;
        s.mbEmitShapeFill = true;
        ASSERT_TRUE(EmitShapePoint(s, origin, p));
        // Undoes the placement: subtract the centre (1010, 2020), then divide by the size, which
        // acts as the two radii here. Angle 0 gives the point (1110, 2020), so ex = 1 and ey = 0.
        float ex = (p.x - origin.x - 10) / 100, ey = (p.y - origin.y - 20) / 50;
        EXPECT_NEAR(ex * ex + ey * ey, 1.0f, 1e-3f); // on the quarter ellipse
        EXPECT_TRUE(ex >= -1e-5f && ey >= -1e-5f);
        EXPECT_EQ(p.z, 7.0f);

        // With the flag set the point lies on the outline; with it cleared it may fall anywhere
        // within. It stays cleared for the shapes that follow until the next round sets it again.
        s.mbEmitShapeFill = false;
        ASSERT_TRUE(EmitShapePoint(s, origin, p));
        ex = (p.x - origin.x - 10) / 100;
        ey = (p.y - origin.y - 20) / 50;
        EXPECT_LE(ex * ex + ey * ey, 1.0f + 1e-4f); // inside it
        EXPECT_TRUE(ex >= -1e-5f && ey >= -1e-5f);

        s.mEmitShapeType = ES_RECT;
        ASSERT_TRUE(EmitShapePoint(s, origin, p));
        // For a rectangle the size is the full width and height around the centre, so x may stray
        // by 50 and y by 25, half of what the same numbers allow for a circle.
        EXPECT_TRUE(p.x >= 1000 + 10 - 50 && p.x <= 1000 + 10 + 50) << p.x;
        EXPECT_TRUE(p.y >= 2000 + 20 - 25 && p.y <= 2000 + 20 + 25) << p.y;

        s.mEmitShapeType = ES_LINE;
        ASSERT_TRUE(EmitShapePoint(s, origin, p));
        // Recovers the fraction along the segment from x. At t = 0.25 the point is (985, 2020).
        // The ends are relative to the emitter and the shape offset is not added: it would shift x
        // by 10 and y by 20 and break the relation checked next.
        const float t = (p.x - origin.x + 30) / 60;
        EXPECT_NEAR(p.y - origin.y, 5 + 60 * t, 1e-3f); // on the segment
        EXPECT_TRUE(t >= 0 && t <= 1);

        s.mEmitShapeType = ES_POINT;
        ASSERT_TRUE(EmitShapePoint(s, origin, p));
        EXPECT_TRUE(p.x == 1000 && p.y == 2000 && p.z == 7); // offset and size do not count
    }

    // ES_COUNT and other values revive a particle where it last was.
    for (int shape : {int(ES_COUNT), 9, -1})
    {
        s.mEmitShapeType = shape;
        std::vector<Particle> pool(1);
        // Must differ from the emitter's position, or staying in place could not be told from
        // being placed there. Spawning leaves the position alone, so the old one survives the
        // revival.
        pool[0].mTransform.position = KRVec3(5, 6, 7);
        EmitParticles(pool, 1, 1, s, origin);
        EXPECT_TRUE(pool[0].mbActive) << shape;
        EXPECT_EQ(pool[0].mTransform.position.x, 5.0f) << shape;
        EXPECT_EQ(pool[0].mTransform.position.y, 6.0f) << shape;
    }
}
