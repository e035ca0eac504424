/*
 * Prepares a fight scene for its match and gives the match states their shared tools: portraits,
 * announcer words, sounds, overlay alpha and the opponent's freeze. OnCreate clears the score and
 * settles the training flag, then LateInitialize finds the scene's objects, fills the state
 * machine and restarts it, and creates the announcer. From then on Update runs the machine, whose
 * states call back into the helpers here. The helpers work on pointers that may be null and then
 * do nothing or return a neutral value, so a scene may lack a menu, portrait or overlay.
 */
#include "Game/Flow/KROInGameStatesManager.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Flow/KROInGameStates.h"
#include "Game/Flow/KROSpawner.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROMatchSwitches.h"
#include "Game/UI/KROMenuCommon.h"

namespace KRO
{

namespace
{

constexpr uint16_t kPadB = 0x2000;

// The cast gives null for a null pointer or a component of another type, so a fighter asking
// without a match manager reads "not training".
bool ReadTrainingFlag(const IComp* flow)
{
    const auto* manager = dynamic_cast<const InGameStatesManager*>(flow);
    return manager && manager->mbTraining;
}

// Each manager installs the same functions again, which changes nothing. They capture nothing and
// find their target through the component passed in, so they do not depend on the manager that
// installed them.
void InstallMatchHooks()
{
    Fighter::SetTrainingFlagReader(&ReadTrainingFlag);
    MatchSwitches::gSetAIInactive = [](IComp* ai, bool inactive)
    {
        if (auto* opponent = dynamic_cast<AIComp*>(ai))
            opponent->mbInactive = inactive;
    };
    // Only records the wish in mbSavedAIInactive; the opponent itself is frozen or freed through
    // gSetAIInactive above.
    MatchSwitches::gSetSavedAIFreeze = [](IComp* flow, bool frozen)
    {
        if (auto* manager = dynamic_cast<InGameStatesManager*>(flow))
            manager->mbSavedAIInactive = frozen;
    };
}

// "Space 5", else "Space 4": the fixed UI space the match puts its own objects in.
Space* UISpace()
{
    Scene* scene = GetInstance<Scene>();
    if (Space* space = scene->FindSpace("Space 5"))
        return space;
    return scene->FindSpace("Space 4");
}

// The buttons are switched off along with the page, as they have their own enabled flag. With
// `depth` the page also moves to z 5, which LateInitialize asks for on the pause and settings
// pages alone.
void HideMenu(GameObject* menu, bool depth)
{
    if (!menu)
        return;
    if (auto* buttons = menu->GetComp<ButtonsManager>())
        buttons->SetEnabled(false);
    menu->SetEnabled(false);
    if (depth)
        if (auto* transform = menu->GetComp<TransformComp>())
            transform->mLocal.position.z = 5.0f;
}

} // namespace

InGameStatesManager::InGameStatesManager()
{
    InstallMatchHooks();
}

void InGameStatesManager::OnCreate()
{
    mRoundTime = 120.0f;
    mHealths[0] = mHealths[1] = nullptr;
    mCountdownStep = 0;
    mAccumulator = 0.0f;
    mLeftWins = mRightWins = 0;
    mAnnouncer = nullptr;
    mOverlay = nullptr;
    mTimer = nullptr;
    mOpponentAI = nullptr;
    mSpawner = nullptr;
    mRoundLoser = -1;
    if (mOwner)
        mOwner->mTag = "InGameStateManager";
    // Fighters read mbTraining at their late start, so it must be settled by then. A missing
    // "GameMode" reads as -1 and counts as a normal match.
    if (ReadSettingInt(GetInstance<MainEngine>()->mSettings, "GameMode", -1) == 3)
    {
        mbTraining = true;
        mbSavedAIInactive = true;
    }
    else
    {
        mbTraining = false;
        mbSavedAIInactive = false;
    }
}

void InGameStatesManager::LateInitialize()
{
    // Held by reference, so the "GameState" written below lands in the engine's own settings.
    json& settings = GetInstance<MainEngine>()->mSettings;

    mPauseMenu = Tagged("Pause");
    HideMenu(mPauseMenu, true);
    settings["GameState"] = 0;
    mSettingsMenu = Tagged("Settings");
    HideMenu(mSettingsMenu, true);
    mScreenSettingsMenu = Tagged("ScreenSettings");
    mControls2Menu = Tagged("Controls2");
    mControls1Menu = Tagged("Controls1");
    mSoundMenu = Tagged("SoundSettings");
    mLanguageMenu = Tagged("LanguageSettings");
    for (GameObject* menu : {mScreenSettingsMenu, mControls2Menu, mControls1Menu, mSoundMenu, mLanguageMenu})
        HideMenu(menu, false);

    if (GameObject* spawner = Tagged("Spawner"))
        mSpawner = spawner->GetComp<Spawner>();

    const int mode = ReadSettingInt(settings, "GameMode", -1);
    if (GameObject* left = Tagged("LIcon"))
    {
        mLeftPortrait = left->GetComp<Renderable>(true);
        // The spawner's choice of character wins over the "Player1" setting, which counts only in
        // a scene without a spawner.
        LoadPortraits(0, mSpawner ? mSpawner->mPlayer1Character : ReadSettingInt(settings, "Player1", 0));
        // If LoadPortraits refused the index, this lookup inserts a null entry, the test fails and
        // the icon keeps the texture it came with.
        if (mLeftPortrait && mPortraits[0]["Neutral"])
            mLeftPortrait->mTexture = mPortraits[0]["Neutral"];
        if (auto* transform = left->GetComp<TransformComp>())
        {
            transform->mLocal.scale = KRVec2(167.0f, 167.0f);
            transform->mLocal.position.x = -598.0f;
        }
    }
    if (GameObject* right = Tagged("RIcon"))
    {
        mRightPortrait = right->GetComp<Renderable>(true);
        float x = 590.0f;
        // Mode 2 is the story: the right side gets the story opponent's pictures whatever the
        // spawner or "Player2" says, and its icon sits 7 units further left (583 instead of 590).
        if (mode == 2)
        {
            LoadPortraits(1, -1);
            x = 583.0f;
        }
        else
            LoadPortraits(1, mSpawner ? mSpawner->mPlayer2Character : ReadSettingInt(settings, "Player2", 0));
        if (mRightPortrait && mPortraits[1]["Neutral"])
            mRightPortrait->mTexture = mPortraits[1]["Neutral"];
        if (auto* transform = right->GetComp<TransformComp>())
        {
            // The negative x scale mirrors the right picture, so the two portraits are turned
            // opposite ways.
            transform->mLocal.scale = KRVec2(-167.0f, 167.0f);
            transform->mLocal.position.x = x;
        }
    }

    // The states: built once (a second late start must not list them twice), then the machine restarts.
    Logic::StateMachine& machine = mMachines[0];
    // Must be set before Reset below, since the states reach the manager through their actor as
    // soon as "Setup" is entered.
    machine.mActor = this;
    if (!machine.GetState("Setup"))
    {
        machine.AddState("Setup", new State_Setup);
        machine.AddState("Fading", new State_Fading);
        machine.AddState("Delay", new State_Delay);
        machine.AddState("Counter", new State_Countdown);
        machine.AddState("GameStart", new State_GameStart);
        auto* loop = new State_GameLoop;
        loop->mManager = this;
        machine.AddState("GameLoop", loop);
        machine.AddState("GameEnd", new State_GameEnd);
        machine.AddState("EndingWinner", new State_EndingWinner);
        machine.AddState("EndingLoser", new State_EndingLoser);
        machine.AddState("EndingScreen", new State_EndingScreen);
        machine.AddState("RoundEnd", new State_RoundEnd);
        machine.AddState("RoundFadeIn", new State_RoundFadeIn);
        machine.AddState("Pause", new State_PauseScreen);
        machine.AddState("Settings", new State_Settings);
        machine.AddState("Controls1", new State_Controls1);
        machine.AddState("Controls2", new State_Controls2);
        machine.AddState("ShowControls", new OnEnterShowControls);
        machine.AddState("LanguageMenu", new State_LanguageMenu);
        machine.AddState("SoundMenu", new State_SoundMenu);
        machine.AddState("ScreenMenu", new State_ScreenMenu);
    }
    machine.mInitial = machine.GetState("Setup");
    // Menus, spawner and portraits are in place by now, but the opponent AI, the clock backdrop
    // and the announcer are looked up only further down, so entering "Setup" must not count on
    // them.
    machine.Reset();

    mOpponentAI = nullptr;
    // The first player with an AIComp is taken as the opponent, Player 1 before Player 2. It
    // starts frozen, and SetAIInactive changes that later.
    for (const char* tag : {"Player1", "Player2"})
        if (GameObject* player = Tagged(tag))
            if (auto* ai = player->GetComp<AIComp>(true))
            {
                mOpponentAI = ai;
                break;
            }
    if (mOpponentAI)
        mOpponentAI->mbInactive = true;

    // The colour is stored by value, so tinting the backdrop later leaves the starting colour
    // available in mClockBackdropColor.
    if (GameObject* backdrop = Named("vr"))
        if ((mClockBackdrop = backdrop->GetComp<Renderable>(true)))
            mClockBackdropColor = mClockBackdrop->mModulationColor;

    if (!mAnnouncer)
        if (Space* space = UISpace())
        {
            // The late start runs inside the scene's pass over its spaces: a space later in the list has its
            // pass still to come and gives the announcer its late start there; one already past leaves it to us.
            // Either way the announcer is late-started once.
            Scene* scene = GetInstance<Scene>();
            // The list size stands for "not found". If the owner's space is missing from the list,
            // no pass is expected and the announcer is late-started here.
            size_t own = scene->mSpaces.size(), target = scene->mSpaces.size();
            for (size_t i = 0; i < scene->mSpaces.size(); ++i)
            {
                if (mOwner && scene->mSpaces[i] == mOwner->mSpace)
                    own = i;
                if (scene->mSpaces[i] == space)
                    target = i;
            }
            // With the owner in space 2 and the UI in space 5, the pass is still to come; with the
            // UI in space 1, or in the owner's own space, it is not.
            const bool passComing = own < scene->mSpaces.size() && target > own;
            mAnnouncer = InstantiateArchetype("Words", space, false, ArchetypeStart::DoNotStart);
            if (mAnnouncer)
            {
                // DoNotStart leaves the start to this code, so Initialize must be called by hand
                // and come before any LateInitialize.
                mAnnouncer->Initialize();
                if (!passComing)
                    mAnnouncer->LateInitialize();
                mAnnouncer->mbSave = false;
                mAnnouncerRenderer = mAnnouncer->GetComp<SkeletonRenderable>();
                mAnnouncerAnim = mAnnouncer->GetComp<SkeletonAnimComp>();
                // Hidden until Announce enables it.
                mAnnouncer->SetEnabled(false);
            }
        }
}

// The machine goes first, so a word started by a state in this frame is the one examined below.
// Once an "enter" animation has played through, its looping "hold" partner takes over.
void InGameStatesManager::Update()
{
    LogicComp::Update();
    if (!mAnnouncerAnim || !mAnnouncerAnim->mAnimState)
        return;
    spine::TrackEntry* entry = mAnnouncerAnim->mAnimState->getCurrent(0);
    if (!entry || !entry->getAnimation() || !AnnouncerPlayedThrough())
        return;
    const std::string name = entry->getAnimation()->getName();
    // Shorter names would make the unsigned size() - 5 below wrap around.
    if (name.size() < 5)
        return;
    // Swaps the last five letters: "KOenter" becomes "KOhold". The ending itself is not checked,
    // so a running "KOhold" later asks for "Khold"; when the skeleton has no such animation, the
    // hold simply goes on looping.
    const std::string hold = name.substr(0, name.size() - 5) + "hold";
    if (spine::Animation* animation = mAnnouncerAnim->FindAnimation(hold.c_str()))
        mAnnouncerAnim->mAnimState->setAnimation(0, animation, true);
}

// `winner` is ignored while the match is undecided. A decided call with a winner other than 1 or 2
// still shows the announcer but starts no new word.
void InGameStatesManager::Announce(bool decided, int winner)
{
    if (mAnnouncer)
        mAnnouncer->SetEnabled(true);
    if (!decided)
    {
        SendSound("KO.wav");
        PlayAnnouncer("KOenter");
        return;
    }
    const json& settings = GetInstance<MainEngine>()->mSettings;
    if (ReadSettingInt(settings, "GameMode", -1) == 2)
    {
        // The story does not look at "Player1": a win there always uses the word that character 2
        // has in the table below.
        if (winner == 1)
            PlayAnnouncer("KAIWINenter");
        else if (winner == 2)
            PlayAnnouncer("YOULOSEenter");
        return;
    }
    // The winner's side picks the setting and its number picks the word: winner 2 with "Player2"
    // at 1 plays "AYLOWINenter". A missing setting gives -1, which the range check keeps out of
    // the table.
    const int index = winner == 1   ? ReadSettingInt(settings, "Player1", -1)
                      : winner == 2 ? ReadSettingInt(settings, "Player2", -1)
                                    : -1;
    static const char* const kWinWords[] = {"AIRAWINenter", "AYLOWINenter", "KAIWINenter", "DEBORAHWINenter"};
    if (index >= 0 && index < 4)
        PlayAnnouncer(kWinWords[index]);
}

void InGameStatesManager::PlayAnnouncer(const char* name)
{
    if (!mAnnouncerAnim || !mAnnouncerAnim->mAnimState)
        return;
    // An unknown name leaves the current animation running. A known one replaces it at once, even
    // halfway through.
    if (spine::Animation* animation = mAnnouncerAnim->FindAnimation(name))
        mAnnouncerAnim->mAnimState->setAnimation(0, animation, false);
}

bool InGameStatesManager::AnnouncerPlayedThrough() const
{
    if (!mAnnouncerAnim || !mAnnouncerAnim->mAnimState)
        return false;
    const spine::TrackEntry* entry = mAnnouncerAnim->mAnimState->getCurrent(0);
    // Track time keeps growing when an entry loops, so this turns true after one pass and stays
    // true until another animation is set. An entry running from 0 to 1.5 seconds counts as played
    // from 1.5 on.
    return entry && entry->getTrackTime() >= entry->getAnimationEnd() - entry->getAnimationStart();
}

void InGameStatesManager::SendSound(const char* file)
{
    SFXEvent event(file);
    GetInstance<EventSystem>()->Trigger(event, mOwner);
}

bool InGameStatesManager::BackPressed()
{
    return Menu::KeyPressed(kVkEscape) || Menu::PadPressed(0, kPadB) || Menu::PadPressed(1, kPadB);
}

// Restores the whole position, depth included. A side whose transform is not set yet is skipped.
void InGameStatesManager::ResetFighterPositions()
{
    for (int side = 0; side < 2; ++side)
        if (mFighterTransforms[side])
            mFighterTransforms[side]->mLocal.position = mStartPositions[side];
}

// Leaves mbSavedAIInactive as it is, so the player's own choice of freeze outlasts the locks
// around a round.
void InGameStatesManager::SetAIInactive(bool inactive)
{
    if (mOpponentAI)
        mOpponentAI->mbInactive = inactive;
}

void InGameStatesManager::ShowPortraits(const char* leftMood, const char* rightMood)
{
    // Both portraits are needed: with one missing, the other does not change either.
    if (!mLeftPortrait || !mRightPortrait)
        return;
    // A side without pictures keeps what it shows rather than drawing nothing.
    if (TResource<Texture>* left = mPortraits[0][leftMood])
        mLeftPortrait->mTexture = left;
    if (TResource<Texture>* right = mPortraits[1][rightMood])
        mRightPortrait->mTexture = right;
}

// The file name is name, mood and suffix joined: index 2 with "Win" loads "CatWinIcon2.png", and
// -1 with "Loose" loads "HackerLooseIcon.png". The moods are also the keys ShowPortraits looks up,
// so their spelling must match in both uses. Any other index returns early and keeps the side's
// earlier pictures.
void InGameStatesManager::LoadPortraits(int side, int index)
{
    static const char* const kNames[] = {"Yokai", "Moth", "Cat", "Mafia"};
    std::string name;
    std::string suffix = "Icon2.png";
    if (index == -1)
    {
        name = "Hacker";
        suffix = "Icon.png";
    }
    else if (index >= 0 && index < 4)
        name = kNames[index];
    else
        return;
    ResourceManager* resources = GetInstance<ResourceManager>();
    for (const char* mood : {"Neutral", "Win", "Loose"})
        mPortraits[side][mood] = resources->GetResource<Texture>((name + mood + suffix).c_str());
}

void InGameStatesManager::SetOverlayAlpha(float alpha)
{
    if (mOverlayRenderer)
        mOverlayRenderer->mModulationColor.w = alpha;
}

// Without an overlay SetOverlayAlpha drops its value and this keeps returning 0, so a fade cannot
// be followed through it.
float InGameStatesManager::OverlayAlpha() const
{
    return mOverlayRenderer ? mOverlayRenderer->mModulationColor.w : 0.0f;
}

GameObject* InGameStatesManager::Tagged(const char* tag)
{
    return Menu::FindTagged(tag);
}

GameObject* InGameStatesManager::Named(const char* name)
{
    return Menu::FindNamed(name);
}

// Accepts null, so the result of Tagged or Named can be passed straight in.
Fighter* InGameStatesManager::FighterOf(GameObject* object)
{
    return object ? object->GetComp<Fighter>(true) : nullptr;
}

} // namespace KRO
