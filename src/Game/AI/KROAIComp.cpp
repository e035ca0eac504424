/*
 * Steers a fighter by answering each state report of its opponent with a state-change event of its
 * own. Update only refreshes the hit marker, the direction names and the passive switch; the
 * decisions are made in OnStateInfoEvent, which classifies the opponent's move, measures the
 * distance, tries a defence, lets Think choose an attack or approach, and sends the result.
 * LateInitialize must have found both fighters and the own transform first, or reports are
 * ignored. The chosen move, the queued move and the pause flags carry over from one report to the
 * next.
 */
#include "Game/AI/KROAIComp.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/KROGameRandom.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{

// A projectile this close (local x) counts as the opponent's move "Bullet".
constexpr float kBulletAlarm = 500.0f;
constexpr int kHitReactionMarker = 20;
constexpr float kSpecial1ExtraDistance = 100.0f;

// The JSON keys of the reaches, with their move ids, in writing order.
constexpr std::pair<const char*, int> kReachKeys[] = {
    {"Kick_Dis", AIMove::kKick},         {"Horizontal_Dis", AIMove::kHorizontal},
    {"Vertical_Dis", AIMove::kVertical}, {"Special1_Dis", AIMove::kSpecial1},
    {"Special2_Dis", AIMove::kSpecial2}, {"DashOpposite_Dis", AIMove::kDashAway},
};

// Spaces are tried in list order and the first match wins; FindByTag looks no deeper than
// grandchildren.
GameObject* FindTaggedInScene(const std::string& tag)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* found = FindByTag(tag, space))
            return found;
    return nullptr;
}

} // namespace

AIComp::~AIComp()
{
    Unsubscribe();
}

void AIComp::FromJson(const json& j)
{
    LogicComp::FromJson(j);
    if (!j.is_object())
        return;
    // A missing or non-numeric key keeps the reach already set. The reaches against projectiles
    // and air attacks have no key here.
    for (const auto& [key, move] : kReachKeys)
    {
        auto it = j.find(key);
        if (it != j.end() && it->is_number())
            mReaches[move] = CheckedNumber<float>(*it);
    }
}

void AIComp::ToJson(json& j) const
{
    LogicComp::ToJson(j);
    // A table without one of the six (only a hand-made one) writes 0 for it, the value it reads as.
    for (const auto& [key, move] : kReachKeys)
        j[key] = Reach(move);
}

void AIComp::OnCreate()
{
    GameRandom::SeedOnceFromClock();
    FillMoveTable();
    // The starting hit marker of 30 differs from kHitReactionMarker, so reports arriving before
    // the first Update are not dropped as hit reactions. The difficulty comes after
    // SetupCharacter, so whatever both of them set ends with the difficulty's value.
    mChosenMove = AIMove::kIdle;
    mThinkPause = 3.0f;
    mOwnHitMarker = 30;
    mAttackCount = 0;
    mLastAttack = AIMove::kNone;
    mQueuedMove = AIMove::kNone;
    SetupCharacter();
    ApplyDifficultySetting();
}

bool AIComp::ApplyDifficultySetting()
{
    // A missing or non-integer "AI" reads as -1 and changes nothing.
    switch (ReadSettingInt(GetInstance<MainEngine>()->mSettings, "AI", -1))
    {
    case 0:
        SetDifficulty0();
        return true;
    case 1:
        SetDifficulty1();
        return true;
    case 2:
        SetDifficulty2();
        return true;
    case 3:
        SetDifficulty3();
        return true;
    default:
        return false;
    }
}

void AIComp::LateInitialize()
{
    if (!mOwner)
        return;
    mOwnTransform = mOwner->GetComp<TransformComp>();

    const char* opponentTag = nullptr;
    if (mOwner->mTag == "Player1")
        opponentTag = "Player2";
    else if (mOwner->mTag == "Player2")
        opponentTag = "Player1";
    // The opponent object is the subscription key and is remembered, because Unsubscribe needs the
    // same key. An owner with neither tag subscribes to nothing.
    if (opponentTag)
    {
        GameObject* opponent = FindTaggedInScene(opponentTag);
        Unsubscribe(); // a second late start must not subscribe twice
        if (opponent)
        {
            GetInstance<EventSystem>()->Subscribe<AIComp, StateInfoEvent>(opponent, this, &AIComp::OnStateInfoEvent);
            mbSubscribed = true;
            mSubscribedUnder = opponent;
        }
        mOpponent = opponent ? opponent->GetComp<Fighter>(true) : nullptr;
    }
    mOwnFighter = mOwner->GetComp<Fighter>(true);
}

