// An archetype file: read, and a game object made from it (its components read, not started).
#include "FuzzSupport.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/KROComponentTypes.h"

#include <memory>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    KRO::RegisterComponentTypes();
    KRO::Archetype archetype;
    // The last argument turns parse exceptions off, so malformed bytes come back as a discarded
    // value, which the test below skips.
    archetype.mDocument = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!archetype.mDocument.is_discarded())
    {
        // Owned inside this block, so the object and its components are destroyed before End
        // deletes the singletons, the factory among them.
        std::unique_ptr<KRO::GameObject> root(KRO::GetInstance<KRO::Factory>()->Create<KRO::GameObject>());
        KRO::InstantiateArchetype(archetype, root.get(), KRO::ArchetypeStart::DoNotStart, "data/Archetypes/Fuzz.arch");
    }
    KROFuzz::End();
    return 0;
}
