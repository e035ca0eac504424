// A ".spinedata" descriptor (the skeleton and atlas files of a skeleton resource).
#include "FuzzSupport.h"

#include "Engine/Resources/KROGfxImporters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const std::string path = KROFuzz::WriteScratch("data/Atlas/Fuzz.spinedata", data, size);
    std::string skeleton, atlas;
    KRO::ReadSkeletonDescriptor(path.c_str(), skeleton, atlas);
    KROFuzz::End();
    return 0;
}
