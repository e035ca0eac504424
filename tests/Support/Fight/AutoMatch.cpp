#include "Fight/AutoMatch.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Fight/FightClock.h"
#include "Game/AI/KROAIComp.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROInputComp.h"
#include "Game/Flow/KROInGameStatesManager.h"
#include "Game/KROGameRandom.h"
#include "Game/UI/KROMenuCommon.h"
#include "Support/ScratchFolder.h"

#include <SDL.h>
#include <cstdlib>

namespace KROTest::Fight
{

using namespace KRO;

namespace
{

constexpr const char* kLobby = "FixedLobby";

GameObject* PlayerObject(int side)
{
    return Menu::FindNamed(side == 0 ? "Player1" : "Player2");
}

} // namespace

// The engine with its loop open one pass at a time, and the scene change split so the driver can reach the
// fighters between the scene's creation and its late start (the same two steps the engine takes).
class AutoMatch::Engine : public MainEngine
{
  public:
    void Step(IGameState* state) { RunFrame(state); }
    void Finish(IGameState* state)
    {
        state->Unload();
        ReleaseAudio();
        ClearScene();
        delete state;
        ReleaseResources();
    }
    std::function<void()> mBetweenLoadAndStart;

  protected:
    void LoadPendingScene(IGameState* state) override
    {
        Scene* scene = GetInstance<Scene>();
        if (!scene->mbChangeScene)
            return;
        const std::string path = scene->mNextScenePath;
        if (!scene->LoadScene(path))
            return;
        if (mBetweenLoadAndStart)
            mBetweenLoadAndStart();
        scene->LateInitializeSpaces();
        state->OnSceneStart();
    }
};

class AutoMatch::GameState : public Editor
{
};

AutoMatch::AutoMatch(double dt) : mDt(dt)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetMessageBoxRecording(true, BoxAnswer::Ignore);
    ClearRecordedMessageBoxes();
    mScratch = MakeScratchFolder("automatch");
    const char* old = std::getenv("XDG_DATA_HOME");
    mbHadXdg = old != nullptr;
    mOldXdg = old ? old : "";
    if (!mScratch.empty())
        setenv("XDG_DATA_HOME", mScratch.c_str(), 1);
    // Stopwatches (the computer's think pause, the effects' lives) read this clock: every pass lasts mDt.
    FakeClock::Install();
}

