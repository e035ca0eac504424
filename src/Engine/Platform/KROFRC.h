#pragma once
// Frame-rate controller: measures each frame, caps the rate by spinning to a minimum frame time and
// carries the time scale that slows game time down. Reached through GetInstance<FRC>().
// Time comes from Now() (KROClock.h), so tests drive it with SetClockSource.
#include "Engine/Core/KROBase.h"

#include <cstdint>

namespace KRO
{

class FRC : public IBase
{
    KRO_RTTI(FRC, IBase)
  public:
    // Always true: frame count 0, cap 2000 fps, fps 2000, dt 0.0005 s, minimum frame 0.0005 s.
    // The limiter flag and the time scale keep their values.
    virtual bool Initialize();
    // On a fresh controller (count 0) only sets the count to 1; otherwise closes the previous frame with
    // FrameEnd. Then stamps the start of the next frame.
    virtual void FrameStart();
    // Measures the frame since mFrameStartTime; while limited, spins (no sleep) until mMinFrameTime has
    // passed. Then counts the frame and sets mFps = 1 / mDt. mDt is not clamped.
    void FrameEnd();

    // Applied by the consumers of game time (state clocks, skeleton animation), never by the controller.
    float mTimeScale = 1.0f;
    bool mbLimitFrameRate = true;
    double mMaxFps = 0.0;
    double mFps = 0.0;
    double mDt = 0.0;
    int32_t mFrameCount = 0;
    double mMinFrameTime = 0.0;
    double mFrameStartTime = 0.0;
};

// Wall-clock time since construction or the owner's last reset (mStartTime = mTimeStamp = Now()).
// Only its own mScale changes the reading; the controller's time scale does not.
struct Stopwatch
{
    Stopwatch();
    // (Now() - mStartTime) as float, times mScale.
    float GetElapsed() const;
    // Sets both stamps to now, as the owners do.
    void Reset();

    double mStartTime = 0.0;
    double mTimeStamp = 0.0;
    float mScale = 1.0f;
};

} // namespace KRO
