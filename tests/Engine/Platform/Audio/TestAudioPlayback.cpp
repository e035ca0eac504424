// What a channel sounds like: loop counts, pause and resume positions, volume and the mix itself, measured on
// frames rendered from the manual sink.

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KROTest;

namespace
{

constexpr int kPass = 480; // 10 ms at the mix rate

// Each test renders an exact number of frames from the manual sink and counts or compares samples,
// so no result depends on real time.
class AudioPlayback : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The files are written at this rate, so one file frame is one output frame and the exact
        // frame counts below hold. A failure here keeps the test body from running.
        ASSERT_EQ(mSystem->GetSampleRate(), 48000);
        // One pass holds a single marker frame and 479 body frames, so counting markers counts
        // passes.
        WriteWav(mDir.File("marked.wav"), 48000, 1, MarkedPass(kPass));
        // The tests compare output with the same ramp by index, which shows the position a voice
        // plays from.
        WriteWav(mDir.File("ramp.wav"), 48000, 1, Ramp(1000, 0.5f));
        WriteWav(mDir.File("dc.wav"), 48000, 1, std::vector<float>(4800, 0.5f));
    }

    // Plays like the engine's components do: paused, loop count and volume set, then unpaused.
    FMOD::Channel* PlayPausedThenStart(FMOD::Sound* sound, int loopCount, float volume = 1.0f)
    {
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(mSystem->playSound(sound, nullptr, true, &channel), FMOD_OK);
        EXPECT_NE(channel, nullptr);
        channel->setPaused(true);
        channel->setLoopCount(loopCount);
        channel->setVolume(volume);
        channel->setPaused(false);
        return channel;
    }

    TempDir mDir;
    ManualSystem mSystem;
};

// The loop count is the number of repeats after the first pass, so passes is loopCount + 1.
struct LoopCase
{
    int loopCount;
    int passes;
};

class AudioLoopCount : public AudioPlayback, public ::testing::WithParamInterface<LoopCase>
{
};

TEST_P(AudioLoopCount, SetWhilePausedGivesLoopCountPlusOnePasses)
{
    const LoopCase c = GetParam();
    FMOD::Channel* channel = PlayPausedThenStart(mSystem.Load(mDir.File("marked.wav")), c.loopCount);

    // Three passes more than expected are rendered, so a surplus pass would show up in the counts.
    // With loop count 2 that is 2880 frames, of which 1440 must carry sound.
    const std::vector<float> out = mSystem.RenderLeft(kPass * (c.passes + 3));
    EXPECT_EQ(CountNear(out, kMarker), c.passes);
    EXPECT_EQ(CountAbove(out, 0.1f), c.passes * kPass);
    // The totals alone would allow silence between passes, so this checks that the sound runs
    // unbroken from frame 0.
    for (int i = 0; i < c.passes * kPass; ++i)
    {
        ASSERT_GT(out[static_cast<std::size_t>(i)], 0.1f) << "gap at frame " << i;
    }
    EXPECT_FALSE(Playing(channel));
}

INSTANTIATE_TEST_SUITE_P(Counts, AudioLoopCount,
                         ::testing::Values(LoopCase{0, 1}, LoopCase{1, 2}, LoopCase{2, 3}, LoopCase{5, 6}));

// Loop count 1 means two passes, or 960 frames: the channel is alive after 959 and gone after the
// next.
TEST_F(AudioPlayback, ChannelEndsExactlyAfterItsLastFrame)
{
    FMOD::Channel* channel = PlayPausedThenStart(mSystem.Load(mDir.File("marked.wav")), 1);
    mSystem.RenderLeft(2 * kPass - 1);
    EXPECT_TRUE(Playing(channel));
    mSystem.RenderLeft(1);
    EXPECT_FALSE(Playing(channel));
}

TEST_F(AudioPlayback, LoopingSoundLoopsForEverByDefaultAndWithMinusOne)
{
    FMOD::Sound* sound = mSystem.Load(mDir.File("marked.wav"));
    FMOD::Channel* byDefault = nullptr;
    ASSERT_EQ(mSystem->playSound(sound, nullptr, false, &byDefault), FMOD_OK);
    byDefault->setVolume(0.5f);
    // Nothing has been rendered since the first play, so both voices start on the same frame. If
    // one ended or slipped by a frame, the sums would no longer match the marker and body levels.
    FMOD::Channel* forEver = PlayPausedThenStart(sound, -1, 0.5f);

    // Two half-volume voices in step sum to one full pass each time round.
    constexpr int kPasses = 200; // two seconds
    const std::vector<float> out = mSystem.RenderLeft(kPass * kPasses);
    EXPECT_EQ(CountNear(out, kMarker), kPasses);
    EXPECT_EQ(CountNear(out, kBody), kPasses * (kPass - 1));
    EXPECT_TRUE(Playing(byDefault));
    EXPECT_TRUE(Playing(forEver));
}

