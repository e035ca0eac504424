// The menu navigation on the game's own menu scenes: every scene loads with its cursor, keys and pads move
// the cursor one step per update, the stick repeats on its shared timer, Escape goes back on release, and a
// confirm reaches the button under the cursor.
#include "MenuTestSupport.h"

#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Game/UI/KROSceneButtons.h"

#include <set>

using namespace KRO;

namespace
{

class NavigationTest : public KROTest::MenuTest
{
};

// Scene names as LoadMenu takes them. They must match the stored names letter for letter, as in
// data/Scenes/SettignsMenu.json.
const char* const kMenuScenes[] = {"MainMenu",  "GameModeMenu",     "SettignsMenu",   "Language",
                                   "SoundMenu", "ScreenResolution", "ControllerMenu", "ControlsMenu"};

TEST_F(NavigationTest, EveryMenuSceneLoadsWithItsCameraCursorAndTexts)
{
    for (const char* name : kMenuScenes)
    {
        SCOPED_TRACE(name);
        LoadMenu(name);
        Scene* scene = GetInstance<Scene>();
        ASSERT_NE(scene->mCamera, nullptr);
        EXPECT_NE(scene->mCamera->GetComp<Camera>(), nullptr);
        ButtonsManager* menu = Manager();
        ASSERT_NE(menu, nullptr);
        // A listed name without a button is skipped when the list is built, so equal counts mean
        // that each declared name found its button.
        EXPECT_EQ(menu->mButtons.size(), static_cast<size_t>(menu->mNumberOfButtons));
        ASSERT_NE(menu->mCursor1, nullptr);
        EXPECT_EQ(menu->mCursor1, menu->mButtons.front());
        // Button names are unique, and every label has a text in the current language.
        std::set<std::string> names;
        for (GameObject* object : scene->mCurrentSpace->GetDescendants())
        {
            // A button sets this tag on its owner when it starts, whatever the file stored, so the
            // tag finds buttons the manager does not list as well.
            if (object->mTag == "Button")
            {
                // insert reports false for a name already in the set. Neighbours are given by
                // name, so two buttons sharing one would make a link ambiguous.
                EXPECT_TRUE(names.insert(object->mName).second) << object->mName;
            }
            if (auto* text = object->GetComp<LangText>())
            {
                EXPECT_FALSE(text->mText.empty()) << object->mName << ": " << text->mKey << "/" << text->mInnerKey;
            }
        }
        // At least as many and not equal: a scene may hold buttons outside the manager's list.
        EXPECT_GE(names.size(), menu->mButtons.size());
    }
}

TEST_F(NavigationTest, KeysMoveTheCursorOneStepPerUpdateUpBeforeDown)
{
    LoadMenu("MainMenu");
    EXPECT_EQ(Cursor1Name(), "PlayButton");
    // The rows share one cursor, so each starts where the one before ended: Play, Settings,
    // Controls, back to Settings, Play, then around the top to Exit. Reordering rows changes the
    // expected names.
    const struct
    {
        std::vector<uint8_t> keys;
        const char* after;
    } steps[] = {
        {{'S'}, "SettingsButton"}, {{'S'}, "ControlsButton"}, {{'W', 'S'}, "SettingsButton"}, // both at once: up wins
        {{'W'}, "PlayButton"},     {{'W'}, "ExitButton"},                                     // the column wraps
        {{'A'}, "ExitButton"},     // no neighbour to the left: the same button again
        {{kVkDown}, "ExitButton"}, // player 2's keys never move the single cursor
    };
    for (const auto& step : steps)
    {
        // The keys of a row go down before the same update, which is what makes the row with W and
        // S a test of precedence.
        for (uint8_t key : step.keys)
            KeyDown(key);
        Frame();
        for (uint8_t key : step.keys)
            KeyUp(key);
        EXPECT_EQ(Cursor1Name(), step.after);
        Frame();
        EXPECT_EQ(Cursor1Name(), step.after) << "a held or released key moves nothing";
    }
}

TEST_F(NavigationTest, MovingTowardsNoNeighbourReselectsWithTheMoveSound)
{
    LoadMenu("MainMenu");
    KROTest::SoundLog sounds;
    // Listens on the Play button itself, because a move without a neighbour selects that same
    // button again.
    ListenForSounds(Named("PlayButton"), sounds);
    Tap('A');
    Tap('D');
    EXPECT_EQ(Cursor1Name(), "PlayButton");
    // One move sound for each of the two taps, although the cursor stayed; the confirm sound must
    // not be heard.
    EXPECT_EQ(sounds.mCounts["CLICKING_1.wav"], 2);
    EXPECT_EQ(sounds.mCounts["SELECTING_SOUND.wav"], 0);
}

TEST_F(NavigationTest, TheSelectedButtonIsTintedAndTheOthersWhite)
{
    LoadMenu("MainMenu");
    Tap('S');
    const Renderable* selected = Named("SettingsButton")->GetComp<Renderable>();
    const Renderable* left = Named("PlayButton")->GetComp<Renderable>();
    // The components are red, green, blue and alpha. On a white plate this tint comes to about
    // 204, 19 and 82 of 255.
    EXPECT_FLOAT_EQ(selected->mModulationColor.x, 0.8f);
    EXPECT_FLOAT_EQ(selected->mModulationColor.y, 0.075f);
    EXPECT_FLOAT_EQ(selected->mModulationColor.z, 0.32f);
    EXPECT_FLOAT_EQ(selected->mModulationColor.w, 1.0f);
    // Play had the tint when the menu loaded, so white here shows that losing the cursor restores
    // the colour.
    EXPECT_FLOAT_EQ(left->mModulationColor.x, 1.0f);
    EXPECT_FLOAT_EQ(left->mModulationColor.y, 1.0f);
}

TEST_F(NavigationTest, AHeldStickRepeatsOnTheSharedTimerAndTheDpadMovesAtOnce)
{
    LoadMenu("MainMenu");
    ButtonsManager* menu = Manager();
    menu->mStickTimer = 0.0f; // from a fresh timer, whatever the loading frames took
    PadStick(0, 0, -32767);   // pushed fully down
    // Frame time 0.15 s per update: the timer passes 0.2 s at the second update after each move.
    const struct
    {
        // The timer restarts at zero after a move and drops the remainder. The second row reaches
        // 0.30 and moves; carrying 0.10 over would make the third row 0.25 and move again, but it
        // stays at 0.15. The last two rows reach 0.20, which holds, and 0.21, which moves.
        double dt;
        const char* after;
    } steps[] = {
        {0.15, "PlayButton"},     {0.15, "SettingsButton"}, {0.15, "SettingsButton"},
        {0.15, "ControlsButton"}, {0.2, "ControlsButton"}, // 0.2 s exactly: not more than the delay
        {0.01, "CreditsButton"},
    };
    for (const auto& step : steps)
    {
        // The frame time has to be pinned before the update that is to add it to the timer.
        PinFrameTime(step.dt);
        Frame();
        EXPECT_EQ(Cursor1Name(), step.after) << "timer " << menu->mStickTimer;
    }
    // The d-pad moves at once, whatever the timer, and restarts it.
    PinFrameTime(0.15);
    Frame(); // timer 0.15
    // The stick is still held down while the d-pad points up. The timer would reach 0.16 s, too
    // little for the stick, so the step from Credits up to Controls can come from the d-pad alone.
    PadButtons(0, XINPUT_GAMEPAD_DPAD_UP);
    PinFrameTime(0.01);
    Frame();
    EXPECT_EQ(Cursor1Name(), "ControlsButton");
    // Exactly zero, not 0.01: the restart comes after this update's time was added.
    EXPECT_FLOAT_EQ(menu->mStickTimer, 0.0f);
    PadButtons(0, 0);
    // From the restarted timer this reaches 0.15 s and the stick waits. Without the restart it
    // would be 0.15 + 0.01 + 0.15 = 0.31 s, and the stick would move the cursor.
    PinFrameTime(0.15);
    Frame();
    EXPECT_EQ(Cursor1Name(), "ControlsButton") << "the stick waits for the restarted timer";
    PadStick(0, 0, 0);
}

TEST_F(NavigationTest, AStickPushedExactlyToTheRangeDoesNotMove)
{
    LoadMenu("MainMenu");
    ButtonsManager* menu = Manager();
    PadStick(0, 0, -20000);
    // Longer than the 0.2 s delay, so the timer cannot be what holds the cursor still; the range
    // alone decides.
    PinFrameTime(0.3);
    Frame();
    // Read back after an update, since the range is compared with the converted stick value and
    // not with the raw -20000. Down is negative, hence the sign.
    const float pushed = -gGamepads[0].mLeftStick.y;
    ASSERT_GT(pushed, 0.0f);
    menu->mStickRange = pushed; // exactly at the range
    // Taken after the first update, which may already have moved the cursor.
    const std::string before = Cursor1Name();
    PinFrameTime(0.3);
    Frame();
    EXPECT_EQ(Cursor1Name(), before);
    menu->mStickRange = pushed - 0.001f; // just beyond
    PinFrameTime(0.3);
    Frame();
    EXPECT_NE(Cursor1Name(), before);
    PadStick(0, 0, 0);
}

TEST_F(NavigationTest, StoredStickValuesGiveWayToTheRunTimeOnes)
{
    LoadMenu("MainMenu");
    // The values in force once the scene has started. The timings of the held-stick test count on
    // the 0.2 s.
    EXPECT_FLOAT_EQ(Manager()->mStickDelay, 0.2f);
    EXPECT_FLOAT_EQ(Manager()->mStickRange, 0.5f);
    // A block applied to the live component (an editor undo) does take its values.
    Manager()->FromJson(json{{"Stick Delay", 1.0}, {"Stick Reaction Range", 0.25}});
    EXPECT_FLOAT_EQ(Manager()->mStickDelay, 1.0f);
}

TEST_F(NavigationTest, EscapeGoesBackOnReleaseAlongTheBackTable)
{
    // An empty back entry means that Escape leaves the player on the same scene. Each row loads
    // its own scene, so rows do not depend on each other.
    const struct
    {
        const char* scene;
        const char* back;
    } cases[] = {
        {"MainMenu", ""},
        {"GameModeMenu", "MainMenu"},
        {"SettignsMenu", "MainMenu"},
        {"ControllerMenu", "MainMenu"},
        {"ControlsMenu", "ControllerMenu"},
        {"Language", "SettignsMenu"},
        {"SoundMenu", "SettignsMenu"},
        {"ScreenResolution", "SettignsMenu"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scene);
        LoadMenu(c.scene);
        KeyDown(kVkEscape);
        Frames(3);
        EXPECT_EQ(RequestedScene(), "") << "held, not yet released";
        KeyUp(kVkEscape);
        Frames(2); // the release frame requests, the next frame loads
        // Tests the first character: it is the terminator for an empty entry, and then the scene
        // must be unchanged.
        if (*c.back)
            EXPECT_EQ(GetInstance<Scene>()->mName, c.back);
        else
            EXPECT_EQ(GetInstance<Scene>()->mName, c.scene);
    }
}

TEST_F(NavigationTest, TheBackTableOfTheSelectionScreensFollowsTheGameMode)
{
    // Calls the table directly, without loading scenes. From the map screen, mode 0 leads to the
    // character screen for several players, modes 1 to 3 to the single one, and the unknown mode 7
    // nowhere. The character screens give the same answer for the two modes tried, and the lobby
    // and the stage have no way back.
    const struct
    {
        const char* scene;
        int mode;
        const char* back;
    } cases[] = {
        {"MenuMapS", 0, "MenuCharacterMulti"},
        {"MenuMapS", 1, "MenuCharacterSingle"},
        {"MenuMapS", 2, "MenuCharacterSingle"},
        {"MenuMapS", 3, "MenuCharacterSingle"},
        {"MenuMapS", 7, ""},
        {"MenuCharacterSingle", 0, "GameModeMenu"},
        {"MenuCharacterMulti", 3, "GameModeMenu"},
        {"FixedLobby", 0, ""},
        {"BGCat", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ButtonsManager::BackScene(c.scene, c.mode), c.back) << c.scene << " " << c.mode;
}

TEST_F(NavigationTest, ConfirmRunsTheActionOfTheButtonUnderTheCursor)
{
    LoadMenu("MainMenu");
    Tap('S');
    // Confirm acts on the press, unlike Escape: the request is there after one update with the key
    // still down.
    KeyDown(kVkSpace);
    Frame();
    EXPECT_EQ(RequestedScene(), "data/Scenes/SettignsMenu.json");
    KeyUp(kVkSpace);
    // The request alone changes nothing yet; this update loads the scene.
    Frame();
    EXPECT_EQ(GetInstance<Scene>()->mName, "SettignsMenu");
}

TEST_F(NavigationTest, PadAHeldAcrossASceneChangeDoesNotConfirmOnTheNewMenu)
{
    LoadMenu("MainMenu");
    PadButtons(0, XINPUT_GAMEPAD_A);
    Frame(); // confirms "Play"
    Frame(); // loads the game-mode menu
    ASSERT_EQ(GetInstance<Scene>()->mName, "GameModeMenu");
    Frames(3);
    EXPECT_EQ(RequestedScene(), "") << "A is still held from the main menu";
    PadButtons(0, 0);
    // The release needs an update of its own to be noticed. Without it the button would look held
    // throughout, and the second press would not count as new.
    Frame();
    PadButtons(0, XINPUT_GAMEPAD_A);
    Frame();
    EXPECT_NE(RequestedScene(), "");
    PadButtons(0, 0);
}

TEST_F(NavigationTest, AMouseClickActsOncePerPressAndMovesNoCursor)
{
    LoadMenu("MainMenu");
    Input* input = GetInstance<Input>();
    KROTest::SoundLog sounds;
    ListenForSounds(Named("CreditsButton"), sounds);
    // The real pointer over the credits button (world (0, -265) in a 1920 x 1080 window: pixel (960, 805)).
    SDL_WarpMouseInWindow(gWindowHandle, 960, 805);
    // The button state is written straight into Input while the pointer position is the window's
    // real one; the click combines both.
    input->mMouseButtons[0] = 1;
    Frame();
    EXPECT_EQ(sounds.mCounts["SELECTING_SOUND.wav"], 1);
    // The click asked for the credits scene; the test stays on this menu to watch the held button.
    EXPECT_TRUE(GetInstance<Scene>()->mbChangeScene);
    // Withdraws the request before the next update can load the credits scene, which would take
    // away the menu and the button being listened to.
    GetInstance<Scene>()->mbChangeScene = false;
    Frames(3); // held
    EXPECT_EQ(sounds.mCounts["SELECTING_SOUND.wav"], 1);
    EXPECT_EQ(Cursor1Name(), "PlayButton");
    input->mMouseButtons[0] = 0;
    // One update with the button up, so that the next press counts as a new one.
    Frame();
    // A press that starts outside and is then moved inside does nothing.
    SDL_WarpMouseInWindow(gWindowHandle, 200, 100);
    // Pixel (200, 100) is world (-760, 440), far from the credits button at (0, -265).
    input->mMouseButtons[0] = 1;
    Frame();
    SDL_WarpMouseInWindow(gWindowHandle, 960, 805);
    // The button stays down while the pointer enters, so no new press happens over the button and
    // the count stays at 1.
    Frames(2);
    EXPECT_EQ(sounds.mCounts["SELECTING_SOUND.wav"], 1);
    input->mMouseButtons[0] = 0;
}

TEST_F(NavigationTest, TheMouseIsMappedThroughTheMenuCameraInASmallerWindow)
{
    LoadMenu("MainMenu");
    GetInstance<Window>()->SetFullscreen(false);
    GetInstance<Window>()->SetSize(1280, 720);
    Frames(2);
    // Stops here if the resize did not take effect, since the pixel below is worked out for this
    // size. Without the camera's scaling, pixel row 537 would read as y = 360 - 537 = -177 instead
    // of -265.
    ASSERT_EQ(GetInstance<Window>()->mWidth, 1280);
    KROTest::SoundLog sounds;
    ListenForSounds(Named("CreditsButton"), sounds);
    // World (0, -265) is pixel (640, 360 + 265 * 720 / 1080) in this window.
    SDL_WarpMouseInWindow(gWindowHandle, 640, 537);
    GetInstance<Input>()->mMouseButtons[0] = 1;
    Frame();
    GetInstance<Input>()->mMouseButtons[0] = 0;
    EXPECT_EQ(sounds.mCounts["SELECTING_SOUND.wav"], 1);
    EXPECT_EQ(RequestedScene(), "data/Scenes/Credits.json");
}

TEST_F(NavigationTest, AMenuWithTooFewNamesOrAMissingFirstButtonIsInert)
{
    // The two ways a list can be incomplete: fewer names than the count, and a first name that
    // matches no object, which leaves the cursor nowhere to start.
    const char* const cases[] = {
        // Three buttons declared, two names given.
        R"("Number of buttons": 3, "Button0": "First", "Button1": "Second")",
        // The first name finds nothing.
        R"("Number of buttons": 2, "Button0": "Nobody", "Button1": "Second")",
    };
    for (const char* managerKeys : cases)
    {
        SCOPED_TRACE(managerKeys);
        // First and Second are whole, linked buttons that lead to the main menu in both cases. If
        // the manager did come alive, the taps below would therefore show as a scene request.
        LoadSceneText("Inert", std::string(R"({"name": "Inert", "spaces": [{"name": "Main", "children": [
            {"name": "ButtonManager", "tag": "ButtonManager", "components": [{"_type": "ButtonsManager", )") +
                                   managerKeys + R"(}]},
            {"name": "First", "components": [{"_type": "TransformComp"}, {"_type": "SceneButton", "SceneName": "MainMenu", "bBottom": "Second"}]},
            {"name": "Second", "components": [{"_type": "TransformComp"}, {"_type": "SceneButton", "SceneName": "MainMenu", "bTop": "First"}]}
        ]}]})");
        ButtonsManager* menu = Manager();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->mCursor1, nullptr);
        Tap('S');
        Tap(kVkSpace);
        EXPECT_EQ(RequestedScene(), "");
    }
}

