#pragma once
// Frame-rate controller: measures each frame, caps the rate by spinning to a minimum frame time and
// carries the time scale that slows game time down.
#include "Engine/Core/KROBase.h"

#include <cstdint>

namespace KRO
{

class FRC : public IBase
{
    KRO_RTTI(FRC, IBase)
public:
    virtual bool Initialize();
    // Closes the previous frame (after the first) and stamps the start of the next.
    virtual void FrameStart();
    // Measures the frame since mFrameStartTime; while limited, spins until mMinFrameTime has passed.
    void FrameEnd();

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
struct Stopwatch
{
    Stopwatch();
    float GetElapsed() const;
    void Reset();

    double mStartTime = 0.0;
    double mTimeStamp = 0.0;
    float mScale = 1.0f;
};

} // namespace KRO
