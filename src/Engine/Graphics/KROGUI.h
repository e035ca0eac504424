#pragma once
// The glue between the engine and its immediate-mode GUI library: the library's context and key map, the
// per-frame input feed from our Input, Window and frame clock, and the drawing of the library's draw data
// with our own small OpenGL 3.3 program after the scene passes.
//
// Frame order (the frame loop): scene pass, debug lines reset, RenderGuiDrawData (ends and draws the GUI
// frame), FeedGuiInput (input for the next frame, which it starts), buffer swap. Graphics::Initialize makes the
// context and device objects and feeds the input once, so a GUI frame is open whenever game logic runs and
// any code may issue widgets then. The library's settings file is never written.
#include "Engine/Core/KROBase.h"

#include <cstdint>
#include <vector>

namespace KRO
{

// Marks the GUI as an engine system; deleted with the other singletons at exit, taking the library context
// and the device objects with it.
class GUI : public IBase
{
    KRO_RTTI(GUI, IBase)
  public:
    ~GUI() override;
};

// Creates the library context (once), fills the key map with our virtual-key codes and builds the device
// objects. Called by Graphics::Initialize.
void SetUpGui();
// Builds the GUI program, buffers, vertex array and font texture (once).
void CreateGuiDeviceObjects();
// Window size, frame time, mouse and keyboard into the library's input record, then the next GUI frame.
void FeedGuiInput();
// Ends the GUI frame and draws its draw lists, restoring the GL state it changed (the scissor test ends up off).
void RenderGuiDrawData();

// The Caps Lock toggle comes from the platform layer, which alone talks to the desktop. Until it is set the
// GUI treats Caps Lock as off.
extern bool (*gCapsLockToggled)();

// The character a newly pressed key (virtual-key code) types into the GUI, or 0 for none.
uint16_t GuiCharacterFor(uint8_t code, bool capsOn, bool shiftHeld);
// The characters of one update's pressed keys (ascending codes), in order.
std::vector<uint16_t> GuiCharactersFor(const std::vector<uint8_t>& pressedKeys, bool capsOn, bool shiftHeld);

// The GL scissor box (x, y, width, height) for a clip rectangle (x1, y1, x2, y2) given in pixels from the
// top-left, with framebufferHeight = framebuffer scale y x display height; every value truncated.
struct GuiScissor
{
    int32_t mX, mY, mWidth, mHeight;
};
GuiScissor GuiScissorRect(float x1, float y1, float x2, float y2, float framebufferHeight);

// The GUI projection, column-major as uploaded: (0, 0) to the top-left corner, (width, height) to the
// bottom-right.
void GuiProjection(float width, float height, float out[16]);

} // namespace KRO
