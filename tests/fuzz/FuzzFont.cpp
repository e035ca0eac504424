// A TrueType font, baked with its atlas image the way the font importer does (the PNG is not written).
#include "FuzzSupport.h"

#include "Engine/Graphics/KROFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const std::string path = KROFuzz::WriteScratch("data/Fonts/Fuzz.ttf", data, size);
    KRO::FontInfo info;
    uint8_t* atlas = nullptr;
    KRO::LoadFont(path.c_str(), KRO::FontInfo::kBakeSize, &info, &atlas);
    delete[] atlas;
    KROFuzz::End();
    return 0;
}
