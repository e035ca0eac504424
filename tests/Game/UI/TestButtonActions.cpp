// The sixteen button actions on the game's menu scenes (and, for the screens other issues build, on small
// scene files of their own with stand-ins for the match flow and the computer opponent): routing, the
// choices they store and save, the warning box, the settings pages and the volume sliders.
#include "MenuTestSupport.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Language/KROLanguage.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/UI/KROMatchSwitches.h"
#include "Game/UI/KROPanelButtons.h"
#include "Game/UI/KROPickButtons.h"
#include "Game/UI/KROSceneButtons.h"
#include "Game/UI/KROSettingsButtons.h"
#include "Game/UI/KROSlider.h"
#include "Game/UI/KROSliderButton.h"

using namespace KRO;

// Stand-ins for the match flow and the dialogue screen: the buttons find them by their type names and drive
// their first machine by state names, which is all these need to be.
class InGameStatesManager : public LogicComp
{
    KRO_RTTI(InGameStatesManager, LogicComp)
  public:
    void OnCreate() override
    {
        for (const char* name : {"GameLoop", "Pause", "Settings"})
            mMachines[0].AddState(name, new Logic::State());
        mMachines[0].mInitial = mMachines[0].GetState("GameLoop");
    }
};

class DialogueManager : public LogicComp
{
    KRO_RTTI(DialogueManager, LogicComp)
  public:
    void OnCreate() override
    {
        for (const char* name : {"Dialogue", "PauseMenu"})
            mMachines[0].AddState(name, new Logic::State());
        mMachines[0].mInitial = mMachines[0].GetState("Dialogue");
    }
};

// A computer opponent as the toggle-AI button sees one: a component whose type derives from "AIComp".
class TestOpponentAI : public LogicComp
{
  public:
    static const Rtti* GetStaticType()
    {
        RegisterType("AIComp", "LogicComp");
        return RegisterType("TestOpponentAI", "AIComp");
    }
    const Rtti* GetType() const override { return GetStaticType(); }
    bool mbInactive = false;
};

namespace
{

class ActionTest : public KROTest::MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Factory* factory = GetInstance<Factory>();
        factory->Register<InGameStatesManager>();
        factory->Register<DialogueManager>();
        factory->Register<TestOpponentAI>();
    }
    void TearDown() override
    {
        MatchSwitches::gSetAIInactive = nullptr;
        MatchSwitches::gSetSavedAIFreeze = nullptr;
        MenuTest::TearDown();
    }
    void ClearRequest() { GetInstance<Scene>()->mbChangeScene = false; }
};

std::string ScenePath(const std::string& name)
{
    return name.empty() ? "" : "data/Scenes/" + name + ".json";
}

// A plate-less button block: a transform sized like a plate at (x, y) and the component.
std::string ButtonObject(const std::string& name, const std::string& component, float x = 0, float y = 0,
                         const std::string& children = "null")
{
    return R"({"name": ")" + name + R"(", "children": )" + children +
           R"(, "components": [{"_type": "TransformComp", "Position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 2.0], "Scale": [300.0, 100.0]}, )" + component + "]}";
}

TEST_F(ActionTest, SceneButtonsRouteByTheSceneAndTheGameMode)
{
    LoadMenu("GameModeMenu");
    auto* button = ButtonNamed<SceneButton>("BackButton");
    ASSERT_NE(button, nullptr);
    const struct
    {
        const char* scene;
        int mode;
        const char* stored;
        std::string expected;
    } cases[] = {
        {"GameModeMenu", 2, "MenuCharacterMulti", ScenePath("CorruptedLobby")},
        {"GameModeMenu", 0, "MenuCharacterMulti", ScenePath("MenuCharacterMulti")},
        {"GameModeMenu", 2, "", ScenePath("CorruptedLobby")}, // story wins even over an empty name
        {"MenuMapS", 0, "FixedLobby", ScenePath("FixedLobby")},
        {"MenuMapS", 1, "FixedLobby", ScenePath("MenuCharacterSingle")},
        {"MenuMapS", 2, "FixedLobby", ScenePath("MenuCharacterSingle")},
        {"MenuMapS", 3, "BGCat", ScenePath("MenuCharacterSingle")},
        {"MainMenu", 2, "SettignsMenu", ScenePath("SettignsMenu")},
        {"MainMenu", 1, "", ""},                                                     // no name: printed and refused
        {"MainMenu", 1, ".json", ""},                                                // no stem either
        {"MainMenu", 1, "data/Scenes/SoundMenu.json", "data/Scenes/SoundMenu.json"}, // the editor's full path
    };
    for (const auto& c : cases)
    {
        GetInstance<Scene>()->mName = c.scene;
        Settings()["GameMode"] = c.mode;
        button->mSceneName = c.stored;
        ClearRequest();
        button->Action();
        EXPECT_EQ(RequestedScene(), c.expected) << c.scene << " mode " << c.mode << " \"" << c.stored << "\"";
    }
}

