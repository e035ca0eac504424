// Channel handles and the voice pool: is-playing across the life of a channel, handles that outlive their
// voice or their system, the 100-voice limit and which voice a new play takes, and misuse of the calls.

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

using namespace KROTest;

namespace
{

// Each file holds one constant level, so the peak of a render tells which voices are sounding. The
// quiet level is low enough that 100 voices sum to 0.5, well below clipping.
class AudioHandles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        WriteWav(mDir.File("short.wav"), 48000, 1, std::vector<float>(480, 0.5f));
        WriteWav(mDir.File("quiet.wav"), 48000, 1, std::vector<float>(4800, 0.005f));
        WriteWav(mDir.File("loud.wav"), 48000, 1, std::vector<float>(4800, 0.25f));
    }

    // A sound loaded this way loops, so the channel lasts until stopped unless the test sets loop
    // count 0. The checks use EXPECT because ASSERT needs a function that returns void.
    FMOD::Channel* Play(FMOD::Sound* sound, bool paused = false)
    {
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(mSystem->playSound(sound, nullptr, paused, &channel), FMOD_OK);
        EXPECT_NE(channel, nullptr);
        return channel;
    }

    // Declared before mSystem, so it is destroyed after it: the system goes first, then the
    // directory object.
    TempDir mDir;
    ManualSystem mSystem;
};

// Every call on a handle that no longer names a voice: nothing happens and nothing breaks.
void ExpectInert(FMOD::Channel* channel, FMOD_RESULT expected)
{
    // Starts as true, so a false afterwards proves that isPlaying wrote its output even though it
    // returned an error.
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), expected);
    EXPECT_FALSE(playing);
    EXPECT_EQ(channel->setVolume(1.0f), expected);
    EXPECT_EQ(channel->setPaused(false), expected);
    EXPECT_EQ(channel->setLoopCount(-1), expected);
    EXPECT_EQ(channel->stop(), expected);
}

TEST_F(AudioHandles, IsPlayingHoldsWhilePausedAndEndsAtTheEndOrAtStop)
{
    FMOD::Sound* sound = mSystem.Load(mDir.File("short.wav"));
    FMOD::Channel* ending = Play(sound, true);
    ending->setLoopCount(0);
    EXPECT_TRUE(Playing(ending));
    mSystem.RenderLeft(1000);
    EXPECT_TRUE(Playing(ending)); // paused: it waits for ever

    ending->setPaused(false);
    // The 1000 frames rendered while paused used up nothing, so all 480 frames remain: after 479
    // the channel still plays, and one more ends it. The handle goes dead with the last frame, not
    // at some later render or update.
    mSystem.RenderLeft(479);
    EXPECT_TRUE(Playing(ending));
    mSystem.RenderLeft(1);
    ExpectInert(ending, FMOD_ERR_INVALID_HANDLE);

    FMOD::Channel* stopped = Play(sound);
    mSystem.RenderLeft(10);
    EXPECT_EQ(stopped->stop(), FMOD_OK);
    ExpectInert(stopped, FMOD_ERR_INVALID_HANDLE);
    // Exactly zero, because the sound loops and would still be heard here if stop had only
    // invalidated the handle.
    EXPECT_EQ(Peak(mSystem.RenderLeft(100)), 0.0f);

    FMOD::Channel* pausedThenStopped = Play(sound, true);
    EXPECT_EQ(pausedThenStopped->stop(), FMOD_OK);
    EXPECT_FALSE(Playing(pausedThenStopped));
}

TEST_F(AudioHandles, IsPlayingWritesFalseEvenWhenTheCallerForgot)
{
    FMOD::Channel* channel = Play(mSystem.Load(mDir.File("short.wav")));
    channel->stop();
    bool playing = true;
    channel->isPlaying(&playing);
    EXPECT_FALSE(playing);
    EXPECT_EQ(channel->isPlaying(nullptr), FMOD_ERR_INVALID_PARAM);
}

// Covers both ways a voice is given up, by running out and by stop. The reuse itself is forced on
// a separate system with a single voice.
TEST_F(AudioHandles, StaleHandleNeverReachesTheVoiceThatReusedItsSlot)
{
    FMOD::Sound* shortSound = mSystem.Load(mDir.File("short.wav"));
    FMOD::Channel* old = Play(shortSound);
    old->setLoopCount(0);
    mSystem.RenderLeft(480);
    ASSERT_FALSE(Playing(old));

    ManualSystem single(1); // one voice, so the new play must reuse the old slot
    FMOD::Sound* loud = single.Load(mDir.File("loud.wav"));
    FMOD::Channel* first = nullptr;
    single->playSound(loud, nullptr, false, &first);
    first->stop();
    FMOD::Channel* second = nullptr;
    single->playSound(loud, nullptr, false, &second);

    // These calls include stop and setVolume. If the first handle still reached the slot, the
    // second channel would be stopped and the two checks below would fail.
    ExpectInert(first, FMOD_ERR_INVALID_HANDLE);
    EXPECT_TRUE(Playing(second));
    EXPECT_NEAR(Peak(single.RenderLeft(256)), 0.25f, 1e-6f);
}