void AIComp::OnDestroy()
{
    Unsubscribe();
}

void AIComp::Unsubscribe()
{
    if (!mbSubscribed)
        return;
    // The key is only compared, never followed, so an opponent object already gone is harmless here.
    if (EventSystem* events = FindInstance<EventSystem>())
        events->Unsubscribe<AIComp, StateInfoEvent>(mSubscribedUnder, this, &AIComp::OnStateInfoEvent);
    mbSubscribed = false;
    mSubscribedUnder = nullptr;
}

void AIComp::Update()
{
    // The suffixes F and B are tied to a fixed direction: F leads toward the opponent when facing
    // is 1 and away when it is -1. Any other facing keeps the last names. Classify and Send both
    // read this table.
    if (mOwnFighter)
    {
        mOwnHitMarker = mOwnFighter->mHitMarker;
        if (mOwnFighter->mFacing == 1)
        {
            mMoves[AIMove::kWalkToward] = "WalkF";
            mMoves[AIMove::kWalkAway] = "WalkB";
            mMoves[AIMove::kDashToward] = "DashF";
            mMoves[AIMove::kDashAway] = "DashB";
        }
        else if (mOwnFighter->mFacing == -1)
        {
            mMoves[AIMove::kWalkToward] = "WalkB";
            mMoves[AIMove::kWalkAway] = "WalkF";
            mMoves[AIMove::kDashToward] = "DashB";
            mMoves[AIMove::kDashAway] = "DashF";
        }
    }
    // Passive mode stops Think, so no attacks or approaches are chosen, while defences still run.
    // Nothing in this component's update lowers the flag again.
    const Input* input = GetInstance<Input>();
    if (input->mKeys[kVkControl] != 0 && input->mKeys['M'] == 2)
        mbPassive = true;
}

bool AIComp::OnStateInfoEvent(StateInfoEvent* event)
{
    if (!event || mbInactive || !mEnabled)
        return false;
    // Without both fighters and a place there is nothing to measure or to steer.
    if (!mOwnFighter || !mOpponent || !mOwnTransform)
        return false;
    // Being hit drops the attack count and the pause, so the first report afterwards may choose an
    // attack at once.
    if (mOwnHitMarker == kHitReactionMarker)
    {
        mAttackCount = 0;
        mbPausing = false;
        return false;
    }

    mOpponentMove = Classify(event->mStateName);
    mDistance = std::fabs(event->mX - mOwnTransform->mWorld.position.x);

    // Only the first tagged object found is considered. One 300 away replaces both the opponent's
    // move and the distance, so Think measures by 300 as well; one exactly 500 away is ignored.
    for (Space* space : GetInstance<Scene>()->mSpaces)
    {
        GameObject* bullet = FindByTag("Bullet", space);
        if (!bullet)
            continue;
        if (auto* transform = bullet->GetComp<TransformComp>())
        {
            const float d = std::fabs(transform->mLocal.position.x - mOwnTransform->mLocal.position.x);
            if (d < kBulletAlarm)
            {
                mOpponentMove = AIMove::kBullet;
                mDistance = d;
            }
        }
        break;
    }

    // An air attack overrides even a projectile. It and ids above kKick make the defence available
    // again; a projectile is left out so that a block already chosen against it stands.
    if (mOpponent->mbAirAttackUsed)
    {
        mOpponentMove = AIMove::kAirAttack;
        ResetDefence();
    }
    else if (mOpponentMove > AIMove::kKick && mOpponentMove != AIMove::kBullet)
    {
        ResetDefence();
    }

    if (mChosenMove == AIMove::kDashAway)
        mChosenMove = AIMove::kNone;

    // Here every report rolls anew, whereas the attacks below stop rolling once mbReactionRolled
    // is set. With a reaction of 40 and a reach of 200, a roll of 25 at distance 150 tries a
    // defence; a roll of 40 does not.
    if (mOpponentMove == AIMove::kBullet || mOpponentMove == AIMove::kAirAttack)
    {
        const float roll = Roll();
        if (roll < Reaction(mOpponentMove) && Reach(mOpponentMove) > mDistance)
            mbActed = TryDefend();
        mbReactionRolled = true;
    }
    else if (mOpponentMove >= AIMove::kHorizontal && mOpponentMove <= AIMove::kKick)
    {
        const float roll = Roll();
        // A failed defence leaves the roll unspent, so the next report of the same attack tries again.
        if (roll < Reaction(mOpponentMove) && Reach(mOpponentMove) > mDistance && !mbReactionRolled)
            mbActed = TryDefend();
        else
            mbReactionRolled = true;
    }

    if (!mbPassive)
        Think();

    if (mChosenMove != AIMove::kNone)
        Send(mChosenMove);
    // Cleared after every report, sent or not: a decision left standing when its move turned into none (a
    // dash away becomes none at the next report) would answer every later decision for it, and the computer
    // would stand still until its opponent came close.
    mbActed = false;
    return false;
}

