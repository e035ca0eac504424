/*
 * Makes sample buffers, writes them as sound files into throwaway folders, and renders loaded
 * sounds into float frames that can be measured. A test usually writes a file under a TempDir,
 * loads it through ManualSystem, starts a channel and renders as many frames as it needs, then
 * counts or peaks them. Failed checks are recorded in the running gtest test and do not stop the
 * caller, so Load can return null.
 */
#include "AudioTestUtil.h"

#include "Support/WavFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <unistd.h>

namespace KROTest
{
namespace
{

} // namespace

TempDir::TempDir()
{
    // The process id keeps parallel test runs apart, and the counter keeps folders within one
    // process apart.
    static std::atomic<int> counter{0};
    mPath = std::filesystem::temp_directory_path() /
            ("kro_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(mPath);
}

TempDir::~TempDir()
{
    // With an error code, remove_all does not throw on file errors, which would end the program
    // from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

void WriteWav(const std::string& path, int rate, int channels, const std::vector<float>& samples)
{
    ASSERT_TRUE(WriteWavFile(path, rate, channels, samples)) << path;
}

void WriteMp3(const std::string& path, int rate, const std::vector<float>& samples)
{
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // The samples are mono, so one sample is one frame and the vector's size is the frame count.
    EXPECT_EQ(sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size())),
              static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

std::vector<float> MarkedPass(int frames)
{
    std::vector<float> s(static_cast<std::size_t>(frames), kBody);
    // Needs at least one frame.
    s[0] = kMarker;
    return s;
}

std::vector<float> Ramp(int frames, float top)
{
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        // Counting from i + 1 leaves no silent first frame: Ramp(4, 0.8) gives 0.2, 0.4, 0.6, 0.8.
        s[static_cast<std::size_t>(i)] = top * static_cast<float>(i + 1) / static_cast<float>(frames);
    }
    return s;
}

std::vector<float> Sine(int frames, int rate, float hz, float amplitude)
{
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        s[static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / static_cast<double>(rate)));
    }
    return s;
}

float Quantized(float value)
{
    return static_cast<float>(ToPcm16(value)) / 32768.0f;
}

ManualSystem::ManualSystem(int channels)
{
    EXPECT_EQ(FMOD_System_Create(&mSystem), FMOD_OK);
    EXPECT_EQ(mSystem->InitManual(channels), FMOD_OK);
}

ManualSystem::~ManualSystem()
{
    Release();
}

void ManualSystem::Release()
{
    if (mSystem != nullptr)
    {
        EXPECT_EQ(mSystem->release(), FMOD_OK);
        mSystem = nullptr;
    }
}

FMOD::Sound* ManualSystem::Load(const std::string& path, FMOD_MODE mode)
{
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(mSystem->createSound(path.c_str(), mode, nullptr, &sound), FMOD_OK) << path;
    EXPECT_NE(sound, nullptr) << path;
    return sound;
}

std::vector<float> ManualSystem::RenderStereo(int frames)
{
    // Two floats per frame. The -9 lies far outside the normal sample range, so frames that Render
    // leaves unwritten stand out.
    std::vector<float> out(2 * static_cast<std::size_t>(frames), -9.0f);
    EXPECT_EQ(mSystem->Render(out.data(), frames), FMOD_OK);
    return out;
}

std::vector<float> ManualSystem::RenderLeft(int frames)
{
    const std::vector<float> stereo = RenderStereo(frames);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = stereo[2 * i];
    }
    return left;
}

int CountNear(const std::vector<float>& frames, float value, float tolerance)
{
    return static_cast<int>(
        std::count_if(frames.begin(), frames.end(), [&](float s) { return std::fabs(s - value) <= tolerance; }));
}

int CountAbove(const std::vector<float>& frames, float threshold)
{
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](float s) { return s > threshold; }));
}

float Peak(const std::vector<float>& frames)
{
    float peak = 0.0f;
    for (float s : frames)
    {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

bool Playing(FMOD::Channel* channel)
{
    // Stays false if isPlaying fails without writing an answer, so such a channel counts as
    // stopped.
    bool playing = false;
    channel->isPlaying(&playing);
    return playing;
}

} // namespace KROTest
