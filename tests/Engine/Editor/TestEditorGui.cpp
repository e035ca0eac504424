// The editor for real: the engine's window, frame loop and GUI glue on an X server of its own, the game
// booted into its intro scene from a scratch copy of data/, the editor switch on, and the editor driven by SDL
// mouse and key events as a developer's hands would: pause, select in the hierarchy, re-parent by drag and
// drop, rename, add and remove a component, move with the gizmo, undo and redo, save under a new name and
// load it back. A screenshot of the editor over the scene goes to build/artifacts.
#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Editor/KROEditorActions.h"
#include "Engine/Editor/KROGizmo.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Support/EngineTest.h"
#include "Support/GLTestContext.h"
#include "Support/NoPads.h"
#include "Support/ScratchFolder.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui/imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

// The engine's frame loop, one pass at a time, with a picture of the back buffer when asked.
class DrivenEngine : public MainEngine
{
  public:
    using MainEngine::LateInitializeSpaces;
    using MainEngine::RunFrame;
    std::string mScreenshotPath;

  protected:
    void Present() override
    {
        if (!mScreenshotPath.empty())
        {
            const Window* window = GetInstance<Window>();
            const int w = window->mWidth, h = window->mHeight;
            std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            std::vector<uint8_t> flipped(pixels.size());
            for (int y = 0; y < h; ++y)
                std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * w * 4], w * 4,
                            &flipped[static_cast<size_t>(y) * w * 4]);
            for (size_t i = 3; i < flipped.size(); i += 4)
                flipped[i] = 255;
            stbi_write_png(mScreenshotPath.c_str(), w, h, 4, flipped.data(), w * 4);
            mScreenshotPath.clear();
        }
        MainEngine::Present();
    }
};

