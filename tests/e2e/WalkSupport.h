#pragma once
// Walks through the whole game as a player plays it, in process: the real engine, window and frame loop,
// booted by the game's own state from the intro with the settings a first start writes (in a scratch
// XDG_DATA_HOME). The clock is the test's: every pass of the loop lasts exactly the walk's frame time, so
// timers, stopwatches and animations all see the same fixed step and a walk replays the same way each time.
// Keys go in as real SDL key events pushed into the window's queue, pads through pads the test holds. Every
// scene the game loads is logged by name (the scene's loaded hook), and screenshots of the back buffer go to
// build/artifacts.
#include "../Game/UI/MenuTestSupport.h"

#include "Engine/Logic/KROState.h"

#include <SDL.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KRO
{
class DialogueManager;
class InGameStatesManager;
} // namespace KRO

namespace KROTest::Walk
{

// The menu engine whose every pass moves the test's clock on by `mStep` seconds, just before the frame ends
// (a walk's passes take 1/30 s in a fight and 0.1 s elsewhere).
class WalkEngine : public MenuEngine
{
  public:
    double mStep = 1.0 / 30.0;

  protected:
    void Present() override;
};

// What the scene graph holds at one moment: objects and components in the spaces, and the entries of the
// systems that keep lists of scene objects.
struct Census
{
    size_t objects = 0, components = 0, logic = 0, bodies = 0, colliders = 0, audio = 0, cameras = 0, renderables = 0;
    bool operator==(const Census&) const = default;
};
std::string Describe(const Census& c);

class WalkTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the real frame loop; `frames` passes.
    void Frame();
    void Frames(int frames);
    // Passes until `done` holds (checked before each), at most `maxFrames`; true when it held.
    bool Until(const std::function<bool()>& done, int maxFrames);
    // Passes until the scene `name` is the one running, at most `maxFrames`.
    bool UntilScene(const std::string& name, int maxFrames = 600);

    // A key as a hand presses it: down for `held` passes, then up for two.
    void Press(SDL_Keycode key, int held = 2);
    static void PushKey(SDL_Keycode key, bool down);
    // Space through the intro into the main menu, as an impatient player does.
    void SkipIntro();
    // Pad `pad` (0 or 1): buttons down for two passes, then up for two.
    void PressPad(int pad, uint16_t buttons);

    // The running scene's name; the scenes loaded so far (the boot's first included), in order.
    static std::string Scene();
    const std::vector<std::string>& Loaded() const { return mLoaded; }
    // The scenes loaded since the last call (or since the start).
    std::vector<std::string> TakeLoaded();
    // The name of the menu's button under player 1's cursor ("" when none).
    static std::string Cursor();
    // Presses `key` until player 1's cursor is on `button` (at most `tries` presses); true when it got there.
    bool MoveCursorTo(const std::string& button, SDL_Keycode key, int tries = 8);

    // The match flow or the dialogue screen of the running scene, and their current state's name.
    static KRO::InGameStatesManager* Match();
    static KRO::DialogueManager* Lobby();
    static std::string MatchState();
    static std::string LobbyState();
    // Plays a versus fight from its first pass to the request for the dialogue scene after it. Every round is
    // cut short through its clock (`knockOutPlayer2`: player 2's health is taken to 0 instead), so player 1
    // takes both rounds. Screenshots `<shots>_fight.png` and `<shots>_result.png` on the way.
    void PlayFight(const std::string& shots, bool knockOutPlayer2 = false);

    // The back buffer of the next pass, saved as build/artifacts/walk_<name>.png.
    void Shot(const std::string& name);
    // The settings file as the last save left it.
    KRO::json SavedSettings() const { return ReadJson(mScratch + "/Fraygrove/gameModeManager.json"); }
    static KRO::json ReadJson(const std::string& path);
    static KRO::json& Settings();

    // The objects, components and system entries now.
    static Census Count();

    // The length of a pass outside the fights.
    double mScreenStep = 0.1;
    TestPads mPads;
    WalkEngine* mEngine = nullptr;
    KRO::Editor* mState = nullptr;
    std::string mScratch;
    XdgDataHomeOverride mXdg;
    std::vector<std::string> mLoaded;
    size_t mTaken = 0;
    std::map<std::string, int> mFrames;
    std::map<std::string, double> mSeconds;
};

} // namespace KROTest::Walk
