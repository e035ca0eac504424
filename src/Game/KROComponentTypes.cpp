/*
 * Fills the shared Factory with one creator per listed component type, so that scene and archetype
 * data can be turned into components. It is a single run of Register calls, and their sequence is
 * itself data: the editor's list and the type lookup for scene blocks both follow it. The function
 * must therefore run before a scene or archetype is read. It keeps no state of its own; what it
 * changes lives in the Factory singleton.
 */
#include "Game/KROComponentTypes.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/AI/KROAIComp.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROBullet.h"
#include "Game/Fighters/KROCameraController.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROFrameFreeze.h"
#include "Game/Fighters/KROInputComp.h"
#include "Game/Fighters/KROMafia.h"
#include "Game/Fighters/KROMoth.h"
#include "Game/Fighters/KROVFX.h"
#include "Game/Fighters/KROVFXManager.h"
#include "Game/Fighters/KROYokai.h"
#include "Game/Flow/KROCharacterSeletManager.h"
#include "Game/Flow/KROCreditsManager.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROGameIntroManager.h"
#include "Game/Flow/KROInGameStatesManager.h"
#include "Game/Flow/KROInitGameMode.h"
#include "Game/Flow/KROInvitationBox.h"
#include "Game/Flow/KROMapSeletManager.h"
#include "Game/Flow/KROSingleCharacterSeletManager.h"
#include "Game/Flow/KROSpawner.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROLifeBar.h"
#include "Game/UI/KROPanelButtons.h"
#include "Game/UI/KROPickButtons.h"
#include "Game/UI/KROSceneButtons.h"
#include "Game/UI/KROSettingsButtons.h"
#include "Game/UI/KROSimpleAnimatedObj.h"
#include "Game/UI/KROSlider.h"
#include "Game/UI/KROSliderButton.h"

namespace KRO
{

// A new component type needs its header included above and one Register line here. A line inserted
// in the middle shifts the types after it, while one added at the end leaves the existing order
// alone.
void RegisterComponentTypes()
{
    // The game's order. The fighters', menus' and screens' components join this list at their places,
    // marked below, once their classes exist.
    Factory* factory = GetInstance<Factory>();
    factory->Register<IComp>();
    factory->Register<LogicComp>();
    factory->Register<TransformComp>();
    factory->Register<Renderable>();
    factory->Register<Camera>();
    factory->Register<Collider>();
    factory->Register<RigidBody>();
    factory->Register<CameraController>();
    factory->Register<ParticleEmitter>();
    // The characters follow Fighter as Yokai, Mafia, Moth, Cat. The story's fights run Yokai,
    // Moth, Mafia, Cat, so neither order can be derived from the other.
    factory->Register<Fighter>();
    factory->Register<Yokai>();
    factory->Register<Mafia>();
    factory->Register<Moth>();
    factory->Register<Cat>();
    // Button::LateInitialize adds an AudioComp to a button object that has none, so a scene file
    // need not list one for its buttons.
    factory->Register<AudioComp>();
    factory->Register<TextRenderable>();
    factory->Register<LangText>();
    factory->Register<InputComp>();
    factory->Register<Bullet>();
    factory->Register<InGameStatesManager>();
    factory->Register<DialogueManager>();
    factory->Register<CharacterSeletManager>();
    factory->Register<SingleCharacterSeletManager>();
    factory->Register<MapSeletManager>();
    factory->Register<GameIntroManager>();
    factory->Register<CreditsManager>();
    factory->Register<Spawner>();
    factory->Register<ButtonsManager>();
    factory->Register<Button>();
    factory->Register<ExitButton>();
    factory->Register<SceneButton>();
    factory->Register<StateButton>();
    factory->Register<CharacterButton>();
    factory->Register<SkinButton>();
    factory->Register<MapButton>();
    factory->Register<GameModeButton>();
    factory->Register<CloseButton>();
    factory->Register<WarningButton>();
    factory->Register<LanguageButton>();
    factory->Register<ResolutionButton>();
    factory->Register<ToggleAIButton>();
    factory->Register<CameraShakeButton>();
    factory->Register<VsyncButton>();
    factory->Register<SimpleAnimatedObj>();
    factory->Register<VFX>();
    factory->Register<VFXManager>();
    factory->Register<LifeBar>();
    factory->Register<FrameFreeze>();
    // (CatAIComp and MafiaAIComp are not in the list: they register at their first typed create.)
    factory->Register<YokaiAIComp>();
    factory->Register<MothAIComp>();
    // AIComp stands after the Yokai and Moth versions, whereas Fighter and Button stand before
    // their more specific types. Sorting it to the front would change the registered order.
    factory->Register<AIComp>();
    factory->Register<SkeletonAnimComp>();
    factory->Register<SkeletonRenderable>();
    factory->Register<Slider>();
    factory->Register<VolumeSlider>();
    factory->Register<MusicSlider>();
    factory->Register<InvitationBox>();
    factory->Register<InitGameMode>();
    // SliderButton stands apart from both the buttons and the sliders above; its place is part of
    // the order too.
    factory->Register<SliderButton>();
    factory->Register<AIDifficulty>();
}

} // namespace KRO