class EditorGui : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The game reads and the editor writes data/ of the working folder: a scratch copy of ours.
        mSource = std::filesystem::current_path();
        mRoot = KROTest::MakeScratchFolder("kro_editor_gui");
        ASSERT_FALSE(mRoot.empty());
        std::filesystem::copy(mSource / "data", std::filesystem::path(mRoot) / "data",
                              std::filesystem::copy_options::recursive);
        mXdg.Set(mRoot + "/xdg");
        std::filesystem::current_path(mRoot);
        mReset.Begin(BoxAnswer::Ignore);
        SetPadSource(&mPads);

        mEngine = new DrivenEngine();
        SingletonRegistry()[MainEngine::GetStaticType()] = mEngine;
        ASSERT_TRUE(mEngine->Initialize());
        mEditor = new Editor();
        mEditor->Load();
        ASSERT_FALSE(mEditor->mbBootFailed);
        mEngine->LateInitializeSpaces();
        // The frames here run far faster than a hand clicks: two clicks on one spot must never count as a
        // double click.
        ImGui::GetIO().MouseDoubleClickTime = -1.0f;
        gEditorMode = true;
        Frames(20); // the window settles (full screen, focus) before anything is aimed at
    }

    void TearDown() override
    {
        gEditorMode = false;
        if (mEditor)
        {
            mEditor->Unload();
            delete mEditor;
        }
        mReset.End();
        SetPadSource(nullptr);
        std::filesystem::current_path(mSource);
        mXdg.Restore();
        KROTest::RemoveScratchFolder(mRoot);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            mEngine->RunFrame(mEditor);
    }

    uint32_t WindowId() const { return SDL_GetWindowID(gWindowHandle); }

    void MouseTo(float x, float y)
    {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(gWindowHandle, &wx, &wy);
        SDL_WarpMouseGlobal(wx + static_cast<int>(std::lround(x)), wy + static_cast<int>(std::lround(y)));
        Frames(2);
    }

    void Button(bool down, uint8_t button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        SDL_PushEvent(&e);
        Frames(2);
    }

    void Click(float x, float y)
    {
        MouseTo(x, y);
        Button(true);
        Button(false);
    }

    // The centre of a widget the editor drew in the last frame.
    bool Centre(const std::string& key, float& x, float& y)
    {
        auto found = mEditor->mItemRects.find(key);
        if (found == mEditor->mItemRects.end())
            return false;
        x = (found->second[0] + found->second[2]) / 2;
        y = (found->second[1] + found->second[3]) / 2;
        return true;
    }

    void ClickItem(const std::string& key)
    {
        float x = 0, y = 0;
        ASSERT_TRUE(Centre(key, x, y)) << "the editor drew no " << key;
        Click(x, y);
    }

    void HoverItem(const std::string& key)
    {
        float x = 0, y = 0;
        ASSERT_TRUE(Centre(key, x, y)) << "the editor drew no " << key;
        MouseTo(x, y);
    }

    // Opens a menu of the main menu bar: a bar that was used a moment ago opens its menus on hover alone (and a
    // click would close one again), else a click opens it. `entry` is a key of the menu's contents.
    void OpenMenu(const std::string& menu, const std::string& entry)
    {
        HoverItem(menu);
        if (!mEditor->mItemRects.count(entry))
            ClickItem(menu);
        ASSERT_TRUE(mEditor->mItemRects.count(entry)) << menu << " did not open";
    }

    // Drags from one point to another in small steps, as a hand moves.
    void Drag(float fromX, float fromY, float toX, float toY)
    {
        MouseTo(fromX, fromY);
        Button(true);
        for (int step = 1; step <= 10; ++step)
            MouseTo(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
        Button(false);
    }

    void Key(SDL_Keycode key, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
        Frames(2);
    }

    void Tap(SDL_Keycode key)
    {
        Key(key, true);
        Key(key, false);
    }

    void CtrlTap(SDL_Keycode key)
    {
        Key(SDLK_LCTRL, true);
        Tap(key);
        Key(SDLK_LCTRL, false);
    }

    // Lower-case letters and spaces, key by key.
    void Type(const std::string& text)
    {
        for (char c : text)
            Tap(c == ' ' ? SDLK_SPACE : static_cast<SDL_Keycode>(c));
    }

    // Replaces the text of a field: click into it, select everything, type, Enter.
    void Retype(const std::string& key, const std::string& text)
    {
        ClickItem(key);
        CtrlTap(SDLK_a);
        Type(text);
        Tap(SDLK_RETURN);
    }

    GameObject* Find(const std::string& name) const
    {
        Space* space = GetInstance<Scene>()->mCurrentSpace;
        return space ? FindObject(name, space) : nullptr;
    }

    static std::vector<std::string> Types(const GameObject* object)
    {
        std::vector<std::string> types;
        for (const IComp* comp : object->mComponents)
            types.push_back(comp->GetType()->mName);
        return types;
    }

    std::filesystem::path mSource;
    std::string mRoot;
    KROTest::XdgDataHomeOverride mXdg;
    KROTest::NoPads mPads;
    KROTest::EngineReset mReset;
    DrivenEngine* mEngine = nullptr;
    Editor* mEditor = nullptr;
};

} // namespace

