// The particles that the settings drive: spawning, placing on the emit shape and stepping a pool.
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Math/KRScalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KRO
{

namespace
{
// One random number serves both components, so the result lies on the straight segment from low to
// high. Between (0, 0) and (2, 4), a draw of 0.5 gives (1, 2).
KRVec2 DrawVec2(const KRVec2& low, const KRVec2& high)
{
    const float r = RandFloat01();
    return KRVec2(low.x + r * (high.x - low.x), low.y + r * (high.y - low.y));
}

// Each channel gets its own draw, so the colour can fall anywhere in the box between low and high.
// The named locals fix the order of the draws, which C++ leaves open for function arguments.
KRVec4 DrawColor(const KRVec4& low, const KRVec4& high)
{
    const float r = RandFloat(low.x, high.x);
    const float g = RandFloat(low.y, high.y);
    const float b = RandFloat(low.z, high.z);
    const float a = RandFloat(low.w, high.w);
    return KRVec4(r, g, b, a);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
KRVec2 Lerp(const KRVec2& a, const KRVec2& b, float t)
{
    return KRVec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}
KRVec4 Lerp(const KRVec4& a, const KRVec4& b, float t)
{
    return KRVec4(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t));
}
} // namespace

void SpawnParticle(Particle& p, const EmitterProperties& s)
{
    p.mbActive = true;
    p.mLifeTime = s.mLifeTimeRange[0];
    p.mAge = 0.0f;
    p.mScaleStart = DrawVec2(s.mScaleRange[0], s.mScaleRange[1]);
    p.mScaleEnd = DrawVec2(s.mScaleRange[2], s.mScaleRange[3]);
    p.mRotStart = RandFloat(s.mRotRange[0], s.mRotRange[1]);
    p.mRotEnd = RandFloat(s.mRotRange[2], s.mRotRange[3]);
    p.mVelStart = DrawVec2(s.mVelRange[0], s.mVelRange[1]);
    p.mVelEnd = DrawVec2(s.mVelRange[2], s.mVelRange[3]);
    p.mAngVelStart = RandFloat(s.mAngVelRange[0], s.mAngVelRange[1]);
    p.mAngVelEnd = RandFloat(s.mAngVelRange[2], s.mAngVelRange[3]);
    p.mDragStart = RandFloat(s.mAngDragRange[0], s.mAngDragRange[1]);
    p.mDragEnd = RandFloat(s.mAngDragRange[2], s.mAngDragRange[3]);
    p.mColorStart = DrawColor(s.mColorRange[0], s.mColorRange[1]);
    p.mColorEnd = DrawColor(s.mColorRange[2], s.mColorRange[3]);

    // The current values begin at the start values. Scale and colour keep them for the whole life
    // when mbAnimateProperties is off, because Update changes them only under that flag. The
    // position is left to EmitParticles.
    p.mTransform.scale = p.mScaleStart;
    p.mTransform.rotation = p.mRotStart;
    p.mVel = p.mVelStart;
    p.mDrag = p.mDragStart;
    p.mAngVel = p.mAngVelStart;
    p.mAngDrag = p.mAngDragStart;
    p.mColor = p.mColorStart;
}

// Returns true only for the update in which the particle dies; a particle that is inactive or
// still alive gives false.
bool Particle::Update(float seconds, const EmitterProperties& s)
{
    if (!mbActive)
        return false;
    mAge += seconds;
    // Without a life time a particle dies at its first update, even in a frame that took no time.
    if (mAge > mLifeTime || !(mLifeTime > 0.0f))
    {
        mbActive = false;
        return true;
    }
    // The life time is above zero here and the age does not exceed it, so the division is defined
    // and t can reach exactly 1. With a life time of 1 and steps of 0.25, the fourth update shows
    // the end values and the fifth ends the particle.
    const float t = mAge / mLifeTime;

    if (s.mbUsePhysics)
    {
        if (s.mbAnimatePhxProperties)
        {
            mVel = Lerp(mVelStart, mVelEnd, t);
            mDrag = Lerp(mDragStart, mDragEnd, t);
            mAngVel = Lerp(mAngVelStart, mAngVelEnd, t);
            mAngDrag = Lerp(mAngDragStart, mAngDragEnd, t);
        }
        else
        {
            // The start values are restored each frame because the multiplication below overwrites
            // mVel. A start velocity of 10 with a factor of 0.5 thus stays at 5 instead of falling
            // to 2.5 on the next frame.
            mVel = mVelStart;
            mDrag = mDragStart;
            mAngVel = mAngVelStart;
            mAngDrag = mAngDragStart;
        }
        // The factor scales this frame's base velocity; it does not compound from frame to frame.
        mVel = mVel * mDrag;
        mTransform.position.x += mVel.x * seconds;
        mTransform.position.y += mVel.y * seconds;
        if (!s.mbLockedRotation)
        {
            mAngVel = mAngVel * mAngDrag;
            mTransform.rotation += mAngVel * seconds;
        }
    }
    if (s.mbAnimateProperties)
    {
        mColor = Lerp(mColorStart, mColorEnd, t);
        mTransform.scale = Lerp(mScaleStart, mScaleEnd, t);
        // With physics on, the rotation is the running sum of the angular velocity, and
        // interpolating it here would overwrite that sum.
        if (!s.mbLockedRotation && !s.mbUsePhysics)
            mTransform.rotation = Lerp(mRotStart, mRotEnd, t);
    }
    return false;
}

// Writes a random point of the shape, relative to origin, into position and keeps the z of origin.
// An unknown shape type returns false and leaves position untouched.
bool EmitShapePoint(const EmitterProperties& s, const KRVec3& origin, KRVec3& position)
{
    KRVec2 local;
    switch (s.mEmitShapeType)
    {
    case ES_POINT:
        break;
    case ES_RECT:
    {
        // The size is the full extent, centred on the offset: size (4, 2) with offset (1, 0) gives
        // x from -1 to 3 and y from -1 to 1.
        const KRVec2 h(s.mEmitShapeSize.x * 0.5f, s.mEmitShapeSize.y * 0.5f);
        const float x = RandFloat(s.mEmitShapeOffset.x - h.x, s.mEmitShapeOffset.x + h.x);
        const float y = RandFloat(s.mEmitShapeOffset.y - h.y, s.mEmitShapeOffset.y + h.y);
        local = KRVec2(x, y);
        break;
    }
    case ES_CIRCLE:
    {
        // The angles are in radians. Unlike the rectangle, the size acts as a radius for each
        // axis, so unequal components give an ellipse.
        const float a = RandFloat(s.mEmitShapeAngle[0], s.mEmitShapeAngle[1]);
        if (s.mbEmitShapeFill)
        {
            local = KRVec2(std::cos(a) * s.mEmitShapeSize.x + s.mEmitShapeOffset.x,
                           std::sin(a) * s.mEmitShapeSize.y + s.mEmitShapeOffset.y);
        }
        else
        {
            const float r1 = RandFloat01();
            const float r2 = RandFloat01();
            local = KRVec2(r1 * std::cos(a) * s.mEmitShapeSize.x + s.mEmitShapeOffset.x,
                           r2 * std::sin(a) * s.mEmitShapeSize.y + s.mEmitShapeOffset.y);
        }
        break;
    }
    case ES_LINE:
        // The single draw shared by x and y in DrawVec2 keeps the point on the line. The shape
        // offset is not added here.
        local = DrawVec2(s.mEmitShapeLineStart, s.mEmitShapeLineEnd);
        break;
    default:
        return false;
    }
    position = KRVec3(origin.x + local.x, origin.y + local.y, origin.z);
    return true;
}

void EmitParticles(std::vector<Particle>& particles, int32_t count, int32_t n, const EmitterProperties& s,
                   const KRVec3& origin)
{
    if (n == 0)
        return;
    // As unsigned values, a negative count or n becomes larger than any int32_t, so that limit
    // drops out and the pool size ends the loop.
    const uint32_t poolLimit = static_cast<uint32_t>(count);
    const uint32_t emitLimit = static_cast<uint32_t>(n);
    // n limits the slots visited, not the particles born: with n = 3 and slots 0 and 1 active,
    // only slot 2 is spawned.
    for (uint32_t i = 0; i < poolLimit && i < emitLimit && i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        if (p.mbActive)
            continue;
        SpawnParticle(p, s);
        KRVec3 position;
        // SpawnParticle does not set a position, so a reused slot keeps its previous one when the
        // shape gives no point.
        if (EmitShapePoint(s, origin, position))
            p.mTransform.position = position;
    }
}

int32_t CountLiveParticles(const std::vector<Particle>& particles, int32_t count)
{
    int32_t live = 0;
    // Comparing as signed 64-bit makes a negative count yield zero; a comparison in size_t would
    // turn it into a huge limit.
    for (size_t i = 0; i < particles.size() && static_cast<int64_t>(i) < count; ++i)
        live += particles[i].mbActive;
    return live;
}

void StepParticles(std::vector<Particle>& particles, int32_t count, const EmitterProperties& s, const KRVec3& origin,
                   float seconds)
{
    int32_t n = s.mEmitRate;
    // A rate of -1 asks for as many particles as are missing from the ceiling: with a ceiling of
    // 100 and 40 alive, n becomes 60.
    if (n == -1)
    {
        // The editor may set any ceiling; the difference is formed wide so no ceiling overflows it.
        const int64_t missing = int64_t{s.mMaxActiveCount} - CountLiveParticles(particles, count);
        n = static_cast<int32_t>(
            std::clamp<int64_t>(missing, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    // Emission runs before the update, so new particles already age by this frame's seconds. A
    // slot whose particle dies in the loop below is free for the next call at the earliest.
    EmitParticles(particles, count, n, s, origin);
    for (size_t i = 0; i < particles.size() && static_cast<int64_t>(i) < count; ++i)
        particles[i].Update(seconds, s);
}

} // namespace KRO
