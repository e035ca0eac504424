/*
 * Runs the engine's systems by hand, one fixed-length frame at a time, and builds the scenes they
 * run on. The constructor sets up the singletons and the fake clock, LoadFightScene fills the
 * scene from JSON text, and Step then moves everything on. The driver must exist before a scene is
 * loaded, and since its destructor deletes all singletons, pointers to fighters or objects do not
 * outlive it. The Find functions look objects up by name in the loaded scene.
 */
#include "Fight/FrameDriver.h"

#include "Engine/Animation/spine/Event.h"
#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROArchetypeImporter.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Fight/FightClock.h"
#include "Fight/SkeletonBuilder.h"
#include "Fight/TestFighter.h"
#include "Game/KROGameRandom.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{

using namespace KRO;

namespace
{

// Archetypes as the game reads them, less the skeleton renderers: those build GL buffers, and the fight tests
// without a display keep everything else of an archetype.
class HeadlessArchetypeImporter : public ArchetypeImporter
{
  public:
    IResource* Import(const char* path) override
    {
        // The base importer reads the file as usual; the renderers are then cut from the parsed
        // document, before an object is made from it. A resource that is not an archetype passes
        // through unchanged.
        IResource* resource = ArchetypeImporter::Import(path);
        auto* wrapper = dynamic_cast<TResource<Archetype>*>(resource);
        Archetype* archetype = wrapper ? wrapper->GetRawResource() : nullptr;
        if (archetype && archetype->mDocument.contains("components") && archetype->mDocument["components"].is_array())
        {
            json& components = archetype->mDocument["components"];
            // Runs from the back because erase shifts the later elements down: after erasing index
            // 2, indices 1 and 0 are still right. The test i-- > 0 also ends cleanly for an empty
            // array, where the unsigned i starts at 0.
            for (size_t i = components.size(); i-- > 0;)
                if (components[i].is_object() && components[i].value("_type", "") == "SkeletonRenderable")
                    components.erase(i);
        }
        return resource;
    }
};

} // namespace

uint32_t ScriptedPads::GetState(uint32_t user, XINPUT_STATE* state)
{
    // The range test comes first, as it guards the index into the four-slot arrays.
    if (user >= 4 || !mbConnected[user])
        return ERROR_DEVICE_NOT_CONNECTED;
    state->dwPacketNumber = 0;
    state->Gamepad = mPads[user];
    return ERROR_SUCCESS;
}

FrameDriver::FrameDriver(uint32_t seed, bool withDrawing) : mbWithDrawing(withDrawing)
{
    // Recording and the fake clock come first, so that a failed assertion or a clock reading
    // during the setup below already goes through them.
    SetMessageBoxRecording(true);
    FakeClock::Install();
    GameRandom::Seed(seed);
    SetPadSource(&mPads);
    Editor::RegisterComponentTypes();
    GetInstance<Factory>()->Register<TestFighter>();
    GetInstance<LogicSystem>()->Initialize();
    GetInstance<Physics>()->Initialize();
    GetInstance<CollisionSystem>()->Initialize();
    // No window is opened here, so its size is filled in by hand.
    Window* window = GetInstance<Window>();
    window->mWidth = 1920;
    window->mHeight = 1080;
    GetInstance<Input>()->Initialize();
    FRC* frc = GetInstance<FRC>();
    frc->mTimeScale = 1.0f;
    frc->mDt = mDt;
    TestFighterSkeleton().Register(kTestSkeletonName);
    // Archetypes are read from their files (data/Archetypes is text, committed); nothing else is imported.
    GetInstance<ResourceManager>()->AddImporter(".arch",
                                                mbWithDrawing ? new ArchetypeImporter : new HeadlessArchetypeImporter);
}

FrameDriver::~FrameDriver()
{
    // The scene goes first, while the systems its objects may still use exist. The pad source is a
    // member of this driver, so it is detached before the driver's memory goes, but only after the
    // input system that reads it.
    GetInstance<Scene>()->ClearScene();
    DeleteAllSingletons();
    SetPadSource(nullptr);
    FakeClock::Uninstall();
    SetMessageBoxRecording(false);
}

void FrameDriver::SetTimeScale(float scale)
{
    GetInstance<FRC>()->mTimeScale = scale;
}

void FrameDriver::SetKey(uint8_t code, bool down)
{
    // Writes the table directly; the change is seen at the next Input::Update, and a key script
    // that runs in between can overwrite it.
    GetInstance<Input>()->mKeys[code] = down ? 1 : 0;
}

void FrameDriver::Step(int frames)
{
    Scene* scene = GetInstance<Scene>();
    Input* input = GetInstance<Input>();
    FRC* frc = GetInstance<FRC>();
    for (int i = 0; i < frames; ++i)
    {
        scene->ApplyPendingChange();
        // The fake clock moves only at the end of the pass, so every reading within a frame gives
        // this same time.
        frc->mFrameStartTime = Now();
        // Set again each frame, so a test can change mDt between steps and the new length holds
        // for both the systems and the clock.
        frc->mDt = mDt;
        if (mKeyScript)
            mKeyScript(mFrame, *input);
        input->Update();
        GetInstance<LogicSystem>()->Update();
        GetInstance<Physics>()->Update();
        GetInstance<Audio>()->Update();
        CollisionSystem* collision = GetInstance<CollisionSystem>();
        collision->UpdateColliders();
        collision->Update();
        scene->UpdateSpaces();
        // With the default start of 1000 s and 1/60 s per frame, the 61st frame begins at about
        // 1001 s.
        FakeClock::Advance(mDt);
        frc->mFrameCount += 1;
        ++mFrame;
    }
}

