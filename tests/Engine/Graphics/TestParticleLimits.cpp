// Particle settings with numbers past what a pool or the simulation can take: refused whole with the key
// named, and the simulation's own arithmetic safe for any ceiling the editor may set.
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Math/KRVec3.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

json Settings()
{
    EmitterProperties defaults;
    json j;
    defaults.Write(j);
    return j;
}

TEST(ParticleLimitsTest, OutOfRangeNumbersRefuseTheSettingsNamingTheKey)
{
    struct Case
    {
        const char* key;
        json value;
    };
    const Case cases[] = {
        {"mMaxActiveCount", EmitterProperties::kMaxParticleCount + 1},
        {"mMaxActiveCount", -EmitterProperties::kMaxParticleCount - 1},
        {"mMaxActiveCount", 1000000000000LL},
        {"mEmitRate", 3000000000LL},
        {"mEmitShapeType", -3000000000LL},
        {"mLifeTimeRange", {1e39, 1}},
        {"mAngVelRange", {0, 0, 1e300, 0}},
        {"mScaleRange", {{1, 1}, {1, 1}, {1, -1e40}, {1, 1}}},
        {"mColorRange", {{1, 1, 1, 1}, {1, 1, 1, 1e39}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
        {"mEmitShapeSize", {1e300, 1}},
    };
    for (const Case& c : cases)
    {
        json j = Settings();
        j[c.key] = c.value;
        EmitterProperties settings;
        settings.mMaxActiveCount = 7;
        std::string path, error;
        EXPECT_FALSE(settings.Read(j, path, &error)) << c.key << " = " << c.value.dump();
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_EQ(settings.mMaxActiveCount, 7) << "a refused file changes nothing";
    }
}

TEST(ParticleLimitsTest, TheLimitsThemselvesAreRead)
{
    json j = Settings();
    j["mMaxActiveCount"] = EmitterProperties::kMaxParticleCount;
    j["mEmitRate"] = std::numeric_limits<int32_t>::min();
    EmitterProperties settings;
    std::string path;
    ASSERT_TRUE(settings.Read(j, path));
    EXPECT_EQ(settings.mMaxActiveCount, EmitterProperties::kMaxParticleCount);
    EXPECT_EQ(settings.mEmitRate, std::numeric_limits<int32_t>::min());
}

TEST(ParticleLimitsTest, RefillingToAnExtremeCeilingDoesNotOverflow)
{
    // The editor writes any int into the ceiling; "refill to the max" then subtracts the live count from it.
    EmitterProperties settings;
    settings.mEmitRate = -1;
    settings.mLifeTimeRange[0] = 10.0f;
    std::vector<Particle> particles(8);
    for (int32_t ceiling : {std::numeric_limits<int32_t>::min(), -1, 0, std::numeric_limits<int32_t>::max()})
    {
        settings.mMaxActiveCount = ceiling;
        for (Particle& p : particles)
            p.mbActive = false;
        particles[0].mbActive = true;
        particles[0].mLifeTime = 10.0f;
        StepParticles(particles, 8, settings, KRVec3(0, 0, 0), 0.01f);
        // A negative difference counts as unsigned (limited by the pool alone), so every slot is revived.
        EXPECT_EQ(CountLiveParticles(particles, 8), 8) << ceiling;
    }
}

} // namespace