AutoMatch::~AutoMatch()
{
    if (mEngine && mState)
        mEngine->Finish(mState);
    mState = nullptr;
    DeleteAllSingletons();
    ShutdownPlatform();
    FakeClock::Uninstall();
    SetMessageBoxRecording(false);
    if (mbHadXdg)
        setenv("XDG_DATA_HOME", mOldXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (!mScratch.empty())
        RemoveScratchFolder(mScratch);
}

bool AutoMatch::Boot()
{
    DeleteAllSingletons();
    mEngine = new Engine();
    SingletonRegistry()[MainEngine::GetStaticType()] = mEngine;
    mEngine->mSettings = {{"Language", 0},    {"Camera Shake", true}, {"Vsync", false}, {"Player1", 0}, {"Player2", 0},
                          {"Player1Skin", 0}, {"Player2Skin", 0},     {"Map", 0},       {"GameMode", 1}};
    if (!mEngine->Initialize())
    {
        mError = "the engine did not start (is DISPLAY set?)";
        return false;
    }
    // The fixed clock never moves inside a pass: the limiter would wait for ever.
    GetInstance<FRC>()->mbLimitFrameRate = false;
    mState = new GameState();
    mState->Load();
    if (mState->mbBootFailed)
    {
        mError = "the game state found no scene to boot into";
        return false;
    }
    GetInstance<Scene>()->LateInitializeSpaces();
    mEngine->mBetweenLoadAndStart = [this]
    {
        GivePlayer1TheComputer();
        if (mOnStageLoaded)
            mOnStageLoaded();
    };
    return true;
}

void AutoMatch::Start(const AutoMatchSetup& setup)
{
    mSetup = setup;
    json& settings = mEngine->mSettings;
    settings["Player1"] = setup.mPlayer1;
    settings["Player2"] = setup.mPlayer2;
    settings["Player1Skin"] = setup.mSkin1;
    settings["Player2Skin"] = setup.mSkin2;
    settings["GameMode"] = 1;
    settings["AI"] = setup.mDifficulty;
    GameRandom::Seed(setup.mSeed);
    mbFinished = false;
    mbFollowerFrozen = false;
    GetInstance<Scene>()->ChangeScene(setup.mStage);
}

void AutoMatch::Frame()
{
    Scene* scene = GetInstance<Scene>();
    // The dialogue scene is never entered: its request ends the match, and only a Start moves the run on.
    auto dropLobbyRequest = [this, scene]
    {
        if (scene->mbChangeScene && scene->mNextScenePath.find(kLobby) != std::string::npos)
        {
            scene->mbChangeScene = false;
            mbFinished = true;
        }
    };
    dropLobbyRequest();
    FollowTheFlowsSwitch();
    GetInstance<FRC>()->mDt = mDt;
    mEngine->Step(mState);
    FakeClock::Advance(mDt);
    ++mFrames;
    // Again at once, so that a switch the flow made in this pass holds for both from the next one on.
    FollowTheFlowsSwitch();
    dropLobbyRequest();
}

void AutoMatch::GivePlayer1TheComputer()
{
    GameObject* player1 = PlayerObject(0);
    if (!player1 || player1->GetComp<AIComp>(true))
        return;
    if (IComp* input = player1->GetComp<InputComp>())
        player1->RemoveComp(input);
    AIComp* ai = nullptr;
    switch (mSetup.mPlayer1)
    {
    case 0:
        ai = player1->AddComp<YokaiAIComp>();
        break;
    case 1:
        ai = player1->AddComp<MothAIComp>();
        break;
    case 2:
        ai = player1->AddComp<CatAIComp>();
        break;
    case 3:
        ai = player1->AddComp<MafiaAIComp>();
        break;
    default:
        break;
    }
    // The spawner has started Player 1's components already; the newcomer starts here, before the late start.
    if (ai)
    {
        ai->OnCreate();
        ai->Initialize();
    }
}

void AutoMatch::FollowTheFlowsSwitch()
{
    // The flow keeps one computer opponent, the first it finds (Player 1's here): the other one copies it.
    InGameStatesManager* flow = Flow();
    AIComp* held = flow ? flow->mOpponentAI : nullptr;
    AIComp* first = AIOf(0);
    AIComp* second = AIOf(1);
    if (!held || !first || !second || (held != first && held != second))
        return;
    AIComp* follower = held == first ? second : first;
    if (held->mbInactive && !mbFollowerFrozen)
        RequestIdle(follower);
    follower->mbInactive = held->mbInactive;
    mbFollowerFrozen = held->mbInactive;
}

InGameStatesManager* AutoMatch::Flow()
{
    GameObject* object = FindGameStateManagerObject();
    return object ? object->GetComp<InGameStatesManager>() : nullptr;
}

std::string AutoMatch::FlowState()
{
    InGameStatesManager* flow = Flow();
    return flow && !flow->mMachines.empty() && flow->mMachines[0].mCurrent ? flow->mMachines[0].mCurrent->mName
                                                                           : std::string();
}

Fighter* AutoMatch::FighterOf(int side)
{
    GameObject* object = PlayerObject(side);
    return object ? object->GetComp<Fighter>(true) : nullptr;
}

AIComp* AutoMatch::AIOf(int side)
{
    GameObject* object = PlayerObject(side);
    return object ? object->GetComp<AIComp>(true) : nullptr;
}

} // namespace KROTest::Fight
