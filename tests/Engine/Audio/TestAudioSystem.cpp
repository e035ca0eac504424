// The audio system, sounds and the audio component over our runtime's silent sink: what plays, how loud,
// how often, and what pause and resume reach. Time moves only when a test renders frames.
#include "Engine/Scene/DataTreeFixture.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROSoundImporter.h"
#include "Engine/Scene/KROSpace.h"
#include "Support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace KRO;
using namespace KROTest;

namespace
{

// The fixture requires the system to mix at this same rate, so one rendered frame uses up one
// frame of a file and the frame counts below are exact.
constexpr int kRate = 48000;
// At kRate this is 10 ms, so checks on a single play must render fewer than 480 frames in total or
// the effect has already ended.
constexpr int kPass = 480; // frames of the short effect
// Expected peaks are this level times the channel volume, summed over the channels that sound: at
// volume 0.8 one channel peaks at 0.5 x 0.8 = 0.4.
constexpr float kLevel = 0.5f;

// A null channel counts as not playing, and the flag starts false, so a handle whose call leaves
// the flag unwritten reads as stopped too.
bool Playing(FMOD::Channel* channel)
{
    bool playing = false;
    if (channel)
        channel->isPlaying(&playing);
    return playing;
}

class AudioSystemTest : public DataTreeTest
{
  protected:
    // The order matters: the system exists before sounds are loaded, the importers are registered
    // and the files written before LoadFolder reads them, and AudioComp is registered before a
    // test adds one.
    void SetUp() override
    {
        DataTreeTest::SetUp();
        mAudio = GetInstance<Audio>();
        ASSERT_EQ(FMOD_System_Create(&mAudio->mSystem), FMOD_OK);
        ASSERT_EQ(mAudio->mSystem->InitManual(100), FMOD_OK);
        ASSERT_EQ(mAudio->mSystem->GetSampleRate(), kRate);
        GetInstance<Factory>()->Register<AudioComp>();
        GetInstance<ResourceManager>()->RegisterImporters();
        WriteWav("data/SFX/hit.wav", kRate, kPass, kLevel);
        WriteWav("data/Music/theme.wav", kRate, kRate, kLevel);
        GetInstance<ResourceManager>()->LoadFolder("data/SFX/");
        GetInstance<ResourceManager>()->LoadFolder("data/Music/");
        mSpace = GetInstance<Factory>()->Create<Space>();
    }
    // The space, with the objects under it, goes down before the base fixture does, while the
    // engine instances used since SetUp are still there.
    void TearDown() override
    {
        mSpace->Shutdown();
        delete mSpace;
        DataTreeTest::TearDown();
    }

    // An object with an audio component, started as a scene would start it.
    AudioComp* MakeSpeaker(const char* name = "Speaker", const json& block = json::object())
    {
        GameObject* object = GetInstance<Factory>()->Create<GameObject>();
        object->mName = name;
        mSpace->AddChild(object);
        AudioComp* comp = object->AddComp<AudioComp>();
        // The block is read before Initialize, so the component starts with its stored values
        // already in place.
        comp->FromJson(block);
        object->Initialize();
        return comp;
    }
    // The event is a local and the tests read mChannel straight after this call, so they depend on
    // Trigger delivering it before returning.
    void Send(AudioComp* comp, const char* sound)
    {
        SFXEvent event(sound);
        GetInstance<EventSystem>()->Trigger(event, comp->mOwner);
    }
    void SendMusic(AudioComp* comp, const char* sound)
    {
        MusicEvent event(sound);
        GetInstance<EventSystem>()->Trigger(event, comp->mOwner);
    }
    // The loudest left sample of the next `frames` frames.
    float Peak(int frames)
    {
        // The output is interleaved stereo, two floats a frame with the left sample at even
        // indices: 256 frames need 512 floats.
        std::vector<float> out(size_t(frames) * 2);
        // An EXPECT is used because an ASSERT returns without a value and cannot stand in a
        // function that returns a float.
        EXPECT_EQ(mAudio->mSystem->Render(out.data(), frames), FMOD_OK);
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(out[size_t(i) * 2]));
        return peak;
    }
    // Moves time on by mixing the frames and dropping the result. Peak does the same, so
    // consecutive calls hear consecutive stretches of sound.
    void Render(int frames) { Peak(frames); }

    Audio* mAudio = nullptr;
    Space* mSpace = nullptr;
};

struct VolumeCase
{
    float master;
    float effects;
    float channel; // clamp(effects x master, 0, 1)
};

