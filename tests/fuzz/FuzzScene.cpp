// A scene file: every space block read with its objects and component blocks, the way the scene reads a file
// into new spaces before it replaces the running scene. Starting the spaces needs GL, so they are dropped
// unstarted; reading is where the file's data goes in.
#include "FuzzSupport.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROSpace.h"
#include "Game/KROComponentTypes.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    KRO::RegisterComponentTypes();
    const nlohmann::json scene = nlohmann::json::parse(data, data + size, nullptr, false);
    if (scene.is_object() && scene.contains("spaces") && scene["spaces"].is_array())
        for (const nlohmann::json& block : scene["spaces"])
        {
            std::unique_ptr<KRO::Space> space(KRO::GetInstance<KRO::Factory>()->Create<KRO::Space>());
            try
            {
                space->FromJson(block);
            }
            catch (const std::exception&)
            {
                // The scene refuses the file here, with a report; what matters is that reading got this far
                // without undefined behaviour.
                break;
            }
        }
    KROFuzz::End();
    return 0;
}
