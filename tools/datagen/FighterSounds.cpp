// The fighters' sounds: every file name of the four sound tables and the extras the fighters name, each made
// to fit what it names (swish, punch, slash, footstep, jump, landing, guard, cry, bomb). Every sound peaks at
// -1 dBFS, so the same kind of sound is about as loud for every character; each character keeps its own pitch
// range (the Cat high, the Moth airy, the Yokai hollow, the Mafia low).
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Generate.h"
#include "Mp3.h"
#include "Synth.h"
#include "Wav.h"

namespace KRO::DataGen
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;
constexpr float kPeak = 0.891f; // -1 dBFS

// A state-variable band-pass (Chamberlin), stable for the centres used here.
struct Resonator
{
    double low = 0, band = 0;
    double Run(double in, double hz, double q)
    {
        const double f = 2.0 * std::sin(kPi * std::min(hz, kRate / 6.0) / kRate);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
        return band;
    }
};

std::vector<float> Buffer(double seconds)
{
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

void MixInto(std::vector<float>& out, const std::vector<float>& in, double at = 0, float gain = 1)
{
    const size_t start = static_cast<size_t>(at * kRate);
    if (out.size() < start + in.size())
        out.resize(start + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        out[start + i] += in[i] * gain;
}

// Peak to -1 dBFS and short fades at both ends, so nothing clips and nothing clicks.
Sound Finish(std::vector<float> v)
{
    float peak = 0;
    for (float x : v)
        peak = std::max(peak, std::fabs(x));
    if (peak > 0)
        for (float& x : v)
            x *= kPeak / peak;
    const size_t fade = std::min(v.size() / 2, static_cast<size_t>(220));
    for (size_t i = 0; i < fade; ++i)
    {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        v[i] *= std::min(1.0f, k * 4);
        v[v.size() - 1 - i] *= k;
    }
    Sound s;
    s.samples = std::move(v);
    return s;
}

// Noise through a band-pass sweeping from `from` to `to` Hz, swelling then fading: air, cloth, blades.
std::vector<float> Swish(double seconds, double from, double to, double q, uint32_t seed, double attack = 0.3)
{
    std::vector<float> out = Buffer(seconds);
    Rng rng(seed);
    Resonator r;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double u = static_cast<double>(i) / static_cast<double>(out.size());
        const double env = u < attack ? std::sin(0.5 * kPi * u / attack) : std::exp(-(u - attack) * 5.0);
        out[i] = static_cast<float>(r.Run(rng.Signed(), from * std::pow(to / from, u), q) * env);
    }
    return out;
}

// A pitched body blow: a falling sine thump with a short noise crack on top.
std::vector<float> Thump(double seconds, double fromHz, double toHz, double crack, uint32_t seed)
{
    std::vector<float> out = Buffer(seconds);
    Rng rng(seed);
    Resonator r;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double f = toHz + (fromHz - toHz) * std::exp(-t * 30.0);
        phase += f / kRate;
        const double body = std::sin(2 * kPi * phase) * std::exp(-t * 9.0 / seconds);
        const double noise = r.Run(rng.Signed(), 2500, 0.7) * std::exp(-t * 60.0) * crack;
        out[i] = static_cast<float>(body + noise);
    }
    return out;
}

// A metallic guard ping: inharmonic partials ringing down.
std::vector<float> Ping(double seconds, double hz)
{
    std::vector<float> out = Buffer(seconds);
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double gains[] = {1.0, 0.6, 0.35, 0.2};
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += gains[k] * std::sin(2 * kPi * hz * ratios[k] * t) * std::exp(-t * (6.0 + k * 5.0) / seconds);
        out[i] = static_cast<float>(v * std::min(1.0, t / 0.002));
    }
    return out;
}

// A short voiced cry: a buzzy source gliding in pitch through two formants gliding from "ah" towards "oh".
std::vector<float> Cry(double seconds, double fromHz, double toHz, double formantScale, uint32_t seed)
{
    std::vector<float> out = Buffer(seconds);
    Rng rng(seed);
    Resonator f1, f2;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / seconds;
        const double pitch = fromHz * std::pow(toHz / fromHz, u) * (1.0 + 0.02 * std::sin(2 * kPi * 6 * t));
        phase += pitch / kRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0 + 0.05 * rng.Signed();
        const double a = (800 - 300 * u) * formantScale, b = (1250 - 350 * u) * formantScale;
        const double env = std::min(1.0, t / 0.015) * std::pow(1.0 - u, 1.5);
        out[i] = static_cast<float>((f1.Run(saw, a, 6) + 0.6 * f2.Run(saw, b, 8)) * env);
    }
    return out;
}

