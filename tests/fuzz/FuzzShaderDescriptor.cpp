// A ".shader" descriptor (the two stage files of a program). Linking needs GL, so only the reading runs.
#include "FuzzSupport.h"

#include "Engine/Resources/KROGfxImporters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const std::string path = KROFuzz::WriteScratch("data/Shaders/Fuzz.shader", data, size);
    std::string vertex, fragment;
    KRO::ReadShaderDescriptor(path.c_str(), vertex, fragment);
    KROFuzz::End();
    return 0;
}