TEST_F(ActionTest, GameModeButtonsStoreAndSaveTheModeThenLeadOn)
{
    const struct
    {
        int presses;
        int mode;
        std::string scene;
    } cases[] = {
        {0, 0, ScenePath("MenuCharacterMulti")},
        {1, 1, ScenePath("MenuCharacterSingle")},
        {2, 2, ScenePath("CorruptedLobby")},
        {3, 3, ScenePath("MenuCharacterSingle")},
    };
    for (const auto& c : cases)
    {
        LoadMenu("GameModeMenu");
        for (int i = 0; i < c.presses; ++i)
            Tap('S');
        KROTest::SoundLog confirm;
        ListenForSounds(Manager()->mCursor1->mOwner, confirm);
        KeyDown(kVkSpace);
        Frame();
        KeyUp(kVkSpace);
        EXPECT_EQ(Settings()["GameMode"], c.mode);
        EXPECT_EQ(SavedSettings()["GameMode"], c.mode);
        EXPECT_EQ(RequestedScene(), c.scene);
        EXPECT_EQ(confirm.mCounts["SELECTING_SOUND.wav"], 2) << "the game-mode action and the scene action";
        ClearRequest();
    }
}

TEST_F(ActionTest, MapButtonsStoreTheStageAndRouteByTheGameMode)
{
    LoadSceneText(
        "MenuMapS",
        R"({"name": "MenuMapS", "spaces": [{"name": "Main", "children": [
        {"name": "ButtonManager", "tag": "ButtonManager", "components": [{"_type": "ButtonsManager", "Number of buttons": 2, "Button0": "CatStage", "Button1": "MothStage"}]},
        )" +
            ButtonObject("CatStage", R"({"_type": "MapButton", "ButtonCharacter": 2, "bRight": "MothStage"})", -200, 0,
                         R"([{"name": "SelectedFrame", "components": [{"_type": "TransformComp"}]},
                              {"name": "BlackBox", "components": [{"_type": "TransformComp"}]}])") +
            "," +
            ButtonObject("MothStage", R"({"_type": "MapButton", "ButtonCharacter": 1, "bLeft": "CatStage"})", 200, 0,
                         R"([{"name": "SelectedFrame", "components": [{"_type": "TransformComp"}]},
                              {"name": "BlackBox", "components": [{"_type": "TransformComp"}]}])") +
            "]}]}");
    auto* cat = ButtonNamed<MapButton>("CatStage");
    auto* moth = ButtonNamed<MapButton>("MothStage");
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(cat->mFrame && cat->mBox && moth->mFrame && moth->mBox);
    EXPECT_TRUE(cat->mFrame->mEnabled);
    EXPECT_FALSE(cat->mBox->mEnabled);
    EXPECT_FALSE(moth->mFrame->mEnabled);
    Tap('D');
    EXPECT_FALSE(cat->mFrame->mEnabled);
    EXPECT_TRUE(cat->mBox->mEnabled);
    EXPECT_TRUE(moth->mFrame->mEnabled);

    const struct
    {
        int mode;
        std::string scene;
    } cases[] = {{0, ScenePath("FixedLobby")},
                 {1, ScenePath("FixedLobby")},
                 {2, ScenePath("CorruptedLobby")},
                 {3, ScenePath("BGCat")}};
    for (const auto& c : cases)
    {
        Settings()["GameMode"] = c.mode;
        Settings()["Map"] = 0;
        ClearRequest();
        cat->Action();
        EXPECT_EQ(RequestedScene(), c.scene) << "mode " << c.mode;
        EXPECT_EQ(SavedSettings()["Map"], 2);
    }
    // A hand-edited settings file with a mode of the wrong type reads as the start default (1).
    Settings()["GameMode"] = "two";
    ClearRequest();
    cat->Action();
    EXPECT_EQ(RequestedScene(), ScenePath("FixedLobby"));
}

