// Cost of mixing, as a share of real time: how many seconds of one core it takes to mix one second of audio
// with 16 and with 100 voices playing. The figure to read is the "core_per_audio_s" counter; 0.01 is 1% of a
// core. The counter is printed with SI prefixes, so "650u" reads 0.00065, which is 0.065% of a core. Voices play a
// looping two-second stereo sound, so every frame of every voice is mixed.

#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Support/WavFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kRate = 48000;
constexpr int kBufferFrames = 512; // what the device asks for each time

std::string WriteStereoTone()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kro_bench_tone_" + std::to_string(::getpid()) + ".wav")).string();
    const int frames = 2 * kRate;
    std::vector<int16_t> samples;
    samples.reserve(2 * frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto s = static_cast<std::int16_t>(3000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate));
        samples.push_back(s);
        samples.push_back(static_cast<std::int16_t>(-s));
    }
    KROTest::WriteWavFile(path, kRate, 2, samples);
    return path;
}

void BM_MixOneBuffer(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    const std::string path = WriteStereoTone();
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    system->InitManual(100);
    FMOD::Sound* sound = nullptr;
    system->createSound(path.c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound);
    std::filesystem::remove(path);
    for (int i = 0; i < voices; ++i)
    {
        FMOD::Channel* channel = nullptr;
        system->playSound(sound, nullptr, false, &channel);
        channel->setVolume(0.5f);
        // Spread the voices over the sound so they do not all sit on the same cache lines.
        std::vector<float> skip(2 * 37);
        system->Render(skip.data(), 37);
    }

    std::vector<float> out(2 * kBufferFrames);
    for (auto _ : state)
    {
        system->Render(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Seconds of audio per iteration, inverted into seconds of CPU per second of audio.
    state.counters["core_per_audio_s"] =
        benchmark::Counter(static_cast<double>(kBufferFrames) / kRate,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    system->release();
}

BENCHMARK(BM_MixOneBuffer)->Arg(16)->Arg(100);

} // namespace
