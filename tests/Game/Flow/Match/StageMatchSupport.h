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
#include <cstdlib>
#include <filesystem>
#include <stb_image_write.h>
#include <string>
#include <vector>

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
    // Thin dark lines along the top edge of the stage's "Ground" picture in the last captured frame, as
    // "column x row y" (from the top left): a row much darker than the rows two above and two below it, which
    // agree with each other. Looked for in the columns clear of both fighters; `columns` counts those.
    std::vector<std::string> GroundEdgeLines(int& columns) const
    {
        columns = 0;
        std::vector<std::string> lines;
        KRO::GameObject* cameraObject = KRO::Menu::FindTagged("MainCamera");
        KRO::GameObject* ground = Named("Ground");
        auto* camera = cameraObject ? cameraObject->GetComp<KRO::Camera>() : nullptr;
        auto* eye = cameraObject ? cameraObject->GetComp<KRO::TransformComp>() : nullptr;
        auto* groundPlace = ground ? ground->GetComp<KRO::TransformComp>() : nullptr;
        if (!camera || !eye || !groundPlace)
            return lines;
        const int width = mEngine->mCaptureWidth, height = mEngine->mCaptureHeight;
        const float halfW = 0.5f * camera->ViewRectangle.x * std::fabs(eye->mWorld.scale.x);
        const float halfH = 0.5f * camera->ViewRectangle.y * std::fabs(eye->mWorld.scale.y);
        const float top = groundPlace->mWorld.position.y + 0.5f * std::fabs(groundPlace->mWorld.scale.y);
        const int edgeRow = static_cast<int>(((eye->mWorld.position.y + halfH) - top) / (2.0f * halfH) * height);
        auto level = [&](int x, int row)
        {
            // The capture is bottom row first.
            const uint8_t* p = mEngine->mPixels.data() + (static_cast<size_t>(height - 1 - row) * width + x) * 4;
            return p[0] + p[1] + p[2];
        };
        for (int step = 1; step < 20; ++step)
        {
            const int x = width * step / 20;
            const float worldX = eye->mWorld.position.x - halfW + 2.0f * halfW * (static_cast<float>(x) / width);
            bool nearFighter = false;
            for (const char* name : {"Player1", "Player2"})
            {
                auto* fighter = Named(name) ? Named(name)->GetComp<KRO::Fighter>(true) : nullptr;
                if (fighter && fighter->mBodyBox)
                    nearFighter = nearFighter || std::fabs(fighter->mBodyBox->mWorld.position.x - worldX) <
                                                     0.5f * std::fabs(fighter->mBodyBox->mWorld.scale.x) + 250.0f;
            }
            if (nearFighter)
                continue;
            ++columns;
            for (int row = std::max(2, edgeRow - 4); row <= std::min(height - 3, edgeRow + 4); ++row)
            {
                const int above = level(x, row - 2), below = level(x, row + 2), here = level(x, row);
                if (std::abs(above - below) < 12 && here < std::min(above, below) - 45)
                    lines.push_back("column " + std::to_string(x) + " row " + std::to_string(row));
            }
        }
        return lines;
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
