/*
 * Answers held and just-pressed questions from the keyboard table and the current and previous pad
 * samples; pad numbers outside 0 to 3 are refused before they can index the arrays.
 */
#include "Game/Flow/KROFlowInput.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"

namespace KRO::FlowInput
{

bool KeyDown(uint8_t key)
{
    return GetInstance<Input>()->mKeys[key] != 0;
}

bool KeyPressed(uint8_t key)
{
    return GetInstance<Input>()->mKeys[key] == 2;
}

bool PadPressed(int pad, uint16_t mask)
{
    if (pad < 0 || pad > 3)
        return false;
    return gGamepads[pad].mbConnected && (gGamepads[pad].mGamepad.wButtons & mask) &&
           !(gPrevGamepads[pad].mGamepad.wButtons & mask);
}

} // namespace KRO::FlowInput
