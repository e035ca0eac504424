#include "Game/Fighters/KROInputComp.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"

#include <cstdio>

namespace KRO
{

const int InputComp::kPlayer1Keys[kSlotCount] = {'W', 'S', 'A', 'D', kVkShift, 'F', 'G', 'R'};
const int InputComp::kPlayer2Keys[kSlotCount] = {kVkUp, kVkDown, kVkLeft, kVkRight, kVkOemPeriod, 'J', 'L', 'I'};
const int InputComp::kPadMasks[kSlotCount] = {
    XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_RIGHT,
    XINPUT_GAMEPAD_A,       XINPUT_GAMEPAD_X,         XINPUT_GAMEPAD_B,         XINPUT_GAMEPAD_Y,
};

namespace
{

constexpr float kStickThreshold = 0.5f;
constexpr size_t kBufferSize = 3;

// The characters whose release clocks and facing the component follows, in the order they are looked for.
constexpr const char* kCharacterTypes[] = {"Yokai", "Moth", "Cat", "Mafia"};

} // namespace

InputComp::~InputComp()
{
    InputComp::OnDestroy();
}

void InputComp::OnCreate()
{
    if (!mbSubscribed)
    {
        GetInstance<EventSystem>()->Subscribe<InputComp, InputEvent>(nullptr, this, &InputComp::OnInputEvent);
        mbSubscribed = true;
    }
    if (mOwner && mOwner->mTag == "Player2")
        mbIsPlayer1 = false;
    mbPadActive = false;
    FillSlots();
    mSpareSlots[0] = mSpareSlots[1] = 0;

    mWatchList.clear();
    mWatchList.insert(mWatchList.end(), mSlots, mSlots + kSlotCount);
    mWatchList.insert(mWatchList.end(), mSpareSlots, mSpareSlots + 2);

    mSpecials.clear();
    mSpecials.push_back({{mSlots[kDown], mSlots[kRight], mSlots[kKick]}, "Special1"});
    mSpecials.push_back({{mSlots[kLeft], mSlots[kRight], mSlots[kVertical]}, "Special2"});
}

void InputComp::LateInitialize()
{
    if (mOwner)
    {
        for (const char* type : kCharacterTypes)
        {
            auto* fighter = dynamic_cast<Fighter*>(mOwner->GetComp(type));
            if (!fighter)
                continue;
            mLeftClock = &fighter->mLeftClock;
            mRightClock = &fighter->mRightClock;
            mFacing = &fighter->mFacing;
        }
    }
    mbPadActive = false;
}

void InputComp::OnDestroy()
{
    if (!mbSubscribed)
        return;
    // At exit the event system may be gone already; it must not be made anew for this.
    if (EventSystem* events = FindInstance<EventSystem>())
        events->Unsubscribe<InputComp, InputEvent>(nullptr, this, &InputComp::OnInputEvent);
    mbSubscribed = false;
}

void InputComp::Update()
{
    UpdateSequence();
    MatchSpecials();
    FillSlots();
    if (!IsLinked())
        return;
    if (*mFacing == 1)
        BuildSpecials(mSlots[kLeft], mSlots[kRight]);
    else if (*mFacing == -1)
        BuildSpecials(mSlots[kRight], mSlots[kLeft]);
}

bool InputComp::OnInputEvent(InputEvent*)
{
    if (GetInstance<MainEngine>()->mbPaused || GetInstance<Input>()->mbLocked)
        return false;

    const bool rightReleased = RightReleased();
    const bool leftReleased = LeftReleased();
    if (IsLinked())
    {
        if (rightReleased)
            *mRightClock = 0.0f;
        if (leftReleased)
            *mLeftClock = 0.0f;
    }

    if (KeyHeld(mSlots[kBlock]) || PadHeld(XINPUT_GAMEPAD_A))
    {
        Raise("Block");
        return false;
    }
    if (KeyPressed(mSlots[kJump]) || PadPressed(XINPUT_GAMEPAD_DPAD_UP) ||
        (StickY() > kStickThreshold && PrevStickY() < kStickThreshold))
    {
        Raise("JumpU");
        return false;
    }
    if (KeyPressed(mSlots[kKick]) || PadPressed(XINPUT_GAMEPAD_X))
    {
        Raise("Kick");
        return false;
    }
    if (KeyPressed(mSlots[kHorizontal]) || PadPressed(XINPUT_GAMEPAD_B))
    {
        Raise("Horizontal");
        return false;
    }
    if (KeyPressed(mSlots[kVertical]) || PadPressed(XINPUT_GAMEPAD_Y))
    {
        Raise("Vertical");
        return false;
    }
    if (KeyHeld(mSlots[kRight]) && KeyHeld(mSlots[kLeft]))
    {
        Raise("Idle");
        return false;
    }
    // Left and Right are -x and +x whatever the facing; the fighter reads them as forward or back.
    const bool leftHeld = KeyHeld(mSlots[kLeft]) || PadHeld(XINPUT_GAMEPAD_DPAD_LEFT) || StickX() < -kStickThreshold;
    if (leftHeld && IsLinked())
    {
        const bool dash = *mLeftClock > kDashWindowOpen && *mLeftClock < kDashWindowClose;
        Raise(dash ? "DashB" : "WalkB");
        return false;
    }
    const bool rightHeld = KeyHeld(mSlots[kRight]) || PadHeld(XINPUT_GAMEPAD_DPAD_RIGHT) || StickX() > kStickThreshold;
    if (rightHeld && IsLinked())
    {
        const bool dash = *mRightClock > kDashWindowOpen && *mRightClock < kDashWindowClose;
        Raise(dash ? "DashF" : "WalkF");
        return false;
    }
    if (KeyReleased(mSlots[kBlock]) || PadReleased(XINPUT_GAMEPAD_A))
    {
        Raise("Idle");
        return false;
    }

    if (rightReleased)
        Raise("Idle");
    if (leftReleased)
        Raise("Idle");
    return false;
}

void InputComp::UpdateSequence()
{
    const Input* input = GetInstance<Input>();
    if (input->mbAnyKeyDown)
        mbPadActive = false;
    // Only the own pad makes the pad the device: the other player's presses would otherwise silence this
    // player's keyboard for a frame at a time, losing presses and releases (a walk that never ends).
    if (OwnPadButtonPressed())
        mbPadActive = true;

    if (mSequenceStopwatch.GetElapsed() >= kSequenceWindow && !mSequenceBuffer.empty())
    {
        mSequenceBuffer.clear();
        mSequenceStopwatch.Reset();
    }

    for (int code : mWatchList)
        if (code >= 0 && code <= 255 && input->mKeys[code] == 2)
            Push(code);

    // Only the own pad: the other player's pad must never feed this player's specials.
    const unsigned pad = OwnPad();
    if (PadPressed(XINPUT_GAMEPAD_DPAD_RIGHT) || StickPushed(pad, 0))
        Push(mSlots[kRight]);
    if (PadPressed(XINPUT_GAMEPAD_DPAD_LEFT) || StickPushed(pad, 1))
        Push(mSlots[kLeft]);
    if (PadPressed(XINPUT_GAMEPAD_DPAD_DOWN) || StickPushed(pad, 3))
        Push(mSlots[kDown]);
    if (PadPressed(XINPUT_GAMEPAD_X))
        Push(mSlots[kKick]);
    if (PadPressed(XINPUT_GAMEPAD_Y))
        Push(mSlots[kVertical]);

    // A developer's trace; at thousands of frames a second it would drown a terminal in play.
    if (gEditorMode && !mSequenceBuffer.empty())
        PrintBuffer();
}

void InputComp::MatchSpecials()
{
    if (mSequenceBuffer.size() != kBufferSize)
        return;
    for (const SpecialMove& special : mSpecials)
    {
        if (special.mSequence != mSequenceBuffer)
            continue;
        const std::string name = special.mName; // Raise may reach code that rebuilds the list
        mSequenceBuffer.clear();
        mSequenceStopwatch.Reset();
        Raise(name.c_str());
        return;
    }
}

void InputComp::FillSlots()
{
    const int* set = mbPadActive ? kPadMasks : (mbIsPlayer1 ? kPlayer1Keys : kPlayer2Keys);
    for (int i = 0; i < kSlotCount; ++i)
        mSlots[i] = set[i];
}

void InputComp::BuildSpecials(int back, int forward)
{
    if (mSpecials.size() < 2)
        mSpecials.resize(2);
    mSpecials[0] = {{mSlots[kDown], forward, mSlots[kKick]}, "Special1"};
    mSpecials[1] = {{back, forward, mSlots[kVertical]}, "Special2"};
}

void InputComp::Raise(const char* action)
{
    InputCompEvent event(mbIsPlayer1, action);
    GetInstance<EventSystem>()->Trigger(event, this);
}

void InputComp::Push(int code)
{
    if (mSequenceBuffer.size() >= kBufferSize)
        mSequenceBuffer.erase(mSequenceBuffer.begin());
    // The window opens with the first press, so a special started after a long pause still counts.
    if (mSequenceBuffer.empty())
        mSequenceStopwatch.Reset();
    mSequenceBuffer.push_back(code);
}

void InputComp::PrintBuffer() const
{
    for (int code : mSequenceBuffer)
        std::printf("%d, ", code);
    std::printf("\n");
}

bool InputComp::KeyHeld(int code) const
{
    return !mbPadActive && code >= 0 && code <= 255 && GetInstance<Input>()->mKeys[code] != 0;
}

bool InputComp::KeyPressed(int code) const
{
    return !mbPadActive && code >= 0 && code <= 255 && GetInstance<Input>()->mKeys[code] == 2;
}

bool InputComp::KeyReleased(int code) const
{
    return !mbPadActive && code >= 0 && code <= 255 && GetInstance<Input>()->mReleasedKeys[code] != 0;
}

bool InputComp::PadHeld(unsigned mask) const
{
    const GamepadState& pad = gGamepads[OwnPad()];
    return pad.mbConnected && (pad.mGamepad.wButtons & mask) != 0;
}

bool InputComp::PadPressed(unsigned mask) const
{
    const unsigned own = OwnPad();
    return gGamepads[own].mbConnected && (gGamepads[own].mGamepad.wButtons & mask) != 0 &&
           (gPrevGamepads[own].mGamepad.wButtons & mask) == 0;
}

bool InputComp::OwnPadButtonPressed() const
{
    for (unsigned mask : kPadButtonMasks)
        if (PadPressed(mask))
            return true;
    return false;
}

bool InputComp::PadReleased(unsigned mask) const
{
    const unsigned own = OwnPad();
    return gGamepads[own].mbConnected && (gGamepads[own].mGamepad.wButtons & mask) == 0 &&
           (gPrevGamepads[own].mGamepad.wButtons & mask) != 0;
}

float InputComp::StickX() const
{
    const GamepadState& pad = gGamepads[OwnPad()];
    return pad.mbConnected ? pad.mLeftStick.x : 0.0f;
}

float InputComp::PrevStickX() const
{
    return gGamepads[OwnPad()].mbConnected ? gPrevGamepads[OwnPad()].mLeftStick.x : 0.0f;
}

float InputComp::StickY() const
{
    const GamepadState& pad = gGamepads[OwnPad()];
    return pad.mbConnected ? pad.mLeftStick.y : 0.0f;
}

float InputComp::PrevStickY() const
{
    return gGamepads[OwnPad()].mbConnected ? gPrevGamepads[OwnPad()].mLeftStick.y : 0.0f;
}

bool InputComp::RightReleased() const
{
    // The stick counts as let go of +x while it lies below the threshold and moves back towards -x.
    return KeyReleased(mSlots[kRight]) || PadReleased(XINPUT_GAMEPAD_DPAD_RIGHT) ||
           (gGamepads[OwnPad()].mbConnected && StickX() < kStickThreshold && StickX() < PrevStickX());
}

bool InputComp::LeftReleased() const
{
    // The mirror of RightReleased: above -threshold and moving back towards +x. A stick let go of -x in one
    // poll still counts, so a walk back always ends.
    return KeyReleased(mSlots[kLeft]) || PadReleased(XINPUT_GAMEPAD_DPAD_LEFT) ||
           (gGamepads[OwnPad()].mbConnected && StickX() > -kStickThreshold && StickX() > PrevStickX());
}

} // namespace KRO
