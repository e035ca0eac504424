/*
 * Lets a confirm press turn a menu button into a control that moves a slider while keys are held.
 * Action flips mbEditing and sets the menu's navigation to the opposite, and Update acts only
 * while editing. It changes the slider's fill and raises mbChanged; clamping and applying are left
 * to the slider's own Update.
 */
#include "Game/UI/KROSliderButton.h"

#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROMenuCommon.h"
#include "Game/UI/KROSlider.h"
#include <nlohmann/json.hpp>

namespace KRO
{

void SliderButton::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadOptionalString(j, "SliderName", mSliderName);
    Menu::ReadOptionalBool(j, "InGameMenu", mbInGameMenu);
}

void SliderButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["SliderName"] = mSliderName;
    j["InGameMenu"] = mbInGameMenu;
}

void SliderButton::OnCreate()
{
    Button::OnCreate();
    if (!mSliderName.empty())
    {
        mSliderObject = Menu::FindNamed(mSliderName);
        mSlider = mSliderObject ? mSliderObject->GetComp<Slider>(true) : nullptr;
    }
}

void SliderButton::Update()
{
    if (!mbEditing || !mSlider)
        return;
    // Left is tested first, so it wins when both directions are held.
    bool moved = false;
    if (Menu::PadDown(0, XINPUT_GAMEPAD_DPAD_LEFT) || Menu::KeyDown(kVkA))
    {
        mSlider->mFill -= 0.01f;
        moved = true;
    }
    else if (Menu::PadDown(0, XINPUT_GAMEPAD_DPAD_RIGHT) || Menu::KeyDown('D'))
    {
        mSlider->mFill += 0.01f;
        moved = true;
    }
    if (moved)
        mSlider->mbChanged = true;
}

void SliderButton::Action()
{
    Button::Action();
    if (!Menu::PadDown(0, XINPUT_GAMEPAD_A) && !Menu::KeyDown(kVkSpace))
        return;
    GameObject* holder = mbInGameMenu ? mOwner->mParent : Menu::FindNamed("ButtonManager");
    // Navigation takes the old value before the flip: starting to edit stores false, stopping
    // stores true. Editing flips even when no menu is found.
    if (ButtonsManager* menu = holder ? holder->GetComp<ButtonsManager>(false) : nullptr)
        menu->mbNavigation = mbEditing;
    mbEditing = !mbEditing;
}

} // namespace KRO
