/*
 * Times frames with Now(); FrameStart closes the previous frame itself, so one call to it per
 * frame is enough.
 */
#include "Engine/Platform/KROFRC.h"

#include "Engine/Platform/KROClock.h"

namespace KRO
{

bool FRC::Initialize()
{
    mFrameCount = 0;
    mMaxFps = 2000.0;
    mFps = 2000.0;
    mDt = 0.0005;
    mMinFrameTime = 0.0005;
    return true;
}

void FRC::FrameStart()
{
    if (mFrameCount == 0)
        mFrameCount = 1;
    else
        FrameEnd();
    mFrameStartTime = Now();
}

void FRC::FrameEnd()
{
    // The body runs at least once, so mDt is measured even with the limiter off.
    do
    {
        mDt = Now() - mFrameStartTime;
    } while (mbLimitFrameRate && mDt < mMinFrameTime);
    ++mFrameCount;
    mFps = 1.0 / mDt;
}

Stopwatch::Stopwatch()
{
    Reset();
}

float Stopwatch::GetElapsed() const
{
    return static_cast<float>(Now() - mStartTime) * mScale;
}

void Stopwatch::Reset()
{
    mStartTime = mTimeStamp = Now();
}

} // namespace KRO
