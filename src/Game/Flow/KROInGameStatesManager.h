#pragma once
// InGameStatesManager: runs one versus match in a fight scene ("BGYokai", "BGMoth", "BGCat", "BGMafia"). It
// starts the stage music, fades in from black, announces each round with the announcer's words and voices,
// counts "3", "2", "1", runs a 60-second round clock, detects knock-outs (health at or below 0 and on the
// ground) and time-outs, keeps a best-of-three score with win markers and portraits, slows time while the
// loser falls, and once a side has two round wins writes "Winner", "Looser" and "GameState" to the settings,
// saves them and asks for the dialogue scene "FixedLobby". Outside active play it locks player input and
// freezes the computer opponent. The in-match pause menu is made of further states of the same machine
// (KROPauseStates.h).
//
// In training ("GameMode" 3) the match never ends: no clock, no knock-out, and Ctrl+Q moves the opponent.
// Every fighter reads the training flag at its late start (installed through Fighter::SetTrainingFlagReader).
//
// The owner's tag becomes "InGameStateManager"; the owner's AudioComp plays the sounds it sends. No JSON keys.
// The states' waits run on `mAccumulator` (unscaled frame time) or on their time in state (game time).
// Main thread only.
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Math/KRMath.h"

#include <deque>
#include <map>
#include <string>

namespace KRO
{

class AIComp;
class Fighter;
class GameObject;
class Renderable;
class ShaderProgram;
class SkeletonAnimComp;
class SkeletonRenderable;
class Spawner;
class TextRenderable;
class Texture;
class TransformComp;
template <typename T> class TResource;

class InGameStatesManager : public LogicComp
{
    KRO_RTTI(InGameStatesManager, LogicComp)
  public:
    // Also installs the training-flag reader of the fighters and the two switches of the toggle-AI button.
    InGameStatesManager();
    ~InGameStatesManager() override = default;

    void FromJson(const json&) override {}
    void ToJson(json&) const override {}
    // Round time 120, everything else cleared, the owner's tag; the training flag from "GameMode".
    void OnCreate() override;
    // Menus hidden, "GameState" 0, spawner and portraits, the states (entering "Setup"), the opponent frozen,
    // the clock backdrop and the announcer.
    void LateInitialize() override;
    // The machine, then the announcer's "enter" to "hold" follow-up.
    void Update() override;

    // Shows the knock-out (not decided) or the result words of `winner` (1 Player 1, 2 Player 2).
    void Announce(bool decided, int winner);

    // ---- Helpers the states share ----
    // Plays `name` on the announcer's track 0, not looping, when its skeleton has it.
    void PlayAnnouncer(const char* name);
    // The announcer's track-0 entry has played once through (false without one).
    bool AnnouncerPlayedThrough() const;
    // Sends `file` as an SFXEvent to the owner's AudioComp.
    void SendSound(const char* file);
    // Escape pressed this frame, or B newly pressed on pad 1 or 2.
    static bool BackPressed();
    // Both fighters' local positions back to their start positions.
    void ResetFighterPositions();
    // Sets the opponent AI's inactive flag, when there is one.
    void SetAIInactive(bool inactive);
    // Both portraits show their side's `leftMood` / `rightMood`.
    void ShowPortraits(const char* leftMood, const char* rightMood);
    // Loads the three moods of character `index` (or the story opponent with index -1) for `side`.
    void LoadPortraits(int side, int index);
    void SetOverlayAlpha(float alpha);
    float OverlayAlpha() const;
    // The first object tagged / named so in the spaces, in order.
    static GameObject* Tagged(const char* tag);
    static GameObject* Named(const char* name);
    // The fighter component of a player object, or null.
    static Fighter* FighterOf(GameObject* object);
    // Player 1 (0) or Player 2 (1) of the round.
    Fighter* Player(int side) const { return mPlayerCharacters[side]; }

    // ---- Fields (the states and the tests read them) ----
    GameObject* mAnnouncer = nullptr;
    SkeletonRenderable* mAnnouncerRenderer = nullptr;
    SkeletonAnimComp* mAnnouncerAnim = nullptr;
    GameObject* mOverlay = nullptr;
    TransformComp* mOverlayTransform = nullptr;
    Renderable* mOverlayRenderer = nullptr;
    int mCountdownStep = 0;
    GameObject* mTimer = nullptr;
    TransformComp* mTimerTransform = nullptr;
    TextRenderable* mTimerText = nullptr;
    std::string mFightMarker = "Fight! ";
    KRVec3 mStartPositions[2];
    TransformComp* mFighterTransforms[2] = {};
    float* mHealths[2] = {};
    GameObject* mPlayers[2] = {};
    Fighter* mPlayerCharacters[2] = {};
    TResource<ShaderProgram>* mGlitchProgram = nullptr;
    AIComp* mOpponentAI = nullptr;
    float mRoundTime = 120.0f;
    float mWholeSeconds = 0.0f;
    Renderable* mClockBackdrop = nullptr;
    KRVec4 mClockBackdropColor;
    GameObject* mPauseMenu = nullptr;
    GameObject* mSettingsMenu = nullptr;
    GameObject* mScreenSettingsMenu = nullptr;
    GameObject* mControls1Menu = nullptr;
    GameObject* mControls2Menu = nullptr;
    GameObject* mLanguageMenu = nullptr;
    GameObject* mSoundMenu = nullptr;
    Renderable* mLeftPortrait = nullptr;
    Renderable* mRightPortrait = nullptr;
    std::map<int, std::map<std::string, TResource<Texture>*>> mPortraits;
    int mLeftWins = 0;
    int mRightWins = 0;
    Spawner* mSpawner = nullptr;
    bool mbTraining = false;
    bool mbSavedAIInactive = false;
    std::deque<GameObject*> mLeftMarkers;
    std::deque<GameObject*> mRightMarkers;
    float mAccumulator = 0.0f;
    // The side (0 Player 1, 1 Player 2) that lost the round just ended, chosen when it ended; -1 before.
    int mRoundLoser = -1;
};

} // namespace KRO
