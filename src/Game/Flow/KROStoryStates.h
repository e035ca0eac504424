#pragma once
// The story states of the dialogue screen (DialogueManager, "GameMode" 2): the left and right script states,
// the welcome screen, the phrase of a background step, the screens after a won or lost story fight and the
// end screen.
//
// The scripts are played line by line from "Dialogue_0" up: a line is typed one byte per 0.05 s, the story
// confirm (Space pressed, pad 1 A) moves to the next line even while it is being typed, and a line ending in
// a line feed hands the turn to the other side. The left script also carries the commands "Welcome",
// "Invitation", "GameStart" (anywhere in the line) and "GameEnd"; the right script switches its speaker with
// "Name:<speaker>:<mood>". Where each script stands lives in "LeftDialogueNum" and "RightDialogueNum", written
// whenever a script state is left, so the story goes on in the dialogue scene that follows a fight.
//
// The left, right and welcome states can open the pause menu (Escape pressed, pad 1 Start); a state entered
// while DialogueManager::mReturnState is set comes back from that menu: it clears the name and carries on where
// it stopped, and a state left towards the menu keeps its place the same way.
#include "Engine/Logic/KROState.h"
#include "Game/Flow/KRODialogueVersusStates.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace KRO
{

class GameObject;
class SkeletonAnimComp;
class TransformComp;

// What the left and right script states share.
class StoryScriptState : public DialogueState
{
  public:
    int32_t mLineIndex = 0;
    int32_t mLastIndex = 0;
    int32_t mCharCount = 0;
    std::string mLine;

  protected:
    // True when the state is being left towards the pause menu.
    bool Pausing() const;
    // The line "Dialogue_<index>" of `script`, or nothing.
    static bool LineAt(const nlohmann::json& script, int32_t index, std::string& line);
    // After the line index moved on: a step of `steps` advances the background and asks for the phrase.
    void CheckBackgroundStep(const std::set<int>& steps);
    // The common update: pause request, skipping missing keys, `handle` for lines that are not shown, then
    // the typing and the confirm. `other` is the state a line ending in a line feed hands over to.
    template <typename Handle>
    void PlayScript(const nlohmann::json& script, const std::set<int>& steps, const char* self, const char* other,
                    Handle handle);
    // Moves on to the next line (see the left and right states).
    void NextLine(const std::set<int>& steps, const char* other);
};

class State_StoryModeLeftDialogue : public StoryScriptState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    // The commands: "Welcome", "Invitation", any line holding "GameStart", "GameEnd". True (and the line index
    // moved on) when the line was one.
    bool HandleCommandLine();
    // A "GameStart" line: where the story resumes, the right speaker to show afterwards, and the next fight of
    // the story's table by MainEngine::mStoryProgress (0 Yokai "BGYokai", 1 Moth "BGMoth", 2 Mafia "BGMafia",
    // 3 Cat "BGCat", each at difficulty 0 to 3 in the corrupted skin; none after the fourth).
    void StartStoryFight();
};

class State_StoryModeRightDialogue : public StoryScriptState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    // A "Name:" line switches the speaker; true (and the line index moved on) when the line was one.
    bool HandleNameLine();
    // The right name box and portrait for a speaker ("KittyAI", "Deborah", "Aira", "Zero", "Aylo",
    // "AiraCorrupted"); any other speaker changes nothing.
    void SetSpeaker(const std::string& speaker, const std::string& mood);
};

class State_StoryModeWelcome : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;

    SkeletonAnimComp* mLoadingAnimation = nullptr;
    float mAnimationLength = -1.0f;
    std::string mWelcomeText;
    int32_t mCharCount = 0;
    bool mbLoadingHidden = false;
};

class State_StoryModeFrases : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;

    int32_t mCharCount = 0;
};

// The first state after a won story fight: "MISSION COMPLETE" for 3 s with the music paused, then the
// dialogue screen starts again and the story goes on.
class State_StoryWin : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;

    float mWait = 3.0f;

  protected:
    // The object shown, and where the wait leads.
    virtual GameObject* Card() const;
    virtual void Done();
};

// The first state after a lost story fight: "GAME OVER" for 3 s, then the main menu.
class State_StoryLoose : public State_StoryWin
{
  protected:
    GameObject* Card() const override;
    void Done() override;
};

class State_StoryEndScreen : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;

    TransformComp* mCameraTransform = nullptr;
    nlohmann::json mPhrases = nlohmann::json::object();
    std::string mLine;
    bool mbZoomDone = false;
    int32_t mCharCount = 0;
    int32_t mLineIndex = 0;
};

} // namespace KRO
