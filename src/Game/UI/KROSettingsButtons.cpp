/*
 * Applies a settings choice to the running game by updating the engine object concerned. Language
 * and resolution changes are also broadcast as events, so that listeners can follow. The tick
 * buttons share one base to which a derived class supplies the tick's name and the settings key;
 * Flip keeps the tick mark and the settings entry in step and leaves saving to its caller.
 */
#include "Game/UI/KROSettingsButtons.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Language/KROLanguage.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/UI/KROMenuCommon.h"

#include <nlohmann/json.hpp>

namespace KRO
{

void LanguageButton::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadRequiredInt(j, "buttonLang", mLanguage, "LanguageButton");
}

void LanguageButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["buttonLang"] = mLanguage;
}

void LanguageButton::Action()
{
    Button::Action();
    Language* language = GetInstance<Language>();
    if (mLanguage == language->mCurrent)
        return;
    if (language->mFiles.count(mLanguage) == 0)
    {
        Report("LanguageButton", "no language table for index %d; the language stays", mLanguage);
        return;
    }
    // The event goes out only after SetLanguage has reported success, so listeners do not re-read
    // their texts for a refused change.
    if (!language->SetLanguage(mLanguage))
        return;
    LangEvent event;
    GetInstance<EventSystem>()->Trigger(event, nullptr);
}

void ResolutionButton::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadRequiredUInt(j, "Resolution", mHeight, "ResolutionButton");
}

void ResolutionButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["Resolution"] = mHeight;
}

void ResolutionButton::Action()
{
    Button::Action();
    Window* window = GetInstance<Window>();
    if (window->mbFullscreen)
        return;
    // The bound is tested before the cast, so the unsigned height is sure to fit an int32_t. A
    // height of 900 is looked up; 5000 goes straight to the end iterator and is refused.
    auto preset =
        mHeight <= 4096 ? window->mResolutions.find(static_cast<int32_t>(mHeight)) : window->mResolutions.end();
    // The entry must hold both a width and a height, since elements 0 and 1 are read below.
    if (preset == window->mResolutions.end() || preset->second.size() < 2)
    {
        Report("ResolutionButton", "%u is not a screen resolution of the game; the window stays", mHeight);
        return;
    }
    const int32_t width = preset->second[0];
    const int32_t height = preset->second[1];
    // Set before the event goes out, so a listener that reads it finds the new size.
    window->mCurrentResolution = {width, height};
    WindowEvent event(static_cast<float>(width), static_cast<float>(height), true);
    GetInstance<EventSystem>()->Trigger(event, nullptr);
    // Resizing keeps the window where it is, so the saved position needs no second placement here.
    window->SetSize(width, height);
}

void TickButton::OnCreate()
{
    Button::OnCreate();
    if (!mTick)
        mTick = Menu::FindNamed(TickName());
    if (mTick)
    {
        const json& settings = Menu::Settings();
        // Searching with find on a const reference does not create a missing key. A missing key,
        // the number 0 or the text "false" all count as on.
        auto it = settings.is_object() ? settings.find(SettingKey()) : settings.end();
        const bool off = settings.is_object() && it != settings.end() && it->is_boolean() && !it->get<bool>();
        mTick->SetEnabled(!off);
    }
}

bool TickButton::Flip()
{
    bool on;
    if (mTick)
    {
        // The visible tick decides, not the stored value: a shown tick is hidden and false is
        // stored.
        on = !mTick->mEnabled;
        mTick->SetEnabled(on);
    }
    else
    {
        // A missing key reads as true here, in line with OnCreate, so the first flip without a
        // tick stores false.
        on = !ReadSettingBool(Menu::Settings(), SettingKey(), true);
    }
    Menu::Settings()[SettingKey()] = on;
    return on;
}

void CameraShakeButton::Action()
{
    Button::Action();
    Flip();
    Menu::SaveSettings();
}

void VsyncButton::Action()
{
    Button::Action();
    const bool on = Flip();
    Graphics* graphics = GetInstance<Graphics>();
    if (graphics->mVsync != on)
    {
        graphics->mVsync = on;
        GetInstance<Window>()->SetVsync(on);
    }
    Menu::SaveSettings();
}

} // namespace KRO
