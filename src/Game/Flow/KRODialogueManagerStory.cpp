// The story's share of the dialogue manager: backgrounds and phrases, speaker portraits, the in-dialogue menus
// and the typing and confirm rules the story states share.
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KRODialogueFiles.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROFlowInput.h"
#include "Game/UI/KROPanelButtons.h"

namespace KRO
{

namespace
{

TResource<Texture>* TextureNamed(const std::string& name)
{
    return GetInstance<ResourceManager>()->GetResource<Texture>(name.c_str());
}

// The phrases of the background steps by language (English, Spanish, Basque).
const char* const kInvitationPhrase[3] = {"<You received an invitation>", "<Has recibido una invitacion>",
                                          "<Gonbidapen bat jaso duzu>"};
// Indexed by the "Language" value like the table above, so both need the same language order.
const char* const kInvitesSentPhrase[3] = {
    "<Invite sent to Aira> \n <Invite sent to Aylo> \n <Invite sent to Deborah>",
    "<Invitacion enviada a Aira> \n <Invitacion enviada a Aylo> \n <Invitacion enviada a Deborah>",
    "<Gonbidapena Airari bidali zaio> \n <Gonbidapena Aylori bidali zaio> \n <Gonbidapena Deborahri bidali zaio>"};

} // namespace

// Picture and phrase are handled separately: a step can change the picture and still leave the
// phrase alone.
void DialogueManager::SetBackground(int index)
{
    static const char* const kRooms[] = {"CatBedroom.png", "YokaiBedroom.png", "MothBedroom.png", "MafiaBedroom.png",
                                         "CatBedroom.png"};
    // Keeps the index within the five entries of kRooms; the first and the last share a picture
    // but differ in their phrase.
    if (index < 0 || index > 4)
        return;
    if (mBedroomRenderable)
        mBedroomRenderable->mTexture = TextureNamed(kRooms[index]);
    const int language = ReadSettingInt(GetInstance<MainEngine>()->mSettings, "Language", 0);
    // Comes after the picture is set, so steps 0 and 1, and languages outside 0 to 2, change the
    // room only. mPhrase and mPhraseThenRight then keep their earlier values together.
    if (index < 2 || language < 0 || language > 2)
        return;
    mPhrase = index == 4 ? kInvitesSentPhrase[language] : kInvitationPhrase[language];
    // Tells which speaker follows the phrase: step 2 stores 0 for the left, steps 3 and 4 store 1
    // for the right.
    mPhraseThenRight = index == 2 ? 0 : 1;
}

// Pictures are stored under the speaker's shown name but loaded by the file stem, so "Aira" maps
// to the "Yokai" files. ShowSpeakerZero and ShowSpeakerAira look them up by the shown name.
void DialogueManager::LoadSpeakerPortraits()
{
    const struct
    {
        const char* speaker;
        const char* stem;
    } speakers[] = {{"Aira", "Yokai"}, {"Deborah", "Mafia"}, {"Aylo", "Moth"}, {"Zero", "Hacker"}};
    for (const auto& s : speakers)
        for (const char* mood : {DialogueFiles::kMoodNeutral, DialogueFiles::kMoodWin, DialogueFiles::kMoodLoose})
            mSpeakerPortraits[s.speaker][mood] = TextureNamed(DialogueFiles::PortraitFile(s.stem, mood));
}

// The text goes to the component and the scale to the object that holds it, so a name box without
// a transform still gets its new name.
void DialogueManager::SetRightName(const std::string& name, float scale)
{
    if (!mRightName)
        return;
    mRightName->SetText(name);
    if (mRightName->mOwner)
        if (auto* transform = mRightName->mOwner->GetComp<TransformComp>())
            transform->mLocal.scale = KRVec2(scale, scale);
}

// The name changes in any case. An unknown mood makes operator[] add a null entry, and the null
// test then keeps the picture on screen.
void DialogueManager::ShowSpeakerZero(const std::string& mood)
{
    SetRightName("Zero", 0.4f);
    if (mRightPortrait)
        if (TResource<Texture>* picture = mSpeakerPortraits["Zero"][mood])
            mRightPortrait->mTexture = picture;
}

void DialogueManager::ShowSpeakerAira(const std::string& mood)
{
    SetRightName("Aira", 0.4f);
    if (mRightPortrait)
        if (TResource<Texture>* picture = mSpeakerPortraits["Aira"][mood])
            mRightPortrait->mTexture = picture;
}

// The position in kMenus is the slot in mMenus, so the order matters: RequestPause tests slot 6
// for the pause menu, and slot 4 has the special case below.
void DialogueManager::CreateInGameMenus()
{
    // Settings, screen, second and first controls page, sound, language, pause. The sound menu is an archetype
    // of its own where the data has one, so its buttons never share names with the settings menu's.
    const char* const kMenus[7] = {"InGameSettings",  "InGameScreenMenu",   "Controls2",  "Controls1",
                                   "InGameSoundMenu", "InGameLanguageMenu", "InGamePause"};
    for (int i = 0; i < 7; ++i)
    {
        GameObject* menu = InstantiateArchetype(kMenus[i], mOwner ? mOwner->mSpace : nullptr);
        // Without a sound menu archetype, slot 4 gets a second settings menu, separate from the
        // one in slot 0. The depth change below applies to slot 0 only.
        if (!menu && i == 4)
            menu = InstantiateArchetype("InGameSettings", mOwner ? mOwner->mSpace : nullptr);
        mMenus[i] = menu;
        if (!menu)
            continue;
        menu->mbSave = false;
        if (i == 0)
            if (auto* transform = menu->GetComp<TransformComp>())
                transform->mLocal.position.z = 15.0f;
        menu->SetEnabled(false);
    }
    // Searched after the loop so that a "Resume" button brought in by one of the menus already
    // exists.
    GameObject* resume = FindNamed("Resume");
    mResumeButton = resume ? resume->GetComp<StateButton>(true) : nullptr;
}

// The caller owns the counter and has to start each line with it at 0 and the text empty. With
// frames of 0.016 s, four calls raise mTimer to 0.064 and the fifth adds a byte. The last byte
// leaves mTimer at 0, and a finished line returns before touching it, so a following Wait runs its
// full time.
bool DialogueManager::TypeLine(const std::string& line, int32_t& charCount)
{
    if (!mText)
        return false;
    if (mText->mText == line)
        return true;
    if (mTimer < 0.05f)
        mTimer += static_cast<float>(GetInstance<FRC>()->mDt);
    else
    {
        mTimer = 0.0f;
        if (charCount >= 0 && static_cast<size_t>(charCount) < line.size())
            mText->AppendChar(line[static_cast<size_t>(charCount)]);
        // Counts on even when no byte is left to add, so a counter that is not reset would start
        // the next line partway through.
        ++charCount;
    }
    return mText->mText == line;
}

// Unlike ConfirmHeld, a held Space does not repeat here, so one press cannot run through several
// story steps.
bool DialogueManager::StoryConfirm()
{
    return FlowInput::KeyPressed(kVkSpace) || FlowInput::PadPressed(0, XINPUT_GAMEPAD_A);
}

void DialogueManager::RequestPause(const std::string& returnTo)
{
    // Without its menu the pause would freeze the story with nothing on screen to say so.
    Logic::StateMachine& machine = mMachines.front();
    if (!machine.GetState("Pause") || !mMenus[6])
        return;
    // Set only once the pause is certain, since a name left behind by a refused request would make
    // Resuming report a pause that never happened. It is stored before the state change so the
    // pause state can already read it.
    mReturnState = returnTo;
    machine.ChangeState("Pause");
}

} // namespace KRO
