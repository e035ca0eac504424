#pragma once
// Helpers for the audio runtime tests: sounds generated on the spot, a manual system that renders exactly what
// a test asks for, and measurements on the rendered frames.

#include "Engine/Platform/Audio/KROAudioRuntime.h"

#include <filesystem>
#include <string>
#include <vector>

namespace KROTest
{

// A fresh folder under the temporary directory, removed with the object.
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return mPath; }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

  private:
    std::filesystem::path mPath;
};

// Writes 16-bit PCM; samples are interleaved when channels is 2.
void WriteWav(const std::string& path, int rate, int channels, const std::vector<float>& samples);
// Encodes an MP3 (through libsndfile's encoder) from mono samples.
void WriteMp3(const std::string& path, int rate, const std::vector<float>& samples);

// A mono pass of length frames whose first frame is kMarker and the rest kBody: each repeat shows as one marker.
constexpr float kMarker = 0.75f;
constexpr float kBody = 0.25f;
std::vector<float> MarkedPass(int frames);
std::vector<float> Ramp(int frames, float top); // frame i = top * (i + 1) / frames
std::vector<float> Sine(int frames, int rate, float hz, float amplitude);

// The value a sample has after the trip through a 16-bit file.
float Quantized(float value);

// A system on the manual sink: time moves only when Render is called.
class ManualSystem
{
  public:
    explicit ManualSystem(int channels = 100);
    ~ManualSystem();
    FMOD::System* operator->() const { return mSystem; }
    FMOD::System* Get() const { return mSystem; }
    void Release(); // releases now; the destructor then does nothing

    FMOD::Sound* Load(const std::string& path, FMOD_MODE mode = FMOD_LOOP_NORMAL | FMOD_2D);
    // Renders frames and returns the left channel (the right one is checked by the stereo test).
    std::vector<float> RenderLeft(int frames);
    std::vector<float> RenderStereo(int frames);

  private:
    FMOD::System* mSystem = nullptr;
};

int CountNear(const std::vector<float>& frames, float value, float tolerance = 1e-3f);
int CountAbove(const std::vector<float>& frames, float threshold);
float Peak(const std::vector<float>& frames);
bool Playing(FMOD::Channel* channel);

} // namespace KROTest
