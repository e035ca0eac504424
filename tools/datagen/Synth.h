#pragma once
// Sound synthesis for the generated effects and music: a few band-limited oscillators, envelopes and filters,
// the effect voices (blips, hits, whooshes) and a small loop sequencer. Everything is seeded, so the same code
// gives the same samples on every run.
#include <cstdint>
#include <vector>

#include "Wav.h"

namespace KRO::DataGen
{

// Small deterministic generator (the standard library's distributions differ between library versions).
class Rng
{
  public:
    explicit Rng(uint32_t seed) : mState(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    float Uniform(); // [0, 1)
    float Signed() { return Uniform() * 2.0f - 1.0f; }
    int Below(int n); // [0, n)

  private:
    uint32_t mState;
};

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square
};

double MidiToHz(double midi);

// ---- Effects (mono, 44100 Hz) ---------------------------------------------------------------------------------

// A pitched blip gliding from startHz to endHz with a quick attack and an exponential tail.
Sound Blip(float startHz, float endHz, float seconds, Wave wave, float volume);
// An impact: a falling low thump plus a filtered noise crack; weight 0 is a light tap, 1 a heavy blow.
Sound Hit(float weight, uint32_t seed);
// Air moving past: band-passed noise whose centre sweeps from fromHz to toHz, swelling and fading.
Sound Whoosh(float seconds, float fromHz, float toHz, uint32_t seed);
// Appends b after a (same format), with an optional gap of silence between.
Sound Concat(const Sound& a, const Sound& b, float gapSeconds = 0);

// ---- Music ------------------------------------------------------------------------------------------------------

enum class Instrument
{
    Lead,  // soft square lead
    Saw,   // brighter saw lead
    Bell,  // FM bell
    Pluck, // short plucked string
    Pad,   // slow detuned chord pad
    Bass,  // round bass
    Kick,
    Snare,
    Hat,
};

struct Note
{
    double beat = 0;    // start, in beats from the loop start
    double length = 1;  // in beats
    int midi = 60;      // ignored by drums
    float velocity = 1; // 0..1
    Instrument instrument = Instrument::Lead;
};

struct Song
{
    double bpm = 120;
    int beats = 16;   // loop length
    double swing = 0; // 0..1: how far off-beat eighths are pushed towards the next sixteenth-triplet
    double echoBeats = 0.75;
    float echoFeedback = 0.3f;
    float echoMix = 0.22f;
    std::vector<Note> notes;
};

// Renders the loop to stereo 44100 Hz. Tails that run past the end wrap round to the start and the echo is run
// until it settles, so the file loops without a click or a gap.
Sound RenderSong(const Song& song);

} // namespace KRO::DataGen