// The selection screens' objects: two characters and the skin arrow, with "LeftLines" for the two-cursor modes.
const char* kSelection = R"({"name": "Selection", "spaces": [{"name": "Main", "children": [
    {"name": "LeftLines", "components": [{"_type": "TransformComp"}]},
    {"name": "ButtonManager", "tag": "ButtonManager", "components": [{"_type": "ButtonsManager", "Number of buttons": 3,
        "Button0": "FrameCh1", "Button1": "FrameCh2", "Button2": "LeftArrow"}]},
    {"name": "FrameCh1", "components": [{"_type": "TransformComp"}, {"_type": "Renderable", "Color R": 0.5, "Color G": 0.6, "Color B": 0.7, "Color A": 0.9},
        {"_type": "CharacterButton", "ButtonCharacter": 0, "bRight": "FrameCh2", "bBottom": "LeftArrow"}]},
    {"name": "FrameCh2", "components": [{"_type": "TransformComp"}, {"_type": "Renderable", "Color R": 0.5, "Color G": 0.6, "Color B": 0.7, "Color A": 0.9},
        {"_type": "CharacterButton", "ButtonCharacter": 1, "bLeft": "FrameCh1", "bBottom": "LeftArrow"}]},
    {"name": "LeftArrow", "components": [{"_type": "TransformComp"}, {"_type": "Renderable", "Color R": 1.0, "Color G": 1.0, "Color B": 1.0, "Color A": 1.0},
        {"_type": "SkinButton", "SkinColor1": 0, "SkinColor2": 0, "bTop": "FrameCh1"}]}
]}]})";

TEST_F(ActionTest, TwoPlayersLockOnTheirPickUntilTheyCancel)
{
    Settings()["GameMode"] = 0;
    LoadSceneText("Selection", kSelection);
    ButtonsManager* menu = Manager();
    ASSERT_NE(menu->mCursor1, nullptr);
    Tap(kVkSpace); // player 1 takes the Yokai
    EXPECT_EQ(SavedSettings()["Player1"], 0);
    EXPECT_TRUE(ButtonNamed("FrameCh1")->mbChosenByP1);
    Tap('D'); // locked
    Tap(kVkSpace);
    EXPECT_EQ(menu->mCursor1->mOwner->mName, "FrameCh1");
    Tap(kVkRight); // player 2 moves his own cursor only
    EXPECT_EQ(menu->mCursor2->mOwner->mName, "FrameCh2");
    EXPECT_EQ(menu->mCursor1->mOwner->mName, "FrameCh1");
    Tap('X'); // cancel frees player 1
    EXPECT_FALSE(ButtonNamed("FrameCh1")->mbChosenByP1);
    Tap('D');
    Tap(kVkSpace); // the Moth instead
    EXPECT_EQ(SavedSettings()["Player1"], 1);
    Tap(kVkLeft);
    Tap(kVkReturn); // player 2 takes the first character: only "Player2" changes
    EXPECT_EQ(SavedSettings()["Player1"], 1);
    EXPECT_EQ(SavedSettings()["Player2"], 0);
    EXPECT_TRUE(ButtonNamed("FrameCh1")->mbChosenByP2);
}

TEST_F(ActionTest, BothPlayersShareTheOneStickTimer)
{
    Settings()["GameMode"] = 0;
    LoadSceneText("Selection", kSelection);
    ButtonsManager* menu = Manager();
    menu->mStickTimer = 0.0f;
    PadStick(0, 32767, 0); // player 1 holds his stick to the right
    // 0.15 s per update: alone, player 1's stick would move at the second update. Player 2's key move in the
    // first one restarts the shared timer, so it moves at the third.
    KeyDown(kVkDown);
    PinFrameTime(0.15);
    Frame();
    KeyUp(kVkDown);
    EXPECT_EQ(menu->mCursor2->mOwner->mName, "LeftArrow");
    EXPECT_EQ(menu->mCursor1->mOwner->mName, "FrameCh1");
    PinFrameTime(0.15);
    Frame();
    EXPECT_EQ(menu->mCursor1->mOwner->mName, "FrameCh1");
    PinFrameTime(0.15);
    Frame();
    EXPECT_EQ(menu->mCursor1->mOwner->mName, "FrameCh2");
    PadStick(0, 0, 0);
}