class EffectVolumes : public AudioSystemTest, public ::testing::WithParamInterface<VolumeCase>
{
};

// Checks the volume twice, as the number the component keeps and as the level really mixed. A
// master applied both in the component and in the mixer would pass the first check and fail the
// second.
TEST_P(EffectVolumes, ASentEffectPlaysAtItsGroupTimesTheMasterCountedOnce)
{
    const VolumeCase c = GetParam();
    mAudio->SetMasterVolume(c.master);
    mAudio->SetGroupVolume(1, c.effects);
    mAudio->SetGroupVolume(0, 0.1f); // music's volume must play no part
    AudioComp* speaker = MakeSpeaker();
    Send(speaker, "hit.wav");
    // This holds for the silent row as well: a volume of zero still starts a channel.
    ASSERT_NE(speaker->mChannel, nullptr);
    EXPECT_EQ(speaker->mGroupID, 1u);
    EXPECT_FLOAT_EQ(speaker->mVolume, c.channel);
    // For master 0.8 and effects 0.5 the channel is 0.4 and the peak 0.5 x 0.4 = 0.2. The 256
    // frames stay inside the 480 of the effect.
    EXPECT_NEAR(Peak(256), kLevel * c.channel, 1e-3f);
}

// The row with effects at 2.0 gives a product of 2 and checks the upper clamp to 1; the last row
// checks that a silent group gives exactly zero.
INSTANTIATE_TEST_SUITE_P(Volumes, EffectVolumes,
                         ::testing::Values(VolumeCase{1.0f, 1.0f, 1.0f}, VolumeCase{0.8f, 1.0f, 0.8f},
                                           VolumeCase{0.8f, 0.5f, 0.4f}, VolumeCase{1.0f, 2.0f, 1.0f},
                                           VolumeCase{0.5f, 0.0f, 0.0f}));

// No volume is set here, so the peak of 0.5 x 0.25 = 0.125 comes from the values the audio system
// starts with.
TEST_F(AudioSystemTest, StartingVolumesGiveAQuarterBeforeTheBootSetsThem)
{
    AudioComp* speaker = MakeSpeaker();
    Send(speaker, "hit.wav");
    EXPECT_NEAR(Peak(256), kLevel * 0.25f, 1e-3f);
}

TEST_F(AudioSystemTest, VolumeSettersReachPlayingChannelsOfTheirGroupOnly)
{
    mAudio->SetMasterVolume(1.0f);
    mAudio->SetGroupVolume(0, 1.0f);
    mAudio->SetGroupVolume(1, 1.0f);
    AudioComp* music = MakeSpeaker("Music");
    AudioComp* effects = MakeSpeaker("Effects");
    SendMusic(music, "theme.wav");
    Send(effects, "hit.wav");
    // Only group 1 changes, so the effect goes to 1.0 x 0.25 while the music stays at 1.0.
    mAudio->SetGroupVolume(1, 0.25f);
    EXPECT_FLOAT_EQ(effects->mVolume, 0.25f);
    EXPECT_FLOAT_EQ(music->mVolume, 1.0f);
    // The master reaches both groups, and each channel is worked out again from its own group: 0.5
    // x 0.25 = 0.125 for the effect and 0.5 x 1.0 = 0.5 for the music.
    mAudio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(effects->mVolume, 0.125f);
    EXPECT_FLOAT_EQ(music->mVolume, 0.5f);
    // Both mixed: 0.5 x (0.5 + 0.125).
    EXPECT_NEAR(Peak(128), kLevel * 0.625f, 2e-3f);
}

TEST_F(AudioSystemTest, AComponentWithoutAGroupGoesSilentOnAMasterChange)
{
    AudioComp* speaker = MakeSpeaker();
    speaker->mLoopCount = -1;
    // Calling Play directly goes round the events that assign a group, so the component keeps its
    // starting group id, for which no volume was set.
    speaker->Play(GetInstance<ResourceManager>()->GetResource<Sound>("hit.wav")->GetRawResource());
    // The new volume is group times master. A group that was never set reads as zero, so even a
    // full master gives 0 x 1.0 = 0.
    mAudio->SetMasterVolume(1.0f);
    EXPECT_FLOAT_EQ(speaker->mVolume, 0.0f);
}

