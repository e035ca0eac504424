// A scene file: read whole into new spaces with every component block, the current scene kept on refusal.
#include "FuzzComponents.h"
#include "FuzzSupport.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    KROFuzz::RegisterComponents();
    const std::string path = KROFuzz::WriteScratch("data/Scenes/Fuzz.json", data, size);
    KRO::GetInstance<KRO::Scene>()->LoadScene(path);
    KROFuzz::End();
    return 0;
}
