// The table of visual effects the fighters' events name, read by the effect manager.
#include "FuzzSupport.h"

#include "Game/Fighters/KROVFXManager.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!document.is_discarded())
    {
        KRO::VFXManager manager;
        manager.LoadTable(document, "data/VFX.json");
    }
    KROFuzz::End();
    return 0;
}
