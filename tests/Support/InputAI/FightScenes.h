#pragma once
// Fight scenes for the input and computer-opponent tests, built on the fight harness's two-fighter scene:
// the first player's object gets an InputComp, the second either an InputComp too or a computer opponent.
#include <map>
#include <string>

namespace KROTest::InputAI
{

// The harness's scene of two `fighterType` fighters (over the skeleton resource `skeleton`) with InputComp on
// Player1 and, on Player2, the component `player2Comp` ("InputComp", "YokaiAIComp", ...; empty for none), each
// placed before the fighter block, as in the fighters' archetypes.
std::string PlayerScene(const std::string& player2Comp, const std::string& fighterType = "TestFighter",
                        const std::string& skeleton = "test fighter.spinedata");

} // namespace KROTest::InputAI
