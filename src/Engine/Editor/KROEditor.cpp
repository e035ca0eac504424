#include "Engine/Editor/KROEditor.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Core/KROBootTimeline.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROComponentDefaults.h"
#include "Engine/Editor/KROEditorAction.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROTextureLoading.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROVFX.h"
#include "Game/KROComponentTypes.h"
#include "Game/UI/KROLifeBar.h"
#include "Game/UI/KROSimpleAnimatedObj.h"

#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{

constexpr const char* kClearHookName = "Editor";

// Music that takes over the music channel: the channel it replaces is stopped, and the new one (or none,
// when the file gave no sound) becomes the engine's music channel.
void PlayMusicFile(const char* fileName)
{
    MainEngine* engine = GetInstance<MainEngine>();
    TResource<Sound>* resource = GetInstance<ResourceManager>()->GetResource<Sound>(fileName);
    Sound* sound = resource ? resource->GetRawResource() : nullptr;
    engine->mMusicChannel = GetInstance<Audio>()->PlayMusic(sound, engine->mMusicChannel);
}

} // namespace

Editor::~Editor()
{
    Scene::SetClearHook(kClearHookName, nullptr);
}

void Editor::RegisterComponentTypes()
{
    KRO::RegisterComponentTypes();
}

std::vector<std::string> Editor::CollectComponentTypeNames()
{
    std::vector<std::string> names;
    const Rtti* component = IComp::GetStaticType();
    for (const auto& entry : TypeRegistry()) // a std::map: byte order of the names
        if (entry.second.IsDerivedFrom(component))
            names.push_back(entry.first);
    return names;
}

void Editor::RegisterComponentDefaults()
{
    mComponentDefaults["Camera"] = [](IComp* comp) { SetupCameraDefaults(dynamic_cast<Camera*>(comp)); };
    mComponentDefaults["TransformComp"] = [](IComp* comp)
    { SetupTransformDefaults(dynamic_cast<TransformComp*>(comp)); };
    mComponentDefaults["Renderable"] = [](IComp* comp) { SetupRenderableDefaults(dynamic_cast<Renderable*>(comp)); };
    mComponentDefaults["RigidBody"] = [](IComp* comp) { SetupRigidBodyDefaults(dynamic_cast<RigidBody*>(comp)); };
    mComponentDefaults["Collider"] = [](IComp* comp) { SetupColliderDefaults(dynamic_cast<Collider*>(comp)); };
    mComponentDefaults["ParticleEmitter"] = [](IComp* comp)
    { SetupEmitterDefaults(dynamic_cast<ParticleEmitter*>(comp)); };
    for (const char* name : {"Fighter", "Yokai", "Mafia", "Moth", "Cat"})
        mComponentDefaults[name] = [](IComp* comp) { SetupFighterDefaults(dynamic_cast<Fighter*>(comp)); };
    mComponentDefaults["LifeBar"] = [](IComp* comp) { SetupLifeBarDefaults(dynamic_cast<LifeBar*>(comp)); };
    mComponentDefaults["SimpleAnimatedObj"] = [](IComp* comp)
    { SetupSimpleAnimatedObjDefaults(dynamic_cast<SimpleAnimatedObj*>(comp)); };
    mComponentDefaults["VFX"] = [](IComp* comp) { SetupVFXDefaults(dynamic_cast<VFX*>(comp)); };
    // Components that need nothing around them.
    for (const char* name : {"CameraController", "AudioComp", "TextRenderable", "InGameStatesManager",
                             "DialogueManager", "CharacterSeletManager", "GameIntroManager"})
        mComponentDefaults[name] = [](IComp*) {};
}

void Editor::WatchSceneClears()
{
    // Whatever pointed into a scene that is cleared (selection, drag, editor camera, undo steps) must not
    // outlive it.
    Scene::SetClearHook(kClearHookName, [this] { ForgetSceneObjects(); });
}

