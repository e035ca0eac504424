/*
 * Implements the Moth's own state steps: the slash, the first special and the dashes that lead
 * into the slash. The dash and the slash communicate through the Moth's mQueuedFollowUp, which the
 * command handler fills.
 */
#include "Game/Fighters/KROMothStates.h"

#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROMoth.h"

namespace KRO
{

namespace
{

Moth& MothOf(CharacterFighter& f)
{
    // The cast is unchecked, so these states may only be installed on a Moth.
    return static_cast<Moth&>(f);
}

} // namespace

void State_MothHorizontal::LogicEnter()
{
    CharacterState<State_Horizontal>::LogicEnter();
    MothOf(C()).mQueuedFollowUp.clear();
}

void State_MothHorizontal::LogicUpdate()
{
    CharacterState<State_Horizontal>::LogicUpdate();
    CharacterFighter& f = C();
    // Velocity is rewritten after the common update on every pass, so the slide overrides any x
    // speed set there.
    if (f.mRigidBody)
        f.mRigidBody->mVelocity.x = static_cast<float>(f.mFacing) * f.mHorizontalTranslation;
}

void State_MothSpecial_1::LogicEnter()
{
    CharacterFighter& f = C();
    f.PlayAnimation("Atk_special1", true);
    f.SpawnProjectile("MothBullet", KRVec3(200.0f, 150.0f, 3.0f), f.mbIsPlayer1);
    // This calls State_Special_1 directly and bypasses the CharacterState wrapper's entry, so
    // animation and sound are handled here.
    State_Special_1::LogicEnter();
    f.PlaySound(ActionId::kSpecial1);
}

void State_MothSpecial_1::LogicUpdate()
{
    CharacterState<State_Special_1>::LogicUpdate();
    CharacterFighter& f = C();
    // With facing 1 and a frame time of 0.016, the box moves 32 units towards -x.
    if (f.mAttackBoxTransform)
        f.mAttackBoxTransform->mLocal.position.x -=
            static_cast<float>(f.mFacing) * 2000.0f * CharacterSteps::FrameTime();
}

template <class Common> void MothDash<Common>::LogicUpdate()
{
    CharacterState<Common>::LogicUpdate();
    Moth& moth = MothOf(this->C());
    // The comparison is strict: a duration of 0.4 lets the follow-up through only after 0.2.
    if (this->mTimeInState > moth.mStateDuration / 2.0f && !moth.mQueuedFollowUp.empty())
    {
        // A name that is no state of the machine asks for nothing; the queue is spent all the same.
        if (this->mMachine && this->mMachine->GetState(moth.mQueuedFollowUp))
            this->mMachine->ChangeState(moth.mQueuedFollowUp);
        moth.mQueuedFollowUp.clear();
    }
}

// The template's body is visible only in this source file, so both dashes used by the header must
// be instantiated here to link.
template class MothDash<State_DashF>;
template class MothDash<State_DashB>;

} // namespace KRO
