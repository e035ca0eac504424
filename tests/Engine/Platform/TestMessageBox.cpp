// Message boxes in recording mode, and the time a box stays open being left out of the frame.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROMessageBox.h"

#include <gtest/gtest.h>

using namespace KRO;

namespace
{

// Every reading is one second later than the one before: a box "stays open" exactly one second.
double gNow = 0.0;
double SecondPerReading()
{
    const double t = gNow;
    gNow += 1.0;
    return t;
}

class MessageBoxTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DeleteAllSingletons();
        gNow = 100.0;
        SetClockSource(&SecondPerReading);
        ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        SetMessageBoxRecording(false);
        ClearRecordedMessageBoxes();
        DeleteAllSingletons();
    }
};

TEST_F(MessageBoxTest, RecordingAnswersAtOnceAndKeepsTheBox)
{
    struct Case
    {
        BoxButtons mButtons;
        BoxAnswer mConfigured;
        BoxAnswer mExpected;
    };
    const Case cases[] = {
        {BoxButtons::AbortRetryIgnore, BoxAnswer::Ignore, BoxAnswer::Ignore},
        {BoxButtons::AbortRetryIgnore, BoxAnswer::Retry, BoxAnswer::Retry},
        {BoxButtons::AbortRetryIgnore, BoxAnswer::Abort, BoxAnswer::Abort},
        {BoxButtons::Ok, BoxAnswer::Abort, BoxAnswer::Ok}, // a box with one button has one answer
    };
    for (const Case& c : cases)
    {
        SetMessageBoxRecording(true, c.mConfigured);
        EXPECT_EQ(ShowMessageBox("Caption", "Body", c.mButtons), c.mExpected);
    }
    ASSERT_EQ(RecordedMessageBoxes().size(), 4u);
    EXPECT_EQ(RecordedMessageBoxes()[3].mCaption, "Caption");
    EXPECT_EQ(RecordedMessageBoxes()[3].mText, "Body");
}

TEST_F(MessageBoxTest, TimeInTheBoxIsLeftOutOfTheFrame)
{
    FRC* frc = GetInstance<FRC>();
    frc->Initialize();
    frc->mFrameStartTime = 50.0;
    SetMessageBoxRecording(true, BoxAnswer::Ignore);
    ShowMessageBox("ASSERT FAILED!", "x", BoxButtons::AbortRetryIgnore);
    EXPECT_DOUBLE_EQ(frc->mFrameStartTime, 51.0);
}

TEST_F(MessageBoxTest, BoxWithoutFrameClockCreatesNone)
{
    SetMessageBoxRecording(true, BoxAnswer::Ignore);
    ShowMessageBox("Error", "x", BoxButtons::Ok);
    EXPECT_TRUE(SingletonRegistry().empty());
}

} // namespace
