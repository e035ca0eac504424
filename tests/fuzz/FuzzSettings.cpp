// The per-user settings file, read by the start-up rule.
#include "FuzzSupport.h"

#include "Engine/Core/KROSettings.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    // Begin has pointed XDG_DATA_HOME at the scratch "settings" folder, so this has to come after
    // Begin and before the load, which looks for the file there.
    KROFuzz::WriteScratch("settings/Fraygrove/gameModeManager.json", data, size);
    nlohmann::json settings;
    KRO::LoadSettingsAtStart(settings);
    KRO::ReadSettingInt(settings, "AI", 0);
    KRO::ReadSettingBool(settings, "StartDialogue", false);
    KRO::ReadSettingString(settings, "Winner", "");
    KROFuzz::End();
    return 0;
}
