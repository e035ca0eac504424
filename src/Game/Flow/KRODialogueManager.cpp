/*
 * Sets up the dialogue screen and supplies the shared steps its states run on. OnCreate fixes two
 * flags from the settings, whether a fight is over and whether this is the story, and picks
 * pictures, names and lines by them. LateInitialize then instances the archetypes, registers the
 * states and starts the first machine. From there the states drive the screen frame by frame
 * through Wait, Reveal and the show and place helpers, which share mTimer, mCharIndex and mText.
 * References to scene objects may be null, so the helpers test them before use.
 */
#include "Game/Flow/KRODialogueManager.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KRODialogueFiles.h"
#include "Game/Flow/KRODialogueVersusStates.h"
#include "Game/Flow/KROFlowInput.h"
#include "Game/Flow/KROInvitationBox.h"
#include "Game/Flow/KROStoryPauseStates.h"
#include "Game/Flow/KROStoryQuestionState.h"
#include "Game/Flow/KROStoryStates.h"

namespace KRO
{

namespace
{

constexpr int kStoryMode = 2;
constexpr int kCat = 2;

const json& Settings()
{
    return GetInstance<MainEngine>()->mSettings;
}

// Reads the live settings at every call, so a value written during set-up, such as the story's
// "Player1", is what later calls see.
int SettingInt(const char* key, int def)
{
    return ReadSettingInt(Settings(), key, def);
}

TResource<Texture>* TextureNamed(const std::string& name)
{
    return GetInstance<ResourceManager>()->GetResource<Texture>(name.c_str());
}

} // namespace

DialogueManager::DialogueManager() = default;

GameObject* DialogueManager::FindTagged(const std::string& tag)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* found = FindByTag(tag, space))
            return found;
    return nullptr;
}

GameObject* DialogueManager::FindNamed(const std::string& name)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* found = FindObject(name, space))
            return found;
    return nullptr;
}

// The flags come before SetupPortraits because the mood, the end line and the choice between story
// and versus content all depend on them.
void DialogueManager::OnCreate()
{
    mCharIndex = 0;
    mTimer = 0.0f;
    // Any value other than 0 counts as a finished fight; only then are the winner and loser read,
    // otherwise both keep their default 0.
    mAfterFight = SettingInt("GameState", 0) != 0;
    if (mAfterFight)
    {
        mWinner = SettingInt("Winner", 0);
        mLooser = SettingInt("Looser", 0);
    }
    mbStoryMode = SettingInt("GameMode", 1) == kStoryMode;
    SetupPortraits();
}

// Fills the picture maps before asking SidePortrait for the current mood. The two sides treat a
// bad setting differently: an unknown "Player1" becomes character 0, while an unknown "Player2"
// leaves the right side with the scene's picture and name and the built-in line.
void DialogueManager::SetupPortraits()
{
    GameObject* leftIcon = FindTagged("LIcon");
    GameObject* rightIcon = FindTagged("RIcon");
    // Both name boxes or neither: with one icon missing, both name pointers stay null and the name
    // code below is skipped.
    if (leftIcon && rightIcon)
    {
        mLeftName = leftIcon->GetComp<TextRenderable>(true);
        mRightName = rightIcon->GetComp<TextRenderable>(true);
    }

    // The story's scripts do not depend on the scene's portraits.
    if (mbStoryMode)
        LoadStoryScripts();

    const std::string mood = CurrentMood();
    mLeftPortraitObject = FindTagged("LUser");
    mLeftPortrait = mLeftPortraitObject ? mLeftPortraitObject->GetComp<Renderable>() : nullptr;
    if (mLeftPortraitObject)
    {
        int left = SettingInt("Player1", 0);
        if (!DialogueFiles::CharacterStem(left))
            left = 0;
        if (mbStoryMode)
        {
            // The story is told by the Cat, whatever the menus chose.
            left = kCat;
            // Written back to the settings so that later readers of "Player1" agree with the
            // portrait shown here.
            GetInstance<MainEngine>()->mSettings["Player1"] = kCat;
        }
        LoadCharacterLines(left, kLeft);
        if (mLeftName)
            mLeftName->SetText(DialogueFiles::CharacterName(left));
        // A side without a picture for the mood keeps the picture the scene gave it.
        if (mLeftPortrait)
            if (TResource<Texture>* picture = SidePortrait(kLeft, mood))
                mLeftPortrait->mTexture = picture;
    }

    mRightPortraitObject = FindTagged("RUser");
    mRightPortrait = mRightPortraitObject ? mRightPortraitObject->GetComp<Renderable>() : nullptr;
    // Without a right portrait object the right character's lines are not loaded either, so
    // mRightLine keeps its built-in text.
    if (!mRightPortraitObject)
        return;
    if (mbStoryMode)
    {
        // Only pictures are loaded for the story opponent; its words come from the story scripts,
        // not from a versus file.
        for (const char* m : {DialogueFiles::kMoodNeutral, DialogueFiles::kMoodWin, DialogueFiles::kMoodLoose})
            mSidePortraits[kRight][m] = TextureNamed(DialogueFiles::PortraitFile("Hacker", m));
    }
    else
    {
        const int right = SettingInt("Player2", 0);
        if (DialogueFiles::CharacterStem(right))
        {
            LoadCharacterLines(right, kRight);
            if (mRightName)
                mRightName->SetText(DialogueFiles::CharacterName(right));
        }
    }
    // Passing the renderable along with the transform lets SetDepth refresh its place in the draw
    // list; changing z alone would leave the old order.
    if (auto* transform = mRightPortraitObject->GetComp<TransformComp>())
        SetDepth(transform, mRightPortrait, 2.0f);
    if (mRightPortrait)
        if (TResource<Texture>* picture = SidePortrait(kRight, mood))
            mRightPortrait->mTexture = picture;
}

