#pragma once
// Particle settings (a ".gfx" file) and the particle record they drive.
//
// EmitterProperties is a shared resource: every emitter that names the same ".gfx" file draws from one
// settings object. It holds the pool limits, the emission rate, the behaviour switches, the ranges every
// particle's start and end values are drawn from (entries 0-1 give the start value, 2-3 the end value), the
// emit shape and the particle image.
//
// Every random value is low + r * (high - low) with r = RandFloat01(), a fresh r per value; a KRVec2 value
// uses one r for both components and a colour draws each of its four channels on its own.
//
// The ".gfx" form is one JSON object with every member below under its own name plus "mParticlePath" (the
// file name with extension of the particle image in data/Particles/, "" for none). All keys are required,
// with their exact JSON types and array lengths, integers within int32 ("mMaxActiveCount" within
// +/- kMaxParticleCount) and finite numbers; a file that breaks any of that is refused whole.
#include "Engine/Core/KROBase.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec3.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Math/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KRO
{

class Texture;
template <typename T> class TResource;

enum EmitShape : int32_t
{
    ES_POINT = 0,
    ES_RECT = 1,
    ES_CIRCLE = 2,
    ES_LINE = 3,
    ES_COUNT = 4, // like every value outside 0..3, places nothing
};

// The folder of the particle images, where the editor also saves its settings.
inline constexpr const char* kParticleFolder = "data\\Particles\\";

class EmitterProperties : public IBase
{
    KRO_RTTI(EmitterProperties, IBase)
  public:
    // Reads a ".gfx" file into this object. False, after one line on stderr naming the file and the first
    // bad key, when the file is missing, not JSON, or lacks a key or holds one of another type or length;
    // the object is then left exactly as it was. On success the particle image is registered from
    // data/Particles/ and taken from the resource manager (no image for "").
    bool Load(const char* path);
    // Writes this object in the ".gfx" form (four-space indentation). False when it cannot be written.
    bool Save(const char* path) const;
    // The ".gfx" form without the file: Read is Load's parse (all or nothing; the particle image name goes
    // to `particlePath`), Write is Save's document.
    bool Read(const json& j, std::string& particlePath, std::string* error = nullptr);
    void Write(json& j) const;

    // The "Emitter Editor" window. True in the frame in which "Save" or "Exit" is pressed.
    bool ShowEditor();

    // The name of the particle image ("" without one), as the ".gfx" form stores it.
    std::string ParticleImageName() const;
    // The particle image's texture at this moment, or null.
    Texture* ParticleTexture() const;

    // The most particles one emitter holds: a pool size or ceiling beyond it in data is refused.
    static constexpr int32_t kMaxParticleCount = 100000;

    int32_t mMaxActiveCount = 50; // live ceiling for the refill rate -1, and the pool size the inspector picks
    int32_t mEmitRate = 25;       // slots, from the first, revived per update when dead; -1 refills to the max
    bool mbUsePhysics = true;
    bool mbAnimateProperties = true;
    bool mbAnimatePhxProperties = true;
    bool mbLockedRotation = false;
    float mLifeTimeRange[2] = {0.0f, 0.0f}; // only the first value is used
    KRVec4 mColorRange[4] = {KRVec4(0, 0, 0, 1), KRVec4(0, 0, 0, 1), KRVec4(0, 0, 0, 1), KRVec4(0, 0, 0, 1)};
    KRVec2 mVelRange[4];
    float mAngVelRange[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mDragRange[4] = {0.0f, 0.0f, 0.0f, 0.0f};    // stored and edited, never used by the particles
    float mAngDragRange[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // the particles' velocity factor
    KRVec2 mScaleRange[4];
    float mRotRange[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t mEmitShapeType = ES_POINT;
    bool mbEmitShapeFill = false; // circle: on the outline when set, inside when clear
    KRVec2 mEmitShapeOffset;
    KRVec2 mEmitShapeSize;
    float mEmitShapeAngle[2] = {0.0f, 0.0f};
    KRVec2 mEmitShapeLineStart;
    KRVec2 mEmitShapeLineEnd;
    // The particle image's resource wrapper (not owned); its texture is looked up at every use, so a reload
    // of the image leaves the settings valid.
    TResource<Texture>* mParticleTexture = nullptr;
    bool mbEditorOpen = false;
};

// One pooled particle. A new record is dead, all zero except the colours (0, 0, 0, 1) and the transform
// (scale (1, 1), position (0, 0, 0), rotation 0).
struct Particle
{
    // Advances a live particle by `seconds`: true when it died in this call (its age passed its life time,
    // or it has no life time at all). A dead particle is left as it is and gives false.
    bool Update(float seconds, const EmitterProperties& settings);

    float mLifeTime = 0.0f;
    float mAge = 0.0f;
    KRVec4 mColor = KRVec4(0, 0, 0, 1);
    KRVec2 mVelStart, mVelEnd;
    KRVec2 mScaleStart, mScaleEnd;
    float mDragStart = 0.0f, mDragEnd = 0.0f;
    float mAngVelStart = 0.0f, mAngVelEnd = 0.0f;
    float mAngDragStart = 0.0f, mAngDragEnd = 0.0f; // never drawn, so 0
    float mRotStart = 0.0f, mRotEnd = 0.0f;
    KRVec4 mColorStart = KRVec4(0, 0, 0, 1), mColorEnd = KRVec4(0, 0, 0, 1);
    KRVec2 mVel;
    float mDrag = 0.0f;
    float mAngDrag = 0.0f;
    float mAngVel = 0.0f;
    Transform mTransform;
    bool mbActive = false;
};

// Revives `particle` with freshly drawn values (life = mLifeTimeRange[0], age 0, start and end values in the
// order scale, rotation, velocity, angular velocity, velocity factor, colour) and sets its current values to
// the start values. The position is not touched.
void SpawnParticle(Particle& particle, const EmitterProperties& settings);

// Where a revived particle appears: `origin` (the emitter's world position with depth) plus a point of the
// emit shape. False, drawing nothing, for a shape outside 0..3 (the particle then stays where it was).
bool EmitShapePoint(const EmitterProperties& settings, const KRVec3& origin, KRVec3& position);

// Revives and places the dead particles among the first n slots of the first `count` (n and count compared
// as unsigned, so a negative n is limited by the pool alone; live slots are passed over but count). n = 0
// does nothing.
void EmitParticles(std::vector<Particle>& particles, int32_t count, int32_t n, const EmitterProperties& settings,
                   const KRVec3& origin);

// One emitter step: n = mEmitRate (-1: mMaxActiveCount minus the live ones), EmitParticles(n), then
// Particle::Update on every slot.
void StepParticles(std::vector<Particle>& particles, int32_t count, const EmitterProperties& settings,
                   const KRVec3& origin, float seconds);

// Live particles among the first `count` slots.
int32_t CountLiveParticles(const std::vector<Particle>& particles, int32_t count);

} // namespace KRO