// A rising or falling tone (jumps, magic).
std::vector<float> Tone(double seconds, double fromHz, double toHz, double harmonics)
{
    std::vector<float> out = Buffer(seconds);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / seconds;
        phase += fromHz * std::pow(toHz / fromHz, u) / kRate;
        const double s = std::sin(2 * kPi * phase) + harmonics * std::sin(4 * kPi * phase + 0.3);
        out[i] = static_cast<float>(s * std::min(1.0, t / 0.004) * std::exp(-u * 4.0));
    }
    return out;
}

// An explosion: a noise burst falling in brightness over a low boom.
std::vector<float> Boom(double seconds, double lowHz, uint32_t seed)
{
    std::vector<float> out = Buffer(seconds);
    Rng rng(seed);
    Resonator r;
    double smooth = 0, phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / seconds;
        smooth += (rng.Signed() - smooth) * (0.6 * std::exp(-u * 4) + 0.05);
        phase += (lowHz + 60 * std::exp(-t * 20)) / kRate;
        const double boom = std::sin(2 * kPi * phase) * std::exp(-u * 5.0);
        out[i] = static_cast<float>((smooth * 1.4 + r.Run(rng.Signed(), 900, 0.8) * 0.5) * std::exp(-u * 6.0) + boom);
    }
    return out;
}

// The voice of a character: the pitch of its cries and the colour of its blows.
struct Voice
{
    double pitch;   // cry start, Hz
    double formant; // formant scale
    double weight;  // 0 light .. 1 heavy
    uint32_t seed;
};

const Voice kCat{520, 1.25, 0.2, 100};
const Voice kMoth{420, 1.15, 0.35, 200};
const Voice kYokai{300, 0.95, 0.5, 300};
const Voice kMafia{170, 0.8, 1.0, 400};

Sound Footstep(const Voice& v, int n)
{
    std::vector<float> out = Thump(0.12, 160 - 60 * v.weight, 70 - 25 * v.weight, 0.6, v.seed + n);
    MixInto(out, Swish(0.08, 1800, 900, 1.2, v.seed + 7 + n), 0, 0.4f);
    Sound s = Finish(out);
    // Footsteps are soft: well under the other effects.
    for (float& x : s.samples)
        x *= 0.45f;
    return s;
}

Sound Jump(const Voice& v)
{
    std::vector<float> out = Swish(0.28, 500, 2400, 1.5, v.seed + 1, 0.2);
    MixInto(out, Tone(0.2, v.pitch * 0.8, v.pitch * 1.6, 0.2), 0.01, 0.35f);
    return Finish(out);
}

Sound Land(const Voice& v)
{
    std::vector<float> out = Thump(0.22 + 0.1 * v.weight, 140 - 50 * v.weight, 55 - 15 * v.weight, 0.9, v.seed + 2);
    MixInto(out, Swish(0.18, 1200, 400, 0.8, v.seed + 3, 0.05), 0, 0.5f);
    return Finish(out);
}

Sound Dash(const Voice& v, bool forward)
{
    return Finish(Swish(0.3, forward ? 700 : 2600, forward ? 2600 : 700, 2.0, v.seed + (forward ? 4 : 5), 0.25));
}

Sound Punch(const Voice& v, double heavy, uint32_t n)
{
    std::vector<float> out = Swish(0.16, 600, 1800, 1.4, v.seed + 10 + n, 0.5);
    MixInto(out, Thump(0.2 + 0.15 * heavy, 180 - 60 * v.weight, 60, 1.2, v.seed + 20 + n), 0.07, 0.9f);
    return Finish(out);
}

Sound Slash(const Voice& v, double length, uint32_t n)
{
    std::vector<float> out = Swish(length, 1500, 6500, 4.0, v.seed + 30 + n, 0.35);
    MixInto(out, Swish(length * 0.6, 3500, 9000, 6.0, v.seed + 40 + n, 0.2), length * 0.25, 0.5f);
    return Finish(out);
}

Sound Guard(double hz)
{
    std::vector<float> out = Ping(0.35, hz);
    MixInto(out, Thump(0.08, 400, 200, 1.0, 77), 0, 0.4f);
    return Finish(out);
}

Sound Hurt(const Voice& v, bool high)
{
    std::vector<float> out = Thump(0.16, 200 - 70 * v.weight, 70, 1.3, v.seed + (high ? 50 : 51));
    const double p = v.pitch * (high ? 1.15 : 0.95);
    MixInto(out, Cry(0.32, p, p * 0.7, v.formant * (high ? 1.1 : 1.0), v.seed + (high ? 52 : 53)), 0.03, 0.8f);
    return Finish(out);
}

