/*
 * Carries a character's profile look onto its fighter. CharacterState resolves the look through
 * LookOf once and keeps its address, then passes it to Enter after the common entry and to Lunge
 * before each common update.
 */
#include "Game/Fighters/KROCharacterStates.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROTransformComp.h"

#include <cstring>

namespace KRO::CharacterSteps
{

namespace
{

bool IsJumpPhase(const char* state)
{
    return std::strncmp(state, "Jump", 4) == 0;
}

} // namespace

CharacterFighter& Of(const FighterState& state)
{
    // Unchecked cast: these states must only run on a CharacterFighter.
    return static_cast<CharacterFighter&>(state.F());
}

const Characters::StateLook& LookOf(const CharacterFighter& f, const char* state)
{
    // Static because CharacterState stores the returned address beyond this call.
    static const Characters::StateLook kNone{""};
    const Characters::StateLook* look = f.Profile().Look(state);
    return look ? *look : kNone;
}

void Enter(CharacterFighter& f, const Characters::StateLook& look)
{
    if (look.mbBox)
        f.PlaceAttackBox(look.mBoxX, look.mBoxY, look.mBoxWidth, look.mBoxHeight);
    const char* animation = look.mAnimation;
    if (look.mAnimationLeft && f.mFacing != 1)
        animation = look.mAnimationLeft;
    // The jump phases keep the air-attack animation once one plays.
    if (animation && !(IsJumpPhase(look.mState) && f.mbAirAttackUsed))
        f.PlayAnimation(animation, look.mbLoop);
    // -1 means no repeat; 0 would count as an id.
    if (look.mRepeatSound >= 0)
        f.PlaySound(look.mRepeatSound);
    if (look.mExtraSound)
        f.PlaySoundFile(look.mExtraSound);
}

void Lunge(CharacterFighter& f, const Characters::StateLook& look, float timeInState)
{
    // A negative speed moves against the facing: the Cat's Kick, -3000 facing right with a 0.01
    // frame, shifts x by -30.
    if (look.mLungeUntil > 0.0f && timeInState < look.mLungeUntil && f.mTransform)
        f.mTransform->mLocal.position.x += static_cast<float>(f.mFacing) * look.mLungeSpeed * FrameTime();
}

float FrameTime()
{
    return static_cast<float>(GetInstance<FRC>()->mDt);
}

} // namespace KRO::CharacterSteps
