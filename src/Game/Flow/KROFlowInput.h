#pragma once
// The input words of the dialogue and story screens, read straight from the input system's tables:
//   down      the key is held or went down in this update (state 1 or 2)
//   pressed   the key went down in this update (state 2), not merely held
//   pad new   a connected pad's button is down now and was up at the previous sample
#include <cstdint>

namespace KRO::FlowInput
{

bool KeyDown(uint8_t key);
bool KeyPressed(uint8_t key);
// `pad` 0 to 3; false for a pad that is not connected.
bool PadPressed(int pad, uint16_t mask);

} // namespace KRO::FlowInput