// An index without a stem returns before anything is stored, so the side's pictures and lines stay
// as they were.
void DialogueManager::LoadCharacterLines(int character, int side)
{
    const char* stem = DialogueFiles::CharacterStem(character);
    if (!stem)
        return;
    // A null texture stored here reads the same as a missing mood in SidePortrait, and the scene's
    // picture is kept in both cases.
    for (const char* mood : {DialogueFiles::kMoodNeutral, DialogueFiles::kMoodWin, DialogueFiles::kMoodLoose})
        mSidePortraits[side][mood] = TextureNamed(DialogueFiles::PortraitFile(stem, mood));
    const std::string path = DialogueFiles::VersusPath(character, SettingInt("Language", 0));
    ReadVersusLines(DialogueFiles::LoadScript(path), side);
}

// The end line is chosen by mWinner, the picture by mLooser in CurrentMood, so the two settings
// have to agree. With "Winner" 1 and "Looser" 0 the left side gets "Loose" for both; with 0 and 1
// it gets "Win" for both.
void DialogueManager::ReadVersusLines(const json& script, int side)
{
    if (side == kLeft)
    {
        if (auto line = DialogueFiles::Line(script, "Neutral_Left"))
            mLeftLine = *line;
        if (mAfterFight)
            if (auto line = DialogueFiles::Line(script, mWinner != 0 ? "Loose" : "Win"))
                mLeftEndLine = *line;
    }
    else if (side == kRight)
    {
        if (auto line = DialogueFiles::Line(script, "Neutral_Right"))
            mRightLine = *line;
    }
}

// The path for language 0 goes along as the second choice for each script, so left and right are
// resolved independently and may end up in different languages.
void DialogueManager::LoadStoryScripts()
{
    const int language = SettingInt("Language", 0);
    using namespace DialogueFiles;
    mStoryLeft = LoadScript(OrEnglish(StoryLeftPath(language), StoryLeftPath(0)));
    mStoryRight = LoadScript(OrEnglish(StoryRightPath(language), StoryRightPath(0)));
}

// Looks up with find instead of operator[], which would add an empty entry for each unknown side
// or mood and cannot be used in a const method.
TResource<Texture>* DialogueManager::SidePortrait(int side, const std::string& mood) const
{
    const auto sideIt = mSidePortraits.find(side);
    if (sideIt == mSidePortraits.end())
        return nullptr;
    const auto moodIt = sideIt->second.find(mood);
    return moodIt == sideIt->second.end() ? nullptr : moodIt->second;
}

std::string DialogueManager::CurrentMood() const
{
    if (!mAfterFight)
        return DialogueFiles::kMoodNeutral;
    return mLooser != 0 ? DialogueFiles::kMoodWin : DialogueFiles::kMoodLoose;
}

// Marked as not saved because the object belongs to this run of the screen. With `shown` true the
// enabled state is not touched, so the archetype's own setting stands.
GameObject* DialogueManager::Instance(const char* name, bool shown)
{
    GameObject* object = InstantiateArchetype(name, mOwner ? mOwner->mSpace : nullptr);
    if (!object)
        return nullptr;
    object->mbSave = false;
    if (!shown)
        object->SetEnabled(false);
    return object;
}

