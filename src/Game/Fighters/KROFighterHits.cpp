// Hits and damage: the defender's box test, the reaction it asks for, and the damage that moves health from
// the defender to the attacker.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"

#include <cmath>
#include <cstring>

namespace KRO
{

namespace
{

constexpr int kAirAttackKind = 6;
constexpr float kBlockSlide = 25.0f;

} // namespace

Transform Fighter::BodyBoxWorld() const
{
    if (!mBodyBox)
        return Transform();
    return CurrentWorld() * mBodyBox->mLocal;
}

bool Fighter::OnHitEvent(HitEvent* event)
{
    // Without the attacker's links there is no box to test and no health to move.
    if (!event || !mOpponent || !mOpponentAttackBox || !mOpponentHealth || !mBodyBox || !mActionMachine)
        return false;

    // Both boxes as they stand at this moment, not as last frame's world pass left them: a box placed just
    // before the hit (the jump attacks) counts.
    const Transform attack = mOpponent->AttackBoxWorld();
    const KRVec2 attackSize = event->mAttackKind == kAirAttackKind ? mOpponentAttackBox->mLocal.scale : attack.scale;
    const Transform body = BodyBoxWorld();
    const KRVec2 ownSize = body.scale;
    const float dx = body.position.x - attack.position.x;
    const float dy = body.position.y - attack.position.y;
    const bool overlapX = (std::fabs(ownSize.x) + std::fabs(attackSize.x)) / 2.0f > std::fabs(dx);
    const bool overlapY = std::fabs(ownSize.y + attackSize.y) / 2.0f > std::fabs(dy);
    if (!overlapX || !overlapY)
        return false;

    TakeDamage(static_cast<float>(event->mDamage));

    const char* reaction = event->mReaction ? event->mReaction : "";
    if (mbGrounded)
    {
        mbAirAttackUsed = false;
        if (mActionId == ActionId::kFallDown && mActionMachine->mCurrent)
        {
            // Hit again while down: the knock-down starts over from where the fighter is now.
            mActionMachine->mCurrent->InternalEnter();
            mHitsInCombo += 1;
        }
        if (!mVulnerabilityMachine || mVulnerabilityMachine->mName != "Invincible")
        {
            mActionMachine->ChangeState(reaction);
            if (mSkeletonRenderable && mHitFlashShader)
                mSkeletonRenderable->mShaderProgram = mHitFlashShader;
        }
        if (std::strcmp(reaction, "Stunned") == 0 && mActionId == ActionId::kStunned)
            mActionMachine->ChangeState("GetHitHigh");
    }
    else
    {
        mActionMachine->ChangeState("FallDown");
        mHitsInCombo += 1;
    }

    if (mbTraining)
    {
        mbRefillRunning = true;
        mRefillTimer = 0.0f;
    }
    return false;
}

void Fighter::TakeDamage(float damage)
{
    EventSystem* events = GetInstance<EventSystem>();
    const Transform own = CurrentWorld();

    // The hit point leans towards the attacker's box; with no box to lean to (or the very same x) it leans the
    // way the fighter faces.
    float side = static_cast<float>(mFacing);
    if (mOpponent && mOpponentAttackBox)
    {
        const float boxX = mOpponent->AttackBoxWorld().position.x;
        if (boxX > own.position.x)
            side = 1.0f;
        else if (boxX < own.position.x)
            side = -1.0f;
    }
    const KRVec2 hitPoint(own.position.x + side * 75.0f, own.position.y + 150.0f);

    const bool blocked = mVulnerabilityMachine && mVulnerabilityMachine->mName == "Invincible";
    if (blocked)
    {
        damage *= 0.5f;
        BlockAttack block;
        block.mPosition = hitPoint;
        events->Trigger(block, nullptr);
    }
    if (mActionId == ActionId::kBlock)
        PlaySound(ActionId::kBlock);

    const float scaled = 4.0f / static_cast<float>(mHitsInCombo + 3) * damage;
    mHealth -= scaled;
    mDamageTaken += scaled;
    if (mOpponentHealth)
        *mOpponentHealth += scaled;

    if (mHealth <= 0.0f)
    {
        mbKnockedOut = true;
        PlayAnimation("Fall", true);
        if (mActionMachine)
            mActionMachine->ChangeState("FallDown");
    }

    if (CurrentStateName() == "Block" && mTransform)
        mTransform->mLocal.position.x -= static_cast<float>(mFacing) * kBlockSlide;

    SendHealthInfoEvent ownHealth;
    ownHealth.mHealth = mHealth;
    ownHealth.mTag = OwnTag();
    events->Trigger(ownHealth, nullptr);
    if (mOpponentHealth)
    {
        SendHealthInfoEvent otherHealth;
        otherHealth.mHealth = *mOpponentHealth;
        otherHealth.mTag = OtherTag();
        events->Trigger(otherHealth, nullptr);
    }

    if (!blocked)
    {
        ImpactEvent impact;
        impact.mbDefenderFacesRight = mFacing == 1;
        impact.mbFlag = true;
        impact.mHitPoint = hitPoint;
        impact.mStrength = scaled;
        events->Trigger(impact, nullptr);
    }
}

} // namespace KRO