TEST_F(ActionTest, CursorColoursOfTheCharacterButtons)
{
    Settings()["GameMode"] = 0;
    LoadSceneText("Selection", kSelection);
    const Renderable* first = Named("FrameCh1")->GetComp<Renderable>();
    const Renderable* second = Named("FrameCh2")->GetComp<Renderable>();
    Tap('D'); // cursor 1 to the Moth, cursor 2 stays on the Yokai
    EXPECT_FLOAT_EQ(second->mModulationColor.x, 0.0f);
    EXPECT_FLOAT_EQ(second->mModulationColor.y, 1.0f);
    EXPECT_FLOAT_EQ(first->mModulationColor.x, 0.95f);
    EXPECT_FLOAT_EQ(first->mModulationColor.z, 0.63f);
    Tap(kVkRight); // both on the Moth
    EXPECT_FLOAT_EQ(second->mModulationColor.x, 157.0f / 255.0f);
    EXPECT_FLOAT_EQ(first->mModulationColor.x, 0.5f) << "the saved colour comes back";
    EXPECT_FLOAT_EQ(first->mModulationColor.z, 0.7f);
    EXPECT_FLOAT_EQ(first->mModulationColor.w, 0.9f) << "alpha is never touched";
}

TEST_F(ActionTest, OnePlayerPicksForHimselfThenForTheOpponentWithTheSkinArrow)
{
    Settings()["GameMode"] = 1;
    LoadSceneText("Selection", kSelection);
    ButtonsManager* menu = Manager();
    Tap(kVkSpace); // own pick: the Yokai
    EXPECT_EQ(SavedSettings()["Player1"], 0);
    Tap('D'); // the same keys now move cursor 2
    EXPECT_EQ(menu->mCursor1->mOwner->mName, "FrameCh1");
    EXPECT_EQ(menu->mCursor2->mOwner->mName, "FrameCh2");
    Tap('S'); // the skin arrow: a confirm toggles the opponent's skin without finishing the pick
    Tap(kVkSpace);
    EXPECT_EQ(SavedSettings()["Player2Skin"], 1);
    EXPECT_FALSE(menu->mbSecondPickDone);
    Tap(kVkSpace);
    EXPECT_EQ(SavedSettings()["Player2Skin"], 0);
    Tap('W');
    Tap('D');
    Tap(kVkSpace); // the opponent: the Moth
    EXPECT_EQ(SavedSettings()["Player2"], 1);
    EXPECT_TRUE(menu->mbSecondPickDone);
    Tap('A'); // done: nothing moves
    EXPECT_EQ(menu->mCursor2->mOwner->mName, "FrameCh2");
    Tap('X'); // reopens the opponent's pick
    EXPECT_FALSE(menu->mbSecondPickDone);
    EXPECT_FALSE(ButtonNamed("FrameCh2")->mbChosenByP2);
    Tap('X'); // reopens the own pick
    EXPECT_FALSE(ButtonNamed("FrameCh1")->mbChosenByP1);
    Tap('D');
    EXPECT_EQ(menu->mCursor1->mOwner->mName, "FrameCh2");
}

TEST_F(ActionTest, ASkinOutsideTheTwoKnownOnesIsKeptAndStored)
{
    LoadSceneText("Selection", kSelection);
    auto* arrow = ButtonNamed<SkinButton>("LeftArrow");
    arrow->mSkin1 = 2;
    arrow->mbP1Acting = true;
    arrow->Action();
    EXPECT_EQ(arrow->mSkin1, 2);
    EXPECT_EQ(SavedSettings()["Player1Skin"], 2);
    EXPECT_TRUE(arrow->mbChosenByP1);
    EXPECT_FALSE(arrow->mbP1Acting);
    // A click (no acting flag) stores nothing.
    auto* yokai = ButtonNamed<CharacterButton>("FrameCh1");
    Settings()["Player1"] = 3;
    yokai->Action();
    EXPECT_EQ(Settings()["Player1"], 3);
}

// A pause panel over a match: the match object in the space "Main" with the stand-in flow or dialogue.
std::string MatchScene(const std::string& flowType, const std::string& extraObjects = "")
{
    return R"({"name": "BGCat", "spaces": [{"name": "Main", "children": [
        {"name": "Match", "tag": "InGameStateManager", "components": [{"_type": ")" +
           flowType + R"("}]},
        {"name": "Opponent", "tag": "Player2", "components": [{"_type": "TestOpponentAI"}]},
        {"name": "PauseMenu", "tag": "Pause", "components": [{"_type": "ButtonsManager", "Number of buttons": 2, "Button0": "SettingsState", "Button1": "AIToggle"}]},
        )" +
           ButtonObject("SettingsState",
                        R"({"_type": "StateButton", "StateName": "Settings", "bBottom": "AIToggle"})") +
           "," +
           ButtonObject("AIToggle", R"({"_type": "ToggleAIButton", "HasAI": true, "bTop": "SettingsState"})", 0, -150) +
           extraObjects + "]}]}";
}