// The presence of "SetupDialogue" serves as the done mark, since BuildStates adds it at the end of
// the first run. The component needs at least one machine by now, as front() on an empty container
// is undefined.
void DialogueManager::LateInitialize()
{
    // Once per screen: a second late start would instance every archetype and state again.
    if (mMachines.front().GetState("SetupDialogue"))
        return;
    mInvitationBoxObject = Instance("InvitationBox");
    mCorruptedMenu = Instance("CorruptedMenu");
    mLoadingScreen = Instance("LoadingScreen");
    mBlackScreen = Instance("BlackScreen");
    // Instanced before SetupStory, which puts the background picture on its renderable.
    mBedroom = Instance("Bedroom", true);
    mBedroomRenderable = mBedroom ? mBedroom->GetComp<Renderable>() : nullptr;

    // The bedroom belongs to the story; the versus screens show the lobby behind the portraits.
    if (mbStoryMode)
        SetupStory();
    else
        Show(mBedroom, false);

    mMissionComplete = Instance("MissionComplete");
    mGameOver = Instance("GameOver");

    if (GameObject* invitation = FindTagged("InvitationText"))
        if ((mInvitationText = invitation->GetComp<TextRenderable>(true)))
            mInvitationText->mAlignment = static_cast<int32_t>(TextAlignment::Center);
    if (GameObject* arrow = FindTagged("InvitationArrow"))
        mInvitationBox = arrow->GetComp<InvitationBox>();

    // Last on purpose: its Reset starts the first state, which should find the objects and menus
    // above already in place.
    BuildStates();
}

void DialogueManager::SetupStory()
{
    const json& settings = GetInstance<MainEngine>()->mSettings;
    // A missing key and index 0 give the same cat picture. An index outside 0 to 4 makes
    // SetBackground return early, and the bedroom keeps the picture of its archetype.
    if (settings.is_object() && settings.contains("BackgroundID"))
        SetBackground(SettingInt("BackgroundID", 0));
    else if (mBedroomRenderable)
        mBedroomRenderable->mTexture = TextureNamed("CatBedroom.png");
    Show(mBedroom, true);
    mLeftBackgroundSteps = {30};
    mRightBackgroundSteps = {46, 60};
    CreateInGameMenus();
    LoadSpeakerPortraits();
}

// The names are the keys used by every ChangeState and GetState call, and the "StartDialogue"
// setting can name one too. Renaming a state here means changing those places as well;
// "SetupDialogue" also guards LateInitialize, and "Pause" is tested by RequestPause.
void DialogueManager::BuildStates()
{
    Logic::StateMachine& machine = mMachines.front();
    machine.AddState("SetupDialogue", new State_SetupDialogue);
    machine.AddState("FadingDialogue", new State_FadingDialogue);
    machine.AddState("LeftDialogue", new State_LeftDialogue);
    machine.AddState("RightDialogue", new State_RightDialogue);
    machine.AddState("PauseDialogue", new State_PauseScreenDialogue);
    machine.AddState("ExitDialogue", new State_ExitDialogue);
    machine.AddState("StoryModeCatLeft", new State_StoryModeLeftDialogue);
    machine.AddState("StoryModeCatRight", new State_StoryModeRightDialogue);
    machine.AddState("StoryModeCatWelcome", new State_StoryModeWelcome);
    machine.AddState("StoryModeCatQuestion", new State_StoryModeQuestion);
    machine.AddState("GameEnd", new State_StoryEndScreen);
    machine.AddState("Frase", new State_StoryModeFrases);
    machine.AddState("MissionComplete", new State_StoryWin);
    machine.AddState("GameOver", new State_StoryLoose);
    machine.AddState("Pause", new State_DialoguePause);
    machine.AddState("Settings", new State_DialogueSettings);
    machine.AddState("Controls1", new State_DialogueControls1);
    machine.AddState("Controls2", new State_DialogueControls2);
    machine.AddState("LanguageMenu", new State_DialogueLanguageMenu);
    machine.AddState("SoundMenu", new State_DialogueSoundMenu);
    machine.AddState("ScreenMenu", new State_DialogueScreenMenu);

    std::string initial = "SetupDialogue";
    // A story screen after a fight opens on its result and skips the fade: "Looser" 1 starts
    // "MissionComplete", "Looser" 0 starts "GameOver". A versus screen starts at "SetupDialogue"
    // even after a fight.
    if (mAfterFight && mbStoryMode)
        initial = mLooser != 0 ? "MissionComplete" : "GameOver";
    machine.mInitial = machine.GetState(initial);
    if (!machine.mInitial)
        machine.mInitial = machine.GetState("SetupDialogue");
    // mInitial has to be set first, because Reset goes to whatever it holds.
    machine.Reset();
}