TEST_F(AudioHandles, HandlesStaySafeAfterTheSystemIsReleased)
{
    FMOD::Sound* sound = mSystem.Load(mDir.File("loud.wav"));
    FMOD::Channel* playing = Play(sound);
    FMOD::Channel* paused = Play(sound, true);
    FMOD::Channel* ended = Play(sound);
    ended->stop();

    // The three handles cover a sounding, a paused and an already stopped voice. After the release
    // all must give the same invalid-handle result.
    mSystem.Release();
    ExpectInert(playing, FMOD_ERR_INVALID_HANDLE);
    ExpectInert(paused, FMOD_ERR_INVALID_HANDLE);
    ExpectInert(ended, FMOD_ERR_INVALID_HANDLE);

    // A new system, perhaps at the same address, is not reached by the old handles either.
    ManualSystem next;
    FMOD::Channel* fresh = nullptr;
    next->playSound(next.Load(mDir.File("loud.wav")), nullptr, false, &fresh);
    // The stop inside this call would silence the fresh channel if an old handle could find a
    // voice in the new system.
    ExpectInert(playing, FMOD_ERR_INVALID_HANDLE);
    EXPECT_TRUE(Playing(fresh));
    EXPECT_NEAR(Peak(next.RenderLeft(64)), 0.25f, 1e-6f);
}

// Indices count plays from 0, so a lower index means an older voice. Voices named in neither list
// keep volume 1 and run.
struct StealCase
{
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // characters valid in a test name.
    const char* name;
    std::vector<int> paused;  // voices paused before the 101st play
    std::vector<int> quieter; // voices at volume 0.2 instead of 1
    int victim;
};

class AudioStealing : public AudioHandles, public ::testing::WithParamInterface<StealCase>
{
};

TEST_P(AudioStealing, TheHundredAndFirstPlayTakesTheLeastAudibleVoice)
{
    const StealCase& c = GetParam();
    FMOD::Sound* quiet = mSystem.Load(mDir.File("quiet.wav"));
    std::vector<FMOD::Channel*> channels;
    for (int i = 0; i < 100; ++i)
    {
        channels.push_back(Play(quiet));
    }
    for (int i : c.paused)
    {
        channels[static_cast<std::size_t>(i)]->setPaused(true);
    }
    for (int i : c.quieter)
    {
        channels[static_cast<std::size_t>(i)]->setVolume(0.2f);
    }
    // Makes sure that all 100 voices are alive before the extra play, so that a dead handle
    // afterwards can only be due to the steal.
    for (FMOD::Channel* channel : channels)
    {
        ASSERT_TRUE(Playing(channel));
    }

    FMOD::Channel* newest = Play(mSystem.Load(mDir.File("loud.wav")));
    EXPECT_TRUE(Playing(newest));
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(Playing(channels[static_cast<std::size_t>(i)]), i != c.victim) << "voice " << i;
    }
    // A stolen voice reports its own error code, unlike one that ended or was stopped, so a caller
    // can tell the two apart.
    ExpectInert(channels[static_cast<std::size_t>(c.victim)], FMOD_ERR_CHANNEL_STOLEN);

    // The stolen handle's calls above did not touch the newest voice, which now holds its slot.
    EXPECT_TRUE(Playing(newest));
    // With all voices equal this is 0.25 from the loud voice plus 99 times 0.005, about 0.745. Had
    // the stolen handle's volume of 0 reached the newest voice, the second peak would drop to
    // about 0.495.
    const std::vector<float> before = mSystem.RenderLeft(64);
    channels[static_cast<std::size_t>(c.victim)]->setVolume(0.0f);
    const std::vector<float> after = mSystem.RenderLeft(64);
    EXPECT_NEAR(Peak(after), Peak(before), 1e-6f);
    EXPECT_GT(Peak(after), 0.25f);
}

// A paused voice ranks below a running one at 0.2 volume, so 50 goes before 37. Ties go to the
// oldest play: the pairs are listed in descending order, so picking the voice that was paused or
// turned down first would give 60 or 80 and fail.
INSTANTIATE_TEST_SUITE_P(Victims, AudioStealing,
                         ::testing::Values(StealCase{"AllEqualGivesTheOldest", {}, {}, 0},
                                           StealCase{"QuieterVoice", {}, {37}, 37},
                                           StealCase{"PausedCountsAsSilent", {50}, {37}, 50},
                                           StealCase{"OldestAmongPaused", {60, 10}, {}, 10},
                                           StealCase{"OldestAmongEquallyQuiet", {}, {80, 20}, 20}),
                         [](const ::testing::TestParamInfo<StealCase>& info) { return std::string(info.param.name); });

