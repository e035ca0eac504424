#pragma once
// The buttons of the settings pages: LanguageButton (switches the language tables and re-texts every
// LangText), ResolutionButton (resizes the framed window to a preset), CameraShakeButton and VsyncButton
// (flip their setting and its tick mark). Each stores its setting in the settings document and saves it.
//
// Blocks, after the Button keys: LanguageButton "buttonLang" (0 English, 1 Spanish, 2 Basque, 3 Polish,
// 4 French, 5 German); ResolutionButton "Resolution" (unsigned: 1080, 900 or 720). The tick buttons have no
// keys of their own; their tick objects are NAMED "Tick" and "VTick".
#include "Game/UI/KROButton.h"

#include <cstdint>

namespace KRO
{

class GameObject;

class LanguageButton : public Button
{
    KRO_RTTI(LanguageButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // The language shown already: nothing more. An index without a table is refused (reported; no save, no
    // event). Otherwise Language::SetLanguage (which stores "Language" and saves) and a broadcast LangEvent.
    void Action() override;

    int32_t mLanguage = 0;
};

class ResolutionButton : public Button
{
    KRO_RTTI(ResolutionButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // In full screen nothing more. A height that is not a preset is refused (reported). Otherwise the window's
    // current resolution := the preset, a WindowEvent with the flag set is broadcast, and the window takes the
    // size (in place, with its own WindowEvent).
    void Action() override;

    uint32_t mHeight = 0;
};

// The shared half of the two tick buttons: a tick object shown while the setting is on. Not a type of its
// own: both register directly under "Button".
class TickButton : public Button
{
  public:
    // Button's OnCreate, then the tick object by NAME, shown unless the setting is the JSON value false.
    void OnCreate() override;
    // Flips the tick (or, without one, the setting) and stores the new value; returns it. No save.
    bool Flip();

    GameObject* mTick = nullptr; // not owned

  protected:
    virtual const char* TickName() const = 0;
    virtual const char* SettingKey() const = 0;
};

class CameraShakeButton : public TickButton
{
    KRO_RTTI(CameraShakeButton, Button)
  public:
    // Flips "Camera Shake" and saves.
    void Action() override;

  protected:
    const char* TickName() const override { return "Tick"; }
    const char* SettingKey() const override { return "Camera Shake"; }
};

class VsyncButton : public TickButton
{
    KRO_RTTI(VsyncButton, Button)
  public:
    // Flips "Vsync"; the swap interval changes only when the graphics flag really changes; saves.
    void Action() override;

  protected:
    const char* TickName() const override { return "VTick"; }
    const char* SettingKey() const override { return "Vsync"; }
};

} // namespace KRO
