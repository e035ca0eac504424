#pragma once
// The menus as the player meets them: the real engine and window under X, booted by the game state from the
// game's own data folder, with menu scenes loaded by name and played one frame of the real loop at a time.
// Keys are written into Input's key table the way the window's handler files them; pads come from a pad
// source the test steers; the frame time the menus read can be pinned. Settings go to a scratch folder.
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Game/UI/KROButton.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROMenuCommon.h"
#include "Support/EngineTest.h"
#include "Support/ScratchFolder.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace KROTest
{

struct Rgb
{
    int r, g, b;
};

// Two pads whose records the test writes; a slot marked absent answers "not connected".
class TestPads : public KRO::PadSource
{
  public:
    uint32_t GetState(uint32_t slot, XINPUT_STATE* state) override
    {
        if (slot >= 2 || !mConnected[slot])
            return ERROR_DEVICE_NOT_CONNECTED;
        *state = mState[slot];
        return ERROR_SUCCESS;
    }
    uint32_t SetState(uint32_t slot, XINPUT_VIBRATION*) override
    {
        return slot < 2 && mConnected[slot] ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
    }
    bool mConnected[2] = {true, true};
    XINPUT_STATE mState[2] = {};
};

// The engine with one pass of its loop open to the test, and the picture of a pass kept when asked for (read
// from the back buffer just before the swap).
class MenuEngine : public KRO::MainEngine
{
  public:
    void Step(KRO::IGameState* state) { RunFrame(state); }
    bool mbCapture = false;
    int mCaptureWidth = 0, mCaptureHeight = 0;
    std::vector<uint8_t> mPixels; // RGBA rows, bottom row first
    // Draws and shows only every n-th pass (and every captured one), so long runs such as whole matches
    // play faster; the game's own passes (logic, physics, collisions) all run. 1 draws every pass.
    int mDrawEvery = 1;

  protected:
    void Render(bool editorView) override
    {
        if (Drawn())
            KRO::MainEngine::Render(editorView);
    }
    void Present() override
    {
        if (mbCapture)
            Capture();
        if (Drawn())
            KRO::MainEngine::Present();
        ++mPass;
    }

  private:
    void Capture();
    bool Drawn() const { return mbCapture || mDrawEvery <= 1 || mPass % mDrawEvery == 0; }
    long mPass = 0;
};

// Counts the sounds requested under one object.
struct SoundLog : KRO::IBase
{
    bool OnSfx(KRO::SFXEvent* event)
    {
        ++mCounts[event->mSoundName];
        return false;
    }
    std::map<std::string, int> mCounts;
};

class MenuTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        mReset.Begin(KRO::BoxAnswer::Ok);
        KRO::SetPadSource(&mPads);
        mScratch = MakeScratchFolder("menus");
        ASSERT_FALSE(mScratch.empty());
        mXdg.Set(mScratch);

        mEngine = new MenuEngine();
        KRO::SingletonRegistry()[KRO::MainEngine::GetStaticType()] = mEngine;
        mEngine->mSettings = {{"Language", 0}, {"Camera Shake", true}, {"Vsync", false},   {"Player1", 0},
                              {"Player2", 0},  {"Player1Skin", 0},     {"Player2Skin", 0}, {"Map", 0},
                              {"GameMode", 1}};
        ASSERT_TRUE(mEngine->Initialize());
        mState = new KRO::Editor();
        mState->Load();
        ASSERT_FALSE(mState->mbBootFailed);
        // Full screen over the 1920 x 1080 display, as the boot leaves it: window pixels map one to one onto
        // the menus' world.
        KRO::GetInstance<KRO::Scene>()->LateInitializeSpaces();
        Frame();
    }

    void TearDown() override
    {
        if (mState)
        {
            mState->Unload();
            delete mState;
        }
        mReset.End();
        KRO::ShutdownPlatform();
        KRO::SetPadSource(nullptr);
        mXdg.Restore();
        RemoveScratchFolder(mScratch);
    }

    // One pass of the real frame loop.
    void Frame() { mEngine->Step(mState); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Requests the scene and plays the frame that loads it.
    void LoadMenu(const std::string& name)
    {
        KRO::GetInstance<KRO::Scene>()->ChangeScene(name);
        Frame();
        ASSERT_EQ(KRO::GetInstance<KRO::Scene>()->mName, name);
    }
    // A scene file written for this test only, loaded at once.
    void LoadSceneText(const std::string& name, const std::string& text)
    {
        const std::string path = mScratch + "/" + name + ".json";
        std::ofstream(path) << text;
        ASSERT_TRUE(KRO::GetInstance<KRO::Scene>()->LoadScene(path));
        KRO::GetInstance<KRO::Scene>()->LateInitializeSpaces();
        mState->OnSceneStart();
    }

    // Key table writes as the window's handler makes them: 1 down, 0 up.
    static void KeyDown(uint8_t key) { KRO::GetInstance<KRO::Input>()->mKeys[key] = 1; }
    static void KeyUp(uint8_t key) { KRO::GetInstance<KRO::Input>()->mKeys[key] = 0; }
    // Down for one frame, then up for one.
    void Tap(uint8_t key)
    {
        KeyDown(key);
        Frame();
        KeyUp(key);
        Frame();
    }
    void PadButtons(int pad, uint16_t buttons)
    {
        mPads.mState[pad].Gamepad.wButtons = buttons;
        ++mPads.mState[pad].dwPacketNumber;
    }
    void PadStick(int pad, int16_t x, int16_t y)
    {
        mPads.mState[pad].Gamepad.sThumbLX = x;
        mPads.mState[pad].Gamepad.sThumbLY = y;
    }
    // The frame time the next logic update reads.
    static void PinFrameTime(double seconds) { KRO::GetInstance<KRO::FRC>()->mDt = seconds; }

    static KRO::GameObject* Named(const std::string& name) { return KRO::Menu::FindNamed(name); }
    template <typename T = KRO::Button> static T* ButtonNamed(const std::string& name)
    {
        KRO::GameObject* object = Named(name);
        return object ? object->GetComp<T>(true) : nullptr;
    }
    static KRO::ButtonsManager* Manager(const std::string& object = "ButtonManager")
    {
        KRO::GameObject* holder = Named(object);
        return holder ? holder->GetComp<KRO::ButtonsManager>() : nullptr;
    }
    static std::string Cursor1Name()
    {
        KRO::ButtonsManager* menu = Manager();
        return menu && menu->mCursor1 ? menu->mCursor1->mOwner->mName : std::string();
    }
    static std::string RequestedScene()
    {
        KRO::Scene* scene = KRO::GetInstance<KRO::Scene>();
        return scene->mbChangeScene ? scene->mNextScenePath : std::string();
    }
    static KRO::json& Settings() { return KRO::GetInstance<KRO::MainEngine>()->mSettings; }
    // The settings file as the last save left it.
    KRO::json SavedSettings() const
    {
        std::ifstream in(mScratch + "/Fraygrove/gameModeManager.json");
        if (!in)
            return KRO::json();
        return KRO::json::parse(in, nullptr, false);
    }
    // Counts the sounds of `object` from now on.
    void ListenForSounds(KRO::GameObject* object, SoundLog& log)
    {
        KRO::GetInstance<KRO::EventSystem>()->Subscribe(object, &log, &SoundLog::OnSfx);
    }

    KROTest::EngineReset mReset;
    TestPads mPads;
    MenuEngine* mEngine = nullptr;
    KRO::Editor* mState = nullptr;
    std::string mScratch;
    XdgDataHomeOverride mXdg;
};

} // namespace KROTest