LogicComp* Flow()
{
    return dynamic_cast<LogicComp*>(Menu::FindNamed("Match")->mComponents.front());
}

TEST_F(ActionTest, StateButtonsMoveTheMatchOrDialogueMachine)
{
    for (const char* flow : {"InGameStatesManager", "DialogueManager"})
    {
        SCOPED_TRACE(flow);
        LoadSceneText("BGCat", MatchScene(flow));
        auto* button = ButtonNamed<StateButton>("SettingsState");
        LogicComp* target = Flow();
        const std::string start = target->mMachines[0].mCurrent->mName;
        Tap(kVkSpace);
        EXPECT_EQ(button->mTarget, target);
        Frame();
        const bool known = std::string(flow) == "InGameStatesManager";
        EXPECT_EQ(target->mMachines[0].mCurrent->mName, known ? "Settings" : start)
            << "a name the machine lacks is ignored";
    }
    // Without a match object: the sound alone.
    LoadMenu("MainMenu");
    StateButton lone;
    lone.mStateName = "Pause";
    lone.Action();
    EXPECT_EQ(lone.mTarget, nullptr);
}

TEST_F(ActionTest, TheAIToggleFindsDerivedOpponentsAndReadsItsNeighbourKeys)
{
    std::vector<std::pair<bool, bool>> freezes;
    MatchSwitches::gSetAIInactive = [](IComp* ai, bool inactive)
    { static_cast<TestOpponentAI*>(ai)->mbInactive = inactive; };
    MatchSwitches::gSetSavedAIFreeze = [&](IComp* flow, bool frozen)
    { freezes.emplace_back(dynamic_cast<InGameStatesManager*>(flow) != nullptr, frozen); };
    LoadSceneText("BGCat", MatchScene("InGameStatesManager"));
    auto* opponent = Named("Opponent")->GetComp<TestOpponentAI>();
    LogicComp* flow = Flow();
    flow->mMachines[0].ChangeState("Pause");
    Frame();
    Tap('S'); // the cursor reaches the toggle through its "bTop"/"bBottom" links
    ASSERT_EQ(Manager("PauseMenu")->mCursor1->mOwner->mName, "AIToggle");
    Tap(kVkSpace);
    EXPECT_TRUE(opponent->mbInactive) << "has-AI was on; now off";
    EXPECT_EQ(flow->mMachines[0].mCurrent->mName, "GameLoop");
    ASSERT_EQ(freezes.size(), 1u);
    EXPECT_EQ(freezes[0], std::make_pair(true, true));
    Tap(kVkSpace);
    EXPECT_FALSE(opponent->mbInactive);
    EXPECT_EQ(freezes.back(), std::make_pair(true, false));
    Tap('W'); // and leaves it again
    EXPECT_EQ(Manager("PauseMenu")->mCursor1->mOwner->mName, "SettingsState");
    json block;
    ButtonNamed("AIToggle")->ToJson(block);
    EXPECT_EQ(block["HasAI"], true);
    EXPECT_EQ(block["bTop"], "SettingsState");
}

TEST_F(ActionTest, TheWarningBoxOpensClosesAndExits)
{
    LoadMenu("MainMenu");
    GameObject* warning = Named("Warning");
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->mEnabled);
    EXPECT_FLOAT_EQ(warning->GetComp<TransformComp>()->mLocal.position.z, 18.0f);
    GameObject* menu = Named("ButtonManager");
    auto* close = ButtonNamed<CloseButton>("No");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->mTarget, menu);
    for (int i = 0; i < 4; ++i)
        Tap('S');
    ASSERT_EQ(Cursor1Name(), "ExitButton");
    Tap(kVkSpace); // opens the box; the same confirm arms "No"
    EXPECT_TRUE(warning->mEnabled);
    EXPECT_FALSE(menu->mEnabled);
    EXPECT_TRUE(close->mbArmed);
    Tap('S'); // the main menu's cursor stays put while the box is open
    EXPECT_EQ(Cursor1Name(), "ExitButton");
    Tap(kVkSpace); // "No"
    EXPECT_FALSE(warning->mEnabled);
    EXPECT_TRUE(menu->mEnabled);
    EXPECT_FALSE(close->mbArmed);
    EXPECT_TRUE(GetInstance<Window>()->mbOpen);
    Tap(kVkSpace); // open again
    Tap('D');
    EXPECT_EQ(Manager("Warning")->mCursor1->mOwner->mName, "Yes");
    Tap(kVkSpace);
    EXPECT_FALSE(GetInstance<Window>()->mbOpen);
}

