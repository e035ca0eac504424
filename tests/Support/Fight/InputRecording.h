#pragma once
// Both players' raw input, frame by frame: which of each player's eight keys are down and the buttons and left
// stick of each player's own pad. Played back through the frame driver, it writes the key table and the
// scripted pads before Input::Update exactly as they stood when it was recorded, together with the random
// seed the run started from, so a recorded fight can be played again.
#include <cstdint>
#include <vector>

namespace KRO
{
class Input;
}

namespace KROTest::Fight
{

class ScriptedPads;

// One player's input in one frame.
struct PlayerInput
{
    std::uint8_t mKeys = 0; // bit i: the player's key of InputComp slot i is down
    std::uint16_t mPadButtons = 0;
    std::int16_t mStickX = 0;
    std::int16_t mStickY = 0;
    bool operator==(const PlayerInput&) const = default;
};

struct FrameInput
{
    PlayerInput mPlayers[2];
    bool operator==(const FrameInput&) const = default;
};

struct InputRecording
{
    // Writes frame `frame`'s input (nothing held past the end) into the key table and the pads; both pads
    // count as connected.
    void Apply(int frame, KRO::Input& input, ScriptedPads& pads) const;
    // Reads the current key table and pads back into one frame's input.
    static FrameInput Read(const KRO::Input& input, const ScriptedPads& pads);

    std::uint32_t mSeed = 0;
    std::vector<FrameInput> mFrames;
};

} // namespace KROTest::Fight
