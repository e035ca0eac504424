/*
 * Converts between the live input (key table and scripted pads) and one stored FrameInput, in both
 * directions. Apply turns a frame's bits into key values and pad fields, and Read folds the live
 * values back into bits. Both find a player's keys through KeysOf, so a bit stands for the same
 * slot either way.
 */
#include "Fight/InputRecording.h"

#include "Engine/Platform/KROInput.h"
#include "Fight/FrameDriver.h"
#include "Game/Fighters/KROInputComp.h"

namespace KROTest::Fight
{

using namespace KRO;

namespace
{

const int* KeysOf(int player)
{
    return player == 0 ? InputComp::kPlayer1Keys : InputComp::kPlayer2Keys;
}

} // namespace

void InputRecording::Apply(int frame, Input& input, ScriptedPads& pads) const
{
    // A negative frame or one past the end plays this empty input, which releases both players'
    // keys and centres the sticks instead of leaving the last frame held.
    const FrameInput none{};
    const FrameInput& in =
        frame >= 0 && static_cast<size_t>(frame) < mFrames.size() ? mFrames[static_cast<size_t>(frame)] : none;
    for (int player = 0; player < 2; ++player)
    {
        const PlayerInput& p = in.mPlayers[player];
        const int* keys = KeysOf(player);
        // As the window's handler files key messages: 1 when a key goes down, 0 when it goes up, a held key
        // left as Input::Update made it.
        for (int slot = 0; slot < InputComp::kSlotCount; ++slot)
        {
            uint8_t& key = input.mKeys[keys[slot]];
            const bool down = (p.mKeys >> slot) & 1u;
            if (!down)
                key = 0;
            else if (key == 0)
                key = 1;
        }
        pads.mbConnected[player] = true;
        pads.mPads[player].wButtons = p.mPadButtons;
        pads.mPads[player].sThumbLX = p.mStickX;
        pads.mPads[player].sThumbLY = p.mStickY;
    }
}

FrameInput InputRecording::Read(const Input& input, const ScriptedPads& pads)
{
    FrameInput out;
    for (int player = 0; player < 2; ++player)
    {
        PlayerInput& p = out.mPlayers[player];
        const int* keys = KeysOf(player);
        // Any nonzero value counts as down, so a fresh press and a held key give the same bit;
        // slots 0 and 2 down give 1 + 4 = 5.
        for (int slot = 0; slot < InputComp::kSlotCount; ++slot)
            if (input.mKeys[keys[slot]] != 0)
                p.mKeys = static_cast<std::uint8_t>(p.mKeys | (1u << slot));
        p.mPadButtons = pads.mPads[player].wButtons;
        p.mStickX = pads.mPads[player].sThumbLX;
        p.mStickY = pads.mPads[player].sThumbLY;
    }
    return out;
}

} // namespace KROTest::Fight
