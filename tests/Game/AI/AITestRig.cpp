/*
 * Builds the two-fighter scene for the computer-opponent tests and lets a test play the opponent
 * by hand. The constructor sets up engine, fake clock, settings and both objects. Each report then
 * goes out on the opponent's object, and the commands sent in answer collect in mSent.
 */
#include "AITestRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KRO;

namespace KROTest::AI
{

// Tries seeds upwards from 1. If none fits, the test is marked failed and the last seed's draws
// are returned.
Draws SeedWhere(size_t count, const std::function<bool(const Draws&)>& want)
{
    Draws draws(count);
    for (uint32_t seed = 1; seed < 2000000; ++seed)
    {
        GameRandom::Seed(seed);
        for (auto& d : draws)
            d = GameRandom::Next15();
        if (want(draws))
        {
            // The trial used up these draws, so seeding again makes draws[0] the next one the
            // caller's code gets.
            GameRandom::Seed(seed);
            return draws;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted draws";
    return draws;
}

namespace
{
GameObject* MakeFighterObject(Space* space, const char* tag, float x, Fighter** fighter, TransformComp** transform)
{
    auto* object = new GameObject();
    object->mTag = tag;
    object->mName = tag;
    auto* t = object->AddComp<TransformComp>();
    t->mLocal.position.x = x;
    t->mWorld.position.x = x;
    *fighter = object->AddComp<Fighter>();
    if (transform)
        *transform = t;
    space->AddChild(object);
    return object;
}
} // namespace

AIRig::AIRig(int aiSetting)
{
    mEngine.Begin();
    // Every rig starts at the same time, however far an earlier test moved the clock.
    gNow = 50.0;
    SetClockSource(&FakeNow);
    GameRandom::Seed(1);
    json& settings = GetInstance<MainEngine>()->mSettings;
    settings = json::object();
    // A negative setting leaves the key out, so the component falls back to its own default.
    if (aiSetting >= 0)
        settings["AI"] = aiSetting;
    mSpace = GetInstance<Scene>()->GetOrCreateSpace("Main");
    mOpponentObject = MakeFighterObject(mSpace, "Player1", 2000.0f, &mOpponent, nullptr);
    mAIObject = MakeFighterObject(mSpace, "Player2", 0.0f, &mOwnFighter, &mOwnTransform);
    mOwnFighter->mFacing = 1;
    mOpponent->mFacing = -1;
}

AIRig::~AIRig()
{
    GetInstance<Scene>()->DestroySpaces();
    mEngine.End();
    SetClockSource(nullptr);
}

void AIRig::Subscribe()
{
    GetInstance<EventSystem>()->Subscribe<AIRig, ChangeStateEvent>(mAI, this, &AIRig::OnChangeState);
}

bool AIRig::OnChangeState(ChangeStateEvent* e)
{
    mSent.push_back(e->mName);
    return false;
}

void AIRig::Report(const std::string& state, float x)
{
    // Tests read mSent right after this call, so they rely on Trigger running the handlers before
    // it returns.
    StateInfoEvent e;
    e.mStateName = state;
    e.mX = x;
    GetInstance<EventSystem>()->Trigger(e, mOpponentObject);
}

void AIRig::Bullet(float x)
{
    if (!mBullet)
    {
        mBullet = new GameObject();
        mBullet->mTag = "Bullet";
        mBullet->AddComp<TransformComp>();
        mSpace->AddChild(mBullet);
    }
    auto* t = mBullet->GetComp<TransformComp>();
    t->mLocal.position.x = x;
    t->mWorld.position.x = x;
}

void AIRig::SetAIX(float x)
{
    mOwnTransform->mLocal.position.x = x;
    mOwnTransform->mWorld.position.x = x;
}

} // namespace KROTest::AI
