// The frame clock on a driven time source: limiter, stalls, the first frames, and stopwatches.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace KRO;

namespace
{

// Time moves only when a test says so: each reading returns the current value, then adds the step.
double gNow = 0.0;
// Zero freezes time, so a measured frame is exact. A limited frame that is still too short needs a
// step above zero, because only further readings can then bring time up to the minimum.
double gStep = 0.0;
// Tells a plain measurement (one reading) from a wait (several readings).
int gReadings = 0;
double DrivenClock()
{
    ++gReadings;
    const double t = gNow;
    gNow += gStep;
    return t;
}

class FrcTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        gNow = 1000.0;
        gStep = 0.0;
        gReadings = 0;
        // The driven source goes in before the FRC is fetched and initialized, so any stamp taken
        // there already comes from the value 1000.0.
        SetClockSource(&DrivenClock);
        mFrc = GetInstance<FRC>();
        mFrc->Initialize();
    }
    void TearDown() override
    {
        // Null puts the real clock back; the source is global and would otherwise stay driven for
        // later tests.
        SetClockSource(nullptr);
        EngineTest::TearDown();
    }
    FRC* mFrc = nullptr;
};

TEST_F(FrcTest, ConstructionAndInitialize)
{
    // SetUp has already initialized its FRC, so the singletons are dropped to get one that shows
    // the constructor's own values. mFrc still points at the former object and is not used in this
    // test after this.
    DeleteAllSingletons();
    FRC* fresh = GetInstance<FRC>();
    EXPECT_FLOAT_EQ(fresh->mTimeScale, 1.0f);
    EXPECT_TRUE(fresh->mbLimitFrameRate);

    // Initialize leaves the limiter flag and the time scale alone.
    fresh->mbLimitFrameRate = false;
    fresh->mTimeScale = 0.5f;
    fresh->mFrameCount = 17;
    EXPECT_TRUE(fresh->Initialize());
    EXPECT_EQ(fresh->mFrameCount, 0);
    EXPECT_DOUBLE_EQ(fresh->mMaxFps, 2000.0);
    EXPECT_DOUBLE_EQ(fresh->mFps, 2000.0);
    EXPECT_DOUBLE_EQ(fresh->mDt, 0.0005);
    EXPECT_DOUBLE_EQ(fresh->mMinFrameTime, 0.0005);
    EXPECT_FALSE(fresh->mbLimitFrameRate);
    EXPECT_FLOAT_EQ(fresh->mTimeScale, 0.5f);
}

TEST_F(FrcTest, FrameEndMeasuresAndWaitsOnlyWhileLimited)
{
    struct Case
    {
        const char* mTitle;
        bool mLimited;
        double mWork;  // seconds between the frame stamp and FrameEnd
        double mDtLow; // expected bounds of the measured frame
        double mDtHigh;
        bool mOneReading; // FrameEnd read the clock exactly once
    };
    // Ten microseconds for each reading. In the first case the first reading shows 0.0001 s, and
    // about forty more are needed to reach 0.0005 s. The wait can overshoot by at most one step,
    // which is where the upper bound of that case comes from.
    constexpr double step = 0.00001;
    const Case cases[] = {
        {"limited, 0.1 ms of work", true, 0.0001, 0.0005, 0.0005 + step + 1e-9, false},
        {"unlimited, 0.1 ms of work", false, 0.0001, 0.0001 - 1e-9, 0.0001 + 1e-9, true},
        {"limited, 3 s stall", true, 3.0, 3.0 - 1e-9, 3.0 + 1e-9, true},
        {"unlimited, 3 s stall", false, 3.0, 3.0 - 1e-9, 3.0 + 1e-9, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTitle);
        mFrc->Initialize();
        mFrc->mbLimitFrameRate = c.mLimited;
        gStep = 0.0;
        // Stamped by hand rather than through FrameStart, so that no reading is spent and the work
        // time is exactly mWork.
        mFrc->mFrameStartTime = gNow;
        gNow += c.mWork;
        gStep = step;
        // Initialize may have read the clock too; only the readings of FrameEnd are to be counted.
        gReadings = 0;
        mFrc->FrameEnd();
        EXPECT_GE(mFrc->mDt, c.mDtLow);
        EXPECT_LE(mFrc->mDt, c.mDtHigh);
        EXPECT_DOUBLE_EQ(mFrc->mFps, 1.0 / mFrc->mDt);
        EXPECT_EQ(mFrc->mFrameCount, 1);
        if (c.mOneReading)
        {
            EXPECT_EQ(gReadings, 1);
        }
        else
        {
            EXPECT_GT(gReadings, 1);
        }
    }
}

