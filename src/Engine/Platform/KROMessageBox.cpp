#include "Engine/Platform/KROMessageBox.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace KRO
{

namespace
{
bool gRecording = false;
BoxAnswer gRecordedAnswer = BoxAnswer::Ignore;
std::vector<RecordedBox> gRecorded;

bool RecordingFromEnvironment()
{
    // The test harness sets this for every test process, so boxes raised before a test can switch
    // the mode (static initialisers, death-test children) never block either.
    static const bool fromEnv = std::getenv("KRO_TEST") != nullptr;
    return fromEnv;
}

// The time a modal box stays open is not frame time: without this, answering a check box mid-frame turns
// into one giant step for every system that integrates the frame time. Only an existing controller is
// touched; a box never creates one.
void ExcludeFromFrame(double seconds)
{
    if (seconds <= 0.0)
        return;
    if (FRC* frc = FindInstance<FRC>())
        frc->mFrameStartTime += seconds;
}

BoxAnswer AskUser(const std::string& caption, const std::string& text, BoxButtons buttons)
{
    if (gRecording || RecordingFromEnvironment())
    {
        gRecorded.push_back({caption, text});
        Report("Message box", "[%s] %s", caption.c_str(), text.c_str());
        if (buttons == BoxButtons::Ok)
            return BoxAnswer::Ok;
        return gRecording ? gRecordedAnswer : BoxAnswer::Ignore;
    }

    Report("Message box", "%s\n%s", caption.c_str(), text.c_str());
    SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    SDL_MessageBoxButtonData ariButtons[] = {
        {0, 1, "Abort"},
        {0, 2, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 3, "Ignore"}};
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.title = caption.c_str();
    data.message = text.c_str();
    if (buttons == BoxButtons::Ok)
    {
        data.numbuttons = 1;
        data.buttons = okButtons;
    }
    else
    {
        data.numbuttons = 3;
        data.buttons = ariButtons;
    }
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Ignore;
    switch (pressed)
    {
    case 1:
        return BoxAnswer::Abort;
    case 2:
        return BoxAnswer::Retry;
    case 3:
        return BoxAnswer::Ignore;
    default:
        return BoxAnswer::Ok;
    }
}
} // namespace

BoxAnswer ShowMessageBox(const std::string& caption, const std::string& text, BoxButtons buttons)
{
    const double opened = Now();
    const BoxAnswer answer = AskUser(caption, text, buttons);
    ExcludeFromFrame(Now() - opened);
    return answer;
}

void SetMessageBoxRecording(bool enabled, BoxAnswer answer)
{
    gRecording = enabled;
    gRecordedAnswer = answer;
}

const std::vector<RecordedBox>& RecordedMessageBoxes()
{
    return gRecorded;
}

void ClearRecordedMessageBoxes()
{
    gRecorded.clear();
}

} // namespace KRO
