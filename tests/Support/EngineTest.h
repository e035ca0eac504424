#pragma once
// The set-up every engine test shares: no singleton of an earlier test survives, message boxes are answered
// at once and recorded, and reports are recorded, so a test can read what the engine said. EngineReset does
// it for a fixture that already derives from something else; EngineTest is the fixture itself.
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KROTest
{

// Starts recording and deletes every singleton on Begin; deletes them again and stops recording on End (or
// when the object goes, should a test stop early).
class EngineReset
{
  public:
    EngineReset() = default;
    EngineReset(const EngineReset&) = delete;
    EngineReset& operator=(const EngineReset&) = delete;
    ~EngineReset() { End(); }

    void Begin(KRO::BoxAnswer answer = KRO::BoxAnswer::Ignore)
    {
        KRO::SetMessageBoxRecording(true, answer);
        KRO::ClearRecordedMessageBoxes();
        KRO::SetReportRecording(true);
        KRO::ClearRecordedReports();
        KRO::DeleteAllSingletons();
        mActive = true;
    }
    void End()
    {
        if (!mActive)
            return;
        KRO::DeleteAllSingletons();
        KRO::ClearRecordedMessageBoxes();
        KRO::SetMessageBoxRecording(false);
        KRO::ClearRecordedReports();
        KRO::SetReportRecording(false);
        mActive = false;
    }

  private:
    bool mActive = false;
};

// The reports of one area, in order, as their texts.
inline std::vector<std::string> ReportsOf(const std::string& area)
{
    std::vector<std::string> texts;
    for (const KRO::RecordedReport& report : KRO::RecordedReports())
        if (report.mArea == area)
            texts.push_back(report.mText);
    return texts;
}

class EngineTest : public ::testing::Test
{
  protected:
    void SetUp() override { mEngine.Begin(); }
    void TearDown() override { mEngine.End(); }

    EngineReset mEngine;
};

} // namespace KROTest