bool AIComp::TryDefend()
{
    // A defence already made counts as success, so the standing choice is kept without another
    // roll.
    if (mbActed || mbDefended)
        return true;
    // Dashing is preferred when it would end outside the attack. With a dash of 250 against a
    // reach of 300, distance 100 gives 350 and a dash, while distance 40 gives 290 and a block.
    int defence = (mDistance + Reach(AIMove::kDashAway) > Reach(mOpponentMove)) ? AIMove::kDashAway : AIMove::kBlock;
    if (mOpponentMove == AIMove::kBullet)
        defence = AIMove::kBlock;
    if (!Chance(Roll(), defence))
        return false;
    mChosenMove = defence;
    mbDefended = true;
    return true;
}

bool AIComp::ChooseAttack()
{
    // A defence chosen in this report takes precedence over any attack.
    if (mbActed)
        return true;
    static constexpr int kDraw[3] = {AIMove::kKick, AIMove::kVertical, AIMove::kHorizontal};
    const int move = kDraw[GameRandom::Next15() % 3];
    if (!Chance(Roll(), move))
        return false;

    // With a reach of 150, distance 400 walks in and queues the attack, while distance 100 strikes
    // now. A distance exactly equal to the reach, or a draw equal to mLastAttack, decides nothing.
    const float reach = Reach(move);
    if (mDistance > reach && mLastAttack != move)
    {
        mChosenMove = AIMove::kWalkToward;
        mTargetDistance = reach;
        mQueuedMove = move;
        mbApproaching = true;
    }
    else if (mDistance < reach && mLastAttack != move)
    {
        mChosenMove = move;
        mTargetDistance = mDefaultTargetDistance;
    }
    else
    {
        return false;
    }

    ++mAttackCount;
    mLastAttack = mQueuedMove;
    // With a limit of 3, the fourth attack gets here. The count restarts even when the chance
    // fails, and the queued attack is dropped either way.
    if (mAttackCount > mAttacksBeforeSpecial)
    {
        mQueuedMove = AIMove::kNone;
        if (GameRandom::Next15() % 2 == 0)
        {
            if (Chance(Roll(), AIMove::kSpecial1))
            {
                mQueuedMove = AIMove::kSpecial1;
                // The target lies beyond the present distance, so an approach ends at the next
                // report unless the gap has grown: from 400 the target is 500, and 400 is already
                // inside it.
                mTargetDistance = mDistance + kSpecial1ExtraDistance;
            }
        }
        else if (Chance(Roll(), AIMove::kSpecial2))
        {
            mQueuedMove = AIMove::kSpecial2;
        }
        mAttackCount = 0;
    }
    return true;
}

