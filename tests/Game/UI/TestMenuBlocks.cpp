// The component blocks of the menu components as scene and archetype files store them: what each class reads,
// what it writes back, and what a block without its keys leaves. No display needed.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROPanelButtons.h"
#include "Game/UI/KROPickButtons.h"
#include "Game/UI/KROSceneButtons.h"
#include "Game/UI/KROSettingsButtons.h"
#include "Game/UI/KROSlider.h"
#include "Game/UI/KROSliderButton.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

using namespace KRO;

namespace
{

// The game's registration, as the boot makes it.
class MenuBlocks : public ::testing::Test
{
  protected:
    // Runs once for the suite, not before each test: the engine starts first, then the component
    // types are registered, and the tests that ask the Factory for a class by name rely on that
    // registration.
    static void SetUpTestSuite()
    {
        sEngine.Begin();
        Editor::RegisterComponentTypes();
    }
    static void TearDownTestSuite() { sEngine.End(); }
    // Static because the two suite functions are static and must share it; inline gives it its
    // definition inside the class.
    static inline KROTest::EngineReset sEngine;
};

// Four different values, so a class that mixed up two sides would fail the comparison after the
// round trip.
const json kNeighbours = {{"bTop", "Up"}, {"bBottom", "Down"}, {"bLeft", "Left"}, {"bRight", "Right"}};

// Takes the block by value, so the caller's copy keeps its own keys alone. For a plain "Button"
// the result is just the four neighbour keys.
json With(json block)
{
    for (auto& [key, value] : kNeighbours.items())
        block[key] = value;
    return block;
}

// Every class reads its block and writes the same keys back: the Button keys first, then its own.
TEST_F(MenuBlocks, EveryButtonKindRoundTripsItsBlock)
{
    const struct
    {
        const char* type;
        json own;
    } cases[] = {
        {"Button", json::object()},
        {"SceneButton", {{"SceneName", "SoundMenu"}}},
        {"GameModeButton", {{"SceneName", "MenuCharacterSingle"}, {"GameMode", 3}}},
        {"CharacterButton", {{"ButtonCharacter", 2}}},
        {"SkinButton", {{"SkinColor1", 1}, {"SkinColor2", 0}}},
        {"MapButton", {{"ButtonCharacter", 3}}},
        {"StateButton", {{"StateName", "Settings"}}},
        {"ExitButton", json::object()},
        {"CloseButton", json::object()},
        {"WarningButton", json::object()},
        {"LanguageButton", {{"buttonLang", 4}}},
        {"ResolutionButton", {{"Resolution", 900u}}},
        {"CameraShakeButton", json::object()},
        {"VsyncButton", json::object()},
        {"SliderButton", {{"SliderName", "MusicSlider"}, {"InGameMenu", true}}},
        {"AIDifficulty", {{"Difficulty", 1}}},
        {"ToggleAIButton", {{"HasAI", true}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Create hands back a raw pointer; the unique_ptr deletes the component at the end of each
        // pass.
        std::unique_ptr<IBase> made(GetInstance<Factory>()->Create(c.type));
        auto* button = dynamic_cast<Button*>(made.get());
        ASSERT_NE(button, nullptr);
        // The parent is Button for the kinds in the table except two: GameModeButton derives from
        // SceneButton, and Button itself from LogicComp.
        EXPECT_EQ(button->GetType()->mParent->mName, std::string(c.type) == "GameModeButton" ? "SceneButton"
                                                     : std::string(c.type) == "Button"       ? "LogicComp"
                                                                                             : "Button");
        const json stored = With(c.own);
        button->FromJson(stored);
        json written;
        button->ToJson(written);
        // Whole blocks are compared, so an extra or a lost key fails here just as a changed value
        // does.
        EXPECT_EQ(written, stored);
        EXPECT_FALSE(written.contains("Brain"));
    }
}

TEST_F(MenuBlocks, AbsentKeysKeepTheirDefaults)
{
    SceneButton scene;
    scene.FromJson(json::object());
    EXPECT_EQ(scene.mSceneName, "Default");
    json written;
    scene.ToJson(written);
    // operator[] on a missing key gives null, which is not equal to "", so this also proves that
    // the key was written.
    EXPECT_EQ(written["bTop"], "") << "all four neighbour keys are always written";
    EXPECT_EQ(written["bRight"], "");

    AIDifficulty difficulty;
    difficulty.FromJson(json::object());
    EXPECT_EQ(difficulty.mDifficulty, 0);

    // A required key missing from a block is reported and the value stays.
    LanguageButton language;
    // Set beforehand so that a value left alone can be told from one that was reset.
    language.mLanguage = 2;
    language.FromJson(json::object());
    EXPECT_EQ(language.mLanguage, 2);

    // An old toggle block without neighbours writes none back.
    ToggleAIButton toggle;
    toggle.FromJson({{"HasAI", false}});
    json toggleBlock;
    toggle.ToJson(toggleBlock);
    // Unlike SceneButton above, which writes empty neighbour keys. With neighbours in its block
    // this class does write them back, as the round trip shows.
    EXPECT_EQ(toggleBlock, (json{{"HasAI", false}}));
}

TEST_F(MenuBlocks, TheNavigationBlockAppendsItsNames)
{
    ButtonsManager menu;
    menu.FromJson({{"Number of buttons", 2},
                   {"Stick Delay", 0.3},
                   {"Stick Reaction Range", 0.4},
                   {"Button0", "A"},
                   {"Button1", "B"},
                   {"Button2", "Beyond the count"}});
    // The count bounds the reading: with 2, Button0 and Button1 are taken and Button2 is ignored.
    EXPECT_EQ(menu.mButtonNames, (std::list<std::string>{"A", "B"}));
    EXPECT_FLOAT_EQ(menu.mStickDelay, 0.3f);
    // Applying the block again appends: the list is never cleared.
    menu.FromJson({{"Number of buttons", 1}, {"Button0", "C"}});
    EXPECT_EQ(menu.mButtonNames, (std::list<std::string>{"A", "B", "C"}));
    json written;
    menu.ToJson(written);
    // Written keys are numbered by place in the list, so the appended "C", read as Button0, comes
    // out as Button2. The count is the one last read, 1, and can therefore differ from the length
    // of the list.
    EXPECT_EQ(written["Button2"], "C");
    EXPECT_EQ(written["Number of buttons"], 1);
    EXPECT_FALSE(written.contains("Brain"));
    // The value went through a float, so 0.3 comes back as a double slightly off. The second block
    // had no such key and left it alone.
    EXPECT_NEAR(written["Stick Delay"].get<double>(), 0.3, 1e-6);
}

TEST_F(MenuBlocks, SlidersAreRegisteredUnderSlider)
{
    for (const char* type : {"VolumeSlider", "MusicSlider"})
    {
        std::unique_ptr<IBase> made(GetInstance<Factory>()->Create(type));
        ASSERT_NE(dynamic_cast<Slider*>(made.get()), nullptr) << type;
        EXPECT_EQ(made->GetType()->mParent->mName, "Slider");
    }
    EXPECT_EQ(Slider::GetStaticType()->mParent->mName, "LogicComp");
    EXPECT_EQ(ButtonsManager::GetStaticType()->mParent->mName, "LogicComp");
}

TEST_F(MenuBlocks, StagesHaveTheirScenes)
{
    // Checks both ends of the range that has scenes, 0 and 3, and the first index outside on each
    // side, which gives an empty string and not null.
    EXPECT_STREQ(MapButton::StageScene(0), "BGYokai");
    EXPECT_STREQ(MapButton::StageScene(3), "BGMafia");
    EXPECT_STREQ(MapButton::StageScene(4), "");
    EXPECT_STREQ(MapButton::StageScene(-1), "");
}

} // namespace
