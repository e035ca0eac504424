/*
 * Asks the audio system for the path's sound and wraps whatever comes back.
 */
#include "Engine/Resources/KROSoundImporter.h"

#include "Engine/Audio/KROAudio.h"

namespace KRO
{

IResource* SoundImporter::Import(const char* path)
{
    return Wrap(GetInstance<Audio>()->CreateSound(path));
}

} // namespace KRO
