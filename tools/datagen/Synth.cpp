/*
 * Builds sounds sample by sample at one fixed rate from phase accumulators, small filters and
 * decaying envelopes. The effect voices each fill a mono buffer, scale it to a target peak and
 * only then fade its ends. A song instead has each note rendered alone, panned and weighted by
 * instrument, and added into buffers that wrap at the loop length; the echo and a final scaling
 * follow. Oscillator, filter and noise state lives in local objects created per note or effect, so
 * voices never disturb each other, but the samples of one voice must be computed in order.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace KRO::DataGen
{

namespace
{
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Correction that rounds off a jump of height 2 at the phase wrap, touching only the sample on
// either side of it; this is what keeps saw and square from aliasing harshly. With dt = 0.01, t =
// 0.005 gives -0.25 and t = 0.995 gives +0.25. A dt of 0 gives no correction.
double PolyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One sample of a band-limited oscillator at phase t (0..1) advancing dt per sample.
double Osc(Wave wave, double t, double dt)
{
    switch (wave)
    {
    case Wave::Sine:
        return std::sin(2.0 * kPi * t);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::fabs(t - 0.5);
    case Wave::Saw:
        // The saw drops at the wrap, so the correction is subtracted; the square below rises there
        // and adds it.
        return 2.0 * t - 1.0 - PolyBlep(t, dt);
    case Wave::Square:
    {
        double v = t < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(t, dt);
        // The falling edge sits at t = 0.5, so the phase is shifted by half a cycle to bring that
        // edge to the wrap point PolyBlep handles.
        v -= PolyBlep(std::fmod(t + 0.5, 1.0), dt);
        return v;
    }
    }
    return 0.0;
}

// Accumulates phase instead of computing hz * time, so a frequency that changes from sample to
// sample bends the pitch without a jump in the waveform. Step returns the phase before advancing,
// so a voice starts at 0.
struct Phase
{
    double t = 0;
    double Step(double hz)
    {
        const double dt = hz / kRate;
        const double now = t;
        t += dt;
        t -= std::floor(t);
        return now;
    }
};

struct OnePole
{
    double y = 0;
    double Low(double x, double hz)
    {
        const double a = 1.0 - std::exp(-2.0 * kPi * hz / kRate);
        y += a * (x - y);
        return y;
    }
    // Also advances the low-pass state, so one instance should serve a single signal and be run
    // once per sample.
    double High(double x, double hz) { return x - Low(x, hz); }
};

// Chamberlin state-variable filter; band-pass output. Stable for the centre frequencies used here (< 6 kHz).
struct BandPass
{
    double low = 0, band = 0;
    double Run(double x, double hz, double damping)
    {
        // The cap keeps f at about 0.83 or less, whatever centre a sweep asks for.
        const double f = 2.0 * std::sin(kPi * std::min(hz, 6000.0) / kRate);
        low += f * band;
        const double high = x - low - damping * band;
        band += f * high;
        return band;
    }
};

// Envelope level at t seconds for a note held for held seconds; a, d and r are durations, s is the
// sustain level.
double Adsr(double t, double held, double a, double d, double s, double r)
{
    auto level = [&](double u)
    {
        if (u < a)
            return u / a;
        if (u < a + d)
            return 1.0 - (1.0 - s) * (u - a) / d;
        return s;
    };
    if (t < held)
        return level(t);
    // Release starts from the level actually reached, so a note let go early does not jump. With a
    // 0.01, d 0.12, s 0.6 and held 0.05, the level at release is about 0.87 and falls linearly to
    // 0 over r.
    const double fromLevel = level(held);
    const double u = t - held;
    return u < r ? fromLevel * (1.0 - u / r) : 0.0;
}

void Normalise(std::vector<float>& v, float peakTarget)
{
    float peak = 0;
    for (float x : v)
        peak = std::max(peak, std::fabs(x));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (peak > 0)
        for (float& x : v)
            x *= peakTarget / peak;
}

// Short fades at both ends so no effect starts or stops on a click.
void Declick(std::vector<float>& v, int samples = 88)
{
    // Limited to half the buffer so the two fades never overlap in a very short sound; an empty
    // buffer gives n = 0 and is untouched.
    const size_t n = std::min(v.size() / 2, static_cast<size_t>(samples));
    for (size_t i = 0; i < n; ++i)
    {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        v[i] *= k;
        v[v.size() - 1 - i] *= k;
    }
}

Sound Mono(std::vector<float> samples)
{
    Sound s;
    s.sampleRate = kRate;
    s.channels = 1;
    s.samples = std::move(samples);
    return s;
}

struct Mix
{
    float pan; // -1 left .. 1 right
    float gain;
    float send; // echo
};

// Gains matter only relative to each other, since RenderSong scales the finished mix to a fixed
// peak. Bass, kick and hat send nothing to the echo.
Mix MixOf(Instrument i)
{
    switch (i)
    {
    case Instrument::Lead:
        return {0.15f, 0.16f, 0.35f};
    case Instrument::Saw:
        return {-0.1f, 0.10f, 0.3f};
    case Instrument::Bell:
        return {0.2f, 0.15f, 0.45f};
    case Instrument::Pluck:
        return {-0.3f, 0.14f, 0.3f};
    case Instrument::Pad:
        return {0.0f, 0.055f, 0.15f};
    case Instrument::Bass:
        return {0.0f, 0.30f, 0.0f};
    case Instrument::Kick:
        return {0.0f, 0.55f, 0.0f};
    case Instrument::Snare:
        return {0.05f, 0.22f, 0.1f};
    case Instrument::Hat:
        return {0.3f, 0.07f, 0.0f};
    }
    return {0, 0, 0};
}

// One note, mono, including its release tail.
std::vector<float> RenderNote(const Note& note, double held, Rng& rng)
{
    const double hz = MidiToHz(note.midi);
    double tail = 0.1;
    switch (note.instrument)
    {
    case Instrument::Bell:
        tail = 1.0;
        break;
    case Instrument::Pluck:
        tail = 0.3;
        break;
    case Instrument::Pad:
        tail = 0.6;
        break;
    case Instrument::Kick:
    case Instrument::Snare:
    case Instrument::Hat:
        // Drums ignore the note's length: their decay alone shapes them, and the tail sets the
        // whole buffer length.
        held = 0;
        tail = note.instrument == Instrument::Kick ? 0.35 : (note.instrument == Instrument::Snare ? 0.25 : 0.08);
        break;
    default:
        break;
    }
    const size_t n = static_cast<size_t>((held + tail) * kRate);
    std::vector<float> out(n);
    Phase p1, p2, p3;
    OnePole f1, f2;
    BandPass bp;
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        switch (note.instrument)
        {
        case Instrument::Lead:
        {
            const double vib = t > 0.15 ? 1.0 + 0.004 * std::sin(2.0 * kPi * 5.0 * t) : 1.0;
            const double f = hz * vib;
            // The sine runs an octave below the square. It takes dt = 0 because only saw and
            // square use that argument.
            v = Osc(Wave::Square, p1.Step(f), f / kRate) * 0.7 + Osc(Wave::Sine, p2.Step(f * 0.5), 0) * 0.3;
            v = f1.Low(v, 2600.0) * Adsr(t, held, 0.01, 0.12, 0.6, 0.1);
            break;
        }
        case Instrument::Saw:
        {
            const double fa = hz * 1.003, fb = hz * 0.997;
            // The two slightly detuned saws drift in and out of phase; at 440 Hz they are 2.64 Hz
            // apart, which gives a slow beating.
            v = Osc(Wave::Saw, p1.Step(fa), fa / kRate) + Osc(Wave::Saw, p2.Step(fb), fb / kRate);
            v = f1.Low(v * 0.5, 3000.0) * Adsr(t, held, 0.01, 0.2, 0.5, 0.12);
            break;
        }
        case Instrument::Bell:
        {
            // Modulation depth decays faster than the volume, so the strike is bright and the ring
            // settles towards a plain sine.
            const double index = 2.5 * std::exp(-t * 6.0);
            const double mod = std::sin(2.0 * kPi * p2.Step(hz * 3.5)) * index;
            v = std::sin(2.0 * kPi * p1.Step(hz) + mod) * std::exp(-t * 3.5) * std::min(1.0, t / 0.003);
            break;
        }
        case Instrument::Pluck:
        {
            // The cutoff falls from 4000 Hz towards 600 Hz, dulling the note as it fades. Two
            // filters in series, each with its own state, give a steeper slope.
            const double cutoff = 600.0 + 3400.0 * std::exp(-t * 12.0);
            v = f1.Low(Osc(Wave::Saw, p1.Step(hz), hz / kRate), cutoff);
            v = f2.Low(v, cutoff) * std::exp(-t * 6.0) * std::min(1.0, t / 0.002);
            break;
        }
        case Instrument::Pad:
        {
            const double fa = hz * 1.0035, fb = hz * 0.9965;
            v = Osc(Wave::Saw, p1.Step(fa), fa / kRate) + Osc(Wave::Saw, p2.Step(fb), fb / kRate) +
                0.5 * Osc(Wave::Triangle, p3.Step(hz * 0.5), 0);
            v = f2.Low(f1.Low(v * 0.4, 1400.0), 1400.0) * Adsr(t, held, 0.35, 0.5, 0.8, 0.6);
            break;
        }
        case Instrument::Bass:
        {
            v = Osc(Wave::Triangle, p1.Step(hz), 0) + 0.35 * Osc(Wave::Square, p2.Step(hz), hz / kRate);
            v = f1.Low(v, 700.0) * Adsr(t, held, 0.005, 0.2, 0.7, 0.06);
            break;
        }
        case Instrument::Kick:
        {
            // Pitch drops from 130 Hz towards 45 Hz; the noise in the first 2 ms adds the beater's
            // click.
            const double f = 45.0 + 85.0 * std::exp(-t * 30.0);
            v = std::sin(2.0 * kPi * p1.Step(f)) * std::exp(-t * 9.0);
            if (t < 0.002)
                v += rng.Signed() * 0.3;
            break;
        }
        case Instrument::Snare:
        {
            const double noise = bp.Run(rng.Signed(), 1800.0, 0.6) * std::exp(-t * 18.0);
            const double tone = std::sin(2.0 * kPi * p1.Step(190.0)) * std::exp(-t * 25.0) * 0.5;
            v = noise * 1.4 + tone;
            break;
        }
        case Instrument::Hat:
            v = f1.High(rng.Signed(), 7000.0) * std::exp(-t * 60.0);
            break;
        }
        out[i] = static_cast<float>(v * note.velocity);
    }
    Declick(out, 44);
    return out;
}
} // namespace

// A state of 0 would stay 0 for ever, which is why the constructor replaces a zero seed.
uint32_t Rng::Next()
{
    // xorshift32
    uint32_t x = mState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    mState = x;
    return x;
}

float Rng::Uniform()
{
    // Keeps 24 bits, which a float holds exactly, so the largest result is just under 1 and cannot
    // round up to it.
    return static_cast<float>(Next() >> 8) / 16777216.0f;
}

int Rng::Below(int n)
{
    return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0;
}

double MidiToHz(double midi)
{
    // Note 69 is 440 Hz and each 12 steps double it, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Sound Blip(float startHz, float endHz, float seconds, Wave wave, float volume)
{
    const size_t n = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(n);
    Phase phase;
    OnePole smooth;
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        // Glides by equal ratios, not equal steps: 400 to 1600 Hz passes 800 Hz halfway. Both
        // frequencies must be above zero.
        const double f = startHz * std::pow(static_cast<double>(endHz) / startHz, t / seconds);
        // The decay reaches about 1% at the end whatever the duration.
        const double env = std::min(1.0, t / 0.003) * std::exp(-t * 4.6 / seconds);
        out[i] = static_cast<float>(smooth.Low(Osc(wave, phase.Step(f), f / kRate), 6000.0) * env);
    }
    Normalise(out, volume);
    Declick(out);
    return Mono(std::move(out));
}

Sound Hit(float weight, uint32_t seed)
{
    weight = std::clamp(weight, 0.0f, 1.0f);
    // A heavier hit is longer, lower and duller: 0.18 s at weight 0, 0.43 s at weight 1.
    const double seconds = 0.18 + 0.25 * weight;
    const size_t n = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(n);
    Rng rng(seed);
    Phase phase;
    OnePole crackFilter;
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double f = (70.0 - 20.0 * weight) + 160.0 * std::exp(-t * 25.0);
        const double thump = std::sin(2.0 * kPi * phase.Step(f)) * std::exp(-t * (14.0 - 6.0 * weight));
        const double crack =
            crackFilter.Low(rng.Signed(), 3000.0 - 1500.0 * weight) * std::exp(-t * (40.0 - 15.0 * weight)) * 1.6;
        out[i] = static_cast<float>(thump + crack);
    }
    Normalise(out, 0.9f);
    Declick(out, 22);
    return Mono(std::move(out));
}

Sound Whoosh(float seconds, float fromHz, float toHz, uint32_t seed)
{
    const size_t n = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(n);
    Rng rng(seed);
    BandPass bp;
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / seconds;
        const double centre = fromHz * std::pow(static_cast<double>(toHz) / fromHz, u);
        const double swell = std::sin(kPi * u);
        out[i] = static_cast<float>(bp.Run(rng.Signed(), centre, 0.5) * swell * swell);
    }
    Normalise(out, 0.7f);
    Declick(out);
    return Mono(std::move(out));
}

Sound Concat(const Sound& a, const Sound& b, float gapSeconds)
{
    Sound s = a;
    // Counts whole frames before multiplying by channels, so the interleaving of b stays aligned.
    // The result keeps the rate and channel count of a.
    const size_t gap = static_cast<size_t>(gapSeconds * a.sampleRate) * static_cast<size_t>(a.channels);
    s.samples.insert(s.samples.end(), gap, 0.0f);
    s.samples.insert(s.samples.end(), b.samples.begin(), b.samples.end());
    return s;
}

Sound RenderSong(const Song& song)
{
    const double beatSeconds = 60.0 / song.bpm;
    // The loop length comes from the beats alone, not from the notes: 16 beats at 120 bpm is 8 s,
    // or 352800 frames.
    const size_t loop = static_cast<size_t>(std::llround(song.beats * beatSeconds * kRate));
    std::vector<float> left(loop), right(loop), sendL(loop), sendR(loop);

    for (size_t k = 0; k < song.notes.size(); ++k)
    {
        const Note& note = song.notes[k];
        double beat = note.beat;
        const double frac = beat - std::floor(beat);
        // Only notes exactly on the half beat swing; at swing 1, beat 1.5 moves to about 1.667.
        if (std::fabs(frac - 0.5) < 1e-9)
            beat += song.swing / 6.0;
        // Seeded from the note's index, so repeated drum hits differ in their noise; reordering
        // the notes changes it.
        Rng rng(0x5EED0000u + static_cast<uint32_t>(k) * 7919u);
        const std::vector<float> voice = RenderNote(note, note.length * beatSeconds, rng);
        const Mix mix = MixOf(note.instrument);
        // Constant-power pan.
        const double angle = (mix.pan + 1.0) * kPi * 0.25;
        // A centred voice gets about 0.707 on each side, and pan -1 reaches the left only.
        const float gl = static_cast<float>(std::cos(angle)) * mix.gain;
        const float gr = static_cast<float>(std::sin(angle)) * mix.gain;
        const size_t start = static_cast<size_t>(std::llround(beat * beatSeconds * kRate)) % loop;
        for (size_t i = 0; i < voice.size(); ++i)
        {
            const size_t at = (start + i) % loop;
            left[at] += voice[i] * gl;
            right[at] += voice[i] * gr;
            sendL[at] += voice[i] * gl * mix.send;
            sendR[at] += voice[i] * gr * mix.send;
        }
    }

    // Ping-pong echo, run over the loop twice so its state at the loop start is what the end leaves behind.
    const size_t delay = std::max<size_t>(1, static_cast<size_t>(song.echoBeats * beatSeconds * kRate));
    std::vector<float> dl(delay), dr(delay);
    size_t pos = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < loop; ++i)
        {
            const float outL = dl[pos], outR = dr[pos];
            // Each side stores the other side's output, so successive repeats swap ears. Both
            // outputs are read before either slot is overwritten.
            dl[pos] = sendL[i] + outR * song.echoFeedback;
            dr[pos] = sendR[i] + outL * song.echoFeedback;
            pos = (pos + 1) % delay;
            // The first pass only fills the delay lines; mixing in both would add the echo twice.
            // The position carries over between passes.
            if (pass == 1)
            {
                left[i] += outL * song.echoMix;
                right[i] += outR * song.echoMix;
            }
        }
    }

    Sound s;
    s.sampleRate = kRate;
    s.channels = 2;
    s.samples.resize(loop * 2);
    for (size_t i = 0; i < loop; ++i)
    {
        s.samples[i * 2] = left[i];
        s.samples[i * 2 + 1] = right[i];
    }
    // Left and right share one scale factor, which keeps the pan intact. The ends are not faded
    // here, as that would leave a dip at the loop seam.
    Normalise(s.samples, 0.89f);
    return s;
}

} // namespace KRO::DataGen
