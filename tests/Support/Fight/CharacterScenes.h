#pragma once
// Fight scenes with the four characters: a pairing of any two of them on the harness's two-fighter scene,
// each optionally with a control component (InputComp or a computer opponent) placed before its fighter block,
// and the characters' skeletons, either made in memory from the fighter data's names or read from the game's
// generated data without a GL context.
#include <string>

namespace KROTest::Fight
{

// The harness's two-fighter scene (TwoFighterScene) with `player1Type` and `player2Type` as the fighters;
// `player1Comp` / `player2Comp` (empty for none) are added before the fighter block of their object.
std::string CharacterPairScene(const std::string& player1Type, const std::string& player2Type,
                               const std::string& player1Comp = "", const std::string& player2Comp = "");
// Every character's in-memory skeleton (CharacterSkeleton, each animation `length` long) under the resource
// name its profile gives, and the effects skeleton.
void RegisterCharacterSkeletons(float length = 0.5f);
// The generated skeleton `resourceName` ("mafia skeleton.spinedata") read from data/Atlas with its atlas, its
// pages left without textures. False when it is missing or unreadable.
bool RegisterDataSkeleton(const std::string& resourceName);
// The four characters' generated skeletons and the effects skeleton; false when one failed.
bool RegisterDataSkeletons();

} // namespace KROTest::Fight
