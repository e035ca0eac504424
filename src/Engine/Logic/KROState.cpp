#include "Engine/Logic/KROState.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"

namespace KRO::Logic
{

void State::InternalEnter()
{
    mTimeInState = 0.0f;
    LogicEnter();
}

void State::InternalUpdate()
{
    if (mbCountTime)
    {
        const FRC* frc = GetInstance<FRC>();
        // The product is taken in double precision, as the frame time is measured.
        mTimeInState += static_cast<float>(static_cast<double>(frc->mTimeScale) * frc->mDt);
    }
    LogicUpdate();
}

void State::InternalExit()
{
    LogicExit();
}

} // namespace KRO::Logic