bool AIComp::Approach()
{
    if (mbActed)
        return true;
    // At or inside the target distance the earlier choice stays untouched.
    if (mDistance <= mTargetDistance)
        return false;
    mChosenMove = Chance(Roll(), AIMove::kDashToward) ? AIMove::kDashToward : AIMove::kWalkToward;
    return true;
}

bool AIComp::Chance(float roll, int move)
{
    // A move without an entry never passes. An entry of 30 passes rolls below 30, not 30 itself.
    auto it = mChances.find(move);
    return it != mChances.end() && roll < it->second;
}

void AIComp::Think()
{
    if (!mbPausing)
    {
        // A defence also makes ChooseAttack return true and so starts a pause. A mere approach
        // leaves mbActed down, so the next report may choose an attack again.
        mbActed = ChooseAttack();
        Approach();
        if (mbActed)
            mbPausing = true;
    }
    else
    {
        // Arriving ends the approach, which releases the queued move further down in this same
        // call. A standing defence postpones this.
        if (mDistance < mTargetDistance && !mbDefended)
        {
            mTargetDistance = mDefaultTargetDistance;
            mChosenMove = AIMove::kIdle;
            mbApproaching = false;
        }
        // Measured from the end of the previous pause, not from this one's start.
        if (mThinkStopwatch.GetElapsed() > mThinkPause)
        {
            mbPausing = false;
            mThinkStopwatch.Reset();
        }
    }
    // This comes last so that the queued move replaces the idle set on arrival. It waits while the
    // approach lasts.
    if (mQueuedMove != AIMove::kNone && !mbApproaching)
    {
        mChosenMove = mQueuedMove;
        mQueuedMove = AIMove::kNone;
    }
}

float AIComp::Roll()
{
    // Both operands become float before the division, so the fraction survives; half of kMax gives
    // 50.
    return static_cast<float>(GameRandom::Next15()) / static_cast<float>(GameRandom::kMax) * 100.0f;
}

float AIComp::Reach(int move) const
{
    auto it = mReaches.find(move);
    return it == mReaches.end() ? 0.0f : it->second;
}

float AIComp::Reaction(int move) const
{
    auto it = mReactions.find(move);
    return it == mReactions.end() ? 0.0f : it->second;
}

void AIComp::FillMoveTable()
{
    // The plain walk and dash names stand only until Update puts in the ones for the facing.
    mMoves = {
        {AIMove::kHorizontal, "Horizontal"},
        {AIMove::kVertical, "Vertical"},
        {AIMove::kSpecial1, "Special1"},
        {AIMove::kSpecial2, "Special2"},
        {AIMove::kKick, "Kick"},
        {AIMove::kBlock, "Block"},
        {AIMove::kIdle, "Idle"},
        {AIMove::kWalkToward, "Walk"},
        {AIMove::kWalkAway, "Walk"},
        {AIMove::kDashToward, "Dash"},
        {AIMove::kDashAway, "Dash"},
        {AIMove::kJump, "JumpU"},
        {AIMove::kBullet, "Bullet"},
        {AIMove::kAirAttack, "AirAttack"},
        {AIMove::kNone, "NoMove"},
    };
}

void AIComp::ResetDefence()
{
    mbDefended = false;
    mbReactionRolled = false;
    // None sends nothing, while a passive fighter is told to idle.
    mChosenMove = mbPassive ? AIMove::kIdle : AIMove::kNone;
}

int AIComp::Classify(const std::string& stateName) const
{
    for (const auto& [id, name] : mMoves)
        if (name == stateName)
            return id;
    return AIMove::kNone;
}

void AIComp::Send(int move)
{
    // An id missing from the table is still sent, with an empty state name.
    auto it = mMoves.find(move);
    ChangeStateEvent event(it == mMoves.end() ? std::string() : it->second);
    GetInstance<EventSystem>()->Trigger(event, this);
}

void RequestIdle(IBase* listener)
{
    // This goes straight to the given listener's key and leaves the AI's own choice and queue
    // untouched.
    ChangeStateEvent event("Idle");
    GetInstance<EventSystem>()->Trigger(event, listener);
}

} // namespace KRO
