#pragma once
// ".wav" and ".mp3" files: the audio system's Sound for the path (made now, or the one already made for that
// path). The wrapper is made even when no sound could be made, so a play request simply finds nothing.
#include "Engine/Audio/KROSound.h"
#include "Engine/Resources/KROResourceImporter.h"

namespace KRO
{

class SoundImporter : public TResourceImporter<Sound>
{
    KRO_RTTI(SoundImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

} // namespace KRO
