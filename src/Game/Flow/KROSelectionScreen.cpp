/*
 * Holds the references and shared steps of the character screens; the screen's own states decide
 * when each step runs. Find fills the references once per start, and the per-frame steps then read
 * the flags on the character buttons and the skin button and turn them into skins, frames and a
 * pick count. Every step checks its pointers, so a partly filled structure still works. The choice
 * of skins lives on the skin button; only ResetChoices writes to the settings.
 */
#include "Game/Flow/KROSelectionScreen.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Engine/Animation/spine/Skin.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/Flow/KROScreenInput.h"
#include "Game/UI/KROPickButtons.h"

namespace KRO
{

namespace
{
// A missing object is reported by FindInScene and a missing component here, so each lookup gives
// at most one of the two reports. Both cases return null.
template <typename T> T* CompOf(const char* name, const char* screen)
{
    GameObject* object = Screen::FindInScene(name, screen);
    T* comp = object ? object->GetComp<T>() : nullptr;
    if (object && !comp)
        Report(screen, "\"%s\" has no %s; it is left out", name, T::GetStaticType()->mName.c_str());
    return comp;
}
} // namespace

const char* SkinName(int choice)
{
    return choice == 0 ? "NEUTRAL" : choice == 1 ? "CORRUPTED" : nullptr;
}

void SelectionScreen::Clear()
{
    *this = SelectionScreen();
}

void SelectionScreen::ResetChoices()
{
    // The zeros are written before the save, so the stored settings match the fresh screen.
    MainEngine* engine = GetInstance<MainEngine>();
    engine->mSettings["GameState"] = 0;
    engine->mSettings["Player1Skin"] = 0;
    engine->mSettings["Player2Skin"] = 0;
    engine->SaveSettings();
}

void SelectionScreen::Find(const char* screen)
{
    for (size_t k = 0; k < 4; ++k)
    {
        mButtons[k] = CompOf<CharacterButton>(kButtonNames[k], screen);
        mLeftPreviews[k] = CompOf<SkeletonAnimComp>(kLeftPreviews[k], screen);
        mRightPreviews[k] = CompOf<SkeletonAnimComp>(kRightPreviews[k], screen);
        mLeftFrames[k] = Screen::FindInScene(kLeftFrames[k], screen);
        mRightFrames[k] = Screen::FindInScene(kRightFrames[k], screen);
    }
    mSkins = CompOf<SkinButton>("LeftArrow", screen);
    mKeyPrompt = CompOf<LangText>("CTkey", screen);
    mPadPrompt = CompOf<LangText>("CTgamepad", screen);
}

int SelectionScreen::CountPicks() const
{
    int count = 0;
    // Flags are counted, not buttons, so two players on the same character still make 2, the
    // number a screen waits for.
    for (const CharacterButton* button : mButtons)
        if (button)
            count += (button->mbChosenByP1 ? 1 : 0) + (button->mbChosenByP2 ? 1 : 0);
    return count;
}

namespace
{
// A skin change on a preview. A skeleton keeps its parts in its named skins (its default skin may hold none),
// and a skin change alone only swaps parts that are showing, so the slots take the new skin's setup parts;
// the animation poses the bones again at its next advance.
void Dress(SkeletonAnimComp* preview, const char* skin)
{
    // A null skin stands for a choice outside 0 and 1 and means "leave it as it is".
    if (!skin || !preview || !preview->mSkeleton)
        return;
    const spine::Skin* current = preview->mSkeleton->getSkin();
    // This runs every frame, so a skin already worn is left alone; resetting the slots each time
    // would keep throwing away the slot changes made by the animation.
    if (current && current->getName() == skin)
        return;
    preview->SetSkin(skin);
    preview->mSkeleton->setSlotsToSetupPose();
}
} // namespace

void SelectionScreen::ApplySkins() const
{
    if (!mSkins)
        return;
    const char* left = SkinName(mSkins->mSkin1);
    const char* right = SkinName(mSkins->mSkin2);
    for (size_t k = 0; k < 4; ++k)
    {
        Dress(mLeftPreviews[k], left);
        Dress(mRightPreviews[k], right);
    }
}

// Reads the cursor 1 flags for the left side and the cursor 2 flags for the right. The search
// stops at the first flagged button, so at most one frame per side is switched on even if two
// buttons carry the flag.
void SelectionScreen::FollowCursor(bool left) const
{
    const std::array<GameObject*, 4>& frames = left ? mLeftFrames : mRightFrames;
    for (size_t k = 0; k < 4; ++k)
    {
        const CharacterButton* button = mButtons[k];
        if (!button || !(left ? button->mbUnderCursor1 : button->mbUnderCursor2))
            continue;
        for (size_t other = 0; other < 4; ++other)
            if (other != k && frames[other])
                frames[other]->SetEnabled(false);
        if (frames[k])
            frames[k]->SetEnabled(true);
        return;
    }
}

void SelectionScreen::HidePrompts() const
{
    if (mKeyPrompt)
        mKeyPrompt->SetEnabled(false);
    if (mPadPrompt)
        mPadPrompt->SetEnabled(false);
}

void SelectionScreen::ShowPrompt() const
{
    LangText* prompt = Screen::PadConnected(0) ? mPadPrompt : mKeyPrompt;
    if (prompt)
        prompt->SetEnabled(true);
}

bool SelectionScreen::ConfirmPressed()
{
    return Screen::KeyPressed(kVkSpace) || Screen::KeyPressed(kVkReturn) ||
           Screen::PadButtonPressed(0, XINPUT_GAMEPAD_A) || Screen::PadButtonPressed(1, XINPUT_GAMEPAD_A);
}

} // namespace KRO
