#pragma once
// What the real-window stage tests share: the game booted by its own game state (MenuTest), real SDL key
// events pushed into the window's queue, screenshots of a frame saved under build/artifacts, and the match
// flow of the running stage with its current state.
#include "../../UI/MenuTestSupport.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROCameraController.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Flow/KROInGameStatesManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stb_image_write.h>
#include <string>

namespace KROTest
{

class StageTest : public MenuTest
{
  protected:
    // A key event as SDL delivers it to the game's window.
    static void Push(SDL_Keycode key, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(KRO::gWindowHandle);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Plays one frame and saves its picture as build/artifacts/<name>.
    void Shot(const std::string& name)
    {
        mEngine->mbCapture = true;
        Frame();
        mEngine->mbCapture = false;
        const std::string dir = KRO_ARTIFACT_DIR;
        std::filesystem::create_directories(dir);
        const int stride = mEngine->mCaptureWidth * 4;
        ASSERT_GT(stride, 0);
        const uint8_t* last = mEngine->mPixels.data() + static_cast<size_t>(mEngine->mCaptureHeight - 1) * stride;
        EXPECT_NE(stbi_write_png((dir + "/" + name).c_str(), mEngine->mCaptureWidth, mEngine->mCaptureHeight, 4, last,
                                 -stride),
                  0);
    }
    static KRO::InGameStatesManager* Match()
    {
        KRO::GameObject* object = KRO::FindGameStateManagerObject();
        return object ? object->GetComp<KRO::InGameStatesManager>() : nullptr;
    }
    static std::string State()
    {
        KRO::InGameStatesManager* m = Match();
        return m && m->mMachines[0].mCurrent ? m->mMachines[0].mCurrent->mName : "";
    }
    // How far (world units) the body box of Player 1 (side 0) or Player 2 (1) reaches past the left or right
    // edge of the fight camera's view; 0 when it lies inside, -1 when there is no fighter or camera.
    static float OutOfView(int side)
    {
        KRO::GameObject* cameraObject = KRO::Menu::FindTagged("MainCamera");
        KRO::GameObject* fighter = Named(side == 0 ? "Player1" : "Player2");
        auto* camera = cameraObject ? cameraObject->GetComp<KRO::Camera>() : nullptr;
        auto* eye = cameraObject ? cameraObject->GetComp<KRO::TransformComp>() : nullptr;
        auto* fighterComp = fighter ? fighter->GetComp<KRO::Fighter>(true) : nullptr;
        if (!camera || !eye || !fighterComp || !fighterComp->mBodyBox)
            return -1.0f;
        const KRO::Transform& box = fighterComp->mBodyBox->mWorld;
        const float halfView = 0.5f * camera->ViewRectangle.x * std::fabs(eye->mWorld.scale.x);
        const float halfBox = 0.5f * std::fabs(box.scale.x);
        const float left = (eye->mWorld.position.x - halfView) - (box.position.x - halfBox);
        const float right = (box.position.x + halfBox) - (eye->mWorld.position.x + halfView);
        return std::max({left, right, 0.0f});
    }
    // The fight camera is giving the view an impact's punch: it neither follows nor zooms meanwhile.
    static bool CameraPunching()
    {
        KRO::GameObject* cameraObject = KRO::Menu::FindTagged("MainCamera");
        auto* controller = cameraObject ? cameraObject->GetComp<KRO::CameraController>() : nullptr;
        return controller && controller->mbShaking;
    }
    // Plays one frame and counts, per fighter, the frames in a row it has been out of the fight camera's view.
    // The camera follows in the logic pass, before the collision pass moves the fighters, so a fighter pushed
    // away may be out for the one frame until the camera catches up; the frames of a punch are not counted
    // (nor do they end a row).
    void FrameWithViewCheck()
    {
        const bool punching = CameraPunching();
        Frame();
        if (punching || CameraPunching())
            return;
        for (int side = 0; side < 2; ++side)
            mOutFrames[side] = OutOfView(side) > 0.0f ? mOutFrames[side] + 1 : 0;
    }
    int mOutFrames[2] = {0, 0};
};

} // namespace KROTest
