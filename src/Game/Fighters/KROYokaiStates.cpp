/*
 * Adds to the common fighter states what differs for this character: a looped guard pose, a cancel
 * flag raised during four attacks and a single shift of one attack box. Each override runs the
 * common step first and its own change after it. The flag is kept on the fighter rather than in
 * the state, because Yokai::OnInputCompEvent reads it there.
 */
#include "Game/Fighters/KROYokaiStates.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROYokai.h"

#include <algorithm>
#include <cmath>

namespace KRO
{

namespace
{

// The cast is unchecked, so these states may only be installed in a Yokai, as Yokai::BuildStates
// does.
Yokai& YokaiOf(CharacterFighter& f)
{
    return static_cast<Yokai&>(f);
}

constexpr float kGuardLoopEnd = 0.8f;
constexpr float kGuardLoopStart = 0.34f;

spine::TrackEntry* Current(const Fighter& f)
{
    if (!f.mSkeleton || !f.mSkeleton->mAnimState)
        return nullptr;
    return f.mSkeleton->mAnimState->getCurrent(0);
}

} // namespace

float YokaiAnimationTime(const Fighter& f)
{
    const spine::TrackEntry* entry = Current(f);
    if (!entry)
        return -1.0f;
    const float start = entry->getAnimationStart();
    const float end = entry->getAnimationEnd();
    const float track = entry->getTrackTime();
    // With start 0, end 0.8 and track time 2.0, a looped entry gives 0.4 and one played once gives
    // 0.8. A loop of zero length returns its start, since fmod by zero is not a number.
    if (entry->getLoop())
        return end != start ? std::fmod(track, end - start) + start : start;
    return std::min(track + start, end);
}

void State_YokaiIdle::LogicEnter()
{
    CharacterIdle<State_Idle>::LogicEnter();
    YokaiOf(C()).mbCancelWindow = false;
}

void State_YokaiBlock::LogicUpdate()
{
    CharacterState<State_Block>::LogicUpdate();
    // Without an entry the time is -1, which fails this test, so Current is not null when it is
    // used below.
    if (YokaiAnimationTime(C()) > kGuardLoopEnd)
        Current(C())->setTrackTime(kGuardLoopStart);
}

template <class Common> void YokaiCancelWindow<Common>::LogicEnter()
{
    CharacterState<Common>::LogicEnter();
    YokaiOf(this->C()).mbCancelWindow = false;
}

template <class Common> void YokaiCancelWindow<Common>::LogicUpdate()
{
    CharacterState<Common>::LogicUpdate();
    Yokai& yokai = YokaiOf(this->C());
    // For a duration of 0.8 the flag goes up at the first update past 0.2.
    if (this->mTimeInState > yokai.mStateDuration / 4.0f)
        yokai.mbCancelWindow = true;
}

template <class Common> void YokaiCancelWindow<Common>::LogicExit()
{
    CharacterState<Common>::LogicExit();
    YokaiOf(this->C()).mbCancelWindow = false;
}

// The template's bodies are in this source file, so an attack that derives from it elsewhere needs
// its instantiation here to link.
template class YokaiCancelWindow<State_Horizontal>;
template class YokaiCancelWindow<State_Vertical>;
template class YokaiCancelWindow<State_Special_1>;
template class YokaiCancelWindow<State_Special_2>;

void State_YokaiSpecial_1::LogicEnter()
{
    YokaiCancelWindow<State_Special_1>::LogicEnter();
    CharacterFighter& f = C();
    // A frame time of 0.016 shifts the box by 24 units towards negative local x.
    if (f.mAttackBoxTransform)
        f.mAttackBoxTransform->mLocal.position.x -= 1500.0f * CharacterSteps::FrameTime();
}

} // namespace KRO
