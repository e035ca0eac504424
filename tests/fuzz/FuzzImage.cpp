// An image file, decoded to RGBA the way a texture's worker-thread decode does (no upload).
#include "FuzzSupport.h"

#include "Engine/Graphics/KROTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const std::string path = KROFuzz::WriteScratch("data/Images/Fuzz.png", data, size);
    {
        KRO::Texture texture;
        texture.LoadPixels(path.c_str());
    }
    KROFuzz::End();
    return 0;
}