// On a looping sound, count 3 would give four passes. The sound's own mode wins, and FMOD_DEFAULT
// behaves as not looping too.
TEST_F(AudioPlayback, SoundMadeWithoutLoopingPlaysOnceWhateverTheLoopCount)
{
    FMOD::Sound* sound = mSystem.Load(mDir.File("marked.wav"), FMOD_LOOP_OFF | FMOD_2D);
    FMOD::Channel* channel = PlayPausedThenStart(sound, 3);
    const std::vector<float> out = mSystem.RenderLeft(kPass * 5);
    EXPECT_EQ(CountNear(out, kMarker), 1);
    EXPECT_FALSE(Playing(channel));

    FMOD::Channel* plain = nullptr;
    mSystem->playSound(mSystem.Load(mDir.File("marked.wav"), FMOD_DEFAULT), nullptr, false, &plain);
    EXPECT_EQ(CountNear(mSystem.RenderLeft(kPass * 3), kMarker), 1);
    EXPECT_FALSE(Playing(plain));
}

TEST_F(AudioPlayback, LoopCountSetWhilePlayingLetsTheCurrentPassFinish)
{
    FMOD::Channel* channel = PlayPausedThenStart(mSystem.Load(mDir.File("marked.wav")), -1);
    // These 1200 frames hold the starts of passes at 0, 480 and 960, hence three markers.
    std::vector<float> out = mSystem.RenderLeft(kPass * 5 / 2); // halfway through the third pass
    EXPECT_EQ(CountNear(out, kMarker), 3);

    EXPECT_EQ(channel->setLoopCount(0), FMOD_OK);
    out = mSystem.RenderLeft(kPass);
    // The remaining 240 frames of the third pass still play, then the channel ends: the new count
    // takes effect at the end of the pass and does not cut it short.
    EXPECT_EQ(CountAbove(out, 0.1f), kPass / 2);
    EXPECT_EQ(CountNear(out, kMarker), 0);
    EXPECT_FALSE(Playing(channel));
}

TEST_F(AudioPlayback, LoopCountRaisedWhilePlayingAddsPasses)
{
    FMOD::Channel* channel = PlayPausedThenStart(mSystem.Load(mDir.File("marked.wav")), 0);
    std::vector<float> out = mSystem.RenderLeft(kPass / 2);
    channel->setLoopCount(2);
    out = mSystem.RenderLeft(kPass * 4);
    // The first pass's marker was in the earlier render. What is left is 240 frames of that pass
    // plus two full passes, 1200 frames of sound out of 1920 rendered.
    EXPECT_EQ(CountNear(out, kMarker), 2);
    EXPECT_EQ(CountAbove(out, 0.1f), kPass / 2 + 2 * kPass);
}

TEST_F(AudioPlayback, PausedStartIsSilentAndUnpauseStartsFromTheFirstFrame)
{
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(mSystem->playSound(mSystem.Load(mDir.File("ramp.wav")), nullptr, true, &channel), FMOD_OK);
    channel->setVolume(0.5f);
    // If the position moved while paused, the frames after the unpause would match the ramp from
    // index 700 instead of 0.
    EXPECT_EQ(Peak(mSystem.RenderLeft(700)), 0.0f);
    EXPECT_TRUE(Playing(channel));

    channel->setPaused(false);
    const std::vector<float> out = mSystem.RenderLeft(3);
    const std::vector<float> ramp = Ramp(1000, 0.5f);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(out[static_cast<std::size_t>(i)], 0.5f * Quantized(ramp[static_cast<std::size_t>(i)]), 1e-6f);
    }
}

