// Sound creation: WAV and MP3 decoded into memory, converted to the mix rate, and files that cannot be sounds.

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace KROTest;

namespace
{

class AudioDecode : public ::testing::Test
{
  protected:
    // Plays sound once and returns how many frames it lasted, from the rendered output and from isPlaying.
    int PlayedLength(FMOD::Sound* sound, float* peak = nullptr)
    {
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(mSystem->playSound(sound, nullptr, true, &channel), FMOD_OK);
        channel->setLoopCount(0);
        channel->setPaused(false);
        int frames = 0;
        float loudest = 0.0f;
        while (Playing(channel) && frames < 480000)
        {
            const std::vector<float> out = mSystem.RenderLeft(1);
            loudest = std::max(loudest, Peak(out));
            ++frames;
        }
        if (peak != nullptr)
        {
            *peak = loudest;
        }
        return frames;
    }

    std::string CreateFails(const std::string& path, FMOD_RESULT expected)
    {
        FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(this); // must come back null
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(mSystem->createSound(path.c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound), expected);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(sound, nullptr);
        return log;
    }

    TempDir mDir;
    ManualSystem mSystem;
};

TEST_F(AudioDecode, WavAtTheMixRateKeepsEverySample)
{
    const std::vector<float> ramp = Ramp(300, 0.9f);
    WriteWav(mDir.File("ramp.wav"), 48000, 1, ramp);
    FMOD::Channel* channel = nullptr;
    mSystem->playSound(mSystem.Load(mDir.File("ramp.wav")), nullptr, false, &channel);
    const std::vector<float> out = mSystem.RenderLeft(300);
    for (std::size_t i = 0; i < ramp.size(); ++i)
    {
        ASSERT_FLOAT_EQ(out[i], Quantized(ramp[i])) << i;
    }
}

struct RateCase
{
    const char* file;
    int rate;
    bool mp3;
};

class AudioDecodeRates : public AudioDecode, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(AudioDecodeRates, QuarterSecondToneLastsAQuarterSecondAtTheMixRate)
{
    const RateCase c = GetParam();
    const int frames = c.rate / 4;
    const std::vector<float> tone = Sine(frames, c.rate, 440.0f, 0.5f);
    const std::string path = mDir.File(c.file);
    if (c.mp3)
    {
        WriteMp3(path, c.rate, tone);
    }
    else
    {
        WriteWav(path, c.rate, 1, tone);
    }

    float peak = 0.0f;
    const int played = PlayedLength(mSystem.Load(path), &peak);
    // 12000 frames at 48 kHz. Our MP3s carry the encoder's gapless header, so they too come back exact: no
    // encoder delay or padding may be heard.
    EXPECT_GE(played, 12000 - 2) << c.file;
    EXPECT_LE(played, 12000 + 2) << c.file;
    EXPECT_NEAR(peak, 0.5f, c.mp3 ? 0.05f : 0.01f) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Files, AudioDecodeRates,
                         ::testing::Values(RateCase{"a48.wav", 48000, false}, RateCase{"a44.wav", 44100, false},
                                           RateCase{"a22.wav", 22050, false}, RateCase{"a48.mp3", 48000, true},
                                           RateCase{"a44.mp3", 44100, true}));

TEST_F(AudioDecode, ResampledToneKeepsItsPitch)
{
    // 441 Hz at 44.1 kHz is one period every 100 source frames, so 1 period every ~108.8 mixed frames.
    const std::vector<float> tone = Sine(44100, 44100, 441.0f, 0.5f);
    WriteWav(mDir.File("pitch.wav"), 44100, 1, tone);
    FMOD::Channel* channel = nullptr;
    mSystem->playSound(mSystem.Load(mDir.File("pitch.wav")), nullptr, false, &channel);
    const std::vector<float> out = mSystem.RenderLeft(48000);
    int rising = 0;
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        rising += (out[i - 1] < 0.0f && out[i] >= 0.0f) ? 1 : 0;
    }
    EXPECT_NEAR(rising, 441, 2);
}

TEST_F(AudioDecode, BackslashesInThePathAreFolderSeparators)
{
    std::filesystem::create_directories(mDir.Path() / "SFX");
    WriteWav(mDir.File("SFX/click.wav"), 48000, 1, std::vector<float>(100, 0.5f));
    const std::string gamePath = mDir.Path().string() + "\\SFX\\click.wav";
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(mSystem->createSound(gamePath.c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound), FMOD_OK);
    EXPECT_NE(sound, nullptr);
}

TEST_F(AudioDecode, EmptySoundEndsAtOnceEvenWhenLooping)
{
    WriteWav(mDir.File("empty.wav"), 48000, 1, {});
    FMOD::Channel* channel = nullptr;
    mSystem->playSound(mSystem.Load(mDir.File("empty.wav")), nullptr, false, &channel);
    channel->setLoopCount(-1);
    EXPECT_EQ(Peak(mSystem.RenderLeft(16)), 0.0f);
    EXPECT_FALSE(Playing(channel));
}

TEST_F(AudioDecode, MissingFileGivesNoSoundAndNamesTheFile)
{
    const std::string path = mDir.File("Menu_Music.mp3");
    const std::string log = CreateFails(path, FMOD_ERR_FILE_NOTFOUND);
    EXPECT_NE(log.find(path), std::string::npos) << log;
    CreateFails(mDir.Path().string(), FMOD_ERR_FILE_NOTFOUND); // a folder is not a sound file

    // Once the file exists, the same path loads: nothing about the failure was kept.
    WriteWav(path, 48000, 1, std::vector<float>(100, 0.5f));
    mSystem.Load(path);
}

TEST_F(AudioDecode, FilesThatAreNotSoundsAreRefused)
{
    {
        std::ofstream text(mDir.File("notes.wav"));
        text << "this is not a sound file, only text that happens to end in .wav\n";
    }
    CreateFails(mDir.File("notes.wav"), FMOD_ERR_FORMAT);

    // A WAV header cut off after a few bytes.
    WriteWav(mDir.File("whole.wav"), 48000, 1, std::vector<float>(1000, 0.5f));
    std::filesystem::copy_file(mDir.File("whole.wav"), mDir.File("cut.wav"));
    std::filesystem::resize_file(mDir.File("cut.wav"), 20);
    CreateFails(mDir.File("cut.wav"), FMOD_ERR_FORMAT);

    {
        std::ofstream empty(mDir.File("zero.mp3"));
    }
    CreateFails(mDir.File("zero.mp3"), FMOD_ERR_FORMAT);
}

TEST_F(AudioDecode, SampleRatesNoSoundHasAreRefusedAndTheEdgesAreRead)
{
    // A header claiming a rate of millions of frames a second would overflow the resampler's buffer sizes.
    for (int rate : {999, 384001, 4609212, 2147483647})
    {
        const std::string path = mDir.File("rate" + std::to_string(rate) + ".wav");
        WriteWav(path, rate, 1, std::vector<float>(100, 0.5f));
        const std::string log = CreateFails(path, FMOD_ERR_FORMAT);
        EXPECT_NE(log.find(std::to_string(rate)), std::string::npos) << log;
    }
    for (int rate : {1000, 384000})
    {
        const std::string path = mDir.File("edge" + std::to_string(rate) + ".wav");
        WriteWav(path, rate, 1, std::vector<float>(rate / 10, 0.5f));
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(mSystem->createSound(path.c_str(), FMOD_2D, nullptr, &sound), FMOD_OK) << rate;
        ASSERT_NE(sound, nullptr);
    }
}

} // namespace
