#include "Game/Flow/KROInitGameMode.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"

namespace KRO
{

void InitGameMode::LateInitialize()
{
    MainEngine* engine = GetInstance<MainEngine>();
    json& settings = engine->mSettings;
    // A document that is no object (nothing read yet) becomes one, so the keys can be set.
    if (!settings.is_object())
        settings = json::object();
    settings["LeftDialogueNum"] = 0;
    settings["RightDialogueNum"] = 0;
    settings["QuestionDialogueNum"] = 0;
    settings["GameState"] = 0;
    settings["StartDialogue"] = "StoryModeCatLeft";
    settings["PrevCharacter"] = "KittyAI";
    settings["BackgroundID"] = 0;
    engine->mStoryProgress = 0;
    LogicComp::LateInitialize();
}

} // namespace KRO