// Plays 101 to 150 each find equally loud voices and take the oldest, which removes 0 to 49 in
// order. A total of 100 with 50 to 149 all playing leaves no room for an older survivor.
TEST_F(AudioHandles, OnlyAHundredVoicesSoundAtOnce)
{
    FMOD::Sound* quiet = mSystem.Load(mDir.File("quiet.wav"));
    std::vector<FMOD::Channel*> channels;
    for (int i = 0; i < 150; ++i)
    {
        channels.push_back(Play(quiet));
    }
    int playing = 0;
    for (FMOD::Channel* channel : channels)
    {
        playing += Playing(channel) ? 1 : 0;
    }
    EXPECT_EQ(playing, 100);
    for (int i = 50; i < 150; ++i)
    {
        EXPECT_TRUE(Playing(channels[static_cast<std::size_t>(i)])) << i;
    }
    // 100 voices of 0.005 each.
    EXPECT_NEAR(Peak(mSystem.RenderLeft(64)), 0.5f, 1e-3f);
}

// The caller gets no handle for the first play, yet its voice still counts against the limit. A
// second peak of 0.25 rather than 0.5 shows that it was replaced, not joined.
TEST_F(AudioHandles, PlayWithoutAHandleStillPlaysAndCanBeStolen)
{
    ManualSystem single(1);
    FMOD::Sound* loud = single.Load(mDir.File("loud.wav"));
    EXPECT_EQ(single->playSound(loud, nullptr, false, nullptr), FMOD_OK);
    EXPECT_NEAR(Peak(single.RenderLeft(16)), 0.25f, 1e-6f);
    FMOD::Channel* next = nullptr;
    EXPECT_EQ(single->playSound(loud, nullptr, false, &next), FMOD_OK);
    EXPECT_TRUE(Playing(next));
    EXPECT_NEAR(Peak(single.RenderLeft(16)), 0.25f, 1e-6f);
}

TEST_F(AudioHandles, MisusedCallsAreRefusedWithoutEffect)
{
    FMOD::Sound* sound = mSystem.Load(mDir.File("short.wav"));

    EXPECT_EQ(mSystem->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(mSystem->createSound(mDir.File("short.wav").c_str(), FMOD_LOOP_NORMAL, nullptr, nullptr),
              FMOD_ERR_INVALID_PARAM);
    // Starts non-null to show that a refused createSound clears the output pointer.
    FMOD::Sound* none = sound;
    EXPECT_EQ(mSystem->createSound(nullptr, FMOD_LOOP_NORMAL, nullptr, &none), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(none, nullptr);

    FMOD::Channel* channel = reinterpret_cast<FMOD::Channel*>(sound); // any non-null value
    EXPECT_EQ(mSystem->playSound(nullptr, nullptr, false, &channel), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);

    // A sound can be played only by the system that created it, even when both systems are
    // running.
    ManualSystem other;
    FMOD::Sound* foreign = other.Load(mDir.File("short.wav"));
    EXPECT_EQ(mSystem->playSound(foreign, nullptr, false, &channel), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);
    // Silence confirms that none of the refused plays started a voice.
    EXPECT_EQ(Peak(mSystem.RenderLeft(64)), 0.0f);

    // A pool of zero voices can load sounds but has nothing to play or steal, so the play is
    // refused.
    ManualSystem noVoices(0);
    EXPECT_EQ(noVoices->playSound(noVoices.Load(mDir.File("short.wav")), nullptr, false, &channel),
              FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);

    EXPECT_EQ(FMOD_System_Create(nullptr), FMOD_ERR_INVALID_PARAM);
    FMOD::System* fresh = nullptr;
    ASSERT_EQ(FMOD_System_Create(&fresh), FMOD_OK);
    EXPECT_EQ(fresh->GetOutput(), FMOD::System::Output::None);
    EXPECT_EQ(fresh->createSound(mDir.File("short.wav").c_str(), FMOD_LOOP_NORMAL, nullptr, &none),
              FMOD_ERR_UNINITIALIZED);
    // The sound belongs to another system, which would give an invalid-parameter error on a
    // running one. Here the uninitialized state is reported first.
    EXPECT_EQ(fresh->playSound(sound, nullptr, false, &channel), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(fresh->init(4096, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(fresh->init(-1, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(fresh->release(), FMOD_OK); // releasing a system that never started is fine

    float buffer[8] = {};
    EXPECT_EQ(mSystem->Render(nullptr, 4), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(mSystem->Render(buffer, -1), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(mSystem->update(), FMOD_OK);
}

} // namespace