Sound Fall(const Voice& v)
{
    std::vector<float> out = Thump(0.5, 120 - 40 * v.weight, 45, 1.5, v.seed + 60);
    MixInto(out, Thump(0.3, 100, 40, 0.8, v.seed + 61), 0.18, 0.55f);
    MixInto(out, Swish(0.4, 900, 250, 0.7, v.seed + 62, 0.05), 0, 0.5f);
    return Finish(out);
}

Sound Magic(const Voice& v, double seconds, uint32_t n)
{
    std::vector<float> out = Tone(seconds, v.pitch * 1.5, v.pitch * 3.5, 0.5);
    MixInto(out, Swish(seconds, 400, 5000, 3.0, v.seed + 70 + n, 0.4), 0, 0.7f);
    MixInto(out, Tone(seconds * 0.8, v.pitch * 2.0, v.pitch * 1.2, 0.3), seconds * 0.15, 0.5f);
    return Finish(out);
}

struct Entry
{
    std::string path; // under SFX/
    Sound sound;
};

std::vector<Entry> Sounds()
{
    std::vector<Entry> e;
    // The Cat: light, high and quick. Its files live in SFX/CAT/.
    e.push_back({"CAT/CAT JUMP UP.wav", Jump(kCat)});
    e.push_back({"CAT/CAT JUMP END.wav", Land(kCat)});
    e.push_back({"CAT/CAT_WALK_F.mp3", Footstep(kCat, 0)});
    e.push_back({"CAT/CAT_WALK_B.mp3", Footstep(kCat, 1)});
    e.push_back({"CAT/DASH F CAT.wav", Dash(kCat, true)});
    e.push_back({"CAT/DASH B CAT.wav", Dash(kCat, false)});
    e.push_back({"CAT/CAT FAST ATTACK.wav", Punch(kCat, 0.1, 0)});
    e.push_back({"CAT/CAT HORIZONTAL.wav", Slash(kCat, 0.22, 0)});
    e.push_back({"CAT/CAT VERTICAL.wav", Punch(kCat, 0.6, 1)});
    e.push_back({"CAT/CAT SPECIAL 1.wav", Magic(kCat, 0.5, 0)});
    e.push_back({"CAT/BLOCK CAT.wav", Guard(1400)});
    {
        std::vector<float> bomb = Boom(0.7, 55, 900);
        MixInto(bomb, Tone(0.15, 1200, 300, 0.3), 0, 0.4f);
        e.push_back({"CAT/CATBOMB.wav", Finish(bomb)});
    }
    // The Yokai: hollow, mid-low, a ghostly ring on its special. Its names serve the Moth and the Cat too.
    e.push_back({"JUMP_START_YOKAI.wav", Jump(kYokai)});
    e.push_back({"JUMP_END_YOKAI.wav", Land(kYokai)});
    e.push_back({"YOKAI_WALK 1.wav", Footstep(kYokai, 0)});
    e.push_back({"YOKAI_WALK 4.wav", Footstep(kYokai, 3)});
    e.push_back({"DASH_F_YOKAI.wav", Dash(kYokai, true)});
    e.push_back({"DASH_B_YOKAI.wav", Dash(kYokai, false)});
    e.push_back({"YOKAI_PUNCH_1.wav", Punch(kYokai, 0.3, 0)});
    e.push_back({"YOKAI_PUNCH_2.wav", Punch(kYokai, 0.8, 1)});
    {
        std::vector<float> flame = Swish(0.75, 200, 3000, 1.0, 333, 0.3);
        MixInto(flame, Tone(0.7, 220, 660, 0.6), 0.05, 0.6f);
        MixInto(flame, Boom(0.5, 60, 334), 0.25, 0.6f);
        e.push_back({"YOKAI_SPECIAL_ATTACK 1.1.wav", Finish(flame)});
    }
    e.push_back({"BLOCK_YOKAI.wav", Guard(900)});
    e.push_back({"YOKAI_GROUND_IMPACT_FALL_DOWN.wav", Fall(kYokai)});
    e.push_back({"GETTING_HIT_LOW_YOKAI.wav", Hurt(kYokai, false)});
    e.push_back({"GETTING_HIT_HIGH_YOKAI.wav", Hurt(kYokai, true)});
    // The Moth: airy wing beats and a singing blade.
    e.push_back({"MOTH WALK STEP 1.wav", Footstep(kMoth, 0)});
    e.push_back({"MOTH WALK STEP 3.wav", Footstep(kMoth, 2)});
    e.push_back({"MOTH SWORD VERTICAL.wav", Slash(kMoth, 0.3, 1)});
    e.push_back({"MOTH SWORD HORIZONTAL.wav", Slash(kMoth, 0.26, 2)});
    e.push_back({"MOTH SPECIAL 2 MISS.wav", Slash(kMoth, 0.18, 3)});
    {
        std::vector<float> wings = Swish(0.6, 300, 1500, 1.2, 210, 0.15);
        MixInto(wings, Swish(0.3, 400, 1800, 1.2, 211, 0.15), 0.2, 0.8f);
        MixInto(wings, Magic(kMoth, 0.45, 1).samples, 0.12, 0.6f);
        e.push_back({"MOTH SWORD SPECIAL 1.wav", Finish(wings)});
    }
    {
        std::vector<float> spin = Slash(kMoth, 0.3, 4).samples;
        MixInto(spin, Slash(kMoth, 0.3, 5).samples, 0.18, 0.9f);
        MixInto(spin, Ping(0.4, 2200), 0.1, 0.25f);
        e.push_back({"MOTH SWORD SPECIAL 2.wav", Finish(spin)});
    }
    e.push_back({"MOTH BLOCK.wav", Guard(1800)});
    {
        std::vector<float> ground = Slash(kMoth, 0.2, 6).samples;
        MixInto(ground, Thump(0.3, 150, 50, 1.4, 220), 0.12, 1.0f);
        e.push_back({"MOTH SWORD GROUND.wav", Finish(ground)});
    }
    e.push_back({"GET_HIT_LOW_MOTH.wav", Hurt(kMoth, false)});
    e.push_back({"GET_HIT_MOTH.wav", Hurt(kMoth, true)});
    // The Mafia boss: heavy, low, slow.
    e.push_back({"MAFIA BOOS JUMP.wav", Land(kMafia)});
    e.push_back({"MAFIA BOOS WALK BACK.wav", Footstep(kMafia, 1)});
    e.push_back({"MAFIA BOOS WALK F.wav", Footstep(kMafia, 0)});
    e.push_back({"MAFIA BOOS DASH.wav", Dash(kMafia, true)});
    e.push_back({"MAFIA BOOS DASH B.wav", Dash(kMafia, false)});
    e.push_back({"MAFIA BOOS FAST ATTACK/MAFIA BOOS FAST ATTACK.mp3", Punch(kMafia, 0.5, 0)});
    e.push_back({"MAFIA BOOS HORIZONTAL ATTACK.mp3", Punch(kMafia, 0.9, 1)});
    e.push_back({"MAFIA BOOS VERTICAL ATTACK.wav", Punch(kMafia, 1.0, 2)});
    {
        std::vector<float> quake = Boom(0.6, 45, 401);
        MixInto(quake, Thump(0.4, 120, 40, 1.5, 402), 0, 0.8f);
        e.push_back({"MAFIA BOOS SPECIAL ATTACK 1.wav", Finish(quake)});
    }
    {
        std::vector<float> haymaker = Swish(0.35, 300, 1500, 1.2, 403, 0.6);
        MixInto(haymaker, Thump(0.4, 130, 45, 1.6, 404), 0.22, 1.0f);
        e.push_back({"MAFIA BOOS SPECIAL ATTACK 2.wav", Finish(haymaker)});
    }
    e.push_back({"MAFIA BOOS BLOCK.wav", Guard(600)});
    e.push_back({"MAFIA BOOS FALL.wav", Fall(kMafia)});
    e.push_back({"MAFIA BOOS HIT LOW.wav", Hurt(kMafia, false)});
    e.push_back({"MAFIA BOOS HIT HIGH.wav", Hurt(kMafia, true)});
    return e;
}
} // namespace

void MakeFighterSounds(Context& c)
{
    std::vector<Entry> entries = Sounds();
    std::vector<std::vector<uint8_t>> encoded(entries.size());
    std::vector<std::string> errors(entries.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const std::string& name = entries[i].path;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0)
            workers.emplace_back(
                [&, i] { EncodeMp3(entries[i].sound, c.workDir, "fx" + std::to_string(i), encoded[i], errors[i]); });
        else
            encoded[i] = EncodeWav(entries[i].sound);
    }
    for (std::thread& w : workers)
        w.join();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!errors[i].empty())
            c.out.Fail(entries[i].path + ": " + errors[i]);
        else
            c.out.Write("SFX/" + entries[i].path, encoded[i]);
    }
}

} // namespace KRO::DataGen