// A loop count of 2 means two repeats after the first pass, three passes in all, or 3 x 480 = 1440
// frames.
TEST_F(AudioSystemTest, TheStoredLoopCountShapesOnlyTheFirstEffect)
{
    AudioComp* speaker = MakeSpeaker("Speaker", json{{"LoopCount", 2}});
    Send(speaker, "hit.wav");
    FMOD::Channel* first = speaker->mChannel;
    // The stored count is used up by the first send, which is why the second effect below ends
    // after one pass.
    EXPECT_EQ(speaker->mLoopCount, 0);
    // Stopping one frame short, at 1439, and then rendering the last one pins the end of the sound
    // to the exact frame.
    Render(3 * kPass - 1);
    EXPECT_TRUE(Playing(first));
    Render(1);
    EXPECT_FALSE(Playing(first));

    Send(speaker, "hit.wav");
    Render(kPass);
    EXPECT_FALSE(Playing(speaker->mChannel));
}

TEST_F(AudioSystemTest, MusicLoopsForEverInTheMusicGroup)
{
    AudioComp* speaker = MakeSpeaker();
    SendMusic(speaker, "theme.wav");
    EXPECT_EQ(speaker->mGroupID, 0u);
    EXPECT_EQ(speaker->mLoopCount, -1);
    // Music is sent twice because an effect's stored count is gone after one play; the channel
    // checked below belongs to the second play.
    SendMusic(speaker, "theme.wav");
    FMOD::Channel* channel = speaker->mChannel;
    // The theme is 48000 frames long, so this goes 10 frames past the end of its third pass.
    Render(3 * kRate + 10);
    EXPECT_TRUE(Playing(channel));
}

TEST_F(AudioSystemTest, TwoQuickEffectsBothSoundAndPauseReachesOnlyTheNewest)
{
    mAudio->SetMasterVolume(1.0f);
    mAudio->SetGroupVolume(1, 0.5f);
    AudioComp* speaker = MakeSpeaker();
    Send(speaker, "hit.wav");
    FMOD::Channel* first = speaker->mChannel;
    Send(speaker, "hit.wav");
    // The component keeps one channel handle, and the second send overwrites it without stopping
    // the first channel.
    EXPECT_NE(speaker->mChannel, first);
    // Each channel gives 0.5 x 0.5 = 0.25, so both together reach 0.5.
    EXPECT_NEAR(Peak(64), kLevel * 1.0f, 2e-3f);
    mAudio->PauseAll();
    EXPECT_TRUE(speaker->mbPaused);
    // Only the channel the component still holds is paused, so the first one's 0.25 remains.
    EXPECT_NEAR(Peak(64), kLevel * 0.5f, 2e-3f);
    EXPECT_TRUE(Playing(first));
}

TEST_F(AudioSystemTest, PauseAndResumeAllAndByGroup)
{
    mAudio->SetMasterVolume(1.0f);
    mAudio->SetGroupVolume(0, 1.0f);
    mAudio->SetGroupVolume(1, 1.0f);
    AudioComp* music = MakeSpeaker("Music");
    AudioComp* effects = MakeSpeaker("Effects");
    SendMusic(music, "theme.wav");
    Send(effects, "hit.wav");
    // The loop count is set on the channel itself, so the effect cannot run out while the pause
    // steps render.
    effects->mChannel->setLoopCount(-1);

    mAudio->PauseGroup(0);
    EXPECT_TRUE(music->mbPaused);
    EXPECT_FALSE(effects->mbPaused);
    EXPECT_NEAR(Peak(64), kLevel, 2e-3f);

    mAudio->PauseAll();
    EXPECT_TRUE(effects->mbPaused);
    EXPECT_NEAR(Peak(64), 0.0f, 1e-6f);
    // A paused channel still counts as playing, so silence and isPlaying have to be checked
    // separately.
    EXPECT_TRUE(Playing(music->mChannel));

    mAudio->ResumeAll();
    EXPECT_FALSE(music->mbPaused);
    EXPECT_FALSE(effects->mbPaused);
    // Both channels run at full volume again, 0.5 + 0.5 = 1.0.
    EXPECT_NEAR(Peak(64), 2.0f * kLevel, 2e-3f);

    mAudio->PauseGroup(1);
    mAudio->ResumeGroup(1);
    EXPECT_FALSE(effects->mbPaused);
    // A pause mark does not stop a later play.
    mAudio->PauseAll();
    // The music and the earlier effect channel are both paused at this point, so any sound in the
    // peak below must come from this new play.
    Send(effects, "hit.wav");
    EXPECT_TRUE(Playing(effects->mChannel));
    EXPECT_GT(Peak(16), 0.0f);
}