// A long frame is neither clamped nor smoothed: 3 s gives a delta of 3 and a rate of 1/3.
TEST_F(FrcTest, StallIsReportedWhole)
{
    mFrc->mFrameStartTime = gNow;
    gNow += 3.0;
    mFrc->FrameEnd();
    EXPECT_NEAR(mFrc->mDt, 3.0, 1e-9);
    EXPECT_NEAR(mFrc->mFps, 0.3333, 1e-4);
}

TEST_F(FrcTest, LimitedFpsNeverExceedsTheCap)
{
    mFrc->mFrameStartTime = gNow;
    // No work is added here, so the readings run 0, 0.0001, 0.0002 and so on from the stamp, and
    // the frame may end only once they reach 0.0005, which keeps the rate at 1 / 0.0005 = 2000 or
    // below.
    gStep = 0.0001;
    mFrc->FrameEnd();
    EXPECT_GE(mFrc->mDt, 0.0005);
    EXPECT_LE(mFrc->mFps, 2000.0);
}

// The first FrameStart after Initialize has no earlier stamp to measure from, so it leaves the
// initial delta in place. Each later call measures from the stamp of the call before and then
// moves the stamp: 1000.02 - 1000.0 = 0.02 s, or 50 frames a second.
TEST_F(FrcTest, FrameStartFirstStampsThenMeasures)
{
    EXPECT_EQ(mFrc->mFrameCount, 0);
    mFrc->FrameStart();
    EXPECT_EQ(mFrc->mFrameCount, 1);
    EXPECT_DOUBLE_EQ(mFrc->mFrameStartTime, 1000.0);
    EXPECT_DOUBLE_EQ(mFrc->mDt, 0.0005); // nothing measured yet

    gNow = 1000.02;
    mFrc->FrameStart();
    EXPECT_EQ(mFrc->mFrameCount, 2);
    EXPECT_NEAR(mFrc->mDt, 0.02, 1e-9);
    EXPECT_NEAR(mFrc->mFps, 50.0, 1e-6);
    EXPECT_DOUBLE_EQ(mFrc->mFrameStartTime, 1000.02);
}

TEST_F(FrcTest, StopwatchIgnoresTheTimeScale)
{
    Stopwatch watch;
    EXPECT_DOUBLE_EQ(watch.mStartTime, 1000.0);
    EXPECT_DOUBLE_EQ(watch.mTimeStamp, 1000.0);
    EXPECT_FLOAT_EQ(watch.mScale, 1.0f);

    // The clock's scale must not reach the stopwatch; only its own mScale counts. Two seconds
    // pass, so it reads 2.0 at scale 1 and 2.0 * 0.5 = 1.0 after the change below.
    mFrc->mTimeScale = 0.5f;
    gNow = 1002.0;
    EXPECT_FLOAT_EQ(watch.GetElapsed(), 2.0f);
    watch.mScale = 0.5f;
    EXPECT_FLOAT_EQ(watch.GetElapsed(), 1.0f);

    watch.Reset();
    EXPECT_FLOAT_EQ(watch.GetElapsed(), 0.0f);
    EXPECT_DOUBLE_EQ(watch.mStartTime, 1002.0);
    EXPECT_DOUBLE_EQ(watch.mTimeStamp, 1002.0);
}

TEST_F(FrcTest, OwnerResetOfTheStampsReadsZero)
{
    Stopwatch watch;
    gNow = 1005.0;
    // Code that owns a stopwatch may restart it by writing both stamps with the same reading,
    // without calling Reset.
    watch.mStartTime = watch.mTimeStamp = Now();
    EXPECT_FLOAT_EQ(watch.GetElapsed(), 0.0f);
}

// Coarse checks on the real clock: only bounds that a loaded machine cannot break.
TEST(RealClock, AdvancesAndLimiterHoldsTheMinimumFrame)
{
    // This test has no fixture, so it selects the real clock itself.
    SetClockSource(nullptr);
    const double before = Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double after = Now();
    // One millisecond of slack for the clock's granularity. There is no upper bound, because a
    // sleep may last much longer on a busy machine.
    EXPECT_GE(after - before, 0.009);

    FRC frc;
    frc.Initialize();
    frc.mFrameStartTime = Now();
    frc.FrameEnd();
    EXPECT_GE(frc.mDt, 0.0005);
    EXPECT_LE(frc.mFps, 2000.0);

    Stopwatch watch;
    const float elapsed = watch.GetElapsed();
    EXPECT_GE(elapsed, 0.0f);
    EXPECT_LT(elapsed, 1.0f);
}

} // namespace
