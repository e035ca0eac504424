// The two outputs that run on their own: a real SDL device (its dummy driver, which consumes audio in real time
// as a sound card would) and the silent sink a machine without sound falls back to.

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace KROTest;

namespace
{

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv
{
  public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        const char* old = std::getenv(name);
        mHadOld = old != nullptr;
        if (mHadOld)
        {
            mOld = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (mHadOld)
        {
            ::setenv(mName.c_str(), mOld.c_str(), 1);
        }
        else
        {
            ::unsetenv(mName.c_str());
        }
    }

  private:
    std::string mName;
    std::string mOld;
    bool mHadOld = false;
};

// How long the channel took to end on its own, in seconds; negative when it did not end within the timeout.
double SecondsUntilEnd(FMOD::Channel* channel, double timeout)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < timeout)
    {
        if (!Playing(channel))
        {
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1.0;
}

// Starts a 100 ms one-shot and a looping sound, and checks that time passes on the output's own thread.
void ExpectOutputKeepsRealTime(FMOD::System* system, const TempDir& dir)
{
    WriteWav(dir.File("tick.wav"), 48000, 1, std::vector<float>(4800, 0.5f));
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(dir.File("tick.wav").c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound), FMOD_OK);

    FMOD::Channel* once = nullptr;
    FMOD::Channel* looping = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, true, &once), FMOD_OK);
    once->setLoopCount(0);
    once->setPaused(false);
    ASSERT_EQ(system->playSound(sound, nullptr, false, &looping), FMOD_OK);

    const double took = SecondsUntilEnd(once, 10.0);
    EXPECT_GT(took, 0.05) << "a 100 ms sound ended far too early";
    EXPECT_LT(took, 10.0) << "the output never consumed the sound";
    EXPECT_GE(took, 0.0);
    EXPECT_TRUE(Playing(looping));
    system->update();
    EXPECT_TRUE(Playing(looping));
}

TEST(AudioDevice, DummyDriverOpensAsADeviceAndPlaysInRealTime)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("silent sink"), std::string::npos);
    EXPECT_EQ(system->GetOutput(), FMOD::System::Output::Device);
    float buffer[4] = {};
    EXPECT_EQ(system->Render(buffer, 2), FMOD_ERR_INVALID_PARAM); // the device owns the mix

    ExpectOutputKeepsRealTime(system, dir);
    EXPECT_EQ(system->release(), FMOD_OK);
}

TEST(AudioDevice, NoDeviceFallsBackToASilentSinkAndStillStarts)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TempDir dir;
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("silent sink"), std::string::npos) << log;
    EXPECT_EQ(system->GetOutput(), FMOD::System::Output::SilentClock);

    ExpectOutputKeepsRealTime(system, dir);
    EXPECT_EQ(system->release(), FMOD_OK);
}

TEST(AudioDevice, ReleaseWhileTheDeviceIsMixingLeavesHandlesSafe)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    WriteWav(dir.File("long.wav"), 48000, 1, std::vector<float>(48000, 0.5f));
    for (int round = 0; round < 3; ++round)
    {
        FMOD::System* system = nullptr;
        ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
        ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(dir.File("long.wav").c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound),
                  FMOD_OK);
        std::vector<FMOD::Channel*> channels(20);
        for (FMOD::Channel*& channel : channels)
        {
            system->playSound(sound, nullptr, false, &channel);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(system->release(), FMOD_OK);
        for (FMOD::Channel* channel : channels)
        {
            EXPECT_FALSE(Playing(channel));
            EXPECT_EQ(channel->stop(), FMOD_ERR_INVALID_HANDLE);
        }
    }
}

} // namespace
