#pragma once
// The buttons that lead somewhere: SceneButton (to a scene, with the story and single-player detours),
// GameModeButton (stores the game mode, then leads on), MapButton (stores the stage, then the lobby or the
// stage itself) and ExitButton (closes the game).
//
// Blocks, after the Button keys: SceneButton "SceneName" (string; "Default" when absent); GameModeButton
// "SceneName" and "GameMode" (integer 0 versus, 1 against the computer, 2 story, 3 training); MapButton
// "ButtonCharacter" (the stage: 0 BGYokai, 1 BGMoth, 2 BGCat, 3 BGMafia). ExitButton has no keys of its own.
#include "Game/UI/KROButton.h"

#include <string>

namespace KRO
{

class GameObject;

class SceneButton : public Button
{
    KRO_RTTI(SceneButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // Story mode on the game-mode menu goes to "CorruptedLobby"; a name without a stem prints "No Scene added
    // to the button" and stays; on "MenuMapS" game modes 1 to 3 go to "MenuCharacterSingle"; otherwise the
    // stored name (a bare name or a path under data\Scenes\).
    void Action() override;

    std::string mSceneName;

  protected:
    // The scene change alone, without the confirm sound.
    void ChangeToScene();
    void EditScene();
};

class GameModeButton : public SceneButton
{
    KRO_RTTI(GameModeButton, SceneButton)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // "GameMode" := the button's mode and saved, then the whole SceneButton action (its sound included).
    void Action() override;

    int32_t mGameMode = 0;
};

class MapButton : public Button
{
    KRO_RTTI(MapButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Button's OnCreate, then the direct children NAMED "SelectedFrame" and "BlackBox".
    void OnCreate() override;
    bool Edit() override;
    // Shows the frame and hides the black box; no colour change.
    void Select(bool playSound) override;
    void Deselect() override;
    // "Map" := the stage and saved; game mode 2 -> "CorruptedLobby", 0 or 1 -> "FixedLobby", otherwise the
    // stage scene itself.
    void Action() override;

    // The scene of each stage index, "" for an index outside 0..3.
    static const char* StageScene(int32_t stage);

    int32_t mStage = 0;
    GameObject* mFrame = nullptr; // not owned
    GameObject* mBox = nullptr;   // not owned
};

class ExitButton : public Button
{
    KRO_RTTI(ExitButton, Button)
  public:
    // Drops the window's open flag: the frame loop ends after this pass.
    void Action() override;
};

} // namespace KRO
