#include <string>
#include <thread>
#include <vector>

#include "Generate.h"
#include "Mp3.h"
#include "Music.h"
#include "Synth.h"
#include "Wav.h"

namespace KRO::DataGen
{

void MakeEngineSounds(Context& c)
{
    // Menu feedback: a soft tick for every press and a rising two-note chime for moving the selection.
    c.out.Write("SFX/CLICKING_1.wav", EncodeWav(Blip(1800, 1100, 0.05f, Wave::Triangle, 0.6f)));
    c.out.Write("SFX/SELECTING_SOUND.wav", EncodeWav(Concat(Blip(1046.5f, 1046.5f, 0.07f, Wave::Square, 0.35f),
                                                            Blip(1568.0f, 1568.0f, 0.11f, Wave::Square, 0.35f))));

    // Music: rendering is quick; the encoder runs once per track, all tracks at the same time.
    std::vector<MusicTrack> tracks = MusicTracks();
    std::vector<std::vector<uint8_t>> encoded(tracks.size());
    std::vector<std::string> errors(tracks.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        workers.emplace_back(
            [&, i]
            {
                const Sound sound = RenderSong(tracks[i].song);
                const std::string& name = tracks[i].fileName;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0)
                    EncodeMp3(sound, c.workDir, "track" + std::to_string(i), encoded[i], errors[i]);
                else
                    encoded[i] = EncodeWav(sound);
            });
    }
    for (std::thread& w : workers)
        w.join();
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        if (!errors[i].empty())
            c.out.Fail(tracks[i].fileName + ": " + errors[i]);
        else
            c.out.Write("Music/" + tracks[i].fileName, encoded[i]);
    }
}

} // namespace KRO::DataGen
