/*
 * Confirm handlers that leave the current menu by asking for another scene or by closing the
 * window. The route depends on the game mode, the current scene's name and the button's own value,
 * so one button can lead to different places. The buttons that carry a mode or a stage store and
 * save it before they ask for the scene.
 */
#include "Game/UI/KROSceneButtons.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Game/UI/KROMenuCommon.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace KRO
{

void SceneButton::FromJson(const json& j)
{
    Button::FromJson(j);
    // Reset before reading, so a block without the key does not keep a name from an earlier load.
    mSceneName = "Default";
    Menu::ReadOptionalString(j, "SceneName", mSceneName);
}

void SceneButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["SceneName"] = mSceneName;
}

void SceneButton::Action()
{
    Button::Action();
    ChangeToScene();
}

void SceneButton::ChangeToScene()
{
    Scene* scene = GetInstance<Scene>();
    const std::string current = Menu::CurrentSceneName();
    const int mode = Menu::GameMode();
    // This detour comes before the name test, so it works even for a button without a scene name.
    if (mode == 2 && current == "GameModeMenu")
    {
        scene->ChangeScene("CorruptedLobby");
        return;
    }
    // Only the text before the first dot counts: "Arena.json" leaves "Arena", while ".json" and an
    // empty name leave nothing. Without a dot, find returns npos and the whole name is taken.
    if (mSceneName.substr(0, mSceneName.find('.')).empty())
    {
        std::printf("No Scene added to the button\n");
        return;
    }
    if (current == "MenuMapS" && mode >= 1 && mode <= 3)
        scene->ChangeScene("MenuCharacterSingle");
    else
        scene->ChangeScene(mSceneName);
}

void GameModeButton::FromJson(const json& j)
{
    SceneButton::FromJson(j);
    Menu::ReadRequiredInt(j, "GameMode", mGameMode, "GameModeButton");
}

void GameModeButton::ToJson(json& j) const
{
    SceneButton::ToJson(j);
    j["GameMode"] = mGameMode;
}

void GameModeButton::Action()
{
    Button::Action();
    Menu::Settings()["GameMode"] = mGameMode;
    Menu::SaveSettings();
    SceneButton::Action();
}

void MapButton::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadRequiredInt(j, "ButtonCharacter", mStage, "MapButton");
}

void MapButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["ButtonCharacter"] = mStage;
}

void MapButton::OnCreate()
{
    Button::OnCreate();
    // Null slots are stepped over. The first child of each name is kept, and a pointer that is
    // already set is not replaced.
    for (GameObject* child : mOwner->mChildren)
    {
        if (!child)
            continue;
        if (!mFrame && child->mName == "SelectedFrame")
            mFrame = child;
        else if (!mBox && child->mName == "BlackBox")
            mBox = child;
    }
}

void MapButton::Select(bool playSound)
{
    // The base select is not called, so the button has to play the sound itself.
    if (playSound)
        PlaySound("CLICKING_1.wav");
    if (mFrame)
        mFrame->SetEnabled(true);
    if (mBox)
        mBox->SetEnabled(false);
}

void MapButton::Deselect()
{
    if (mFrame)
        mFrame->SetEnabled(false);
    if (mBox)
        mBox->SetEnabled(true);
}

const char* MapButton::StageScene(int32_t stage)
{
    static const char* const kStages[4] = {"BGYokai", "BGMoth", "BGCat", "BGMafia"};
    return stage >= 0 && stage < 4 ? kStages[stage] : "";
}

void MapButton::Action()
{
    Button::Action();
    Menu::Settings()["Map"] = mStage;
    Menu::SaveSettings();
    const int mode = Menu::GameMode();
    Scene* scene = GetInstance<Scene>();
    // Modes other than 0, 1 and 2 load the stage directly. Stage 2 gives "BGCat"; stage 4 gives an
    // empty string, whose first character is the terminating zero, so the index is reported and no
    // scene is requested.
    if (mode == 2)
        scene->ChangeScene("CorruptedLobby");
    else if (mode == 0 || mode == 1)
        scene->ChangeScene("FixedLobby");
    else if (*StageScene(mStage))
        scene->ChangeScene(StageScene(mStage));
    else
        Report("MapButton", "no stage %d; the scene stays", mStage);
}

void ExitButton::Action()
{
    Button::Action();
    GetInstance<Window>()->mbOpen = false;
}

} // namespace KRO