// The test comes before the addition, so a wait ends on the call after the time is reached, and
// the excess is dropped. With Wait(0.01) and frames of 0.016 s, the first call raises mTimer from
// 0 to 0.016 and returns false; the second returns true.
bool DialogueManager::Wait(float seconds)
{
    if (mTimer < seconds)
    {
        mTimer += static_cast<float>(GetInstance<FRC>()->mDt);
        return false;
    }
    mTimer = 0.0f;
    return true;
}

// Expects mCharIndex 0 and an empty text at the start of a line; leftover text would keep the two
// from ever matching. For "Hi" the first call shows "H" and returns false, the second shows "Hi"
// and returns true. No clock is involved, so the speed follows the frame rate, and a multi-byte
// character is incomplete until its last byte arrives.
bool DialogueManager::Reveal(const std::string& line)
{
    if (!mText)
        return false;
    if (mText->mText != line && mCharIndex >= 0 && static_cast<size_t>(mCharIndex) < line.size())
    {
        mText->AppendChar(line[static_cast<size_t>(mCharIndex)]);
        ++mCharIndex;
    }
    return mText->mText == line;
}

bool DialogueManager::ConfirmHeld()
{
    return FlowInput::KeyDown(kVkSpace) || FlowInput::PadPressed(0, XINPUT_GAMEPAD_A) ||
           FlowInput::PadPressed(1, XINPUT_GAMEPAD_A);
}

void DialogueManager::ClearText()
{
    if (mText)
        mText->SetText("");
}

// x and y are set before SetDepth because that call also updates the world transform, which then
// takes in the whole new position.
void DialogueManager::PlaceText(float x, float y, float z)
{
    if (!mTextTransform)
        return;
    mTextTransform->mLocal.position.x = x;
    mTextTransform->mLocal.position.y = y;
    SetDepth(mTextTransform, mText, z);
}

void DialogueManager::ShowLeftSpeaker(bool shown)
{
    Show(mLeftPortraitObject, shown);
    Show(mLeftName ? mLeftName->mOwner : nullptr, shown);
}

void DialogueManager::ShowRightSpeaker(bool shown)
{
    Show(mRightPortraitObject, shown);
    Show(mRightName ? mRightName->mOwner : nullptr, shown);
}

void DialogueManager::Show(GameObject* object, bool shown)
{
    if (object)
        object->SetEnabled(shown);
}

// The 0 returned without an overlay lets the fade state go straight to its hold instead of waiting
// for an alpha that cannot change.
float DialogueManager::OverlayAlpha() const
{
    return mOverlay ? mOverlay->mModulationColor.w : 0.0f;
}

void DialogueManager::SetOverlayAlpha(float alpha)
{
    if (mOverlay)
        mOverlay->mModulationColor.w = alpha;
}

std::string DialogueManager::ExitSceneName() const
{
    // Tested before "Map", which may still name the stage that was just played.
    if (mAfterFight)
        return "MainMenu";
    static const char* const kStages[] = {"BGYokai", "BGMoth", "BGCat", "BGMafia"};
    const int map = SettingInt("Map", 0);
    // A stage the menus cannot choose would name no scene and leave the screen waiting for ever.
    return map >= 0 && map < 4 ? kStages[map] : kStages[0];
}

void DialogueManager::SetDepth(TransformComp* transform, Renderable* renderable, float z)
{
    if (!transform)
        return;
    transform->mLocal.position.z = z;
    // The world transform is updated before the renderable joins the list again, so the new depth
    // is already in force when its place is chosen.
    transform->UpdateWorld();
    // The opaque lists are kept in depth order when a renderable joins; a listed one joins again at its new
    // depth (the graphics system takes it out of its old place first).
    if (renderable && renderable->mbGfxListed && !renderable->mbTranslucent)
        GetInstance<Graphics>()->AddRenderable(renderable);
}

} // namespace KRO
