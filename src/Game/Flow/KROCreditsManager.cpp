/*
 * Moves the camera through the credits in two states, first the zoom and then the descent, and
 * returns to the main menu at the end height or on an exit input. The setup state finds the camera
 * and stores its transform in the component, where both states read it at each update. An exit
 * input skips the machines for that update, so no state moves the camera after it.
 */
#include "Game/Flow/KROCreditsManager.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KROScreenInput.h"

namespace KRO
{

namespace
{

constexpr const char* kScreen = "CreditsManager";

class CreditsState : public Logic::State
{
  protected:
    // Valid only because LateInitialize makes the component the machine's actor before the machine
    // is reset.
    CreditsManager& Credits() const { return *static_cast<CreditsManager*>(mActor); }
};

class CreditsState_SetupChSelt : public CreditsState
{
  public:
    void LogicEnter() override
    {
        GameObject* camera = Screen::FindInScene("Camera", kScreen);
        // Only the height is set below; the zoom continues from whatever scale the transform
        // already has.
        Credits().mCamera = camera ? camera->GetComp<TransformComp>() : nullptr;
        if (Credits().mCamera)
            Credits().mCamera->mLocal.position.y = CreditsManager::kStartY;
    }
    void LogicUpdate() override
    {
        TransformComp* camera = Credits().mCamera;
        if (!camera)
            return;
        KRVec2& scale = camera->mLocal.scale;
        // Only x decides when the zoom ends, while y takes the same steps, so a difference between
        // the two remains. From 1.0, at 0.36 per second, passing 1.5 takes about 1.4 s.
        if (scale.x <= CreditsManager::kFullScale)
        {
            const double step = Screen::RateStep(0.0001);
            scale.x = static_cast<float>(static_cast<double>(scale.x) + step);
            scale.y = static_cast<float>(static_cast<double>(scale.y) + step);
        }
        else
            mMachine->ChangeState("Lowering");
    }
};

class CreditsState_Lowering : public CreditsState
{
  public:
    void LogicUpdate() override
    {
        TransformComp* camera = Credits().mCamera;
        if (!camera)
            return;
        float& y = camera->mLocal.position.y;
        // Up is tested first, so it wins when both directions are held.
        if (Screen::KeyDown(kVkUp) || Screen::KeyDown('W') || Screen::PadButtonDown(0, XINPUT_GAMEPAD_DPAD_UP))
            y = static_cast<float>(y + Screen::RateStep(0.05));
        else if (Screen::KeyDown(kVkDown) || Screen::KeyDown('S') || Screen::PadButtonDown(0, XINPUT_GAMEPAD_DPAD_DOWN))
            y = static_cast<float>(y - Screen::RateStep(0.05));
        else
            y = static_cast<float>(y - Screen::RateStep(0.0075));
        // Tested after the move, so it sees this update's height. The way from 100 to -11750 is
        // 11850 units: about 439 s at the normal 27 per second, about 66 s with Down held.
        if (y < CreditsManager::kEndY)
            GetInstance<Scene>()->ChangeScene("MainMenu");
    }
};

} // namespace

void CreditsManager::LateInitialize()
{
    mCamera = nullptr;
    Logic::StateMachine& machine = mMachines[0];
    // The states are added at the first call only; later calls clear the camera and restart from
    // "Setup", which looks it up again.
    if (!mbStatesBuilt)
    {
        machine.mActor = this;
        machine.AddState("Setup", new CreditsState_SetupChSelt());
        machine.AddState("Lowering", new CreditsState_Lowering());
        mbStatesBuilt = true;
    }
    machine.mInitial = machine.GetState("Setup");
    machine.Reset();
}

void CreditsManager::Update()
{
    if (Screen::KeyReleased(kVkEscape) || Screen::PadButtonDown(0, XINPUT_GAMEPAD_B))
    {
        GetInstance<Scene>()->ChangeScene("MainMenu");
        return;
    }
    for (Logic::StateMachine& machine : mMachines)
        machine.Update();
}

} // namespace KRO
