#pragma once
// The character layer of the action states: a character's state class (State_MafiaKick) derives
// CharacterState<State_Kick>, which runs the common body of KROFighterStates.h and then what the character's
// profile gives for that state (KROCharacterProfiles.h): on entering the attack box, the animation by facing
// (the jump phases keep the air attack's once one plays), the sound once more and a further sound; on each
// update the lunge, before the common update. The Idle state writes the profile's idle-break delay.
// CharacterBlock and CharacterStunned add the guard's hold and the stun's phases. A character overrides a
// state's steps where its profile cannot say them.
#include "Game/Fighters/KROCharacter.h"
#include "Game/Fighters/KROCharacterProfiles.h"
#include "Game/Fighters/KROFighterStates.h"

namespace KRO
{

namespace CharacterSteps
{

// The fighter a character state acts on.
CharacterFighter& Of(const FighterState& state);
// The profile's look of the state named `state` (an empty look when the profile has none).
const Characters::StateLook& LookOf(const CharacterFighter& f, const char* state);
// The entry steps of a look: box, animation, repeated and further sound.
void Enter(CharacterFighter& f, const Characters::StateLook& look);
// The lunge of a look while the time in state is below its end.
void Lunge(CharacterFighter& f, const Characters::StateLook& look, float timeInState);
// The unscaled frame time.
float FrameTime();

} // namespace CharacterSteps

template <class Common> class CharacterState : public Common
{
  public:
    void LogicEnter() override
    {
        Common::LogicEnter();
        CharacterSteps::Enter(C(), Look());
    }
    void LogicUpdate() override
    {
        CharacterSteps::Lunge(C(), Look(), this->mTimeInState);
        Common::LogicUpdate();
    }

  protected:
    CharacterFighter& C() const { return CharacterSteps::Of(*this); }
    const Characters::StateLook& Look() const
    {
        if (!mLook)
            mLook = &CharacterSteps::LookOf(C(), this->mName.c_str());
        return *mLook;
    }

  private:
    mutable const Characters::StateLook* mLook = nullptr;
};

// Idle: the common entry, then the profile's idle-break delay (when it gives one) and the animation.
template <class Common> class CharacterIdle : public CharacterState<Common>
{
  public:
    void LogicEnter() override
    {
        CharacterState<Common>::LogicEnter();
        CharacterFighter& f = this->C();
        if (f.Profile().mIdleBreakDelay > 0.0f)
            f.mStateDuration = f.Profile().mIdleBreakDelay;
    }
};

// Block: after its start, the hold animation each time the current one has played to its end.
template <class Common> class CharacterBlock : public CharacterState<Common>
{
  public:
    void LogicUpdate() override
    {
        CharacterState<Common>::LogicUpdate();
        CharacterFighter& f = this->C();
        const Characters::StateLook& look = this->Look();
        if (look.mHold && f.AnimationEnded())
            f.PlayAnimation(look.mHold, look.mbHoldLoop);
    }
};

// Stunned in three phases on frame time: the start animation, the hold once the "StunStart" length is over,
// the finish once the "Stun" length is over too (at time scale 1 the state ends before that).
template <class Common> class CharacterStunned : public CharacterState<Common>
{
  public:
    void LogicEnter() override
    {
        CharacterState<Common>::LogicEnter();
        CharacterFighter& f = this->C();
        mStunClock = 0.0f;
        mStartEnd = f.Duration("StunStart");
        mStunEnd = mStartEnd + f.Duration("Stun");
        mbHoldStarted = false;
        mbFinishStarted = false;
    }
    void LogicUpdate() override
    {
        CharacterFighter& f = this->C();
        const Characters::StateLook& look = this->Look();
        mStunClock += CharacterSteps::FrameTime();
        if (!mbHoldStarted && mStunClock > mStartEnd)
        {
            mbHoldStarted = true;
            if (look.mHold)
                f.PlayAnimation(look.mHold, true);
        }
        if (!mbFinishStarted && mStunClock > mStunEnd)
        {
            mbFinishStarted = true;
            if (look.mFinish)
                f.PlayAnimation(look.mFinish, true);
        }
        CharacterState<Common>::LogicUpdate();
    }
    float mStunClock = 0.0f;
    float mStartEnd = 0.0f;
    float mStunEnd = 0.0f;
    bool mbHoldStarted = false;
    bool mbFinishStarted = false;
};

} // namespace KRO
