/*
 * Plays one question and its answer as a small script of its own. LogicEnter resets the counters
 * and shows the box; an update first looks for a choice, then advances the exchange, and
 * mbAnswerChosen keeps the two apart. The answer document holds lines keyed "Left_N" and
 * "Right_N", with a separate counter for either side, so a turn resumes where that side stopped.
 * When the counters together reach the document's size, control returns to one of the two script
 * states.
 */
#include "Game/Flow/KROStoryQuestionState.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/Flow/KRODialogueFiles.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROFlowInput.h"
#include "Game/Flow/KROInvitationBox.h"

#include <filesystem>
#include <system_error>

namespace KRO
{

namespace
{

constexpr float kAnswerLeftX = -280.0f, kAnswerLeftY = -290.0f, kAnswerZ = 15.0f;
constexpr float kAnswerRightX = -630.0f, kAnswerRightY = -270.0f;

json& Settings()
{
    return GetInstance<MainEngine>()->mSettings;
}

bool EndsWithLineFeed(const std::string& line)
{
    return !line.empty() && line.back() == '\n';
}

const char* const kQuestions[2][3] = {
    {"Invitation to a private \n room", "Invitacion a una \n sala privada", "Gela pribatu baterako \n gonbidapena"},
    {"Aira challenges you to \n a battle", "Aira te desafia a una \n batalla",
     "Airak borroka batera \n desafiatzen zaitu"},
};

} // namespace

void State_StoryModeQuestion::LogicEnter()
{
    // Back from the pause menu, the chosen row, counters and half-typed line have to survive, so
    // none of the set-up below may run again.
    if (Resuming())
        return;
    DialogueManager* m = Manager();
    m->ShowRightSpeaker(false);
    m->ShowLeftSpeaker(false);
    mQuestion = ReadSettingInt(Settings(), "QuestionDialogueNum", 0);
    m->ClearText();
    mKeyPrefix = "Left_";
    mbAnswerChosen = false;
    mbMenuShown = false;
    mLeftCount = mRightCount = 0;
    mCharCount = 0;
    mAnswer = 0;
    ShowQuestion();
    DialogueManager::Show(m->mInvitationBoxObject, true);
    if (m->mInvitationBox)
        m->mInvitationBox->PlaceOnRow(0);
}

void State_StoryModeQuestion::LogicUpdate()
{
    DialogueManager* m = Manager();
    ChooseAnswer();
    PlayAnswer();
    // PlayAnswer stands still while the menu is up, so this wait is what lets the exchange go on.
    if (mbMenuShown && m->Wait(1.0f))
    {
        DialogueManager::Show(m->mCorruptedMenu, false);
        mbMenuShown = false;
    }
    // Only Escape: pad 1's Start belongs to the box here.
    if (FlowInput::KeyPressed(kVkEscape))
        m->RequestPause("StoryModeCatQuestion");
}

void State_StoryModeQuestion::LogicExit()
{
    DialogueManager* m = Manager();
    // A pause leaves through here too; counting it would skip to the next question when the player
    // comes back.
    if (!m->mReturnState.empty())
        return;
    m->ShowLeftSpeaker(false);
    m->ClearText();
    m->ShowRightSpeaker(false);
    ++mQuestion;
    Settings()["QuestionDialogueNum"] = mQuestion;
}

void State_StoryModeQuestion::ShowQuestion()
{
    DialogueManager* m = Manager();
    const int language = ReadSettingInt(Settings(), "Language", 0);
    if (m->mInvitationText && mQuestion >= 0 && mQuestion < 2 && language >= 0 && language < 3)
        m->mInvitationText->SetText(kQuestions[mQuestion][language]);
}

void State_StoryModeQuestion::ChooseAnswer()
{
    using namespace FlowInput;
    if (mbAnswerChosen)
        return;
    if (KeyPressed('W') || PadPressed(0, XINPUT_GAMEPAD_DPAD_UP) || KeyPressed('S') ||
        PadPressed(0, XINPUT_GAMEPAD_DPAD_DOWN))
    {
        // With two rows, up and down are the same step: 0 becomes 1 and 1 becomes 0.
        mAnswer = (mAnswer + 1) % 2;
        return;
    }
    if (!DialogueManager::StoryConfirm())
        return;
    DialogueManager* m = Manager();
    LoadAnswer();
    if (mQuestion == 0)
    {
        const int background = ReadSettingInt(Settings(), "BackgroundID", 0) + 1;
        Settings()["BackgroundID"] = background;
        m->SetBackground(background);
        DialogueManager::Show(m->mBedroom, true);
    }
    m->PlaceText(kAnswerLeftX, kAnswerLeftY, kAnswerZ);
    m->ShowLeftSpeaker(true);
    mbAnswerChosen = true;
}

void State_StoryModeQuestion::LoadAnswer()
{
    DialogueManager* m = Manager();
    if (mQuestion == 0)
    {
        m->SetRightName("AI", 0.4f);
        if (m->mRightPortrait)
            m->mRightPortrait->SetEnabled(false);
    }
    const std::string path = DialogueFiles::OrEnglish(
        DialogueFiles::AnswerPath(mQuestion, mAnswer, ReadSettingInt(Settings(), "Language", 0)),
        DialogueFiles::AnswerPath(mQuestion, mAnswer, 0));
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ignored;
    // A row without an answer file keeps what was loaded before.
    if (std::filesystem::is_regular_file(path, ignored))
        mAnswerDocument = DialogueFiles::LoadScript(path);
}

void State_StoryModeQuestion::PlayAnswer()
{
    if (!mbAnswerChosen || mbMenuShown)
        return;
    DialogueManager* m = Manager();
    // Example: "Left_0", "Left_1" ending in a line feed and "Right_0" make three entries, so the
    // exchange ends at counts 2 and 1. mAnswerLine still holds the last line then, and its ending
    // picks the script.
    if (mLeftCount + mRightCount >= static_cast<int32_t>(mAnswerDocument.size()))
    {
        mMachine->ChangeState(EndsWithLineFeed(mAnswerLine) ? "StoryModeCatRight" : "StoryModeCatLeft");
        return;
    }
    const int32_t count = mKeyPrefix == "Left_" ? mLeftCount : mRightCount;
    auto line = DialogueFiles::Line(mAnswerDocument, mKeyPrefix + std::to_string(count));
    if (!line)
    {
        // Cleared first because NextAnswerLine reads the line's end: an old line feed would hand
        // the turn over a second time. The gap still counts for the current side, so the total can
        // reach the document's size.
        mAnswerLine.clear();
        NextAnswerLine();
        return;
    }
    mAnswerLine = *line;
    if (FlowInput::KeyPressed(kVkSpace) || (FlowInput::PadPressed(0, XINPUT_GAMEPAD_A) && mCharCount > 0) ||
        mCharCount > static_cast<int32_t>(mAnswerLine.size()))
    {
        NextAnswerLine();
        return;
    }
    if (mAnswerLine == "Menu")
    {
        DialogueManager::Show(m->mCorruptedMenu, true);
        ++mLeftCount;
        mCharCount = 0;
        mbMenuShown = true;
        return;
    }
    // The confirm is looked at after TypeLine reports true, so this path does not cut a line
    // short.
    if (m->TypeLine(mAnswerLine, mCharCount) && DialogueManager::StoryConfirm())
        NextAnswerLine();
}

void State_StoryModeQuestion::NextAnswerLine()
{
    DialogueManager* m = Manager();
    m->ClearText();
    mCharCount = 0;
    const bool fromLeft = mKeyPrefix == "Left_";
    if (fromLeft)
        ++mLeftCount;
    else
        ++mRightCount;
    if (!EndsWithLineFeed(mAnswerLine))
        return;
    if (fromLeft)
    {
        mKeyPrefix = "Right_";
        m->PlaceText(kAnswerRightX, kAnswerRightY, kAnswerZ);
        m->ShowRightSpeaker(true);
        // ShowRightSpeaker runs first and the portrait is switched off after it, as the first
        // question's "AI" speaks without one.
        if (mQuestion == 0 && m->mRightPortrait)
            m->mRightPortrait->SetEnabled(false);
        m->ShowLeftSpeaker(false);
    }
    else
    {
        mKeyPrefix = "Left_";
        m->PlaceText(kAnswerLeftX, kAnswerLeftY, kAnswerZ);
        m->ShowRightSpeaker(false);
        m->ShowLeftSpeaker(true);
    }
}

} // namespace KRO
