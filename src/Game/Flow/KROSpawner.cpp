/*
 * Turns the character, skin and mode settings into two ready fighters, in one pass run from
 * OnCreate. SpawnFighters makes both objects through SpawnFighter, which swaps the input component
 * for an AI while the object is still unstarted, then initialises, places and dresses them. The
 * order matters: components must be settled before Initialize, and skins depend on both players'
 * choices, so ChooseSkins runs after both spawns have succeeded. A null from either spawn ends the
 * pass early.
 */
#include "Game/Flow/KROSpawner.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/AI/KROAIComp.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROInputComp.h"

namespace KRO
{

namespace
{

bool AnySpaceHoldsTag(const char* tag)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (FindByTag(tag, space))
            return true;
    return false;
}

void Place(GameObject* fighter, float x)
{
    if (auto* transform = fighter->GetComp<TransformComp>())
    {
        transform->mLocal.position.x = x;
        transform->UpdateWorld();
    }
}

// The skin goes on before the setup pose because in Spine the slots take their attachments from
// the current skin when the pose is reset; the other way round, slots could keep showing the
// earlier skin's parts or nothing. A fighter without a skeleton component is left alone, and a
// missing "Idle" leaves the current animation as it is.
void StartIdle(GameObject* fighter, const std::string& skin)
{
    auto* skeleton = fighter->GetComp<SkeletonAnimComp>();
    if (!skeleton)
        return;
    // Skeletons open on an empty "default" skin: the fighter shows nothing until one of its own is set.
    if (!skin.empty())
        skeleton->SetSkin(skin.c_str());
    if (skeleton->mSkeleton)
        skeleton->mSkeleton->setToSetupPose();
    if (skeleton->mAnimState)
        if (spine::Animation* idle = skeleton->FindAnimation("Idle"))
            skeleton->mAnimState->setAnimation(0, idle, true);
}

} // namespace

const char* Spawner::ArchetypeName(int character)
{
    switch (character)
    {
    case 1:
        return "Moth";
    case 2:
        return "CatKeeper";
    case 3:
        return "Mafia";
    default:
        return "Yokai";
    }
}

// Character 2 with skin 1 on both sides gives "CORRUPTED" and "NEUTRAL", while characters 0 and 2
// with skin 1 both get "CORRUPTED". In a mirror match with a skin number other than 0 or 1 both
// names stay empty, so StartIdle sets no skin; outside it such a number falls back to "NEUTRAL".
void Spawner::ChooseSkins(int character1, int skin1, int character2, int skin2, std::string& out1, std::string& out2)
{
    out1.clear();
    out2.clear();
    if (character1 == character2 && skin1 == skin2)
    {
        // Two of the same fighter in the same colours could not be told apart: the second takes the other skin.
        if (skin1 == 1)
        {
            out1 = "CORRUPTED";
            out2 = "NEUTRAL";
        }
        else if (skin1 == 0)
        {
            out1 = "NEUTRAL";
            out2 = "CORRUPTED";
        }
        return;
    }
    out1 = skin1 == 1 ? "CORRUPTED" : "NEUTRAL";
    out2 = skin2 == 1 ? "CORRUPTED" : "NEUTRAL";
}

void Spawner::OnCreate()
{
    const json& settings = GetInstance<MainEngine>()->mSettings;
    mPlayer1Character = ReadSettingInt(settings, "Player1", 0);
    mPlayer2Character = ReadSettingInt(settings, "Player2", 0);
    mPlayer1Skin = ReadSettingInt(settings, "Player1Skin", 0);
    mPlayer2Skin = ReadSettingInt(settings, "Player2Skin", 0);
    SpawnFighters();
}

void Spawner::SpawnFighters()
{
    if (AnySpaceHoldsTag("Player1") || AnySpaceHoldsTag("Player2"))
        return;
    // The default of -1 lies outside 1 to 3, so without a stored mode Player 2 keeps its
    // InputComp.
    const int mode = ReadSettingInt(GetInstance<MainEngine>()->mSettings, "GameMode", -1);

    mPlayer1 = SpawnFighter(mPlayer1Character, false);
    if (!mPlayer1)
        return;
    mPlayer1->mTag = "Player1";
    mPlayer1->mName = "Player1";

    mPlayer2 = SpawnFighter(mPlayer2Character, mode >= 1 && mode <= 3);
    if (!mPlayer2)
        return;
    if (mode == 3)
        if (auto* ai = mPlayer2->GetComp<AIComp>(true))
            ai->mbInactive = false; // the match flow freezes it again at its late start
    mPlayer2->mTag = "Player2";
    mPlayer2->mName = "Player2";

    mPlayer1->Initialize();
    mPlayer2->Initialize();
    Place(mPlayer1, -600.0f);
    Place(mPlayer2, 500.0f);
    mPlayer1->mbSave = false;
    mPlayer2->mbSave = false;

    std::string skin1, skin2;
    ChooseSkins(mPlayer1Character, mPlayer1Skin, mPlayer2Character, mPlayer2Skin, skin1, skin2);
    StartIdle(mPlayer1, skin1);
    StartIdle(mPlayer2, skin2);
}

GameObject* Spawner::SpawnFighter(int character, bool withAI)
{
    GameObject* space = mOwner ? mOwner->mSpace : nullptr;
    if (!space)
        return nullptr;
    GameObject* fighter = InstantiateArchetype(ArchetypeName(character), space, true, ArchetypeStart::DoNotStart);
    if (!fighter || !withAI)
        return fighter;
    // Not started yet, so removing the input component has nothing to shut down.
    if (IComp* input = fighter->GetComp<InputComp>())
        fighter->RemoveComp(input);
    switch (character)
    {
    case 0:
        fighter->AddComp<YokaiAIComp>();
        break;
    case 1:
        fighter->AddComp<MothAIComp>();
        break;
    case 2:
        // Not in the start-up registration list: the factory learns it at this first typed create.
        fighter->AddComp<CatAIComp>();
        break;
    case 3:
        fighter->AddComp<MafiaAIComp>();
        break;
    default:
        break;
    }
    return fighter;
}

} // namespace KRO