TEST_F(EditorGui, ADeveloperEditsTheSceneWithMouseAndKeys)
{
    MainEngine* engine = GetInstance<MainEngine>();
    ASSERT_FALSE(engine->mbPaused) << "the game should run before the editor pauses it";

    // Pause with the toolbar button; the stop button goes with the running state.
    ASSERT_TRUE(mEditor->mItemRects.count("button/Stop"));
    ClickItem("button/Play");
    ASSERT_TRUE(engine->mbPaused);
    EXPECT_FALSE(mEditor->mItemRects.count("button/Stop"));

    // Select in the hierarchy.
    ClickItem("row/HVLogo");
    GameObject* logo = Find("HVLogo");
    GameObject* team = Find("TeamLogo");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(team, nullptr);
    ASSERT_EQ(mEditor->mSelected, logo);
    EXPECT_TRUE(mEditor->mItemRects.count("field/Object Name")) << "the inspector shows the selection";

    // Re-parent by drag and drop: TeamLogo onto HVLogo, keeping its place in the world.
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    ASSERT_TRUE(Centre("row/TeamLogo", fromX, fromY));
    ASSERT_TRUE(Centre("row/HVLogo", toX, toY));
    Drag(fromX, fromY, toX, toY);
    ASSERT_EQ(team->mParent, logo);
    TransformComp* teamTransform = team->GetComp<TransformComp>();
    EXPECT_NEAR(teamTransform->mWorld.position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(teamTransform->mWorld.scale.x, 1024.0f, 1e-2f);
    EXPECT_NEAR(teamTransform->mLocal.position.y, -40.0f / 512.0f, 1e-5f);
    EXPECT_NEAR(teamTransform->mLocal.scale.x, 2.0f, 1e-5f);
    ClickItem("row/HVLogo"); // a row with children still selects on a click
    EXPECT_EQ(mEditor->mSelected, logo);

    // Rename in the inspector (not an undo step).
    Retype("field/Object Name", "hero logo");
    EXPECT_EQ(logo->mName, "hero logo");
    EXPECT_TRUE(mEditor->mUndoActions.empty());

    // Add a component through the search, then undo and redo the addition.
    ClickItem("field/Search");
    Type("rigid");
    EXPECT_TRUE(mEditor->mItemRects.count("add/RigidBody"));
    EXPECT_FALSE(mEditor->mItemRects.count("add/Camera")) << "the filter narrows the list";
    ClickItem("add/RigidBody");
    EXPECT_EQ(Types(logo), (std::vector<std::string>{"TransformComp", "Renderable", "RigidBody"}));
    EXPECT_TRUE(mEditor->mSearchText.empty());
    ASSERT_EQ(mEditor->mUndoActions.size(), 1u);
    CtrlTap(SDLK_z);
    EXPECT_EQ(Types(logo), (std::vector<std::string>{"TransformComp", "Renderable"}));
    CtrlTap(SDLK_y);
    EXPECT_EQ(Types(logo), (std::vector<std::string>{"TransformComp", "Renderable", "RigidBody"}));

    // Remove it again from its tab, undo and redo the removal.
    ClickItem("tab/RigidBody");
    ClickItem("button/Remove Component");
    EXPECT_EQ(Types(logo), (std::vector<std::string>{"TransformComp", "Renderable"}));
    CtrlTap(SDLK_z);
    EXPECT_EQ(Types(logo), (std::vector<std::string>{"TransformComp", "Renderable", "RigidBody"}));
    CtrlTap(SDLK_y);
    EXPECT_EQ(Types(logo), (std::vector<std::string>{"TransformComp", "Renderable"}));
    const size_t stepsBeforeGizmo = mEditor->mUndoActions.size();

    // Move it with the gizmo: the x arrow dragged 100 pixels to the right is 100 world units at zoom 1.
    TransformComp* logoTransform = logo->GetComp<TransformComp>();
    const Gizmo::Manipulator& gizmo = Gizmo::Current();
    const float cx = gizmo.mCentre[0], cy = gizmo.mCentre[1];
    EXPECT_NEAR(cx, GetInstance<Window>()->mWidth / 2.0f, 1.0f);
    Drag(cx + 50, cy, cx + 150, cy);
    EXPECT_NEAR(logoTransform->mLocal.position.x, 100.0f, 0.5f);
    EXPECT_NEAR(logoTransform->mLocal.position.y, 40.0f, 1e-3f);
    ASSERT_EQ(mEditor->mUndoActions.size(), stepsBeforeGizmo + 1) << "one drag, one undo step";
    EXPECT_NE(dynamic_cast<SerializeEditorAction*>(mEditor->mUndoActions.back()), nullptr);
    const float movedX = logoTransform->mLocal.position.x;
    CtrlTap(SDLK_z);
    EXPECT_EQ(logoTransform->mLocal.position.x, 0.0f);
    CtrlTap(SDLK_y);
    EXPECT_EQ(logoTransform->mLocal.position.x, movedX);
    // The number keys switch the operation; the next drag rotates.
    Tap(SDLK_2);
    EXPECT_EQ(mEditor->mGizmoOperation, Gizmo::kRotate);
    Tap(SDLK_1);
    EXPECT_EQ(mEditor->mGizmoOperation, Gizmo::kTranslate);
    Frames(2);

    // A picture of the editor over the scene.
    mEngine->mScreenshotPath = KRO::Test::GLTestContext::ArtifactDir() + "/editor_over_intro.png";
    Frames(1);

    // Save under a new name through the Scene menu and its popup.
    // An empty name is refused in the popup, which stays open; Escape closes it without saving.
    OpenMenu("menu/Scene", "menu/Save");
    ClickItem("menu/Save");
    Frames(4); // the popup sizes itself to its contents before it shows
    ClickItem("field/Filename");
    CtrlTap(SDLK_a);
    Tap(SDLK_BACKSPACE);
    Tap(SDLK_RETURN);
    EXPECT_TRUE(mEditor->mbSaveRequested);
    EXPECT_EQ(mEditor->mSaveMessage, "Type a name first.");
    EXPECT_FALSE(std::filesystem::exists(mRoot + "/data/Scenes/.json"));
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(mEditor->mbSaveRequested);
    Frames(2);

    OpenMenu("menu/Scene", "menu/Save");
    ClickItem("menu/Save");
    Frames(4);
    Retype("field/Filename", "editor test");
    EXPECT_FALSE(mEditor->mbSaveRequested) << mEditor->mSaveMessage;
    const std::string savedPath = mRoot + "/data/Scenes/editor test.json";
    ASSERT_TRUE(std::filesystem::exists(savedPath));

    json saved;
    ASSERT_TRUE(LoadJsonFile(saved, savedPath));
    json original;
    ASSERT_TRUE(LoadJsonFile(original, mSource.string() + "/data/Scenes/IntroScene.json"));
    EXPECT_EQ(saved["name"], "editor test");
    const json& children = saved["spaces"][0]["children"];
    std::vector<std::string> names;
    for (const json& child : children)
        names.push_back(child["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Camera", "IntroManager", "hero logo", "Text"}));
    const json& hero = children[2];
    const json& heroOriginal = original["spaces"][0]["children"][2];
    ASSERT_EQ(heroOriginal["name"], "HVLogo");
    // The transform block as the gizmo left it; the sprite block as the file had it.
    json expectedTransform = heroOriginal["components"][0];
    expectedTransform["Position"] = json::array({movedX, 40.0, 0.0});
    EXPECT_EQ(hero["components"][0], expectedTransform);
    // The sprite block as the file had it, its texture now written in the stored form of the resource's path.
    // The intro fades its logo in while the scene runs, so its alpha is whatever the fade had reached.
    json expectedSprite = heroOriginal["components"][1];
    expectedSprite["Texture"] = "data\\Images\\HVLogo.png";
    json savedSprite = hero["components"][1];
    ASSERT_TRUE(savedSprite["Color A"].is_number());
    EXPECT_GE(savedSprite["Color A"].get<double>(), 0.0);
    EXPECT_LE(savedSprite["Color A"].get<double>(), 1.0);
    savedSprite.erase("Color A");
    expectedSprite.erase("Color A");
    EXPECT_EQ(savedSprite, expectedSprite);
    EXPECT_EQ(hero["components"].size(), 2u);
    ASSERT_EQ(hero["children"].size(), 1u);
    const json& teamBlock = hero["children"][0];
    EXPECT_EQ(teamBlock["name"], "TeamLogo");
    json expectedTeamTransform = original["spaces"][0]["children"][3]["components"][0];
    expectedTeamTransform["Position"] = json::array({0.0, -40.0 / 512.0, 0.0});
    expectedTeamTransform["Scale"] = json::array({2.0, 1.0});
    EXPECT_EQ(teamBlock["components"][0], expectedTeamTransform);

    // Load it back through the menu: paused, stopped, the edits there.
    OpenMenu("menu/Scene", "menu/Load");
    HoverItem("menu/Load");
    ClickItem("load/editor test");
    EXPECT_EQ(mEditor->mSaveName, "editor test");
    EXPECT_TRUE(engine->mbPaused);
    EXPECT_TRUE(mEditor->mbStopped);
    EXPECT_EQ(mEditor->mSelected, nullptr);
    EXPECT_TRUE(mEditor->mUndoActions.empty());
    GameObject* loaded = Find("hero logo");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, logo);
    EXPECT_EQ(loaded->GetComp<TransformComp>()->mLocal.position.x, movedX);
    ASSERT_EQ(loaded->mChildren.size(), 1u);
    EXPECT_EQ(loaded->mChildren[0]->mName, "TeamLogo");
    EXPECT_EQ(Find("HVLogo"), nullptr);

    // The arrow keys pan the editor camera while paused, by the pan speed each frame the key is down.
    TransformComp* view = mEditor->mEditorCamera->GetComp<TransformComp>();
    const float viewX = view->mLocal.position.x;
    Key(SDLK_RIGHT, true); // two frames with the key down
    Key(SDLK_RIGHT, false);
    EXPECT_FLOAT_EQ(view->mLocal.position.x, viewX + 2 * mEditor->mPanSpeed);

    // Ctrl+P plays the stopped scene (its spaces start), the stop button brings the loaded state back.
    CtrlTap(SDLK_p);
    EXPECT_FALSE(engine->mbPaused);
    EXPECT_FALSE(mEditor->mbStopped);
    loaded->GetComp<TransformComp>()->mLocal.position.x = 999.0f; // as the game might move it
    ClickItem("button/Stop");
    EXPECT_TRUE(engine->mbPaused);
    EXPECT_TRUE(mEditor->mbStopped);
    ASSERT_NE(Find("hero logo"), nullptr);
    EXPECT_EQ(Find("hero logo")->GetComp<TransformComp>()->mLocal.position.x, movedX);

    // "Enabled IBase" in a tab switches the object, its components and its children together.
    GameObject* heroObject = Find("hero logo");
    ClickItem("row/hero logo");
    ASSERT_EQ(mEditor->mSelected, heroObject);
    ClickItem("tab/TransformComp");
    ClickItem("check/Enabled IBase");
    EXPECT_FALSE(heroObject->mEnabled);
    for (IComp* comp : heroObject->mComponents)
        EXPECT_FALSE(comp->mEnabled);
    EXPECT_FALSE(heroObject->mChildren[0]->mEnabled);
    ClickItem("check/Enabled IBase");
    EXPECT_TRUE(heroObject->mChildren[0]->mEnabled);

    // An archetype from a right click on the row, placed from the list, then deleted after the question.
    float rowX = 0, rowY = 0;
    ASSERT_TRUE(Centre("row/hero logo", rowX, rowY));
    MouseTo(rowX, rowY);
    Button(true, SDL_BUTTON_RIGHT);
    Button(false, SDL_BUTTON_RIGHT);
    Retype("field/Create Archetype", "hero");
    const std::string archetypePath = mRoot + "/data/Archetypes/hero.arch";
    ASSERT_TRUE(std::filesystem::exists(archetypePath));
    json archetype;
    ASSERT_TRUE(LoadJsonFile(archetype, archetypePath));
    json heroBlock;
    heroObject->ToJson(heroBlock);
    EXPECT_EQ(archetype, heroBlock);

    const size_t before = GetInstance<Scene>()->mCurrentSpace->mChildren.size();
    OpenMenu("menu/Archetype List", "archetype/hero");
    ClickItem("archetype/hero");
    EXPECT_EQ(GetInstance<Scene>()->mCurrentSpace->mChildren.size(), before + 1);
    EXPECT_EQ(GetInstance<Scene>()->mCurrentSpace->mChildren.back()->mName, "hero logo");

    OpenMenu("menu/Archetype List", "archetype/hero");
    HoverItem("archetype/hero");
    Tap(SDLK_DELETE);
    EXPECT_TRUE(std::filesystem::exists(archetypePath)) << "nothing goes before the question is answered";
    EXPECT_EQ(mEditor->mArchetypeToDelete.empty(), false);
    Frames(3);

    ClickItem("button/Delete");
    EXPECT_FALSE(std::filesystem::exists(archetypePath));
    EXPECT_TRUE(mEditor->mArchetypeToDelete.empty());

    // The audio window's switches act on the groups; its sliders start at 0.5 whatever the volumes are.
    ClickItem("check/Pause Music");
    EXPECT_TRUE(mEditor->mbMusicPaused);
    EXPECT_EQ(mEditor->mMasterVolume, 0.5f);
    EXPECT_EQ(GetInstance<Audio>()->mMasterVolume, 1.0f);
    Frames(3);
}
