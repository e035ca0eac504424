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

// Recording mode: boxes are kept in a list and answered with `answer` (Ok boxes always get Ok).
void SetMessageBoxRecording(bool enabled, BoxAnswer answer = BoxAnswer::Ignore);
const std::vector<RecordedBox>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

} // namespace KRO
