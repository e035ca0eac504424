// Scene files with numbers no component can hold: the file is refused with a report that names it and the
// key, and the running scene goes on as it was.
#include "Engine/Scene/DataTreeFixture.h"
#include "Engine/Scene/SceneFiles.h"

#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <gtest/gtest.h>
#include <limits>

using namespace KRO;
using namespace KROTest;

namespace
{

// Feeds the scene loader files in which one emitter, sound or transform block is bad, and checks
// both the report and what is left of the scene. SetUp loads a good scene called "Fixture", so
// each refused load has a running scene to compare with. The tests then write
// data/Scenes/Bad.json, expect LoadScene to return false, and read the single report recorded
// under "Scene". The last test skips the files and calls the emitter's own reader and setter at
// the particle limit.
class SceneHostileDataTest : public DataTreeTest
{
  protected:
    // The component types go into the factory before the load, because the file names them only by
    // "_type". mScene is set before the assertion, so TearDown can still use it when the good
    // scene fails to load; in that case the test body does not run.
    void SetUp() override
    {
        DataTreeTest::SetUp();
        RegisterFixtureTypes();
        GetInstance<Factory>()->Register<TransformComp>();
        GetInstance<Factory>()->Register<AudioComp>();
        GetInstance<Factory>()->Register<ParticleEmitter>();
        mScene = GetInstance<Scene>();
        WriteJson("data/Scenes/Fixture.json", FixtureScene());
        ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    }
    // The scene is cleared first, while everything the base fixture set up is still there for its
    // components to shut down with.
    void TearDown() override
    {
        mScene->ClearScene();
        DataTreeTest::TearDown();
    }

