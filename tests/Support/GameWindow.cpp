/*
 * Runs the game in a real window for tests and lets them press keys and take pictures.
 * GameWindowRun sets up the surroundings, installs the test's engine and hands control to its
 * frame loop, which starts in GameInScene. Captures and key events need that window, so they
 * belong inside the run, before End takes the systems down.
 */
#include "Support/GameWindow.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROScene.h"

#include <GL/glew.h>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>
#include <stb_image_write.h>

namespace KROTest
{

using namespace KRO;

// The rectangle is half-open and scaled to the real size: in a 1280 x 720 picture x = 960 becomes
// 640.
std::vector<double> Shot::Mean(int x0, int y0, int x1, int y1) const
{
    std::vector<double> sum(3, 0.0);
    long n = 0;
    for (int y = y0 * height / 1080; y < y1 * height / 1080; ++y)
        for (int x = x0 * width / 1920; x < x1 * width / 1920; ++x)
        {
            // y counts from the top but rows are stored bottom first, so y = 0 reads row height -
            // 1.
            const uint8_t* p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++n;
        }
    // An empty rectangle leaves n at 0; dividing by 1 then gives zeros.
    for (double& v : sum)
        v /= n ? n : 1;
    return sum;
}

Shot CaptureBackBuffer(const std::string& name)
{
    Shot shot;
    Window* window = GetInstance<Window>();
    window->GetDrawableSize(shot.width, shot.height);
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height * 4);
    // Read this before the swap, since the back buffer's contents are undefined afterwards.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.pixels.data());
    std::filesystem::create_directories(KRO_ARTIFACT_DIR);
    shot.path = std::string(KRO_ARTIFACT_DIR) + "/" + name;
    const int stride = shot.width * 4;
    // Only the file is flipped to top row first; shot.pixels keeps the bottom-first order that
    // Mean expects.
    stbi_flip_vertically_on_write(1);
    stbi_write_png(shot.path.c_str(), shot.width, shot.height, 4, shot.pixels.data(), stride);
    return shot;
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(gWindowHandle);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    // In a void helper a failed ASSERT returns from here only; the calling test goes on unless it
    // checks for the failure.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

namespace
{

// The OpenGL driver unloads itself when the display closes; kept resident, whatever it keeps at exit is
// still named by its module, so the leak check's suppression of the driver's own allocations applies.
void KeepGLDriverResident()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            // RTLD_NOLOAD loads nothing new: it only adds the no-delete flag to a module that is
            // already mapped.
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string::npos)
                dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

void GameInScene::Load()
{
    Editor::Load();
    if (!mScene.empty())
        GetInstance<Scene>()->ChangeScene(mScene);
}

GameWindowRun::GameWindowRun()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetPadSource(&mNoPads);
    SetMessageBoxRecording(true);
}

GameWindowRun::~GameWindowRun()
{
    End();
}

void GameWindowRun::End()
{
    // The destructor calls End again after an explicit call, so the second pass must do nothing.
    if (mbEnded)
        return;
    mbEnded = true;
    DeleteAllSingletons();
    ShutdownPlatform();
    SetMessageBoxRecording(false);
    // mNoPads dies with this object, so its address must not stay registered.
    SetPadSource(nullptr);
}

bool GameWindowRun::Run(MainEngine* engine, const json& settings, const std::string& scene)
{
    // Registered before Initialize, so singleton lookups find this engine. End deletes the
    // singletons, so the caller must pass a heap object and not delete it.
    SingletonRegistry()[MainEngine::GetStaticType()] = engine;
    engine->mSettings = settings;
    if (!engine->Initialize())
        return false;
    // Has to follow Initialize, as the driver must already be loaded to be found.
    KeepGLDriverResident();
    engine->Run(new GameInScene(scene));
    return true;
}

} // namespace KROTest
