// A sound file, decoded whole to PCM at the mix rate the way the audio layer loads a sound.
#include "FuzzSupport.h"

#include "Engine/Platform/Audio/KROAudioDecoder.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KROFuzz::Begin();
    const std::string path = KROFuzz::WriteScratch("data/SFX/Fuzz.wav", data, size);
    KRO::PcmSound sound;
    std::string message;
    KRO::DecodeSoundFile(path, 48000, sound, message);
    KROFuzz::End();
    return 0;
}
