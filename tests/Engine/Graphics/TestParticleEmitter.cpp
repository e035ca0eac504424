// The particle emitter component without a display: its block, its pool and its step (which the draw runs).
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KRO;

namespace
{

// Base block holding only the colour keys; each test adds the emitter keys it is about.
json EmitterBlock()
{
    return json{{"Color R", 1.0}, {"Color G", 1.0}, {"Color B", 1.0}, {"Color A", 1.0}};
}

class ParticleEmitterTest : public KROTest::EngineTest
{
  protected:
    // Settings loaded under `name`, as the importer would leave them.
    static EmitterProperties* Provide(const std::string& name)
    {
        auto* settings = new EmitterProperties;
        // Far longer than the quarter second the step test simulates, so no particle dies of age
        // during a check.
        settings->mLifeTimeRange[0] = 10.0f;
        settings->mEmitRate = 1;
        for (int i = 0; i < 4; ++i)
        {
            // All four entries are equal, so however a velocity is drawn from the range it is 8
            // units per second along x, and positions can be predicted.
            settings->mVelRange[i] = KRVec2(8, 0);
            settings->mAngDragRange[i] = 1.0f;
        }
        // Fills the resource registered under this name. Call it before FromJson: particles are
        // revived when the pool is sized, and that needs the settings to be there.
        GetInstance<ResourceManager>()->GetResource<EmitterProperties>(name.c_str())->SetRawResource(settings, true);
        return settings;
    }
};

} // namespace

TEST_F(ParticleEmitterTest, TheBlockNamesTheSettingsAndThePoolSize)
{
    // A missing or empty name falls back to the default settings, a path with either kind of slash
    // is cut to its file name, and a missing count means an empty pool.
    const struct
    {
        const char* name;
        json extra;
        const char* settings;
        size_t pool;
    } cases[] = {
        {"no keys", json::object(), "default_emitter.gfx", 0},
        {"empty name", json{{"EmitterProperty", ""}, {"ParticleCount", 3}}, "default_emitter.gfx", 3},
        {"file name", json{{"EmitterProperty", "smoke.gfx"}, {"ParticleCount", 7}}, "smoke.gfx", 7},
        {"path", json{{"EmitterProperty", "data\\Particles\\fire.gfx"}, {"ParticleCount", 2}}, "fire.gfx", 2},
        {"forward path", json{{"EmitterProperty", "data/Particles/fire.gfx"}}, "fire.gfx", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleEmitter emitter;
        json block = EmitterBlock();
        block.update(c.extra);
        emitter.FromJson(block);
        ASSERT_NE(emitter.mProperties, nullptr);
        EXPECT_EQ(emitter.mProperties->mName, c.settings);
        EXPECT_EQ(emitter.mParticles.size(), c.pool);
        EXPECT_EQ(static_cast<size_t>(emitter.mParticleCount), c.pool);

        json saved;
        // Saving writes the shortened name, so a block that came in with a folder goes out without
        // it.
        emitter.ToJson(saved);
        EXPECT_EQ(saved.at("EmitterProperty"), c.settings);
        EXPECT_EQ(saved.at("ParticleCount"), c.pool);
    }
    ParticleEmitter emitter;
    EXPECT_EQ(emitter.GetType()->mName, "ParticleEmitter");
    EXPECT_EQ(emitter.GetType()->mParent->mName, "Renderable");
    EXPECT_EQ(EmitterProperties().GetType()->mName, "EmitterProperties");
}

TEST_F(ParticleEmitterTest, WithoutLoadedSettingsThePoolIsSizedButNothingLives)
{
    ParticleEmitter emitter;
    json block = EmitterBlock();
    // No settings were provided under this name, so the pool gets its 20 records but
    // LateInitialize, Emit and Update must all leave them dead, without a message box.
    block["EmitterProperty"] = "unregistered.gfx";
    block["ParticleCount"] = 20;
    emitter.FromJson(block);
    EXPECT_EQ(emitter.GetProperties(), nullptr);
    EXPECT_EQ(emitter.mParticles.size(), 20u);
    emitter.LateInitialize();
    emitter.Emit(20);
    emitter.Update();
    EXPECT_EQ(CountLiveParticles(emitter.mParticles, 20), 0);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ParticleEmitterTest, ThePoolIsRevivedUnplacedWhenSizedAndAtStart)
{
    Provide("spark.gfx");
    ParticleEmitter emitter;
    json block = EmitterBlock();
    block["EmitterProperty"] = "spark.gfx";
    block["ParticleCount"] = 5;
    emitter.FromJson(block);
    // FromJson alone has already revived the whole pool; x at 0 shows that the particles have not
    // been placed yet.
    EXPECT_EQ(CountLiveParticles(emitter.mParticles, 5), 5);
    for (const Particle& p : emitter.mParticles)
        EXPECT_EQ(p.mTransform.position.x, 0.0f);

    // Marks the second record so that the shrink to two can be seen to keep it instead of building
    // the pool anew.
    emitter.mParticles[1].mTransform.position.x = 42.0f;
    emitter.SetParticleCount(2); // a shrink keeps the first records
    EXPECT_EQ(emitter.mParticles.size(), 2u);
    EXPECT_EQ(emitter.mParticles[1].mTransform.position.x, 42.0f);
    // A negative count is treated as zero, in the stored count as well as in the pool.
    emitter.SetParticleCount(-3);
    EXPECT_TRUE(emitter.mParticles.empty());
    EXPECT_EQ(emitter.mParticleCount, 0);

    emitter.SetParticleCount(3);
    // Killed by hand, so the live count afterwards can only come from LateInitialize reviving
    // them.
    for (Particle& p : emitter.mParticles)
        p.mbActive = false;
    emitter.LateInitialize();
    EXPECT_EQ(CountLiveParticles(emitter.mParticles, 3), 3);
}

TEST_F(ParticleEmitterTest, TheStepUsesTheUnscaledFrameTimeAndStopsWhilePaused)
{
    Provide("spark.gfx");
    ParticleEmitter emitter;
    json block = EmitterBlock();
    block["EmitterProperty"] = "spark.gfx";
    block["ParticleCount"] = 1;
    emitter.FromJson(block);
    FRC* frc = GetInstance<FRC>();
    frc->mDt = 0.25;
    // A scale other than 1 tells the two times apart: scaled time would move the particle 8 *
    // 0.125 = 1 unit instead of 2.
    frc->mTimeScale = 0.5f;
    emitter.Update();
    EXPECT_FLOAT_EQ(emitter.mParticles[0].mTransform.position.x, 2.0f); // 8 units/s for the whole 0.25 s

    // While paused, two more steps must change neither the position nor the age, which stays at
    // the single 0.25 s step.
    GetInstance<MainEngine>()->mbPaused = true;
    emitter.Update();
    emitter.Update();
    EXPECT_FLOAT_EQ(emitter.mParticles[0].mTransform.position.x, 2.0f);
    EXPECT_FLOAT_EQ(emitter.mParticles[0].mAge, 0.25f);
}
