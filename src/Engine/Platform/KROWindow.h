#pragma once
// Window: the program's one desktop window "Fraygrove" with its OpenGL 3.3 core context, its size and its
// windowed or full-screen state, and the window procedure: the only place where the desktop's messages enter
// the engine. The procedure files keys, mouse buttons and the wheel into Input's tables, broadcasts a
// WindowEvent whenever the client size changes, pauses the game and its sound (the audio components and the
// music channel) when the window loses the focus or is minimised, clearing the key and mouse tables so no key
// stays held, and resumes both when the focus comes back, restarts the frame
// clock after the window was moved or resized, and drops mbOpen on a close or quit request.
//
// The desktop delivers size changes one message pump later than the calls that cause them: SetSize and
// SetFullscreen broadcast the size they asked for at once, and the size the window really got follows with
// the next PumpMessages.
//
// Reached through GetInstance<Window>(). The native window and context are process-wide (gWindowHandle) and
// outlive the singleton: ShutdownPlatform, at the very end of main, destroys them.
#include "Engine/Core/KROEvents.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace KRO
{

// Broadcast (no listener): the window's client size, and a flag that is false for every event the window
// sends (the resolution menu sends true just before it resizes).
class WindowEvent : public IEvent
{
    KRO_RTTI(WindowEvent, IEvent)
  public:
    WindowEvent() = default;
    WindowEvent(float width, float height, bool flag) : mWidth(width), mHeight(height), mbFlag(flag) {}
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    bool mbFlag = false;
};

// The one native window; null until Window::Create succeeds and after ShutdownPlatform.
extern SDL_Window* gWindowHandle;

// Style bookkeeping, kept in the numbers the game has always used: framed and sizeable, or a bare popup.
constexpr uint32_t kWindowedStyle = 0xCF0000;
constexpr uint32_t kFullscreenStyle = 0x80000000;

class Window : public IBase
{
    KRO_RTTI(Window, IBase)
  public:
    // Creates, sizes and shows the window "Fraygrove" at (10, 10) with a client area of 1920 x 1080 and an
    // OpenGL 3.3 core context made current, and fills the resolution table. On failure shows its box
    // ("Call to RegisterClassEx failed!" when the video system cannot start, "Call to CreateWindow failed!"
    // when the window or its context cannot be made, both captioned "Windows Desktop Guided Tour"), clears
    // mbOpen and returns false.
    bool Create();
    // Makes the client area width x height without moving the window; broadcasts a WindowEvent.
    void SetSize(int32_t width, int32_t height);
    // Borderless full screen over the whole display the window is on, or back to the framed window at
    // (mPosX, mPosY) with the client size it had on entering. Nothing happens when the state is already `on`;
    // otherwise a WindowEvent follows.
    void SetFullscreen(bool on);

    // Takes every queued desktop message and hands it to WindowProc. A quit request clears mbOpen.
    void PumpMessages();
    // The window procedure: handles one message as the class header describes. Messages of other windows of
    // the process are ignored.
    void WindowProc(const SDL_Event& event);

    // For the graphics system: the context made current on this thread, the buffer swap, and the swap
    // interval (vsync on: wait for the display; off: swap at once). SetVsync returns whether the driver took
    // it; drivers without swap control keep their own behaviour.
    bool MakeContextCurrent();
    bool HasGLContext() const;
    void SwapBuffers();
    bool SetVsync(bool on);
    // The GL drawable in pixels (the client size on every desktop we run on); 0 x 0 without a window.
    void GetDrawableSize(int32_t& width, int32_t& height) const;

    std::vector<int32_t> mCurrentResolution; // {width, height} chosen in the resolution menu
    uint32_t mStyle = kWindowedStyle;
    int32_t mPosX = 0; // where the framed window sits, and returns to when it leaves full screen
    int32_t mPosY = 0;
    int32_t mWidth = 0; // client area: the window size for the rest of the game
    int32_t mHeight = 0;
    int32_t mOuterWidth = 0; // the whole window, frame included
    int32_t mOuterHeight = 0;
    bool mbFullscreen = false;
    bool mbOpen = true;      // the frame loop runs while set
    int32_t mSavedWidth = 0; // client size when full screen was entered
    int32_t mSavedHeight = 0;
    std::unordered_map<int32_t, std::vector<int32_t>> mResolutions; // preset {width, height} by height
    int32_t mSwapInterval = -1; // last interval asked for by SetVsync (1 on, 0 off), -1 before any

  private:
    void StoreClientSize(int32_t width, int32_t height);
    // Shrinks a windowed client size so the window, frame included, ends inside the display's usable area.
    void FitOnDisplay(int32_t& width, int32_t& height) const;
    void BroadcastSize();
    void Pause();
    void Resume();

    bool mbSwapIntervalRefusalReported = false;
};

// What main does to the console on start: nothing here, as a desktop program has none to give back.
void DetachConsole();
// Whether Caps Lock is on, as the desktop last told the window.
bool CapsLockToggled();
// Hides the mouse cursor over the game's window (starting the video system when it is not yet running).
void HideMouseCursor();
// Closes the game pads, destroys the context and the window, and shuts SDL down. Last thing main does, after
// every singleton is gone; the window and Create work again afterwards (tests rely on that).
void ShutdownPlatform();

} // namespace KRO
