#pragma once
// DialogueManager: the dialogue screen of the scenes "FixedLobby" and "CorruptedLobby". Before a versus fight
// the two chosen characters stand as portraits with their names, the left one speaks a taunt, the right one
// answers, and the chosen stage loads; after the fight the left one speaks one line about the result and the
// game returns to the main menu. The story mode ("GameMode" 2) runs on the same component and its objects.
//
// Scene objects it relies on (looked up space by space, first match): NAME "Camera", NAME "Text" (a
// TextRenderable for the line), TAGS "LUser" and "RUser" (portrait Renderables), TAGS "LIcon" and "RIcon"
// (TextRenderable name boxes), NAME "BlackBG" (the overlay; made when the scene has none). The object holding
// the manager carries TAG "InGameStateManager" in the space "Main", where the in-dialogue menus find it.
//
// OnCreate reads the settings ("GameState", "Winner", "Looser", "Player1", "Player2", "GameMode", "Language")
// and sets the portraits, names and lines. LateInitialize instances the screen's archetypes, hidden, and
// builds the states into the first machine, entering "SetupDialogue".
//
// Every wait of every state adds the unscaled frame time to the one shared clock mTimer, which a state sets
// back to 0 only when its own wait completes: time left over from a skipped wait carries into the next one.
#include "Engine/Logic/KROLogicComp.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace KRO
{

class GameObject;
class InvitationBox;
class Renderable;
class StateButton;
class TextRenderable;
class Texture;
class TransformComp;
template <typename T> class TResource;

class DialogueManager : public LogicComp
{
    KRO_RTTI(DialogueManager, LogicComp)
  public:
    // The lines shown when a script (or its key) is missing; the trailing blanks belong to them.
    static constexpr const char* kBuiltInLeftLine = "Do I look scary to you? ";
    static constexpr const char* kBuiltInRightLine = "We already won.\nThere is no escape this time. ";
    static constexpr const char* kBuiltInEndLine = "Are you scared now? ";

    // Sides of mSidePortraits.
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    // Where the text sits while the left or the right speaker talks.
    static constexpr float kLeftTextX = -280.0f, kLeftTextY = -250.0f, kLeftTextZ = 8.0f;
    static constexpr float kRightTextX = -630.0f, kRightTextY = -270.0f, kRightTextZ = 15.0f;
    static constexpr float kOverlayZ = 19.0f;

    DialogueManager();
    ~DialogueManager() override = default;

    // Clock and reveal index to 0, the after-fight state from the settings, then SetupPortraits.
    void OnCreate() override;
    // The archetypes, the story set-up in story mode, the invitation references and BuildStates.
    void LateInitialize() override;

    // Name boxes, portraits, names and lines of both sides by the settings (the rules are in the source).
    void SetupPortraits();
    // The character's portraits into mSidePortraits[side], then its versus lines by "Language".
    void LoadCharacterLines(int character, int side);
    // Side 0 takes "Neutral_Left" and, after a fight, "Loose" (Player 2 won) or "Win" (Player 1 won); side 1
    // takes "Neutral_Right". Keys the script lacks keep the lines as they are.
    void ReadVersusLines(const nlohmann::json& script, int side);
    // The states of the screen into the first machine; the machine is then reset into the first state.
    void BuildStates();

    // The portrait of a side in a mood, or null when that side has none.
    TResource<Texture>* SidePortrait(int side, const std::string& mood) const;
    // "Neutral" before a fight; after it "Win" when Player 2 lost, else "Loose" (both sides).
    std::string CurrentMood() const;

    // Story --------------------------------------------------------------------------------------------------
    // Bedroom picture and phrase of a background step (0 "CatBedroom.png", 1 "YokaiBedroom.png",
    // 2 "MothBedroom.png" with the invitation phrase, then the left speaker; 3 "MafiaBedroom.png" with the same
    // phrase, then the right speaker; 4 "CatBedroom.png" with the invitations-sent phrase, then the right
    // speaker). Phrases exist in English, Spanish and Basque; other languages keep the phrase as it was. Any
    // other index changes nothing.
    void SetBackground(int index);
    // The story speakers' portraits: "Aira", "Deborah", "Aylo" and "Zero" in the three moods.
    void LoadSpeakerPortraits();
    // The right name box shows Zero or Aira (name scale 0.4) with that speaker's portrait of the mood.
    void ShowSpeakerZero(const std::string& mood);
    void ShowSpeakerAira(const std::string& mood);
    // The in-dialogue menus of the story, instanced hidden and unsaved with their menu managers disabled, and
    // the "Resume" button. Archetypes that are not there are left out.
    void CreateInGameMenus();
    // The story's typing rule: one more byte of `line` when mTimer has reached 0.05 s (mTimer back to 0), else
    // the frame time is added. True when the text equals the line.
    bool TypeLine(const std::string& line, int32_t& charCount);
    // The story confirm: Space pressed this frame, or A newly pressed on pad 1.
    static bool StoryConfirm();
    // Opens the pause menu over the story state `returnTo` (mReturnState); nothing when the screen has no
    // pause menu object, so a story state is never left waiting for a menu that is not there.
    void RequestPause(const std::string& returnTo);
    // The right portrait's and name box's shown speaker name and scale.
    void SetRightName(const std::string& name, float scale);

    // Shared steps of the states ------------------------------------------------------------------------------
    // The wait rule: below `seconds` the frame time is added to mTimer and false returned; otherwise mTimer
    // goes back to 0 and true is returned.
    bool Wait(float seconds);
    // Appends the next byte of `line` to the text, one per call, while the text differs from it. True when the
    // text equals the line (an empty line at once).
    bool Reveal(const std::string& line);
    // The versus skip input: Space down (held counts), or A newly pressed on a connected pad 1 or 2.
    static bool ConfirmHeld();
    // Empties the text.
    void ClearText();
    // Places the text object.
    void PlaceText(float x, float y, float z);
    // Shows or hides an object; null is ignored.
    static void Show(GameObject* object, bool shown);
    // Shows or hides a side's speaker: its portrait and its name.
    void ShowLeftSpeaker(bool shown);
    void ShowRightSpeaker(bool shown);
    // The overlay's alpha (0 to 1); 0 without an overlay.
    float OverlayAlpha() const;
    void SetOverlayAlpha(float alpha);
    // The scene the exit requests: "MainMenu" after a fight, else the stage of "Map" (0 "BGYokai", 1 "BGMoth",
    // 2 "BGCat", 3 "BGMafia"; any other value "BGYokai").
    std::string ExitSceneName() const;
    // The first object with that tag (FindByTag) or name (FindObject), space by space; null when none.
    static GameObject* FindTagged(const std::string& tag);
    static GameObject* FindNamed(const std::string& name);
    // Sets a transform's depth and keeps the draw order in step when its renderable is already listed.
    static void SetDepth(TransformComp* transform, Renderable* renderable, float z);

    // References -------------------------------------------------------------------------------------------
    TransformComp* mCameraTransform = nullptr;
    GameObject* mOverlayObject = nullptr;
    TransformComp* mOverlayTransform = nullptr;
    Renderable* mOverlay = nullptr;
    int32_t mCharIndex = 0;
    GameObject* mTextObject = nullptr;
    TransformComp* mTextTransform = nullptr;
    TextRenderable* mText = nullptr;

    std::string mLeftLine = kBuiltInLeftLine;
    std::string mRightLine = kBuiltInRightLine;
    std::string mLeftEndLine = kBuiltInEndLine;
    nlohmann::json mStoryLeft = nlohmann::json::object();
    nlohmann::json mStoryRight = nlohmann::json::object();

    GameObject* mLeftPortraitObject = nullptr;
    Renderable* mLeftPortrait = nullptr;
    TextRenderable* mLeftName = nullptr;
    GameObject* mRightPortraitObject = nullptr;
    Renderable* mRightPortrait = nullptr;
    TextRenderable* mRightName = nullptr;

    // Instanced archetypes, owned by the scene.
    GameObject* mInvitationBoxObject = nullptr;
    GameObject* mCorruptedMenu = nullptr;
    GameObject* mLoadingScreen = nullptr;
    GameObject* mBlackScreen = nullptr;
    GameObject* mBedroom = nullptr;
    Renderable* mBedroomRenderable = nullptr;
    TextRenderable* mInvitationText = nullptr;
    InvitationBox* mInvitationBox = nullptr;
    GameObject* mMissionComplete = nullptr;
    GameObject* mGameOver = nullptr;

    // The in-dialogue menus of the story and the state the pause menu returns to.
    GameObject* mMenus[7] = {};
    StateButton* mResumeButton = nullptr;
    std::string mReturnState;

    std::set<int> mLeftBackgroundSteps;
    std::set<int> mRightBackgroundSteps;
    std::string mPhrase;
    int32_t mPhraseThenRight = 0;

    // side (0 left, 1 right) -> mood -> picture; speaker -> mood -> picture.
    std::map<int, std::map<std::string, TResource<Texture>*>> mSidePortraits;
    std::map<std::string, std::map<std::string, TResource<Texture>*>> mSpeakerPortraits;

    bool mAfterFight = false;
    int32_t mWinner = 0;
    int32_t mLooser = 0;
    bool mbStoryMode = false; // "GameMode" 2 when the screen was made
    float mTimer = 0.0f;

  private:
    // The archetype `name` (data/Archetypes/<name>.arch) as a hidden (unless told otherwise), unsaved top-level object
    // of the manager's space.
    GameObject* Instance(const char* name, bool shown = false);
    // The story scripts by "Language".
    void LoadStoryScripts();
    // Background, background steps, in-dialogue menus and speaker portraits of a story screen.
    void SetupStory();
};

} // namespace KRO
