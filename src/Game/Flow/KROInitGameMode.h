#pragma once
// InitGameMode: puts the story back at its beginning whenever a scene holding it loads. The story keeps its
// place in the settings document (so it survives the scene changes around each fight); this component writes
// the starting values, in memory only: the next save of the settings takes them to the disk.
//
// LateInitialize, in this order: "LeftDialogueNum" 0, "RightDialogueNum" 0, "QuestionDialogueNum" 0,
// "GameState" 0, "StartDialogue" "StoryModeCatLeft", "PrevCharacter" "KittyAI", "BackgroundID" 0, and the
// engine's story fight counter (MainEngine::mStoryProgress) 0. The scene that holds it is one loaded before
// the story starts and never while a story runs (the game-mode menu).
#include "Engine/Logic/KROLogicComp.h"

namespace KRO
{

class InitGameMode : public LogicComp
{
    KRO_RTTI(InitGameMode, LogicComp)
  public:
    void LateInitialize() override;
};

} // namespace KRO
