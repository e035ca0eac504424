#pragma once
// SliderButton: hands a slider to the keys. The first confirm freezes the menu's cursor and starts editing;
// while editing, A / pad 1's d-pad left lower the slider's fill by 0.01 per update and D / d-pad right raise
// it (the slider clamps and applies the value); the next confirm stops editing and gives the cursor back.
//
// Block, after the Button keys: "SliderName" (NAME of the slider object; empty when absent), "InGameMenu"
// (boolean; false when absent: the menu is the ButtonsManager of the object NAMED "ButtonManager"; true: the
// one on the button's parent object).
#include "Game/UI/KROButton.h"

#include <string>

namespace KRO
{

class GameObject;
class Slider;

class SliderButton : public Button
{
    KRO_RTTI(SliderButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Button's OnCreate, then the slider by NAME (any slider kind).
    void OnCreate() override;
    // Replaces the Button update: no neighbour lookups and no mouse; moves the slider while editing.
    void Update() override;
    bool Edit() override;
    // Only with Space down or pad 1's A down: the menu's navigation := editing, then editing flips.
    void Action() override;

    std::string mSliderName;
    GameObject* mSliderObject = nullptr; // not owned
    Slider* mSlider = nullptr;           // not owned
    bool mbEditing = false;
    bool mbInGameMenu = false;
};

} // namespace KRO
