#pragma once
// The editor without a display: a game state with its component types and defaults, a scene of one current
// space "Main" (with the editor camera of a scene start) in a scratch working folder, and the input tables
// written the way the window's handler and Input::Update leave them.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Support/EngineTest.h"
#include "Support/TempFolder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace KROTest
{

class EditorFixture : public TempFolderTest
{
  protected:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 720;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        mEngine.Begin();
        mOldCwd = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
        KRO::Window* window = KRO::GetInstance<KRO::Window>();
        window->mWidth = kWindowWidth;
        window->mHeight = kWindowHeight;
        mEditor = new KRO::Editor();
        mEditor->RegisterComponentDefaults();
        KRO::Editor::RegisterComponentTypes();
        mEditor->mComponentTypeNames = KRO::Editor::CollectComponentTypeNames();
        mEditor->WatchSceneClears();
        mSpace = MakeScene("Stage");
        mEditor->OnSceneStart();
    }

    void TearDown() override
    {
        KRO::GetInstance<KRO::Scene>()->ClearScene();
        mEditor->Unload();
        KRO::Scene::SetClearHook("Editor", nullptr);
        delete mEditor;
        mEngine.End();
        std::filesystem::current_path(mOldCwd);
        TempFolderTest::TearDown();
    }

    // A scene named `name` with one current space "Main".
    KRO::Space* MakeScene(const std::string& name)
    {
        KRO::Scene* scene = KRO::GetInstance<KRO::Scene>();
        scene->ClearScene();
        KRO::Space* space = KRO::GetInstance<KRO::Factory>()->Create<KRO::Space>();
        space->mName = "Main";
        scene->mSpaces.push_back(space);
        scene->mCurrentSpace = space;
        scene->mName = name;
        return space;
    }

    // An object of the current space with a transform at (x, y, z), scale (w, h).
    KRO::GameObject* AddObject(const std::string& name, float x, float y, float z, float w = 10.0f, float h = 10.0f,
                               KRO::GameObject* parent = nullptr)
    {
        KRO::GameObject* object = KRO::GetInstance<KRO::Factory>()->Create<KRO::GameObject>();
        object->mName = name;
        (parent ? parent : mSpace)->AddChild(object);
        KRO::TransformComp* transform = object->AddComp<KRO::TransformComp>();
        transform->mLocal.position = KRO::KRVec3(x, y, z);
        transform->mLocal.scale = KRO::KRVec2(w, h);
        transform->OnCreate();
        return object;
    }

    // One update's key table: `down` held since before, `pressed` gone down in this update.
    static void Keys(std::initializer_list<uint8_t> down, std::initializer_list<uint8_t> pressed = {})
    {
        KRO::Input* input = KRO::GetInstance<KRO::Input>();
        std::memset(input->mKeys, 0, sizeof input->mKeys);
        for (uint8_t key : down)
            input->mKeys[key] = 1;
        for (uint8_t key : pressed)
            input->mKeys[key] = 2;
    }

    EngineReset mEngine;
    KRO::Editor* mEditor = nullptr;
    KRO::Space* mSpace = nullptr;
    std::filesystem::path mOldCwd;
};

} // namespace KROTest