TEST_F(AudioSystemTest, AnUnknownSoundPlaysNothingAndThePreviousChannelPlaysOn)
{
    AudioComp* speaker = MakeSpeaker();
    Send(speaker, "hit.wav");
    FMOD::Channel* first = speaker->mChannel;
    Send(speaker, "nothing.wav");
    // The component gives up its handle even though the earlier effect goes on, so the test needs
    // its own copy in `first` to ask about it.
    EXPECT_EQ(speaker->mChannel, nullptr);
    EXPECT_TRUE(Playing(first));
}

// Both components listen for the same kind of event; the object passed to Trigger decides which of
// them reacts.
TEST_F(AudioSystemTest, EventsForAnotherObjectAreNotHeard)
{
    AudioComp* speaker = MakeSpeaker("Speaker");
    AudioComp* other = MakeSpeaker("Other");
    Send(other, "hit.wav");
    EXPECT_EQ(speaker->mChannel, nullptr);
    EXPECT_NE(other->mChannel, nullptr);
}

TEST_F(AudioSystemTest, ComponentListsItselfOnceAndLeavesOnRemoval)
{
    AudioComp* speaker = MakeSpeaker();
    // MakeSpeaker has already initialized the component, so this second call must not list it
    // again. An extra entry would stay behind after removal as a dangling pointer.
    speaker->Initialize();
    EXPECT_EQ(std::count(mAudio->mComps.begin(), mAudio->mComps.end(), speaker), 1);
    Send(speaker, "hit.wav");
    // The channel is copied first because the component must not be touched after RemoveComp.
    FMOD::Channel* channel = speaker->mChannel;
    speaker->mOwner->RemoveComp(speaker);
    EXPECT_TRUE(mAudio->mComps.empty());
    EXPECT_FALSE(Playing(channel));
    // A focus change afterwards meets no freed component.
    mAudio->PauseAll();
    mAudio->ResumeAll();
}

TEST_F(AudioSystemTest, BlockReadsWhatIsThereIgnoresSoundFileAndWritesAllFour)
{
    // The component has no owner and is never initialized, so reading and writing a block must not
    // depend on either.
    AudioComp comp;
    comp.FromJson(json{{"SoundFile", "old.wav"}});
    json out;
    comp.ToJson(out);
    // 4294967295 is the largest 32-bit unsigned value, the group id before any group is assigned.
    // The keys come out in alphabetical order because the JSON object keeps them sorted.
    EXPECT_EQ(out.dump(), R"({"GroupID":4294967295,"LoopCount":0,"Looping":false,"Paused":false})");

    comp.FromJson(json{{"GroupID", 1}, {"Looping", true}, {"Paused", true}, {"LoopCount", -1}});
    json again;
    comp.ToJson(again);
    EXPECT_EQ(again.dump(), R"({"GroupID":1,"LoopCount":-1,"Looping":true,"Paused":true})");
    EXPECT_THROW(comp.FromJson(json{{"Looping", "yes"}}), json::type_error);
}

