#pragma once
// Sound: one decoded sound of the audio runtime with the path it was made from. Made only by
// Audio::CreateSound (through the sound importer) and owned by its TResource<Sound>; the audio system's cache
// only points at it, and a Sound that is deleted leaves the cache at once.
#include "Engine/Core/KROBase.h"

#include <string>

namespace FMOD
{
class Sound;
}

namespace KRO
{

class Sound : public IBase
{
    KRO_RTTI(Sound, IBase)
  public:
    Sound() = default;
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    FMOD::Sound* mSound = nullptr; // null when creation failed; freed with the runtime's system
    std::string mFileName;         // the path the sound was made from
};

} // namespace KRO
