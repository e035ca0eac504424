#pragma once
// The two switches of the fight that the training menu's toggle-AI button throws from outside: the computer
// opponent's inactive flag and the match flow's saved copy of it (which the match's "GameLoop" state hands
// back to the opponent when it is entered). The classes that own those flags install the setters when they
// are registered; until a setter is installed the button leaves that switch alone.
#include <functional>

namespace KRO
{

class IComp;

namespace MatchSwitches
{

// Sets the inactive flag of a computer-opponent component (a component whose type derives from "AIComp").
extern std::function<void(IComp* ai, bool inactive)> gSetAIInactive;
// Sets the saved AI freeze flag of the match flow component ("InGameStatesManager").
extern std::function<void(IComp* matchFlow, bool frozen)> gSetSavedAIFreeze;

} // namespace MatchSwitches
} // namespace KRO