    Scene* mScene = nullptr;
};

// The count is taken as json, so a case can pass an integer, a floating number or a string and
// have it land in the block unchanged.
json Emitter(const json& count)
{
    return {{"_type", "ParticleEmitter"}, {"Color R", 1}, {"Color G", 1}, {"Color B", 1}, {"Color A", 1},
            {"ParticleCount", count}};
}

TEST_F(SceneHostileDataTest, ANumberOutOfItsRangeRefusesTheFileNamingTheKeyAndKeepsTheScene)
{
    struct Case
    {
        const char* key; // what the report must hold besides the file
        json component;
    };
    // 1e10 and -3000000000 lie outside the 32-bit range (-2147483648 to 2147483647), one written
    // as a floating number and one as an integer, so both forms are tried. 1e39 and 1e300 are
    // finite as doubles but above the largest float, about 3.4e38. The two emitter cases also pin
    // the block's type and the number as the report prints it; 100001 is the limit plus one.
    const Case cases[] = {
        {"LoopCount", {{"_type", "AudioComp"}, {"LoopCount", 1e10}}},
        {"LoopCount", {{"_type", "AudioComp"}, {"LoopCount", -3000000000LL}}},
        {"GroupID", {{"_type", "AudioComp"}, {"GroupID", -1}}},
        {"GroupID", {{"_type", "AudioComp"}, {"GroupID", 1e300}}},
        {"Position", {{"_type", "TransformComp"}, {"Position", {1e39, 0, 0}}}},
        {"Rotation", {{"_type", "TransformComp"}, {"Rotation", -1e300}}},
        // A pool this large would ask more of the memory than there is.
        {"(ParticleEmitter).\"ParticleCount\": number 1000000000000", Emitter(1e12)},
        {"(ParticleEmitter).\"ParticleCount\": number 100001", Emitter(EmitterProperties::kMaxParticleCount + 1)},
    };
    for (const Case& c : cases)
    {
        // Reports of the round before would otherwise be counted again and break the check for
        // exactly one.
        ClearRecordedReports();
        WriteJson("data/Scenes/Bad.json",
                  json{{"name", "Bad"}, {"spaces", {Object("Main", "", {}, {Object("Thing", "", {c.component})})}}});
        EXPECT_FALSE(mScene->LoadScene("data/Scenes/Bad.json")) << c.component.dump();

        const auto reports = ReportsOf("Scene");
        // Must be fatal: the lines below index reports[0].
        ASSERT_EQ(reports.size(), 1u) << c.component.dump();
        EXPECT_NE(reports[0].find("Bad.json"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(c.key), std::string::npos) << reports[0];
        // The refused file calls itself "Bad", so the old name together with the Player object
        // shows that nothing of it was taken over.
        EXPECT_EQ(mScene->mName, "Fixture");
        EXPECT_NE(FindObject("Player", mScene->mCurrentSpace), nullptr);
    }
}

// Each key of an emitter block spoilt in turn: the report names that key, wherever it sorts among the others,
// with the JSON library's reason.
TEST_F(SceneHostileDataTest, TheReportOfARefusedEmitterNamesTheKeyThatFailed)
{
    struct Case
    {
        const char* key;
        json value;
        const char* reason;
    };
    // "Blending Mode" sorts first and "mBlendSrcRGB" last, as capitals come before small letters,
    // so failures at both ends and in the middle are covered. nullptr becomes a JSON null, which
    // counts as a wrong type and not as a missing key.
    const Case cases[] = {
        {"Blending Mode", "additive", "must be number"}, {"Color A", 1e39, "out of range"},
        {"Color G", "green", "must be number"},          {"Color R", nullptr, "must be number"},
        {"EmitterProperty", 12, "must be string"},       {"Model", json::array({"Quad.model"}), "must be string"},
        {"ParticleCount", "many", "must be number"},     {"ParticleCount", -1e300, "out of range"},
        {"mBlendSrcRGB", 1e12, "out of range"},
    };
    for (const Case& c : cases)
    {
        // Built afresh each round with good values for the optional keys too, so the one key
        // overwritten below is the only thing wrong with the block.
        json emitter = Emitter(8);
        emitter["Blending Mode"] = 0;
        emitter["EmitterProperty"] = "Sparks.json";
        emitter["Model"] = "data\\Models\\Quad.model";
        emitter["mBlendSrcRGB"] = 770;
        emitter[c.key] = c.value;
        ClearRecordedReports();
        WriteJson("data/Scenes/Bad.json",
                  json{{"name", "Bad"}, {"spaces", {Object("Main", "", {}, {Object("Thing", "", {emitter})})}}});
        EXPECT_FALSE(mScene->LoadScene("data/Scenes/Bad.json")) << c.key;

        const auto reports = ReportsOf("Scene");
        ASSERT_EQ(reports.size(), 1u) << c.key;
        // For "Color A" this gives
        // spaces[0]("Main").children[0]("Thing").components[0](ParticleEmitter)."Color A": and so
        // checks the whole way down to the key, indexes and names included.
        const std::string path =
            std::string("spaces[0](\"Main\").children[0](\"Thing\").components[0](ParticleEmitter).\"") + c.key +
            "\": ";
        EXPECT_NE(reports[0].find(path), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(c.reason), std::string::npos) << reports[0];
        EXPECT_EQ(mScene->mName, "Fixture");
    }
    // A key the emitter needs and the block lacks fails only as the whole block; the library's text names it.
    json lacking = Emitter(8);
    lacking.erase("Color B");
    ClearRecordedReports();
    WriteJson("data/Scenes/Bad.json",
              json{{"name", "Bad"}, {"spaces", {Object("Main", "", {}, {Object("Thing", "", {lacking})})}}});
    EXPECT_FALSE(mScene->LoadScene("data/Scenes/Bad.json"));
    const auto reports = ReportsOf("Scene");
    ASSERT_EQ(reports.size(), 1u);
    // The colon follows the type directly: the path stops at the block, with no key after it.
    EXPECT_NE(reports[0].find("components[0](ParticleEmitter): "), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("'Color B' not found"), std::string::npos) << reports[0];
}

TEST_F(SceneHostileDataTest, APoolUpToTheLimitIsReadAndOneBeyondItIsRefused)
{
    ParticleEmitter emitter;
    emitter.FromJson(Emitter(EmitterProperties::kMaxParticleCount));
    EXPECT_EQ(emitter.mParticleCount, EmitterProperties::kMaxParticleCount);
    // Called directly, the reader throws; through LoadScene the same count comes out as a false
    // return and a report.
    EXPECT_THROW(emitter.FromJson(Emitter(EmitterProperties::kMaxParticleCount + 1)), json::out_of_range);
    // The editor's own count is held to the same limit.
    emitter.SetParticleCount(std::numeric_limits<int32_t>::max());
    // The setter raises no error for 2147483647; the count simply stands at the limit.
    EXPECT_EQ(emitter.mParticleCount, EmitterProperties::kMaxParticleCount);
}

} // namespace
