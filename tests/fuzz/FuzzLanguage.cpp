// A language table, found in data\Languages\ and read when the language is switched to it.
#include "FuzzSupport.h"

#include "Engine/Language/KROLanguage.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    KROFuzz::WriteScratch("data/Languages/lang_en.json", data, size);
    KROFuzz::WriteScratch("data/Languages/lang_es.json", data, size);
    {
        nlohmann::json settings = {{"Language", 1}};
        KRO::Language language;
        language.Initialize(settings);
        language.SetLanguage(0);
    }
    KROFuzz::End();
    return 0;
}
