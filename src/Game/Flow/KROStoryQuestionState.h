#pragma once
// "StoryModeCatQuestion": the story asks the player a question at an "Invitation" line of the left script.
// The invitation box shows the question with two answer rows; W, S (or pad 1's d-pad) move between them, the
// story confirm picks one, and the answer file of that question and row is played as a short exchange between
// Kai on the left and the answering speaker on the right. The last line played decides which script goes on
// (a line feed at its end: the right one). Every question asked moves "QuestionDialogueNum" on by one.
//
// Confirming with Space also moves past the first answer line in that same update (pad 1's A does not), and a
// "Menu" line flashes the corrupted menu for 1 s in place of a left line.
#include "Game/Flow/KRODialogueVersusStates.h"

#include <nlohmann/json.hpp>
#include <string>

namespace KRO
{

class State_StoryModeQuestion : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;

    // The question's text on the invitation box: questions 0 and 1 in English, Spanish and Basque; anything
    // else keeps the box's text.
    void ShowQuestion();
    // Row changes until a row is confirmed.
    void ChooseAnswer();
    // The answer file of the chosen row (when it exists); the first question is answered by "AI".
    void LoadAnswer();
    // One step of the exchange.
    void PlayAnswer();
    // The current answer line counts as played; a line feed at its end hands the turn to the other side.
    void NextAnswerLine();

    bool mbAnswerChosen = false;
    bool mbMenuShown = false;
    int32_t mQuestion = 0;
    int32_t mAnswer = 0;
    int32_t mLeftCount = 0;
    int32_t mRightCount = 0;
    int32_t mCharCount = 0;
    std::string mKeyPrefix = "Left_";
    nlohmann::json mAnswerDocument = nlohmann::json::object();
    std::string mAnswerLine;
};

} // namespace KRO
