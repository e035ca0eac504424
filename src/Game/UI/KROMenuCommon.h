#pragma once
// What every menu component shares: finding objects of the running scene by name and by tag (each space in
// order, first match), the settings document, the player inputs as menus read them (keys pressed this frame,
// pad buttons newly down, stick pushes), the mouse in menu-world coordinates, and the reading of component
// blocks whose keys every stored block holds.
#include "Engine/Core/KROBase.h"
#include "Engine/Math/KRVec2.h"

#include <cstdint>
#include <string>

namespace KRO
{

class GameObject;

namespace Menu
{

// The first object NAMED `name` in the spaces of the scene, in space order (any depth); null when none.
GameObject* FindNamed(const std::string& name);
// The first object TAGGED `tag` in the spaces of the scene, in space order (FindByTag's depth); null when none.
GameObject* FindTagged(const std::string& tag);
// The name of the scene running now.
std::string CurrentSceneName();

// The settings document and its save.
json& Settings();
void SaveSettings();
// "GameMode" as an integer; a missing or wrong-typed value reads as 1, the start default.
int GameMode();

// Key states of Input (virtual-key codes): went down this frame; down now (pressed or held); went up this frame.
bool KeyPressed(uint8_t key);
bool KeyDown(uint8_t key);
bool KeyReleased(uint8_t key);
// Pad `pad` (0 or 1) is connected and `mask` is down now and was up at the previous poll.
bool PadPressed(int pad, uint16_t mask);
// Pad `pad` is connected and `mask` is down now.
bool PadDown(int pad, uint16_t mask);
// The left stick of `pad`, (0, 0) when it is not connected.
KRVec2 PadStick(int pad);
// The left mouse button went down this frame / is down (pressed this frame or held).
bool MousePressed();
bool MouseDown();

// The mouse in the world of `owner`'s space: the window pixels (from the client centre, y up) scaled by the
// view rectangle of that space's camera over the window size and placed around the camera's position, so hit
// areas match what is drawn at any window size. Without a camera the window pixels themselves.
KRVec2 MouseInWorld(const GameObject* owner);

// A key every stored block of `typeName` holds: read when present; when missing, reported once on stderr
// with the type and the key, and `out` keeps its value. A wrong JSON type throws as the loader expects.
void ReadRequiredInt(const json& block, const char* key, int32_t& out, const char* typeName);
void ReadRequiredUInt(const json& block, const char* key, uint32_t& out, const char* typeName);
// Optional keys: read when present, else `out` is left alone.
void ReadOptionalString(const json& block, const char* key, std::string& out);
void ReadOptionalInt(const json& block, const char* key, int32_t& out);
void ReadOptionalBool(const json& block, const char* key, bool& out);

} // namespace Menu
} // namespace KRO
