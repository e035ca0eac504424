#pragma once
// The game's music: one short loop per track, composed here from a style (tempo, key, chord progression, drum
// pattern and instruments) and a seed for the melody.
#include <string>
#include <vector>

#include "Synth.h"

namespace KRO::DataGen
{

struct MusicTrack
{
    std::string fileName; // as the game names it, e.g. "Menu_Music.mp3"
    Song song;
};

// Every track, in a fixed order.
std::vector<MusicTrack> MusicTracks();

} // namespace KRO::DataGen
