// Particle settings (a ".gfx" file): read, then a pool of the size they ask for run for a few steps, the way
// an emitter does.
#include "FuzzSupport.h"

#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Math/KRVec3.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const std::string path = KROFuzz::WriteScratch("data/Particles/Fuzz.gfx", data, size);
    KRO::EmitterProperties settings;
    if (settings.Load(path.c_str()))
    {
        KRO::ParticleEmitter emitter;
        emitter.SetParticleCount(settings.mMaxActiveCount);
        std::vector<KRO::Particle> particles(static_cast<size_t>(settings.mMaxActiveCount));
        for (int step = 0; step < 4; ++step)
            KRO::StepParticles(particles, settings.mMaxActiveCount, settings, KRO::KRVec3(0, 0, 0), 1.0f / 60.0f);
        KRO::EmitParticles(particles, settings.mMaxActiveCount, -1, settings, KRO::KRVec3(1, 2, 3));
    }
    KROFuzz::End();
    return 0;
}
