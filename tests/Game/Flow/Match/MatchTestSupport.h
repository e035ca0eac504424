#pragma once
// What the match tests share: the four fighters' skeletons and the match's own skeletons read from the
// generated data, the settings a match reads, and a small fight scene with a spawner (and, when asked, the
// match flow) in the space "Main".
#include <string>

namespace KRO
{
class GameObject;
}

namespace KROTest::Match
{

// Registers the skeleton importer and reads the fighters', the life bar's and the announcer's skeletons.
void ProvideMatchSkeletons();
// Sets "Player1", "Player2", "Player1Skin", "Player2Skin" and "GameMode" in the settings document.
void SetMatchSettings(int player1, int player2, int skin1, int skin2, int gameMode);
// A scene named `sceneName`: space "Main" with a floor tagged "Floor", walls, an object tagged "Spawner"
// with the spawner, then `mainExtra` objects; space "Space 5" with `uiExtra` objects. Extras are JSON object
// blocks, comma separated.
std::string SpawnerScene(const std::string& mainExtra = "", const std::string& uiExtra = "",
                         const std::string& sceneName = "MatchTest");
// The skin the object's skeleton wears now; empty when none.
std::string SkinOf(KRO::GameObject* object);

} // namespace KROTest::Match