TEST_F(ActionTest, CloseButtonArmsOnItsFirstConfirm)
{
    LoadMenu("MainMenu");
    auto* close = ButtonNamed<CloseButton>("No");
    GameObject* warning = Named("Warning");
    warning->SetEnabled(true);
    close->Action();
    EXPECT_TRUE(warning->mEnabled) << "the first confirm only arms";
    close->Action();
    EXPECT_FALSE(warning->mEnabled);
    close->Action();
    EXPECT_FALSE(warning->mEnabled);
    EXPECT_TRUE(close->mbArmed);
}

struct LangCounter : IBase
{
    bool OnLang(LangEvent*)
    {
        ++mCount;
        return false;
    }
    int mCount = 0;
};

TEST_F(ActionTest, ALanguageButtonReTextsEveryLabelAndSavesTheChoice)
{
    LoadMenu("Language");
    LangCounter counter;
    GetInstance<EventSystem>()->Subscribe(nullptr, &counter, &LangCounter::OnLang);
    Tap('S');
    Tap(kVkSpace); // Spanish
    EXPECT_EQ(GetInstance<Language>()->mCurrent, 1);
    EXPECT_EQ(SavedSettings()["Language"], 1);
    EXPECT_EQ(counter.mCount, 1);
    int texts = 0;
    for (GameObject* object : GetInstance<Scene>()->mCurrentSpace->GetDescendants())
        if (auto* text = object->GetComp<LangText>())
        {
            ++texts;
            EXPECT_EQ(text->mText, LangText::LookUp(text->mKey, text->mInnerKey)) << object->mName;
        }
    EXPECT_GT(texts, 6);
    EXPECT_EQ(Named("Title")->GetComp<LangText>()->mText, "Idioma");
    Tap(kVkSpace); // the language shown already: nothing more
    EXPECT_EQ(counter.mCount, 1);

    // An index without a table is refused: no switch, no save, no event.
    auto* spanish = ButtonNamed<LanguageButton>("SpanishButton");
    for (int index : {6, 42, -1})
    {
        spanish->mLanguage = index;
        spanish->Action();
        EXPECT_EQ(GetInstance<Language>()->mCurrent, 1);
        EXPECT_EQ(Settings()["Language"], 1);
        EXPECT_EQ(counter.mCount, 1);
    }
    GetInstance<EventSystem>()->Unsubscribe(nullptr, &counter, &LangCounter::OnLang);
}

struct WindowLog : IBase
{
    bool OnWindow(WindowEvent* event)
    {
        mEvents.push_back({event->mWidth, event->mHeight, event->mbFlag});
        return false;
    }
    struct Entry
    {
        float w, h;
        bool flag;
    };
    std::vector<Entry> mEvents;
};

TEST_F(ActionTest, ResolutionButtonsResizeTheFramedWindowOnly)
{
    LoadMenu("ScreenResolution");
    Window* window = GetInstance<Window>();
    window->SetFullscreen(false);
    Frame();
    WindowLog log;
    GetInstance<EventSystem>()->Subscribe(nullptr, &log, &WindowLog::OnWindow);
    Tap('S'); // 1600 x 900
    KeyDown(kVkSpace);
    Frame();
    KeyUp(kVkSpace);
    ASSERT_GE(log.mEvents.size(), 2u);
    EXPECT_TRUE(log.mEvents[0].flag);
    EXPECT_EQ(log.mEvents[0].w, 1600.0f);
    EXPECT_FALSE(log.mEvents[1].flag);
    EXPECT_EQ(window->mCurrentResolution, (std::vector<int32_t>{1600, 900}));
    Frames(2);
    EXPECT_EQ(window->mWidth, 1600);
    EXPECT_EQ(window->mHeight, 900);

    // A height that is no preset is refused; in full screen nothing happens at all.
    auto* button = ButtonNamed<ResolutionButton>("Res720Button");
    log.mEvents.clear();
    button->mHeight = 1000;
    button->Action();
    EXPECT_TRUE(log.mEvents.empty());
    button->mHeight = 720;
    window->SetFullscreen(true);
    Frame();
    log.mEvents.clear();
    button->Action();
    EXPECT_TRUE(log.mEvents.empty());
    EXPECT_EQ(window->mCurrentResolution, (std::vector<int32_t>{1600, 900}));
    GetInstance<EventSystem>()->Unsubscribe(nullptr, &log, &WindowLog::OnWindow);
}

