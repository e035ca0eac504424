// A texture atlas text (pages and regions), read without creating textures.
#include "FuzzSupport.h"

#include "Engine/Animation/spine/spine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    if (size < (1u << 30))
    {
        spine::Atlas atlas(reinterpret_cast<const char*>(data), static_cast<int>(size), "data/Atlas", nullptr, false);
        atlas.findRegion("head");
    }
    KROFuzz::End();
    return 0;
}
