/*
 * Wraps the engine's singletons and pad arrays in small functions for menu components. The lookups
 * and input queries read the live scene, settings and input state on each call, so an answer holds
 * only for the moment it was asked. Mouse positions are also converted from window to world units
 * through the camera of the caller's space. The block readers leave the output alone when a key is
 * absent, and the required ones also report it; the set of keys already reported is the only state
 * kept here.
 */
#include "Game/UI/KROMenuCommon.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace KRO::Menu
{

GameObject* FindNamed(const std::string& name)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (space)
            if (GameObject* found = FindObject(name, space))
                return found;
    return nullptr;
}

GameObject* FindTagged(const std::string& tag)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (space)
            if (GameObject* found = FindByTag(tag, space))
                return found;
    return nullptr;
}

std::string CurrentSceneName()
{
    return GetInstance<Scene>()->mName;
}

// Returned by reference: a write changes the document in memory at once, and GameMode sees it on
// its next call, but saving it takes a separate SaveSettings.
json& Settings()
{
    return GetInstance<MainEngine>()->mSettings;
}

void SaveSettings()
{
    GetInstance<MainEngine>()->SaveSettings();
}

int GameMode()
{
    return ReadSettingInt(Settings(), "GameMode", 1);
}

bool KeyPressed(uint8_t key)
{
    // The value 2 marks the frame of the press; KeyDown accepts any nonzero state, so it is true
    // in that frame too.
    return GetInstance<Input>()->mKeys[key] == 2;
}

bool KeyDown(uint8_t key)
{
    return GetInstance<Input>()->mKeys[key] != 0;
}

bool KeyReleased(uint8_t key)
{
    return GetInstance<Input>()->mReleasedKeys[key] != 0;
}

bool PadPressed(int pad, uint16_t mask)
{
    // The index is checked before the array is touched, and a disconnected pad reads as nothing
    // pressed whatever its last state holds.
    if (pad < 0 || pad > 3 || !gGamepads[pad].mbConnected)
        return false;
    // With several bits in the mask, any may be down now but none may have been down before: for
    // 0x3000, holding 0x1000 and then adding 0x2000 does not count as a press.
    return (gGamepads[pad].mGamepad.wButtons & mask) != 0 && (gPrevGamepads[pad].mGamepad.wButtons & mask) == 0;
}

bool PadDown(int pad, uint16_t mask)
{
    if (pad < 0 || pad > 3 || !gGamepads[pad].mbConnected)
        return false;
    return (gGamepads[pad].mGamepad.wButtons & mask) != 0;
}

KRVec2 PadStick(int pad)
{
    if (pad < 0 || pad > 3 || !gGamepads[pad].mbConnected)
        return KRVec2(0.0f, 0.0f);
    return gGamepads[pad].mLeftStick;
}

bool MousePressed()
{
    return GetInstance<Input>()->mMouseButtons[0] == 2;
}

bool MouseDown()
{
    return GetInstance<Input>()->mMouseButtons[0] != 0;
}

KRVec2 MouseInWorld(const GameObject* owner)
{
    const KRVec2 mouse = GetInstance<Input>()->mMousePos;
    const Camera* camera = nullptr;
    // The first camera in the owner's space wins, leaving out the editor's, whose view is not the
    // menu's.
    if (Graphics* graphics = Graphics::Live())
        for (const Camera* candidate : graphics->mCameras)
            if (candidate && candidate->mOwner && owner && candidate->mOwner->mSpace == owner->mSpace &&
                candidate->mOwner->mName != "EditorCamera")
            {
                camera = candidate;
                break;
            }
    if (!camera || !camera->mTransform)
        return mouse;
    const Window* window = GetInstance<Window>();
    // A window without a size falls back to the view rectangle, which makes the scale 1; if that
    // is empty too, the test below prevents a division by zero.
    const float width = window->mWidth > 0 ? static_cast<float>(window->mWidth) : camera->ViewRectangle.x;
    const float height = window->mHeight > 0 ? static_cast<float>(window->mHeight) : camera->ViewRectangle.y;
    if (width <= 0.0f || height <= 0.0f)
        return mouse;
    const KRVec3& at = camera->mTransform->mWorld.position;
    // With a view 1920 wide, a window 1280 wide, the camera at x 100 and the mouse at 320, the
    // result is 100 + 320 * 1920 / 1280 = 580.
    return KRVec2(at.x + mouse.x * camera->ViewRectangle.x / width, at.y + mouse.y * camera->ViewRectangle.y / height);
}

namespace
{

// Each missing key is reported once per type, so a menu with many buttons does not flood the output.
void ReportMissing(const char* typeName, const char* key)
{
    // Static, so a key stays reported for the whole run, even when the scene is loaded again.
    static std::set<std::pair<std::string, std::string>> reported;
    if (reported.emplace(typeName, key).second)
        std::fprintf(stderr, "%s: block without \"%s\"; the value stays as it was\n", typeName, key);
}

} // namespace

void ReadRequiredInt(const json& block, const char* key, int32_t& out, const char* typeName)
{
    auto it = block.find(key);
    // An explicit null counts as missing, and so does a block that is not an object, since find
    // then returns end().
    if (it == block.end() || it->is_null())
    {
        ReportMissing(typeName, key);
        return;
    }
    // The conversion finishes before the assignment, so if it throws, the old value is kept.
    out = CheckedNumber<int32_t>(*it);
}

void ReadRequiredUInt(const json& block, const char* key, uint32_t& out, const char* typeName)
{
    auto it = block.find(key);
    if (it == block.end() || it->is_null())
    {
        ReportMissing(typeName, key);
        return;
    }
    out = CheckedNumber<uint32_t>(*it);
}

void ReadOptionalString(const json& block, const char* key, std::string& out)
{
    if (auto it = block.find(key); it != block.end() && !it->is_null())
        out = it->get<std::string>();
}

void ReadOptionalInt(const json& block, const char* key, int32_t& out)
{
    if (auto it = block.find(key); it != block.end() && !it->is_null())
        out = CheckedNumber<int32_t>(*it);
}

void ReadOptionalBool(const json& block, const char* key, bool& out)
{
    // Only a JSON true or false is accepted; a number such as 1 throws.
    if (auto it = block.find(key); it != block.end() && !it->is_null())
        out = it->get<bool>();
}

} // namespace KRO::Menu
