#pragma once
// What the screens (intro, selection, credits) read from the input and the scene, in the words their rules
// use: a key that is down (pressed this frame or held), a key pressed this frame, a key released this frame,
// and a pad button that is down or went down in this update. Pads are 0 (player 1) and 1 (player 2); a pad
// that is not connected reads as all buttons up.
#include <cstdint>
#include <string>

namespace KRO
{

class GameObject;

namespace Screen
{

// Input::mKeys[code] != 0.
bool KeyDown(uint8_t code);
// Input::mKeys[code] == 2.
bool KeyPressed(uint8_t code);
// Down at the previous sample and up now.
bool KeyReleased(uint8_t code);
bool PadConnected(uint32_t pad);
// Connected and the button's bit set now.
bool PadButtonDown(uint32_t pad, uint16_t mask);
// Connected, the bit set now and clear at the previous sample.
bool PadButtonPressed(uint32_t pad, uint16_t mask);

// The first object named `name`, looking through the scene's spaces in order (breadth first in each);
// null when no space has one.
GameObject* FindInScene(const std::string& name);
// The same, reporting a missing object once on stderr under `screen` so a damaged scene is named and the
// screen goes on without it.
GameObject* FindInScene(const std::string& name, const char* screen);

// A per-frame step tuned as "frame rate x c" at 60 frames per second: c x 3600 x frame time. It is rate x c
// at 60 fps and moves the same distance per second at any rate (rate x c per frame would grow with the
// square of the rate).
double RateStep(double c);

} // namespace Screen
} // namespace KRO