TEST_F(ActionTest, CameraShakeAndVsyncFlipTheirTicksAndSave)
{
    // The fixture starts with "Camera Shake" on and "Vsync" off.
    LoadMenu("SettignsMenu");
    GameObject* tick = Named("Tick");
    GameObject* vtick = Named("VTick");
    EXPECT_TRUE(tick->mEnabled);
    EXPECT_FALSE(vtick->mEnabled);
    for (int i = 0; i < 3; ++i)
        Tap('S');
    ASSERT_EQ(Cursor1Name(), "CameraShakeButton");
    Tap(kVkSpace);
    EXPECT_FALSE(tick->mEnabled);
    EXPECT_EQ(SavedSettings()["Camera Shake"], false);
    Tap(kVkSpace);
    EXPECT_TRUE(tick->mEnabled);
    EXPECT_EQ(SavedSettings()["Camera Shake"], true);

    Tap('S');
    Window* window = GetInstance<Window>();
    Graphics* graphics = GetInstance<Graphics>();
    ASSERT_FALSE(graphics->mVsync);
    Tap(kVkSpace);
    EXPECT_TRUE(vtick->mEnabled);
    EXPECT_EQ(SavedSettings()["Vsync"], true);
    EXPECT_TRUE(graphics->mVsync);
    EXPECT_EQ(window->mSwapInterval, 1);
    Tap(kVkSpace);
    EXPECT_EQ(window->mSwapInterval, 0);
    EXPECT_EQ(SavedSettings()["Vsync"], false);
    // The swap interval is asked for only when the graphics flag really changes.
    graphics->mVsync = true;
    window->mSwapInterval = -1;
    Tap(kVkSpace); // tick on, flag already on
    EXPECT_EQ(window->mSwapInterval, -1);
    EXPECT_EQ(SavedSettings()["Vsync"], true);
}

TEST_F(ActionTest, TicksStartFromTheSettingsUnlessTheyAreFalse)
{
    const struct
    {
        json shake;
        bool shown;
    } cases[] = {{true, true}, {false, false}, {0, true}, {"no", true}};
    for (const auto& c : cases)
    {
        Settings()["Camera Shake"] = c.shake;
        LoadMenu("SettignsMenu");
        EXPECT_EQ(Named("Tick")->mEnabled, c.shown) << c.shake.dump();
        LoadMenu("MainMenu");
    }
}

TEST_F(ActionTest, DifficultyIsStoredOnlyOnAConfirmKeyAndNotSaved)
{
    LoadSceneText("AISelection", R"({"name": "MenuCharacterSingle", "spaces": [{"name": "Main", "children": [
        {"name": "Camera", "components": [{"_type": "TransformComp", "Position": [0.0, 0.0, 20.0]},
            {"_type": "Camera", "ClearViewport": true, "DrawOrder": 0, "ViewRectangle": [1920.0, 1080.0], "Viewport": [0.0, 0.0, 1920.0, 1080.0], "ViewportColor": [0.0, 0.0, 0.0, 1.0]}]},
        {"name": "ButtonManager", "tag": "ButtonManager", "components": [{"_type": "ButtonsManager", "Number of buttons": 1, "Button0": "Hard"}]},
        )" + ButtonObject("Hard", R"({"_type": "AIDifficulty", "Difficulty": 2})") +
                                     "]}]}");
    Settings().erase("AI");
    // A click on the button: the sound alone.
    SDL_WarpMouseInWindow(gWindowHandle, 960, 540);
    GetInstance<Input>()->mMouseButtons[0] = 1;
    Frame();
    GetInstance<Input>()->mMouseButtons[0] = 0;
    Frame();
    EXPECT_FALSE(Settings().contains("AI"));
    Tap(kVkSpace);
    EXPECT_EQ(Settings()["AI"], 2);
    EXPECT_FALSE(SavedSettings().contains("AI"));
}

