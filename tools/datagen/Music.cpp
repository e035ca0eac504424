#include "Music.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace KRO::DataGen
{

namespace
{
enum class BassStyle
{
    Quarters, // root on every beat
    Octaves,  // driving eighths, root and octave
    Walking,  // root, third, fifth, approach note
    Held      // one long note per bar
};

struct Style
{
    const char* fileName;
    double bpm;
    int tonic; // MIDI note of the key's tonic, melody octave
    bool minor;
    std::array<int, 4> chords; // scale degree of each bar's chord
    const char* kick;          // 16 steps per bar; 'x' hit, 'o' soft hit
    const char* snare;
    const char* hat;
    Instrument lead;
    double leadDensity; // 0..1: how many of the eighths carry a note
    bool pentatonic;    // melody only on the five-note scale
    bool arpeggio;
    bool pad;
    BassStyle bass;
    double swing;
    uint32_t seed;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// MIDI note of a scale degree (any integer; 7 is the tonic an octave up).
int Degree(const Style& s, int degree)
{
    const int octave = FloorDiv(degree, 7);
    const int step = degree - octave * 7;
    return s.tonic + 12 * octave + (s.minor ? kMinor : kMajor)[step];
}

bool InPentatonic(const Style& s, int degree)
{
    const int step = degree - FloorDiv(degree, 7) * 7;
    // Major pentatonic leaves out the 4th and 7th; minor pentatonic the 2nd and 6th.
    return s.minor ? (step != 1 && step != 5) : (step != 3 && step != 6);
}

void Drums(const Style& s, Song& song, int bar)
{
    const struct
    {
        const char* pattern;
        Instrument instrument;
    } lines[] = {{s.kick, Instrument::Kick}, {s.snare, Instrument::Snare}, {s.hat, Instrument::Hat}};
    for (const auto& line : lines)
    {
        if (!line.pattern || std::strlen(line.pattern) != 16)
            continue;
        for (int step = 0; step < 16; ++step)
        {
            const char c = line.pattern[step];
            if (c != 'x' && c != 'o')
                continue;
            Note n;
            n.beat = bar * 4 + step * 0.25;
            n.length = 0.25;
            n.velocity = c == 'x' ? 1.0f : 0.55f;
            n.instrument = line.instrument;
            song.notes.push_back(n);
        }
    }
}

void Bass(const Style& s, Song& song, int bar, int chord, int nextChord)
{
    const int root = Degree(s, chord) - 24;
    auto add = [&](double beat, double length, int midi, float velocity)
    {
        Note n;
        n.beat = bar * 4 + beat;
        n.length = length;
        n.midi = midi;
        n.velocity = velocity;
        n.instrument = Instrument::Bass;
        song.notes.push_back(n);
    };
    switch (s.bass)
    {
    case BassStyle::Quarters:
        for (int b = 0; b < 4; ++b)
            add(b, 0.9, root, b == 0 ? 1.0f : 0.8f);
        break;
    case BassStyle::Octaves:
        for (int e = 0; e < 8; ++e)
            add(e * 0.5, 0.45, root + (e % 2 ? 12 : 0), e % 2 ? 0.7f : 1.0f);
        break;
    case BassStyle::Walking:
    {
        const int next = Degree(s, nextChord) - 24;
        add(0, 0.95, root, 1.0f);
        add(1, 0.95, Degree(s, chord + 2) - 24, 0.8f);
        add(2, 0.95, Degree(s, chord + 4) - 24, 0.85f);
        // Chromatic approach into the next bar's root, from below.
        add(3, 0.95, next - 1, 0.8f);
        break;
    }
    case BassStyle::Held:
        add(0, 3.9, root, 0.9f);
        break;
    }
}

void Harmony(const Style& s, Song& song, int bar, int chord)
{
    const int tones[3] = {Degree(s, chord) - 12, Degree(s, chord + 2) - 12, Degree(s, chord + 4) - 12};
    if (s.pad)
        for (int t : tones)
        {
            Note n;
            n.beat = bar * 4;
            n.length = 3.8;
            n.midi = t;
            n.velocity = 0.9f;
            n.instrument = Instrument::Pad;
            song.notes.push_back(n);
        }
    if (s.arpeggio)
    {
        // Up through the chord and its octave, in eighths.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int e = 0; e < 8; ++e)
        {
            const int i = pattern[e];
            Note n;
            n.beat = bar * 4 + e * 0.5;
            n.length = 0.4;
            n.midi = i == 3 ? tones[0] + 12 : tones[i];
            n.velocity = e % 2 ? 0.6f : 0.85f;
            n.instrument = Instrument::Pluck;
            song.notes.push_back(n);
        }
    }
}

// The melody: bars 1 and 3 share a motif (moved onto their chords), bar 2 answers it and bar 4 comes home to the
// tonic, so the loop resolves before it repeats.
void Melody(const Style& s, Song& song)
{
    Rng rng(s.seed);
    struct Step
    {
        bool on;
        int move; // scale steps from the previous note
    };
    std::array<Step, 8> motif{}, answer{};
    for (auto* line : {&motif, &answer})
        for (int e = 0; e < 8; ++e)
        {
            const bool strong = e % 2 == 0;
            (*line)[e].on = strong ? (e == 0 || rng.Uniform() < s.leadDensity + 0.2) : rng.Uniform() < s.leadDensity;
            const int moves[] = {-3, -2, -1, -1, 1, 1, 2, 3};
            (*line)[e].move = moves[rng.Below(8)];
        }

    int degree = 7; // melody an octave above the chords, starting on the tonic
    for (int bar = 0; bar < 4; ++bar)
    {
        const int chord = s.chords[bar];
        const std::array<Step, 8>& line = bar % 2 == 0 ? motif : answer;
        int last = -1; // index of the note a rest lengthens
        for (int e = 0; e < 8; ++e)
        {
            if (bar == 3 && e >= 4)
                break; // the last half bar is one long tonic
            if (!line[e].on)
            {
                if (last >= 0)
                    song.notes[last].length += 0.5;
                continue;
            }
            if (bar > 0 || e > 0)
                degree += line[e].move;
            // Bounce off the ends of the range rather than sticking to them.
            if (degree > 14)
                degree = 28 - degree;
            if (degree < 4)
                degree = 8 - degree;
            if (e % 2 == 0)
            {
                // Strong eighths land on the nearest chord tone.
                int best = degree, bestDistance = 99;
                for (int d = degree - 2; d <= degree + 2; ++d)
                {
                    const int rel = ((d - chord) % 7 + 7) % 7;
                    if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - degree) < bestDistance &&
                        (!s.pentatonic || InPentatonic(s, d)))
                    {
                        best = d;
                        bestDistance = std::abs(d - degree);
                    }
                }
                degree = best;
            }
            else if (s.pentatonic && !InPentatonic(s, degree))
                degree += 1;
            Note n;
            n.beat = bar * 4 + e * 0.5;
            n.length = 0.45;
            n.midi = Degree(s, degree);
            n.velocity = e % 2 ? 0.75f : 0.95f;
            n.instrument = s.lead;
            song.notes.push_back(n);
            last = static_cast<int>(song.notes.size()) - 1;
        }
        if (bar == 3)
        {
            Note n;
            n.beat = bar * 4 + 2;
            n.length = 1.9;
            n.midi = Degree(s, 7);
            n.velocity = 0.9f;
            n.instrument = s.lead;
            song.notes.push_back(n);
        }
    }
}

Song Compose(const Style& s)
{
    Song song;
    song.bpm = s.bpm;
    song.beats = 16;
    song.swing = s.swing;
    for (int bar = 0; bar < 4; ++bar)
    {
        Drums(s, song, bar);
        Bass(s, song, bar, s.chords[bar], s.chords[(bar + 1) % 4]);
        Harmony(s, song, bar, s.chords[bar]);
    }
    Melody(s, song);
    return song;
}

// clang-format off
const Style kStyles[] = {
    // Bright and friendly: I-V-vi-IV in C.
    {"Menu_Music.mp3", 118, 60, false, {0, 4, 5, 3},
     "x.......x.......", "....x.......x...", "..x...x...x...x.",
     Instrument::Lead, 0.55, false, true, true, BassStyle::Octaves, 0.0, 11},
    // Quiet and thoughtful, no drums: i-VI-III-VII in A minor.
    {"Story_Music.wav", 76, 57, true, {0, 5, 2, 6},
     nullptr, nullptr, "........o.......",
     Instrument::Bell, 0.35, false, true, true, BassStyle::Held, 0.0, 23},
    // Pentatonic and restless, in D minor.
    {"Yokai_Music.mp3", 128, 62, true, {0, 6, 5, 6},
     "x..x..x.x...x...", "....x.......x..o", "x.x.x.x.x.x.x.x.",
     Instrument::Bell, 0.6, true, true, true, BassStyle::Octaves, 0.0, 37},
    // Driving four-on-the-floor, in E minor.
    {"Moth_Music.mp3", 140, 64, true, {0, 3, 5, 4},
     "x...x...x...x...", "....x.......x...", "oxoxoxoxoxoxoxox",
     Instrument::Saw, 0.65, false, true, false, BassStyle::Octaves, 0.0, 41},
    // Playful swing in F: I-vi-ii-V with a walking bass.
    {"Cat_Music.mp3", 124, 65, false, {0, 5, 1, 4},
     "x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.",
     Instrument::Pluck, 0.6, false, false, true, BassStyle::Walking, 0.6, 53},
    // Slow and smoky, in G minor.
    {"Mafia_Music.mp3", 96, 55, true, {0, 3, 6, 4},
     "x.......x.......", "....x.......x...", "x..x..x.x..x..x.",
     Instrument::Lead, 0.45, false, false, true, BassStyle::Walking, 0.8, 67},
};
// clang-format on
} // namespace

std::vector<MusicTrack> MusicTracks()
{
    std::vector<MusicTrack> tracks;
    for (const Style& s : kStyles)
        tracks.push_back({s.fileName, Compose(s)});
    return tracks;
}

} // namespace KRO::DataGen