TEST_F(NavigationTest, AListedNameWithoutAButtonIsSkipped)
{
    // Ghost exists as an object but has no button. All three declared names are given, so the menu
    // still works, unlike one with too few names.
    LoadSceneText("Skipped", R"({"name": "Skipped", "spaces": [{"name": "Main", "children": [
        {"name": "ButtonManager", "tag": "ButtonManager", "components": [{"_type": "ButtonsManager",
            "Number of buttons": 3, "Button0": "First", "Button1": "Ghost", "Button2": "Second"}]},
        {"name": "Ghost", "components": [{"_type": "TransformComp"}]},
        {"name": "First", "components": [{"_type": "TransformComp"}, {"_type": "SceneButton", "bBottom": "Second"}]},
        {"name": "Second", "components": [{"_type": "TransformComp"}, {"_type": "SceneButton", "bTop": "First"}]}
    ]}]})");
    ButtonsManager* menu = Manager();
    ASSERT_EQ(menu->mButtons.size(), 2u);
    // The move follows First's own bBottom link, so the skipped name between the two does not
    // matter.
    Tap('S');
    EXPECT_EQ(Cursor1Name(), "Second");
}

TEST_F(NavigationTest, ANeighbourAddedAfterTheStartIsFoundByTheNextUpdate)
{
    LoadSceneText("Late", R"({"name": "Late", "spaces": [{"name": "Main", "children": [
        {"name": "ButtonManager", "tag": "ButtonManager", "components": [{"_type": "ButtonsManager",
            "Number of buttons": 1, "Button0": "First"}]},
        {"name": "First", "tag": "Menu", "components": [{"_type": "TransformComp"}, {"_type": "SceneButton", "bBottom": "Later"}]}
    ]}]})");
    Button* first = ButtonNamed("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mOwner->mTag, "Button") << "the stored tag is replaced";
    // No object is called Later yet, so the link is empty after the start; the name is kept and
    // looked up again.
    EXPECT_EQ(first->mNeighbours[Button::kBottom], nullptr);
    auto* later = new GameObject();
    later->FromJson(
        json::parse(R"({"name": "Later", "components": [{"_type": "TransformComp"}, {"_type": "SceneButton"}]})"));
    GetInstance<Scene>()->mCurrentSpace->AddChild(later);
    // The scene has already started, so the new object is started by hand, in the same two steps.
    later->Initialize();
    later->LateInitialize();
    Frame();
    // The object holds a SceneButton, looked up here through its base class Button.
    EXPECT_EQ(first->mNeighbours[Button::kBottom], later->GetComp<Button>(true));
    Tap('S');
    EXPECT_EQ(Cursor1Name(), "Later");
}

} // namespace