TEST_F(ActionTest, SliderButtonsHandTheSliderToTheKeys)
{
    LoadMenu("MainMenu");
    LoadMenu("SoundMenu");
    auto* master = Named("MasterSlider")->GetComp<VolumeSlider>();
    auto* music = Named("MusicSlider")->GetComp<MusicSlider>();
    ASSERT_TRUE(master && music);
    EXPECT_FLOAT_EQ(master->mFill, 1.0f) << "the boot's master volume";
    EXPECT_FLOAT_EQ(music->mFill, 0.75f) << "the boot's music volume";
    ButtonsManager* menu = Manager();
    Tap(kVkSpace); // edit the master volume
    EXPECT_FALSE(menu->mbNavigation);
    KeyDown('A');
    Frames(10);
    KeyUp('A');
    Frame();
    EXPECT_NEAR(master->mFill, 0.9f, 1e-4f);
    EXPECT_NEAR(GetInstance<Audio>()->mMasterVolume, 0.9f, 1e-4f);
    Tap('S'); // frozen cursor
    EXPECT_EQ(Cursor1Name(), "MasterVolumeButton");
    KeyDown('D');
    Frames(30); // past the end: clamped
    KeyUp('D');
    Frame();
    EXPECT_FLOAT_EQ(master->mFill, 1.0f);
    Tap(kVkSpace); // done
    EXPECT_TRUE(menu->mbNavigation);
    Tap('A'); // the key moves the cursor again, not the slider
    EXPECT_FLOAT_EQ(master->mFill, 1.0f);
    Tap('S');
    EXPECT_EQ(Cursor1Name(), "MusicVolumeButton");
    // A mouse click on a slider button only plays its sound: no Space, no editing.
    ButtonNamed<SliderButton>("MusicVolumeButton")->Action();
    EXPECT_FALSE(ButtonNamed<SliderButton>("MusicVolumeButton")->mbEditing);
}

TEST_F(ActionTest, SlidersFollowTheMouseFromTheKnobAndSetTheVolumes)
{
    LoadMenu("MainMenu");
    GetInstance<Audio>()->SetMasterVolume(0.5f);
    LoadMenu("SoundMenu");
    auto* music = Named("MusicSlider")->GetComp<MusicSlider>();
    // The bar: 560 wide at world y -160, so the knob at 0.75 stands at x 140 (pixel 1100, 700).
    ASSERT_FLOAT_EQ(music->KnobX(), 140.0f);
    Input* input = GetInstance<Input>();
    // A press on the bar far from the knob does nothing.
    SDL_WarpMouseInWindow(gWindowHandle, 760, 700);
    input->mMouseButtons[0] = 1;
    Frames(2);
    EXPECT_FLOAT_EQ(music->mFill, 0.75f);
    input->mMouseButtons[0] = 0;
    Frame();
    // On the knob, moved slowly to the right and past the end: the fill follows and stops at 1.
    int x = 1100;
    SDL_WarpMouseInWindow(gWindowHandle, x, 700);
    input->mMouseButtons[0] = 1;
    Frame();
    for (int i = 0; i < 12; ++i)
    {
        x += 30;
        SDL_WarpMouseInWindow(gWindowHandle, x, 700);
        Frame();
    }
    EXPECT_FLOAT_EQ(music->mFill, 1.0f);
    EXPECT_FLOAT_EQ(GetInstance<Audio>()->GetGroupVolume(0), 1.0f);
    EXPECT_FLOAT_EQ(GetInstance<Audio>()->ChannelVolume(0), 0.5f) << "music group x master";
    EXPECT_FLOAT_EQ(GetInstance<Audio>()->mMasterVolume, 0.5f);
    // Back to the left in small steps, then a jump of more than 50 units drops the knob.
    x = 1240;
    SDL_WarpMouseInWindow(gWindowHandle, x, 700);
    Frame();
    for (int i = 0; i < 4; ++i)
    {
        x -= 35;
        SDL_WarpMouseInWindow(gWindowHandle, x, 700);
        Frame();
    }
    const float held = music->mFill;
    EXPECT_NEAR(held, (x - 960 + 280) / 560.0f, 1e-3f);
    SDL_WarpMouseInWindow(gWindowHandle, x - 200, 700);
    Frames(2);
    EXPECT_FLOAT_EQ(music->mFill, held);
    input->mMouseButtons[0] = 0;
    Frame();
}

TEST_F(ActionTest, ASliderForgetsItsDrawHandlerWhenItGoes)
{
    LoadMenu("SoundMenu");
    GameObject* bar = Named("MasterSlider");
    auto* slider = bar->GetComp<VolumeSlider>();
    EventSystem* events = GetInstance<EventSystem>();
    EXPECT_EQ(events->HandlerCount(bar, "PreDrawEvent"), 1u);
    bar->RemoveComp(slider);
    // The entry is dead: a draw of the same object no longer reaches the slider.
    PreDrawEvent draw;
    events->Trigger(draw, bar);
    Frame();
    EXPECT_EQ(bar->GetComp<Slider>(true), nullptr);
}

} // namespace