void Editor::Load()
{
    mScene = GetInstance<Scene>();
    WatchSceneClears();

    Audio* audio = GetInstance<Audio>();
    audio->SetMasterVolume(1.0f);
    audio->SetGroupVolume(0, 0.75f);
    audio->SetGroupVolume(1, 1.0f);

    RegisterComponentDefaults();
    RegisterComponentTypes();
    MarkBootStage("components");

    ResourceManager* resources = GetInstance<ResourceManager>();
    for (const char* folder : kBootFolders)
        resources->LoadFolder(folder);
    MarkBootStage("resource_scan");

    // The fonts' atlases rasterise on threads of their own while the pictures decode and the first scene loads.
    if (auto ttf = resources->mImporters.find(".ttf"); ttf != resources->mImporters.end())
        if (auto* fonts = dynamic_cast<FontInfoImporter*>(ttf->second.get()))
            fonts->StartBakes(FontsToBake());
    LoadTexturesInBackground();
    MarkBootStage("texture_decode");

    if (!mScene->LoadScene(kIntroScenePath))
    {
        // Without its first scene the game has nothing to show and no space to start in.
        mbBootFailed = true;
        ShowMessageBox("Error",
                       std::string("The game cannot start: its first scene \"") + kIntroScenePath +
                           "\" is missing or damaged.",
                       BoxButtons::Ok);
        GetInstance<Window>()->mbOpen = false;
        return;
    }

    MarkBootStage("first_scene");
    GetInstance<Window>()->SetFullscreen(true);
    MarkBootStage("fullscreen");

    OnSceneStart();
    MarkBootStage("scene_start");

    mPlayPicture = resources->GetResource<Texture>("Play.png");
    mPausePicture = resources->GetResource<Texture>("Pause.png");
    mStopPicture = resources->GetResource<Texture>("Stop.png");

    mMasterVolume = 0.5f;
    mSfxVolume = 0.5f;
    mMusicVolume = 0.5f;
    mbMusicPaused = false;
    mbSfxPaused = false;
    mSaveName = "Default";
    mSelected = nullptr;
    mbStopped = false; // the frame loop starts the first scene

    mComponentTypeNames = CollectComponentTypeNames();
    MarkBootStage("editor");
}

void Editor::OnSceneStart()
{
    Scene* scene = GetInstance<Scene>();
    Window* window = GetInstance<Window>();

    WindowEvent sizeEvent(static_cast<float>(window->mWidth), static_cast<float>(window->mHeight), false);
    GetInstance<EventSystem>()->Trigger(sizeEvent, nullptr);

    mSpaceCount = static_cast<int32_t>(scene->mSpaces.size());

    // A scene without spaces has nowhere to put the editor camera; the paused view then shows nothing.
    mEditorCamera = nullptr;
    if (Space* space = scene->mCurrentSpace)
    {
        GameObject* object = GetInstance<Factory>()->Create<GameObject>();
        object->mName = "Game Object";
        space->AddChild(object);
        Camera* camera = object->AddComp<Camera>();
        // The fight camera controller joins here, after the camera, once its class exists.
        auto defaults = mComponentDefaults.find("Camera");
        if (defaults != mComponentDefaults.end() && defaults->second)
            defaults->second(camera);
        object->mName = "EditorCamera";
        // Only OnCreate: the editor camera joins no camera list and no logic list, so it draws nothing and
        // moves nothing until the paused view uses it.
        camera->OnCreate();
        mEditorCamera = object;
    }
    GetInstance<Graphics>()->mEditorCamera = mEditorCamera;

    // The snapshot the editor's restart reloads (the editor camera is never written).
    *scene->mSceneJson = json();
    scene->ToJson(*scene->mSceneJson);

    StartSceneMusic(scene->mName);
    // A scene the frame loop changed to is late-started by it; the editor's own loads set the flag after this.
    mbStopped = false;
}

void Editor::StartSceneMusic(const std::string& sceneName)
{
    if (sceneName == "MainMenu")
    {
        PlayMusicFile("Menu_Music.mp3");
        return;
    }
    if (sceneName == "CorruptedLobby" || sceneName == "FixedLobby")
    {
        MainEngine* engine = GetInstance<MainEngine>();
        if (engine->mMusicChannel)
            engine->mMusicChannel->setPaused(true);
        // Story mode only; the lobby of the other modes is silent.
        if (ReadSettingInt(engine->mSettings, "GameMode", 1) == 2)
            PlayMusicFile("Story_Music.wav");
    }
    // Every other scene keeps the music as it is; a fight starts its own.
}

void Editor::Unload()
{
    GetInstance<Scene>()->ClearScene();
    ClearHistory(true);
}

void Editor::ForgetSceneObjects()
{
    mSelected = nullptr;
    mDragged = nullptr;
    mEditorCamera = nullptr;
    if (Graphics* graphics = Graphics::Live())
        graphics->mEditorCamera = nullptr;
    // Every step refers to objects of the scene that just went; applying one later would touch freed memory.
    ClearHistory(true);
}

} // namespace KRO
