/*
 * Runs game screens inside a test by replacing the outside world with state the fixture owns.
 * SetUp points settings at a scratch folder, puts the clock and the pads under test control, then
 * starts the engine's systems; TearDown takes this apart again. A test loads a scene, sets keys
 * and pads through Hold, Release and SetPad, and moves time on with Step or Run. Engine code reads
 * that time through a file-level pointer to the fixture's mNow, so the pointer has to stay valid
 * while ReadClock is installed.
 */
#include "Support/ScreenTestScene.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Language/KROLanguage.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"

#include <fstream>

namespace KROTest
{

using namespace KRO;

namespace
{
double* gClock = nullptr;
double ReadClock()
{
    return *gClock;
}
} // namespace

uint32_t HeldPads::GetState(uint32_t userIndex, XINPUT_STATE* state)
{
    // The range test comes first, so an index of 4 or more never reaches the array.
    if (userIndex >= 4 || !pads[userIndex].connected)
        return ERROR_DEVICE_NOT_CONNECTED;
    *state = XINPUT_STATE{};
    // One counter serves all slots and rises on each successful read, so no two reads carry the
    // same packet number even when the buttons are unchanged.
    state->dwPacketNumber = ++packet;
    state->Gamepad.wButtons = pads[userIndex].buttons;
    return ERROR_SUCCESS;
}

uint32_t HeldPads::SetState(uint32_t userIndex, XINPUT_VIBRATION*)
{
    return userIndex < 4 && pads[userIndex].connected ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
}

void ScreenTest::SetUp()
{
    GLTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure())
        return;
    mEngine.Begin();
    mScratch = MakeScratchFolder("screens");
    ASSERT_FALSE(mScratch.empty());
    mXdg.Set(mScratch);

    // Set before ReadClock is installed, because ReadClock dereferences the pointer without a null
    // test. TearDown keeps the reverse order.
    gClock = &mNow;
    SetClockSource(&ReadClock);
    SetPadSource(&mPads);

    Window* window = GetInstance<Window>();
    window->mWidth = mGL->mWidth;
    window->mHeight = mGL->mHeight;

    MainEngine* engine = GetInstance<MainEngine>();
    // Has to follow mXdg.Set, or the settings would be looked up in the real data folder.
    LoadSettingsAtStart(engine->mSettings);
    ASSERT_TRUE(GetInstance<ResourceManager>()->RegisterImporters());
    for (const char* folder : kBootFolders)
        GetInstance<ResourceManager>()->LoadFolder(folder);
    ASSERT_TRUE(GetInstance<Graphics>()->Initialize());
    ASSERT_TRUE(GetInstance<Language>()->Initialize(engine->mSettings));
    ASSERT_TRUE(GetInstance<Input>()->Initialize());
    FRC* frc = GetInstance<FRC>();
    frc->Initialize();
    frc->mbLimitFrameRate = false;
    frc->mFrameStartTime = mNow;
    GetInstance<LogicSystem>()->Initialize();
    Editor::RegisterComponentTypes();
}

void ScreenTest::TearDown()
{
    GetInstance<Scene>()->ClearScene();
    mEngine.End();
    SetPadSource(nullptr);
    SetClockSource(nullptr);
    gClock = nullptr;
    mXdg.Restore();
    if (!mScratch.empty())
        RemoveScratchFolder(mScratch);
}

bool ScreenTest::LoadScene(const std::string& path)
{
    Scene* scene = GetInstance<Scene>();
    if (!scene->LoadScene(path))
        return false;
    scene->LateInitializeSpaces();
    return true;
}

bool ScreenTest::LoadSceneJson(const nlohmann::json& document)
{
    const std::string path = mScratch + "/" + document.value("name", std::string("TestScene")) + ".json";
    // The temporary stream closes at the end of this statement, so the text is on file before
    // LoadScene opens it. Documents with the same name overwrite each other.
    std::ofstream(path) << document.dump(4);
    return LoadScene(path);
}

void ScreenTest::Hold(uint8_t key)
{
    GetInstance<Input>()->mKeys[key] = 1;
}

void ScreenTest::Release(uint8_t key)
{
    GetInstance<Input>()->mKeys[key] = 0;
}

void ScreenTest::SetPad(uint32_t pad, bool connected, uint16_t buttons)
{
    // Compared before the slot is overwritten; true for plugging in and for pulling out, false
    // when only the buttons change.
    const bool plugged = connected != mPads.pads[pad].connected;
    mPads.pads[pad].connected = connected;
    mPads.pads[pad].buttons = buttons;
    // A pad plugged in or pulled out is seen at the next poll of every slot; tests need it at once, with the
    // buttons it has now counting as already down.
    if (plugged)
        PollAllGamepads();
}

bool ScreenTest::Step(double dt)
{
    Scene* scene = GetInstance<Scene>();
    // Comes first, so a change requested during one Step is carried out at the start of the next.
    const bool changed = scene->ApplyPendingChange();
    FRC* frc = GetInstance<FRC>();
    mNow += dt;
    frc->FrameEnd();
    frc->mDt = dt; // exactly the asked step, free of the clock's rounding
    // Needs a non-zero dt; a step of 0.25 gives 4 frames per second.
    frc->mFps = 1.0 / dt;
    frc->mFrameStartTime = mNow;
    GetInstance<Input>()->Update();
    GetInstance<LogicSystem>()->Update();
    scene->UpdateSpaces();
    return changed;
}

int ScreenTest::Run(double seconds, double dt)
{
    int steps = 0;
    double left = seconds;
    // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16, which
    // would otherwise cost an eleventh step. dt must be positive, or the remainder never shrinks.
    while (left > 1e-12)
    {
        const double step = left < dt ? left : dt;
        Step(step);
        left -= step;
        ++steps;
    }
    return steps;
}

GameObject* ScreenTest::Find(const std::string& name)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* found = FindObject(name, space))
            return found;
    return nullptr;
}

std::string ScreenTest::PendingScene()
{
    Scene* scene = GetInstance<Scene>();
    return scene->mbChangeScene ? scene->mNextScenePath : std::string();
}

std::string ScreenTest::SceneName()
{
    return GetInstance<Scene>()->mName;
}

nlohmann::json& ScreenTest::Settings()
{
    return GetInstance<MainEngine>()->mSettings;
}

} // namespace KROTest
