#include "Engine/Audio/KROSound.h"

#include "Engine/Audio/KROAudio.h"

namespace KRO
{

Sound::~Sound()
{
    // The cache must never hand out a Sound that is gone (a reload of the same name replaces it).
    if (Audio* audio = Audio::Live())
        audio->ForgetSound(this);
}

} // namespace KRO
