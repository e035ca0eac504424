#pragma once
// Spawner: puts the two fighters of a fight scene into the world when its object is created. It reads the
// players' choices from the settings ("Player1", "Player2", "Player1Skin", "Player2Skin", "GameMode"), makes
// one object per player from the character's archetype, names and tags them "Player1" and "Player2", gives
// Player 2 a computer opponent in the single-player modes, places both, picks their skins (with the mirror
// rule for a same-character, same-skin match) and starts their idle animation. The match flow reads the two
// character indices from it.
//
// It acts once, in its OnCreate, while its scene is being initialised: it starts each fighter exactly once
// itself (the space's pass does not reach objects attached during it), and the fighters get their late start
// with the rest of the scene, after the match flow's OnCreate. Fighters already present in any space (placed
// in the scene file) suppress everything: no AI, positions or skins are applied to them.
//
// Block: LogicComp's "Brain" only. Main thread only.
#include "Engine/Logic/KROLogicComp.h"

#include <string>

namespace KRO
{

class GameObject;

class Spawner : public LogicComp
{
    KRO_RTTI(Spawner, LogicComp)
  public:
    Spawner() = default;
    ~Spawner() override = default;

    // Reads the four choices, then SpawnFighters.
    void OnCreate() override;

    void SpawnFighters();
    // A new, not yet started object from the character's archetype, attached to the spawner's space. With AI
    // its InputComp is removed and the character's computer opponent added (none outside 0 to 3).
    GameObject* SpawnFighter(int character, bool withAI);

    // The archetype name of a character index ("Yokai" outside 0 to 3).
    static const char* ArchetypeName(int character);
    // The skins the two players get: the mirror rule for the same character with the same skin number,
    // else each player's own choice. An empty name sets no skin.
    static void ChooseSkins(int character1, int skin1, int character2, int skin2, std::string& out1, std::string& out2);

    int mPlayer1Character = 0;
    int mPlayer2Character = 0;
    int mPlayer1Skin = 0;
    int mPlayer2Skin = 0;
    GameObject* mPlayer1 = nullptr;
    GameObject* mPlayer2 = nullptr;
};

} // namespace KRO
