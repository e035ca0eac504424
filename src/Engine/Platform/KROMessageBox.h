#pragma once
// Modal message boxes of the program. Tests switch the boxes to a recording mode that answers at once,
// so no test ever waits on a box.
#include <string>
#include <vector>

namespace KRO
{

enum class BoxButtons
{
    Ok,
    AbortRetryIgnore,
};

enum class BoxAnswer
{
    Ok,
    Abort,
    Retry,
    Ignore,
};

struct RecordedBox
{
    std::string mCaption;
    std::string mText;
};

// Shows a box (through SDL when a display is there, on stderr otherwise) and returns the chosen button.
// Without a display the default answer is Ignore for Abort/Retry/Ignore boxes and Ok otherwise.
// The time the box stays open is left out of the current frame (the frame-rate controller's start stamp
// moves on by it), so a box answered mid-frame does not become one long frame.
BoxAnswer ShowMessageBox(const std::string& caption, const std::string& text, BoxButtons buttons);

// Shows each box in a copy of this program started for it (see RunMessageBoxHelper), so a quit request
// (KROQuitSignal.h) closes an open box at once. Only a program whose main() hands the helper call to
// RunMessageBoxHelper may switch this on; without it boxes are shown in-process. While a quit is requested
// no box is shown and the default answer is given; a box closed by the window manager requests a quit.
void EnableMessageBoxHelper();
// True when this process was started to show one box: main() then returns RunMessageBoxHelper at once.
bool IsMessageBoxHelperCall(int argc, char** argv);
// Shows the box the arguments describe and returns its exit status (the button, or a failure code).
int RunMessageBoxHelper(int argc, char** argv);

// Recording mode: boxes are kept in a list and answered with `answer` (Ok boxes always get Ok).
void SetMessageBoxRecording(bool enabled, BoxAnswer answer = BoxAnswer::Ignore);
const std::vector<RecordedBox>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

} // namespace KRO
