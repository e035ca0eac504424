#pragma once
// The dialogue screen on our real data in the GL test context: the resource manager with the game's importers
// and boot folders, the game's component types, and the scene loaded and late-started as the frame loop does.
// Frames run the logic update and the spaces' update at a fixed 1/60 s; keys are set in the input table the
// way Input::Update leaves them (1 held, 2 pressed this frame).
#include "Support/EngineTest.h"
#include "Support/GLTest.h"
#include "Support/ScratchFolder.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROInvitationBox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace KROTest
{

class DialogueSceneTest : public KRO::Test::GLTest
{
  protected:
    static constexpr double kDt = 1.0 / 60.0;
    // The suite shares one booted set of systems.
    static inline EngineReset sEngine;

    static void SetUpTestSuite()
    {
        using namespace KRO;
        KRO::Test::GLTestContext* gl = KRO::Test::GLTestContext::Get();
        if (!gl)
            return;
        gl->Bind();
        sEngine.Begin();
        Window* window = GetInstance<Window>();
        window->mWidth = gl->mWidth;
        window->mHeight = gl->mHeight;
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->RegisterImporters();
        GetInstance<Graphics>()->Initialize();
        for (const char* folder : kBootFolders)
            resources->LoadFolder(folder);
        Editor::RegisterComponentTypes();
    }
    static void TearDownTestSuite()
    {
        KRO::GetInstance<KRO::Scene>()->ClearScene();
        sEngine.End();
    }

    void SetUp() override
    {
        GLTest::SetUp();
        KRO::GetInstance<KRO::FRC>()->mDt = kDt;
        ReleaseAll();
        KRO::Input* input = KRO::GetInstance<KRO::Input>();
        for (int i = 0; i < 256; ++i)
            input->mKeys[i] = 0;
        for (int pad = 0; pad < 4; ++pad)
            KRO::gGamepads[pad] = KRO::gPrevGamepads[pad] = KRO::GamepadState{};
    }
    void TearDown() override { KRO::GetInstance<KRO::Scene>()->ClearScene(); }

    // The settings document: the start keys' defaults with `overrides` on top.
    static void UseSettings(const nlohmann::json& overrides)
    {
        nlohmann::json settings = {{"Language", 0}, {"Camera Shake", true}, {"Vsync", true},    {"Player1", 0},
                                   {"Player2", 0},  {"Player1Skin", 0},     {"Player2Skin", 0}, {"Map", 0},
                                   {"GameMode", 0}};
        if (overrides.is_object())
            settings.update(overrides);
        KRO::GetInstance<KRO::MainEngine>()->mSettings = settings;
    }

    // Changes a few keys of the settings document as it is.
    static void UseSettingsKeep(const nlohmann::json& changes)
    {
        KRO::GetInstance<KRO::MainEngine>()->mSettings.update(changes);
    }

    // Loads a scene file and late-starts it; the dialogue manager of the scene, or null.
    KRO::DialogueManager* Load(const std::string& path = "data/Scenes/FixedLobby.json")
    {
        KRO::Scene* scene = KRO::GetInstance<KRO::Scene>();
        EXPECT_TRUE(scene->LoadScene(path)) << path;
        scene->LateInitializeSpaces();
        scene->mbChangeScene = false;
        scene->mNextScenePath.clear();
        mManager = nullptr;
        if (KRO::GameObject* object = KRO::FindGameStateManagerObject())
            mManager = object->GetComp<KRO::DialogueManager>();
        return mManager;
    }

    // One frame of the loop's logic: keys pressed last frame count as held, the logic update, the spaces.
    void Frame()
    {
        KRO::GetInstance<KRO::LogicSystem>()->Update();
        KRO::GetInstance<KRO::Scene>()->UpdateSpaces();
        KRO::Input* input = KRO::GetInstance<KRO::Input>();
        for (int i = 0; i < 256; ++i)
            if (input->mKeys[i] == 2)
                input->mKeys[i] = 1;
        for (int pad = 0; pad < 4; ++pad)
            KRO::gPrevGamepads[pad] = KRO::gGamepads[pad];
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs frames until the manager's machine is in `state`; false after `limit` frames.
    bool RunUntil(const std::string& state, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (State() == state)
                return true;
            Frame();
        }
        return State() == state;
    }
    std::string State() const
    {
        if (!mManager || mManager->mMachines.empty() || !mManager->mMachines.front().mCurrent)
            return "";
        return mManager->mMachines.front().mCurrent->mName;
    }
    // Frames until the next scene is requested; -1 when none is asked for within `limit`.
    int FramesUntilSceneRequest(int limit = 2000)
    {
        KRO::Scene* scene = KRO::GetInstance<KRO::Scene>();
        for (int i = 0; i < limit; ++i)
        {
            if (scene->mbChangeScene)
                return i;
            Frame();
        }
        return -1;
    }

    static void Press(uint8_t key) { KRO::GetInstance<KRO::Input>()->mKeys[key] = 2; }
    static void Release(uint8_t key) { KRO::GetInstance<KRO::Input>()->mKeys[key] = 0; }
    static void ReleaseAll()
    {
        for (int i = 0; i < 256; ++i)
            KRO::GetInstance<KRO::Input>()->mKeys[i] = 0;
    }

    static std::string TextureName(const KRO::Renderable* renderable)
    {
        return renderable && renderable->mTexture ? renderable->mTexture->mName : std::string();
    }
    std::string Shown() const { return mManager && mManager->mText ? mManager->mText->mText : std::string(); }

    KRO::DialogueManager* mManager = nullptr;
};

} // namespace KROTest
