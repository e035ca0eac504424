#pragma once
// ParticleEmitter: a Renderable that owns a fixed pool of particles driven by shared settings (a ".gfx"
// resource). Each time it is drawn it first revives dead particles at its emit shape and advances all of
// them by the unscaled frame time (nothing moves while the engine is paused, but the particles are still
// drawn); then it draws its model once per live particle with that particle's transform and colour.
// Particles therefore move once per draw, and only while the emitter is drawn.
//
// The emitter sets its own uniforms and blend state: the settings' particle image on unit 0 with the whole
// image mapped ("offset" (0, 0), "scale" (1, 1)), or no texture when the settings name none, and the
// Renderable's blend mode. Settings that are not loaded revive and draw nothing.
//
// Block "ParticleEmitter": the Renderable keys, then "ParticleCount" (pool size; absent gives an empty pool)
// and "EmitterProperty" (the settings' file name; absent or empty means "default_emitter.gfx").
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROEmitterProperties.h"

#include <cstdint>
#include <vector>

namespace KRO
{

class ParticleEmitter : public Renderable
{
    KRO_RTTI(ParticleEmitter, Renderable)
  public:
    static constexpr const char* kDefaultSettings = "default_emitter.gfx";

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Revives every slot again (unplaced).
    void LateInitialize() override;
    // One step: emit at the rate, then advance every slot by FRC::mDt. Nothing while paused. Called by
    // Render only.
    void Update() override;
    bool Edit() override;
    // Nothing without loaded settings, an empty pool or a loaded model.
    void Render() override;

    // Resizes the pool to n records (new ones are new records, a shrink drops the last ones) and, with
    // loaded settings, revives every slot without placing it. A negative n gives an empty pool, and one past
    // EmitterProperties::kMaxParticleCount a pool of that many.
    void SetParticleCount(int32_t n);
    // Revives and places the dead particles among the first n slots (see EmitParticles).
    void Emit(int32_t n);

    // The settings object, or null when the resource holds none.
    EmitterProperties* GetProperties() const;
    // The emitter's world position with depth.
    KRVec3 Origin() const;

    std::vector<Particle> mParticles;
    int32_t mParticleCount = 0;
    TResource<EmitterProperties>* mProperties = nullptr; // not owned
};

} // namespace KRO
