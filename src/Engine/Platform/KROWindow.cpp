#include "Engine/Platform/KROWindow.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindowManagerCheck.h"

#include <SDL.h>
#include <cstdio>

namespace KRO
{

SDL_Window* gWindowHandle = nullptr;

namespace
{

SDL_GLContext gGLContext = nullptr;

constexpr const char* kTitle = "Fraygrove";
constexpr const char* kFailureCaption = "Windows Desktop Guided Tour";
constexpr int32_t kStartX = 10;
constexpr int32_t kStartY = 10;
constexpr int32_t kStartWidth = 1920;
constexpr int32_t kStartHeight = 1080;

bool IsOurs(uint32_t windowId)
{
    // Messages pushed without a window (id 0) are taken as ours, as the process has only the one.
    return windowId == 0 || !gWindowHandle || windowId == SDL_GetWindowID(gWindowHandle);
}

void RestartFrameClock()
{
    GetInstance<FRC>()->mFrameStartTime = Now();
}

} // namespace

bool Window::Create()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Report("Window", "The video system did not start: %s", SDL_GetError());
        ShowMessageBox(kFailureCaption, "Call to RegisterClassEx failed!", BoxButtons::Ok);
        mbOpen = false;
        return false;
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    mStyle = kWindowedStyle;
    // Created hidden and shown once sized and set up, so the first thing on screen is the finished window.
    gWindowHandle = SDL_CreateWindow(kTitle, kStartX, kStartY, kStartWidth, kStartHeight,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (gWindowHandle)
    {
        gGLContext = SDL_GL_CreateContext(gWindowHandle);
        if (!gGLContext)
        {
            // A window we cannot draw into is no use to the game: it counts as not created.
            Report("Window", "No OpenGL 3.3 core context for the window: %s", SDL_GetError());
            SDL_DestroyWindow(gWindowHandle);
            gWindowHandle = nullptr;
        }
    }
    else
    {
        Report("Window", "The window could not be created: %s", SDL_GetError());
    }

    if (!gWindowHandle)
    {
        ShowMessageBox(kFailureCaption, "Call to CreateWindow failed!", BoxButtons::Ok);
        mbOpen = false;
        return false;
    }

    mPosX = kStartX;
    mPosY = kStartY;
    SetSize(kStartWidth, kStartHeight);
    mResolutions.clear();
    mResolutions[1080] = {1920, 1080};
    mResolutions[900] = {1600, 900};
    mResolutions[720] = {1280, 720};
    mCurrentResolution = {1280, 720};

    mbOpen = true;
    SDL_ShowWindow(gWindowHandle);
    MakeContextCurrent();
    return true;
}

void Window::SetSize(int32_t width, int32_t height)
{
    StoreClientSize(width, height);
    if (gWindowHandle)
        SDL_SetWindowSize(gWindowHandle, width, height);
    BroadcastSize();
}

void Window::SetFullscreen(bool on)
{
    if (on == mbFullscreen)
        return;
    mbFullscreen = on;

    if (on)
    {
        mSavedWidth = mWidth;
        mSavedHeight = mHeight;
        mStyle = kFullscreenStyle;
        int32_t width = mWidth, height = mHeight;
        if (gWindowHandle)
        {
            // The whole display the window is on, panels included, without changing the display's mode.
            SDL_Rect bounds{};
            const int display = SDL_GetWindowDisplayIndex(gWindowHandle);
            if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0)
            {
                width = bounds.w;
                height = bounds.h;
                // Without a window manager nobody honours the full-screen request, so the window is put over
                // the display from its corner by hand; with one, this is the geometry it takes anyway.
                SDL_SetWindowPosition(gWindowHandle, bounds.x, bounds.y);
                SDL_SetWindowSize(gWindowHandle, bounds.w, bounds.h);
            }
            // The request goes to the window manager; SDL waits up to 100 ms for an answer that, without one,
            // never comes (the window is already over the display then).
            if (WindowManagerRunning(gWindowHandle))
                SDL_SetWindowFullscreen(gWindowHandle, SDL_WINDOW_FULLSCREEN_DESKTOP);
            SDL_RaiseWindow(gWindowHandle);
        }
        StoreClientSize(width, height);
    }
    else
    {
        mStyle = kWindowedStyle;
        if (gWindowHandle)
        {
            SDL_SetWindowFullscreen(gWindowHandle, 0);
            SDL_SetWindowPosition(gWindowHandle, mPosX, mPosY);
            FitOnDisplay(mSavedWidth, mSavedHeight);
            // Back to the client size it had, so repeated switching never shrinks the game's view.
            SDL_SetWindowSize(gWindowHandle, mSavedWidth, mSavedHeight);
        }
        StoreClientSize(mSavedWidth, mSavedHeight);
    }
    BroadcastSize();
}

void Window::PumpMessages()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        WindowProc(event);
}

