/*
 * Runs the real engine in-process, one pass at a time, for tests that play the game through its
 * input. A test's helpers queue a key event or change a pad's state, then run passes through
 * Frame(), which steps the engine with the Editor game state. Simulated time moves only when a
 * pass presents its picture, so a walk doesn't depend on the machine's speed. Waiting is built on
 * Until(), which bounds each wait by a number of passes. SetUp must put the clock, pads, recorders
 * and scratch folder in place before the engine boots, and TearDown takes them away after the
 * engine is gone.
 */
#include "WalkSupport.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Platform/KROClock.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROInGameStatesManager.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stb_image_write.h>

using namespace KRO;

namespace KROTest::Walk
{

namespace
{

// Simulated time in seconds, shared by WalkClock() and WalkEngine::Present(). SetUp puts it back
// to 1000, so each test starts from the same reading.
double gNow = 1000.0;
double WalkClock()
{
    return gNow;
}

const char* kHookName = "walk log";

} // namespace

void WalkEngine::Present()
{
    // The base call must come first: time added before it would fall inside the frame still being
    // presented.
    MenuEngine::Present();
    // The frame ends right after the swap, so the pass measures exactly one step.
    gNow += mStep;
}

std::string Describe(const Census& c)
{
    std::ostringstream out;
    out << c.objects << " objects, " << c.components << " components, " << c.logic << " logic, " << c.bodies
        << " bodies, " << c.colliders << " colliders, " << c.audio << " audio, " << c.cameras << " cameras, "
        << c.renderables << " renderables";
    return out.str();
}

void WalkTest::SetUp()
{
    // SDL reads this hint when it starts. Without it SDL would catch interrupt signals and turn
    // them into quit events, so Ctrl+C might not stop a test run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    DeleteAllSingletons();
    SetPadSource(&mPads);
    SetMessageBoxRecording(true, BoxAnswer::Ok);
    ClearRecordedMessageBoxes();
    SetReportRecording(true);
    ClearRecordedReports();
    mScratch = MakeScratchFolder("walk");
    ASSERT_FALSE(mScratch.empty());
    mXdg.Set(mScratch);
    gNow = 1000.0;
    SetClockSource(&WalkClock);

    // Set before the boot, so the first scene is recorded too; the walks expect IntroScene at the
    // head of their lists.
    Scene::SetLoadedHook(kHookName, [this] { mLoaded.push_back(GetInstance<KRO::Scene>()->mName); });

    // As the program starts: the settings of a first start, the systems, the game state's boot.
    mEngine = new WalkEngine();
    // Registered under the base type, so code asking for MainEngine gets this WalkEngine, and
    // Settings() reads the same mSettings that are loaded on the next line.
    SingletonRegistry()[MainEngine::GetStaticType()] = mEngine;
    LoadSettingsAtStart(mEngine->mSettings);
    ASSERT_TRUE(mEngine->Initialize());
    mState = new Editor();
    mState->LoadResources();
    mState->Load();
    ASSERT_FALSE(mState->mbBootFailed);
    GetInstance<KRO::Scene>()->LateInitializeSpaces();
    FRC* frc = GetInstance<FRC>();
    frc->mFrameCount = 0;
    // The first pass has no earlier frame to measure against, so it is given one step as its
    // delta.
    frc->mDt = mEngine->mStep;
}

void WalkTest::TearDown()
{
    // Where the walk's time went, for whoever has to make it quicker.
    for (const auto& [scene, frames] : mFrames)
        std::printf("walk: %-20s %5d passes %6.1f s\n", scene.c_str(), frames, mSeconds[scene]);
    // GoogleTest runs TearDown even when an ASSERT in SetUp failed, and mState is still null if
    // that happened before the Editor was made.
    if (mState)
    {
        mState->Unload();
        if (Audio* audio = Audio::Live(); audio && audio->mSystem)
            audio->ReleaseSystem();
        GetInstance<KRO::Scene>()->ClearScene();
        mState->FreeResources();
        delete mState;
        mState = nullptr;
    }
    DeleteAllSingletons();
    ShutdownPlatform();
    // The hook's lambda holds this fixture's address, and the pad source is one of its members, so
    // neither may outlive the test.
    Scene::SetLoadedHook(kHookName, nullptr);
    SetClockSource(nullptr);
    SetPadSource(nullptr);
    SetMessageBoxRecording(false);
    ClearRecordedReports();
    SetReportRecording(false);
    mXdg.Restore();
    RemoveScratchFolder(mScratch);
}

void WalkTest::Frame()
{
    // The fighting itself at 30 passes a second, the fighters' motion as tuned; the screens, and the match's
    // announcements and waits around the rounds, in tenths of a second, which their clocks (all in seconds)
    // take the same way.
    const std::string match = MatchState();
    // The step is chosen from the state before the pass, so the pass that enters GameLoop still
    // runs at the screen step.
    mEngine->mStep = match == "GameLoop" || match == "RoundEnd" ? 1.0 / 30.0 : mScreenStep;
    // Real time, unlike the simulated clock, and only for TearDown's table. A pass that changes
    // scene is counted under the new one.
    const auto start = std::chrono::steady_clock::now();
    mEngine->Step(mState);
    mSeconds[Scene()] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++mFrames[Scene()];
}

void WalkTest::Frames(int frames)
{
    for (int i = 0; i < frames; ++i)
        Frame();
}

// Checks before each pass and once more after the last, so a result reached on the final pass
// counts. With maxFrames 3 that is up to three passes and four checks. The condition may itself
// press keys or run passes, as PlayFight's does, and those are not counted against the limit.
bool WalkTest::Until(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (done())
            return true;
        Frame();
    }
    return done();
}