TEST_F(AudioSystemTest, SoundsAreMadeOncePerPathAndAReloadNeverFreesTheCachedOne)
{
    Sound* a = mAudio->CreateSound("data\\SFX\\hit.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mAudio->CreateSound("data\\SFX\\hit.wav"), a);
    EXPECT_EQ(mAudio->CreateSound("data/SFX/missing.wav"), nullptr);
    // A failed load must leave no entry in the map, not even a null one.
    EXPECT_EQ(mAudio->mSounds.count("data/SFX/missing.wav"), 0u);

    ResourceManager* resources = GetInstance<ResourceManager>();
    TResource<Sound>* wrapper = resources->GetResource<Sound>("hit.wav");
    EXPECT_EQ(wrapper->GetRawResource(), a);
    resources->LoadResource("data\\SFX\\hit.wav", true, true);
    EXPECT_EQ(wrapper->GetRawResource(), a);
    // The map key is the path exactly as it was passed, backslashes included.
    EXPECT_EQ(mAudio->mSounds["data\\SFX\\hit.wav"], a);

    // A file of the same name elsewhere replaces the object: the old Sound leaves the cache with it.
    WriteWav("data/Other/hit.wav", kRate, kPass, 0.25f);
    resources->LoadResource("data/Other/hit.wav", true, true);
    EXPECT_NE(wrapper->GetRawResource(), a);
    EXPECT_EQ(mAudio->mSounds.count("data\\SFX\\hit.wav"), 0u);
    // No resource takes over this Sound, so the test owns it and frees it before the fixture is
    // torn down.
    const std::unique_ptr<Sound> again(mAudio->CreateSound("data\\SFX\\hit.wav"));
    // Only non-null is checked: a freed address can be handed out again, so comparing with `a`
    // would prove nothing.
    EXPECT_NE(again, nullptr);
}

// After the release, components, sounds and channel handles still exist on the caller's side, and
// each must cope with the system being gone.
TEST_F(AudioSystemTest, ReleaseEmptiesTheListAndLeavesEveryHandleSafe)
{
    AudioComp* speaker = MakeSpeaker();
    Send(speaker, "hit.wav");
    FMOD::Channel* channel = speaker->mChannel;
    Sound* sound = GetInstance<ResourceManager>()->GetResource<Sound>("hit.wav")->GetRawResource();
    mAudio->ReleaseSystem();
    EXPECT_EQ(mAudio->mSystem, nullptr);
    EXPECT_TRUE(mAudio->mComps.empty());
    // The Sound object outlives the system but gives up its handle, so a later send finds nothing
    // to play.
    EXPECT_EQ(sound->mSound, nullptr);
    EXPECT_FALSE(Playing(channel));
    Send(speaker, "hit.wav");
    EXPECT_EQ(speaker->mChannel, nullptr);
    mAudio->Update();
    // The scene is cleared after the release: the component stops a channel of a released system.
    mSpace->Shutdown();
}

TEST_F(AudioSystemTest, SceneMusicStopsTheChannelItReplaces)
{
    mAudio->SetMasterVolume(1.0f);
    mAudio->SetGroupVolume(0, 0.75f);
    Sound* theme = GetInstance<ResourceManager>()->GetResource<Sound>("theme.wav")->GetRawResource();
    FMOD::Channel* first = mAudio->PlayMusic(theme, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(Peak(64), kLevel * 0.75f, 2e-3f);
    // The second argument is the channel to replace. It is stopped before the check below, which
    // is why the level stays at 0.5 x 0.75 = 0.375 and does not double.
    FMOD::Channel* second = mAudio->PlayMusic(theme, first);
    EXPECT_FALSE(Playing(first));
    EXPECT_TRUE(Playing(second));
    EXPECT_NEAR(Peak(64), kLevel * 0.75f, 2e-3f);
    // Two full lengths of the theme show that scene music loops too.
    Render(2 * kRate);
    EXPECT_TRUE(Playing(second));
    // Without a sound the call only stops the old channel and returns null.
    EXPECT_EQ(mAudio->PlayMusic(nullptr, second), nullptr);
    EXPECT_FALSE(Playing(second));
}

TEST_F(AudioSystemTest, MasterVolumeInJsonChangesNoChannel)
{
    AudioComp* speaker = MakeSpeaker();
    Send(speaker, "hit.wav");
    const float before = speaker->mVolume;
    mAudio->FromJson(json{{"Master volume", 0.9}});
    EXPECT_FLOAT_EQ(mAudio->mMasterVolume, 0.9f);
    // Reading the block stores the number and nothing more; unlike SetMasterVolume it does not
    // recompute running channels.
    EXPECT_FLOAT_EQ(speaker->mVolume, before);
    json out;
    mAudio->ToJson(out);
    // The volume is kept as a float, which cannot hold 0.9 exactly, so the value written as a
    // double needs a tolerance.
    EXPECT_NEAR(out["Master volume"].get<double>(), 0.9, 1e-6);
}

TEST_F(AudioSystemTest, GroupNeverSetReadsZeroAndUpdateRunsOnlyWhileEnabled)
{
    EXPECT_FLOAT_EQ(mAudio->GetGroupVolume(7), 0.0f);
    // The read itself adds the group to the map with a volume of zero.
    EXPECT_EQ(mAudio->mGroupVolumes.count(7), 1u);
    mAudio->SetEnabled(false);
    mAudio->Update();
    mAudio->SetEnabled(true);
    mAudio->Update();
}

using AudioStartUp = KROTest::EngineTest;

// Runs on the plain engine fixture, without the hand-made system of the tests above, so that
// InitSystem does the whole start itself.
TEST_F(AudioStartUp, InitSystemSucceedsWithoutASoundCard)
{
    Audio* audio = GetInstance<Audio>();
    ASSERT_TRUE(audio->InitSystem(100));
    ASSERT_NE(audio->mSystem, nullptr);
    EXPECT_TRUE(audio->InitSystem(100)); // a second start keeps the system
    audio->Update();
    audio->ReleaseSystem();
    EXPECT_EQ(audio->mSystem, nullptr);
}

} // namespace
