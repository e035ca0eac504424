/*
 * Answers questions about keys, pads and named objects straight from the engine's current samples
 * and scene, keeping nothing itself, so asking twice between two samplings gives the same answer.
 */
#include "Game/Flow/KROScreenInput.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"

namespace KRO::Screen
{

bool KeyDown(uint8_t code)
{
    return GetInstance<Input>()->mKeys[code] != 0;
}

bool KeyPressed(uint8_t code)
{
    return GetInstance<Input>()->mKeys[code] == 2;
}

bool KeyReleased(uint8_t code)
{
    return GetInstance<Input>()->mReleasedKeys[code] != 0;
}

bool PadConnected(uint32_t pad)
{
    // The range check comes first, so a pad number of 4 or more never reaches the array.
    return pad < 4 && gGamepads[pad].mbConnected;
}

bool PadButtonDown(uint32_t pad, uint16_t mask)
{
    return PadConnected(pad) && (gGamepads[pad].mGamepad.wButtons & mask) != 0;
}

bool PadButtonPressed(uint32_t pad, uint16_t mask)
{
    return PadButtonDown(pad, mask) && (gPrevGamepads[pad].mGamepad.wButtons & mask) == 0;
}

GameObject* FindInScene(const std::string& name)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* found = FindObject(name, space))
            return found;
    return nullptr;
}

GameObject* FindInScene(const std::string& name, const char* screen)
{
    GameObject* found = FindInScene(name);
    if (!found)
        Report(screen, "the scene has no object named \"%s\"; the screen goes on without it", name.c_str());
    return found;
}

// With c 0.0005 a frame of 1/60 second gives 0.03 and one of 1/30 second gives 0.06: 1.8 per
// second in both cases.
double RateStep(double c)
{
    return c * 3600.0 * GetInstance<FRC>()->mDt;
}

} // namespace KRO::Screen
