// The story's place in the settings document: InitGameMode's reset, without a display.
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Game/Flow/KROInitGameMode.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KRO;

namespace
{

using InitGameModeReset = KROTest::EngineTest;

// Every story key starts at a value other than its reset value, so a key that the reset passes
// over fails its own check. LateInitialize is called by hand on a local object, with no scene
// around it.
TEST_F(InitGameModeReset, ResetsEveryStoryKeyInMemory)
{
    MainEngine* engine = GetInstance<MainEngine>();
    engine->mSettings = {{"Language", 2},
                         {"GameMode", 2},
                         {"LeftDialogueNum", 41},
                         {"RightDialogueNum", 9},
                         {"QuestionDialogueNum", 1},
                         {"GameState", 1},
                         {"StartDialogue", "StoryModeCatRight"},
                         {"PrevCharacter", "Zero"},
                         {"BackgroundID", 3}};
    // The progress is kept in the engine and not in the settings document, so it has to be reset
    // separately.
    engine->mStoryProgress = 3;
    InitGameMode reset;
    reset.LateInitialize();
    const json& s = engine->mSettings;
    EXPECT_EQ(s["LeftDialogueNum"], 0);
    EXPECT_EQ(s["RightDialogueNum"], 0);
    EXPECT_EQ(s["QuestionDialogueNum"], 0);
    EXPECT_EQ(s["GameState"], 0);
    EXPECT_EQ(s["StartDialogue"], "StoryModeCatLeft");
    EXPECT_EQ(s["PrevCharacter"], "KittyAI");
    EXPECT_EQ(s["BackgroundID"], 0);
    EXPECT_EQ(engine->mStoryProgress, 0);
    // Other keys stay as they were.
    EXPECT_EQ(s["Language"], 2);
    EXPECT_EQ(s["GameMode"], 2);
}

TEST_F(InitGameModeReset, CreatesTheKeysInAnEmptyDocument)
{
    MainEngine* engine = GetInstance<MainEngine>();
    // A null document is no object yet; nlohmann's json turns null into an object at the first
    // write by key.
    engine->mSettings = nullptr;
    InitGameMode reset;
    reset.LateInitialize();
    ASSERT_TRUE(engine->mSettings.is_object());
    // Exactly the seven document keys checked in the test above, so an extra key would fail here
    // too.
    EXPECT_EQ(engine->mSettings.size(), 7u);
    EXPECT_EQ(engine->mSettings["StartDialogue"], "StoryModeCatLeft");
}

} // namespace