TEST_F(AudioPlayback, PauseKeepsThePositionAndResumeGoesOnFromIt)
{
    const std::vector<float> ramp = Ramp(1000, 0.5f);
    FMOD::Channel* channel = PlayPausedThenStart(mSystem.Load(mDir.File("ramp.wav")), 0);
    std::vector<float> out = mSystem.RenderLeft(300);
    EXPECT_NEAR(out[299], Quantized(ramp[299]), 1e-6f);

    channel->setPaused(true);
    channel->setPaused(true); // a second pause changes nothing
    // Longer than the whole 1000-frame sound, so a position that crept on during the pause would
    // have ended the channel.
    EXPECT_EQ(Peak(mSystem.RenderLeft(5000)), 0.0f);
    EXPECT_TRUE(Playing(channel));

    channel->setPaused(false);
    out = mSystem.RenderLeft(700);
    for (int i = 0; i < 700; ++i)
    {
        ASSERT_NEAR(out[static_cast<std::size_t>(i)], Quantized(ramp[static_cast<std::size_t>(300 + i)]), 1e-6f)
            << "frame " << i << " after the resume";
    }
    EXPECT_FALSE(Playing(channel)); // 300 + 700 frames: the whole sound, once
}

// The peak is 0.5 times the volume after clamping to the range 0 to 1.
struct VolumeCase
{
    float volume;
    float peak; // of a 0.5 tone
};

class AudioVolume : public AudioPlayback, public ::testing::WithParamInterface<VolumeCase>
{
};

TEST_P(AudioVolume, PeakFollowsTheClampedVolume)
{
    const VolumeCase c = GetParam();
    FMOD::Channel* channel = PlayPausedThenStart(mSystem.Load(mDir.File("dc.wav")), -1, c.volume);
    EXPECT_NEAR(Peak(mSystem.RenderLeft(1024)), c.peak, 1e-6f);
    EXPECT_TRUE(Playing(channel)); // a silent channel still plays on
}

// Volume 2 is held to 1 and gives 0.5, while -1 becomes 0. NaN compares false with everything, so
// it needs its own case to show that it ends as silence and does not spread into the mix.
INSTANTIATE_TEST_SUITE_P(Volumes, AudioVolume,
                         ::testing::Values(VolumeCase{1.0f, 0.5f}, VolumeCase{0.5f, 0.25f}, VolumeCase{0.25f, 0.125f},
                                           VolumeCase{0.0f, 0.0f}, VolumeCase{2.0f, 0.5f}, VolumeCase{-1.0f, 0.0f},
                                           VolumeCase{std::nanf(""), 0.0f}));

TEST_F(AudioPlayback, VolumeChangeIsHeardFromTheNextBufferAndKeepsThePosition)
{
    const std::vector<float> ramp = Ramp(1000, 0.5f);
    FMOD::Channel* channel = PlayPausedThenStart(mSystem.Load(mDir.File("ramp.wav")), 0);
    mSystem.RenderLeft(100);
    channel->setVolume(0.5f);
    // A single frame is enough: frame 100 must already have the full new gain, with no fade from
    // the old one.
    const std::vector<float> out = mSystem.RenderLeft(1);
    EXPECT_NEAR(out[0], 0.5f * Quantized(ramp[100]), 1e-6f);
}

TEST_F(AudioPlayback, VoicesAddUpAndTheMixIsClipped)
{
    FMOD::Sound* dc = mSystem.Load(mDir.File("dc.wav"));
    PlayPausedThenStart(dc, -1, 0.5f);
    PlayPausedThenStart(dc, -1, 0.5f);
    EXPECT_NEAR(Peak(mSystem.RenderLeft(256)), 0.5f, 1e-6f);

    // The first two voices loop and are still sounding, so the sum is 0.25 + 0.25 + 0.5 + 0.5.
    PlayPausedThenStart(dc, -1, 1.0f);
    PlayPausedThenStart(dc, -1, 1.0f);
    const std::vector<float> out = mSystem.RenderStereo(256);
    EXPECT_EQ(Peak(out), 1.0f); // 1.5 clipped
}

TEST_F(AudioPlayback, StereoSoundKeepsItsSidesAndMonoFeedsBoth)
{
    std::vector<float> stereo;
    for (int i = 0; i < 2000; ++i)
    {
        stereo.push_back(0.5f);
        stereo.push_back(-0.25f);
    }
    WriteWav(mDir.File("stereo.wav"), 48000, 2, stereo);
    PlayPausedThenStart(mSystem.Load(mDir.File("stereo.wav")), 0);
    std::vector<float> out = mSystem.RenderStereo(4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);

    // The stereo voice is still playing on mSystem and would add to the mono one, so the mono
    // check gets its own system.
    ManualSystem other;
    FMOD::Channel* channel = nullptr;
    other->playSound(other.Load(mDir.File("dc.wav")), nullptr, false, &channel);
    out = other.RenderStereo(4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}

} // namespace