bool WalkTest::UntilScene(const std::string& name, int maxFrames)
{
    return Until([&] { return Scene() == name; }, maxFrames);
}

void WalkTest::PushKey(SDL_Keycode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(gWindowHandle);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // SDL_PushEvent gives 1 when queued, 0 when filtered out and a negative number on error, so a
    // filtered event fails here too.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The key stays down for `held` passes. The two passes after the release let the game see the key
// up before the next press.
void WalkTest::Press(SDL_Keycode key, int held)
{
    PushKey(key, true);
    Frames(held);
    PushKey(key, false);
    Frames(2);
}

void WalkTest::SkipIntro()
{
    ASSERT_EQ(Scene(), "IntroScene");
    // Space counts once the first logo has held for 0.75 s.
    Frames(12);
    Press(SDLK_SPACE);
    ASSERT_TRUE(UntilScene("MainMenu", 60)) << "Space did not skip the intro";
    Frames(3);
}

void WalkTest::PressPad(int pad, uint16_t buttons)
{
    mPads.mState[pad].Gamepad.wButtons = buttons;
    // XInput's packet number changes whenever the pad's state does, so it is raised for the press
    // and again for the release.
    ++mPads.mState[pad].dwPacketNumber;
    Frames(2);
    mPads.mState[pad].Gamepad.wButtons = 0;
    ++mPads.mState[pad].dwPacketNumber;
    Frames(2);
}

std::string WalkTest::Scene()
{
    return GetInstance<KRO::Scene>()->mName;
}

// Gives only the scenes loaded since the last call; mTaken marks where that call stopped.
std::vector<std::string> WalkTest::TakeLoaded()
{
    std::vector<std::string> taken(mLoaded.begin() + static_cast<std::ptrdiff_t>(mTaken), mLoaded.end());
    mTaken = mLoaded.size();
    return taken;
}

std::string WalkTest::Cursor()
{
    // The menu that is showing: of the menus shown (their object and its parents enabled) with a cursor, the
    // last in the scene, so a box opened over a menu (instanced after it) wins.
    std::string name;
    for (Space* space : GetInstance<KRO::Scene>()->mSpaces)
        for (GameObject* object : space->GetDescendants())
        {
            ButtonsManager* menu = object->GetComp<ButtonsManager>();
            if (!menu || !menu->mEnabled || !menu->mbNavigation || !menu->mCursor1)
                continue;
            bool shown = true;
            // Stops below the space, so the space's own enabled flag plays no part.
            for (GameObject* up = object; up && up != space; up = up->mParent)
                shown = shown && up->mEnabled;
            if (shown)
                name = menu->mCursor1->mOwner->mName;
        }
    return name;
}

bool WalkTest::MoveCursorTo(const std::string& button, SDL_Keycode key, int tries)
{
    // Looks before each press, so a cursor already on the button costs no key.
    for (int i = 0; i < tries && Cursor() != button; ++i)
        Press(key);
    return Cursor() == button;
}

InGameStatesManager* WalkTest::Match()
{
    GameObject* object = FindGameStateManagerObject();
    return object ? object->GetComp<InGameStatesManager>() : nullptr;
}

DialogueManager* WalkTest::Lobby()
{
    GameObject* object = FindGameStateManagerObject();
    return object ? object->GetComp<DialogueManager>() : nullptr;
}

std::string WalkTest::MatchState()
{
    InGameStatesManager* m = Match();
    return m && m->mMachines[0].mCurrent ? m->mMachines[0].mCurrent->mName : "";
}

std::string WalkTest::LobbyState()
{
    DialogueManager* m = Lobby();
    return m && !m->mMachines.empty() && m->mMachines.front().mCurrent ? m->mMachines.front().mCurrent->mName : "";
}

// Shortens each round instead of fighting it, then waits for the result and for the stage to ask
// for another scene.
void WalkTest::PlayFight(const std::string& shots, bool knockOutPlayer2)
{
    const std::string stage = Scene();
    ASSERT_NE(Match(), nullptr) << stage;
    bool shotFight = false;
    const bool ended = Until(
        [&]
        {
            InGameStatesManager* m = Match();
            if (!m)
                return true;
            if (MatchState() == "GameLoop" && m->mHealths[0] && m->mHealths[1])
            {
                if (!shotFight && m->mRoundTime < 118.0f)
                {
                    shotFight = true;
                    Shot(shots + "_fight");
                }
                // Repeated on every check during GameLoop, so later rounds are cut short as well.
                // The clock is only ever lowered: 60 becomes 1, and from there it is left alone.
                if (knockOutPlayer2)
                    *m->mHealths[1] = 0.0f;
                else if (m->mRoundTime > 1.0f)
                    m->mRoundTime = 1.0f;
            }
            return MatchState() == "EndingWinner";
        },
        6000);
    ASSERT_TRUE(ended) << stage << " never reached its result; state " << MatchState();
    EXPECT_TRUE(shotFight);
    Frames(10);
    Shot(shots + "_result");
    ASSERT_TRUE(Until([&] { return GetInstance<KRO::Scene>()->mbChangeScene || Scene() != stage; }, 1200))
        << stage << " asked for no scene after its result";
}

void WalkTest::Shot(const std::string& name)
{
    // The capture happens inside a pass, so every shot also moves the game on by one frame.
    mEngine->mbCapture = true;
    Frame();
    mEngine->mbCapture = false;
    const std::string dir = KRO_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    const int stride = mEngine->mCaptureWidth * 4;
    ASSERT_GT(stride, 0);
    // The captured rows run bottom to top, so writing starts at the last row with a negative
    // stride. At 1280 by 720 the stride is 5120 bytes and the last row begins at 719 * 5120 =
    // 3681280.
    const uint8_t* last = mEngine->mPixels.data() + static_cast<size_t>(mEngine->mCaptureHeight - 1) * stride;
    EXPECT_NE(stbi_write_png((dir + "/walk_" + name + ".png").c_str(), mEngine->mCaptureWidth, mEngine->mCaptureHeight,
                             4, last, -stride),
              0);
}

// Never throws on bad input: a file that can't be opened gives a null value, malformed text a
// discarded one.
json WalkTest::ReadJson(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return json();
    return json::parse(in, nullptr, false);
}

json& WalkTest::Settings()
{
    return GetInstance<MainEngine>()->mSettings;
}

Census WalkTest::Count()
{
    Census c;
    for (Space* space : GetInstance<KRO::Scene>()->mSpaces)
    {
        // A space holds components of its own, counted here beside those of its objects.
        c.components += space->mComponents.size();
        for (GameObject* object : space->GetDescendants())
        {
            ++c.objects;
            c.components += object->mComponents.size();
        }
    }
    c.logic = GetInstance<LogicSystem>()->mComponents.size();
    c.bodies = GetInstance<Physics>()->mBodies.size();
    CollisionSystem* collision = GetInstance<CollisionSystem>();
    // The collider and renderable lists are grouped by key, so the sizes of the groups are summed.
    for (const auto& list : collision->mDynamic)
        c.colliders += list.second.size();
    for (const auto& list : collision->mStatic)
        c.colliders += list.second.size();
    c.audio = GetInstance<Audio>()->mComps.size();
    Graphics* graphics = GetInstance<Graphics>();
    c.cameras = graphics->mCameras.size();
    for (const auto& list : graphics->mOpaqueRenderables)
        c.renderables += list.second.size();
    for (const auto& list : graphics->mTranslucentRenderables)
        c.renderables += list.second.size();
    return c;
}

} // namespace KROTest::Walk
