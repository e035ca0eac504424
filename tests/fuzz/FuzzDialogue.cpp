// A dialogue or answer script of the story screens.
#include "FuzzSupport.h"

#include "Game/Flow/KRODialogueFiles.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const std::string path = KROFuzz::WriteScratch("data/Dialogues/Fuzz.json", data, size);
    const nlohmann::json script = KRO::DialogueFiles::LoadScript(path);
    // These keys are asked for whatever the script turned out to be, so Line also meets missing
    // keys and scripts that are not objects.
    for (const char* key : {"0", "1", "Line0", "Answer", "Name", "Text"})
        KRO::DialogueFiles::Line(script, key);
    // An iterator's key() throws on an array.
    if (script.is_object())
        for (auto it = script.begin(); it != script.end(); ++it)
            KRO::DialogueFiles::Line(script, it.key());
    KROFuzz::End();
    return 0;
}