void Window::WindowProc(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        mbOpen = false;
        return;

    case SDL_WINDOWEVENT:
        if (!IsOurs(event.window.windowID))
            return;
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            mbOpen = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            StoreClientSize(event.window.data1, event.window.data2);
            BroadcastSize();
            RestartFrameClock();
            break;
        case SDL_WINDOWEVENT_MOVED:
            RestartFrameClock();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Resume();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Pause();
            break;
        // Minimised, the game stops as on a focus loss; the size stays the last real one, as a 0 x 0 view
        // would leave every camera set up from it with nothing to show.
        case SDL_WINDOWEVENT_MINIMIZED:
            Pause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (gWindowHandle && (SDL_GetWindowFlags(gWindowHandle) & SDL_WINDOW_INPUT_FOCUS))
                Resume();
            break;
        default:
            break;
        }
        return;

    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        if (!IsOurs(event.key.windowID))
            return;
        // A held key's repeats are no news to the table; and after a focus loss cleared it, a key still held
        // from before must not come back as a fresh press through its repeats.
        if (event.type == SDL_KEYDOWN && event.key.repeat)
            return;
        int code = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        if (code < 0 || code > 255)
            return;
        if (code == kVkMenu)
            code = kAltKeyIndex;
        Input* input = GetInstance<Input>();
        input->mKeys[code] = event.type == SDL_KEYDOWN ? 1 : 0;
        // Alt+F4 closes the window as it arrives, the way a desktop's default key handling does: a quick tap
        // whose press and release land in one pump would never be seen by the frame loop's own key test.
        if (event.type == SDL_KEYDOWN && code == kVkF4 && input->mKeys[kAltKeyIndex] != 0)
            mbOpen = false;
        return;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (!IsOurs(event.button.windowID))
            return;
        int index = -1;
        if (event.button.button == SDL_BUTTON_LEFT)
            index = 0;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            index = 1;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            index = 2;
        if (index < 0)
            return;
        GetInstance<Input>()->mMouseButtons[index] = event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
        return;
    }

    case SDL_MOUSEWHEEL:
    {
        if (!IsOurs(event.wheel.windowID))
            return;
        // One notch away from the user is +1, whatever the desktop's natural-scrolling setting.
        float steps = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            steps = -steps;
        GetInstance<Input>()->mWheel = steps;
        gWheelMoved = true;
        return;
    }

    default:
        return;
    }
}

bool Window::MakeContextCurrent()
{
    return gWindowHandle && gGLContext && SDL_GL_MakeCurrent(gWindowHandle, gGLContext) == 0;
}

bool Window::HasGLContext() const
{
    return gGLContext != nullptr;
}

void Window::SwapBuffers()
{
    if (gWindowHandle && gGLContext)
        SDL_GL_SwapWindow(gWindowHandle);
}

bool Window::SetVsync(bool on)
{
    mSwapInterval = on ? 1 : 0;
    if (!gGLContext)
        return false;
    if (SDL_GL_SetSwapInterval(mSwapInterval) == 0)
        return true;
    // Some drivers (a virtual X server's, for one) keep their own swap interval; the player should know that
    // the setting then changes nothing, but once is enough.
    if (!mbSwapIntervalRefusalReported)
    {
        mbSwapIntervalRefusalReported = true;
        Report("Window",
               "The display driver refused to change the swap interval (%s): the \"Vsync\" setting has no effect.",
               SDL_GetError());
    }
    return false;
}

void Window::GetDrawableSize(int32_t& width, int32_t& height) const
{
    width = height = 0;
    if (gWindowHandle)
        SDL_GL_GetDrawableSize(gWindowHandle, &width, &height);
}

void Window::FitOnDisplay(int32_t& width, int32_t& height) const
{
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(gWindowHandle);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(gWindowHandle, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    // Room from the window's corner to the far edges of the usable area, frame included.
    const int32_t roomX = usable.x + usable.w - mPosX - left - right;
    const int32_t roomY = usable.y + usable.h - mPosY - top - bottom;
    if (roomX > 0 && width > roomX)
        width = roomX;
    if (roomY > 0 && height > roomY)
        height = roomY;
}

void Window::StoreClientSize(int32_t width, int32_t height)
{
    mWidth = width;
    mHeight = height;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without a window manager there is no frame, and the query fails: the outer size is the client size.
    if (mStyle != kWindowedStyle || !gWindowHandle ||
        SDL_GetWindowBordersSize(gWindowHandle, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    mOuterWidth = width + left + right;
    mOuterHeight = height + top + bottom;
}

void Window::BroadcastSize()
{
    WindowEvent event(static_cast<float>(mWidth), static_cast<float>(mHeight), false);
    GetInstance<EventSystem>()->Trigger(event, nullptr);
}

void Window::Pause()
{
    // The game stops and so does its sound: every audio component and the music.
    if (Audio* audio = Audio::Live())
        audio->PauseAll();
    MainEngine* engine = GetInstance<MainEngine>();
    if (engine->mMusicChannel)
        engine->mMusicChannel->setPaused(true);
    engine->mbPaused = true;
    // Keys released while another program has the focus never reach us; a key left "held" would walk a
    // fighter on its own, or turn a lone F4 into Alt+F4.
    GetInstance<Input>()->ClearKeyAndMouseTables();
}

void Window::Resume()
{
    if (Audio* audio = Audio::Live())
        audio->ResumeAll();
    MainEngine* engine = GetInstance<MainEngine>();
    if (engine->mMusicChannel)
        engine->mMusicChannel->setPaused(false);
    engine->mbPaused = false;
}

void DetachConsole() {}

bool CapsLockToggled()
{
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

void HideMouseCursor()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    SDL_ShowCursor(SDL_DISABLE);
}

void ShutdownPlatform()
{
    CloseSdlPads();
    if (gGLContext)
    {
        SDL_GL_MakeCurrent(gWindowHandle, nullptr);
        SDL_GL_DeleteContext(gGLContext);
        gGLContext = nullptr;
    }
    if (gWindowHandle)
    {
        SDL_DestroyWindow(gWindowHandle);
        gWindowHandle = nullptr;
    }
    SDL_Quit();
}

} // namespace KRO
