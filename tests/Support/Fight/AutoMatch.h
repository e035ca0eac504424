#pragma once
// AutoMatch: the computer against the computer in the real game, for the runs that play whole matches
// unattended (the soak, screenshot tours). The real engine and window (under whatever X display the process
// is given) are booted by the game state from the game's own data, and the real frame loop runs one pass per
// Frame at a fixed frame time on a clock that moves by exactly that time per pass, as fast as the machine
// goes.
//
// A match is the game's versus match against the computer ("GameMode" 1): the spawner gives Player 2 its
// character's computer opponent. Player 1 gets its own the same way the spawner makes one (its InputComp
// removed before the fighters' late start, the character's AIComp added in its place). The match flow keeps
// its switch on one of the two (the first it finds); the other follows it before and after every pass: frozen
// whenever that one is, and stopped with it. A request for the dialogue scene (the flow makes it after the
// result) is dropped and ends the match: the run stays on the result until Start asks for the next stage.
//
// Settings are written to a scratch folder (XDG_DATA_HOME pointed there while the object lives); message
// boxes (failed assertions among them) are recorded instead of shown.
#include <cstdint>
#include <functional>
#include <string>

namespace KRO
{
class AIComp;
class Fighter;
class InGameStatesManager;
} // namespace KRO

namespace KROTest::Fight
{

struct AutoMatchSetup
{
    std::string mStage = "BGCat"; // "BGYokai", "BGMoth", "BGCat" or "BGMafia"
    int mPlayer1 = 2;             // character ids: 0 Yokai, 1 Moth, 2 Cat, 3 Mafia
    int mPlayer2 = 3;
    int mSkin1 = 0;
    int mSkin2 = 0;
    int mDifficulty = 2; // the "AI" setting both computer opponents read
    std::uint32_t mSeed = 1;
};

class AutoMatch
{
  public:
    explicit AutoMatch(double dt = 1.0 / 60.0);
    // Unloads the game state and frees every system and the platform; the scratch folder goes.
    ~AutoMatch();
    AutoMatch(const AutoMatch&) = delete;
    AutoMatch& operator=(const AutoMatch&) = delete;

    // Starts the engine and boots the game state. False (with mError) when either failed.
    bool Boot();
    // Writes the match's settings, seeds the random-number service and requests the stage; the next Frame
    // loads it.
    void Start(const AutoMatchSetup& setup);
    // One pass of the real frame loop at the fixed frame time.
    void Frame();
    // The dialogue scene was asked for since the last Start.
    bool Finished() const { return mbFinished; }

    // The match flow of the running stage, its current state's name, a side's fighter and computer opponent
    // (0 Player 1, 1 Player 2); null or empty when there is none.
    static KRO::InGameStatesManager* Flow();
    static std::string FlowState();
    static KRO::Fighter* FighterOf(int side);
    static KRO::AIComp* AIOf(int side);

    // Called once a stage has been loaded, after the fighters are in and before the scene's late start.
    std::function<void()> mOnStageLoaded;

    const double mDt;
    std::int64_t mFrames = 0; // passes run since Boot
    std::string mError;
    AutoMatchSetup mSetup;

  private:
    class Engine;
    void GivePlayer1TheComputer();
    void FollowTheFlowsSwitch();

    Engine* mEngine = nullptr;
    class GameState;
    GameState* mState = nullptr;
    std::string mScratch;
    std::string mOldXdg;
    bool mbHadXdg = false;
    bool mbFinished = false;
    bool mbFollowerFrozen = false;
};

} // namespace KROTest::Fight