bool FrameDriver::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        // The condition is tested only after a frame, so at least one frame runs even if it
        // already held; with maxFrames 0 nothing runs and the answer is false.
        Step();
        if (done())
            return true;
    }
    return false;
}

bool LoadFightScene(const std::string& sceneJson)
{
    Scene* scene = GetInstance<Scene>();
    // The old scene is gone even when the new document turns out to be unreadable.
    scene->ClearScene();
    const json document = json::parse(sceneJson, nullptr, false);
    if (document.is_discarded())
    {
        std::fprintf(stderr, "fight scene is not JSON\n");
        return false;
    }
    if (!scene->ReadScene(document, "fight test scene"))
        return false;
    // Late initialisation waits until the whole document is read, so that a fighter can find
    // objects listed after it, such as its opponent.
    scene->LateInitializeSpaces();
    return true;
}

namespace
{

// The fighter block must stay last, because CharacterPairScene replaces the last component and
// inserts before it. The body box is 1000 high and centred 500 above the origin, so it starts at
// the origin, which lies at the floor's top edge.
std::string FighterObject(const std::string& name, const std::string& type, float x, const std::string& skeleton)
{
    json object;
    object["name"] = name;
    object["tag"] = name;
    object["children"] = nullptr;
    object["components"] = json::array({
        {{"_type", "TransformComp"}, {"Position", {x, -317.0, 0.0}}, {"Scale", {0.35, 0.35}}, {"Rotation", 0.0}},
        {{"_type", "RigidBody"}, {"InvMass", 1.0}, {"Drag", 0.99}, {"Gravity", {0.0, 0.0, 0.0}}},
        {{"_type", "Collider"},
         {"ColliderType", 2},
         {"Static", false},
         {"Ghost", false},
         {"Render", false},
         {"Position", {0.0, 500.0, 0.0}},
         {"Scale", {1000.0, 1000.0}},
         {"Rotation", 0.0}},
        {{"_type", "SkeletonAnimComp"}, {"spineData", skeleton}},
        {{"_type", type}},
    });
    return object.dump();
}

} // namespace

std::string TwoFighterScene(const std::string& fighterType, float cameraX, bool withFloor, bool withCamera,
                            const std::string& extra, const std::string& skeleton)
{
    std::string children;
    // Puts a comma between blocks only, so `extra` must come without a leading or trailing one.
    auto add = [&children](const std::string& block)
    {
        if (!children.empty())
            children += ",";
        children += block;
    };
    if (withCamera)
        add(R"({"name": "Camera", "tag": "MainCamera", "children": null, "components": [
            {"_type": "TransformComp", "Position": [)" +
            std::to_string(cameraX) + R"(, 0.0, 20.0], "Scale": [1.0, 1.0], "Rotation": 0.0}]})");
    // The floor's centre is at y -817 and its height is 1000, so its top edge is at -817 + 500 =
    // -317, the y the fighters are placed at.
    if (withFloor)
        add(R"({"name": "Floor", "tag": "Floor", "children": null, "components": [
            {"_type": "TransformComp", "Position": [0.0, -817.0, 0.0], "Scale": [20000.0, 1000.0], "Rotation": 0.0},
            {"_type": "RigidBody", "InvMass": 1.0, "Drag": 1.0, "Gravity": [0.0, 0.0, 0.0]},
            {"_type": "Collider", "ColliderType": 2, "Static": true, "Ghost": false, "Render": false,
             "Position": [0.0, 0.0, 0.0], "Scale": [1.0, 1.0], "Rotation": 0.0}]})");
    add(FighterObject("Player1", fighterType, -600.0f, skeleton));
    add(FighterObject("Player2", fighterType, 500.0f, skeleton));
    if (!extra.empty())
        add(extra);
    return R"({"name": "FightTest", "spaces": [{"name": "Main", "tag": "", "components": null, "children": [)" +
           children + "]}]}";
}

GameObject* FindFighterObject(const std::string& name)
{
    // The first space with a match wins, so a name used in two spaces gives the object of the
    // earlier one.
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* found = FindObject(name, space))
            return found;
    return nullptr;
}

Fighter* FindFighter(const std::string& name)
{
    GameObject* object = FindFighterObject(name);
    return object ? object->GetComp<Fighter>(true) : nullptr;
}

void FireSpineEvent(Fighter& fighter, const std::string& name)
{
    // The event and its data live on the stack, so they are valid only during the callback. The
    // animation state and track entry are null, so this suits only listener code that reads
    // nothing but the event.
    spine::EventData data(name);
    spine::Event event(0.0f, data);
    fighter.callback(nullptr, spine::EventType_Event, nullptr, &event);
}

} // namespace KROTest::Fight
