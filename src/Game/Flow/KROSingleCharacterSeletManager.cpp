/*
 * Runs the screen where one person picks both characters, left side first, then right.
 * LateInitialize drops old references, resets the saved choices and restarts the machine; the
 * setup state looks the scene up again, and the choosing state does the rest every frame. That
 * state is steered by the number of picks: 0 means the left side is being chosen, 1 the right
 * side, 2 that the screen waits for confirmation. Marks, hints, markers and frames are derived
 * anew from that count and the button flags, so taking a pick back needs no code of its own.
 */
#include "Game/Flow/KROSingleCharacterSeletManager.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KROScreenInput.h"
#include "Game/UI/KROPickButtons.h"

namespace KRO
{

namespace
{

constexpr const char* kScreen = "SingleCharacterSeletManager";

// Accepts null, so a scene lacking an object needs no checks at the call sites.
void Show(GameObject* object, bool on)
{
    if (object)
        object->SetEnabled(on);
}

void Show(LangText* text, bool on)
{
    if (text)
        text->SetEnabled(on);
}

// A missing object is reported by the lookup; one without a LangText gives null with no report.
LangText* TextOf(const char* name)
{
    GameObject* object = Screen::FindInScene(name, kScreen);
    return object ? object->GetComp<LangText>() : nullptr;
}

// The marker turns once per frame by the world rotation less the frame-rate step.
void Spin(TransformComp* marker)
{
    // At 60 frames per second the step is 0.0005 x 3600 / 60 = 0.03.
    if (marker)
        marker->mLocal.rotation = static_cast<float>(marker->mWorld.rotation - Screen::RateStep(0.0005));
}

void Scale(TransformComp* marker, float size)
{
    if (marker)
        marker->mLocal.scale = KRVec2(size, size);
}

// The cast relies on LateInitialize having set the machine's mActor to the manager that owns these
// states.
class SingleState : public Logic::State
{
  protected:
    SingleCharacterSeletManager& Manager() const { return *static_cast<SingleCharacterSeletManager*>(mActor); }
};

// Does the scene lookup on enter, before the choosing state first runs, so that state finds its
// references filled. The prompts and hints start hidden.
class SinState_SetupChSelt : public SingleState
{
  public:
    void LogicEnter() override
    {
        SingleCharacterSeletManager& m = Manager();
        m.FindSceneObjects();
        m.mScreen.HidePrompts();
        for (LangText* hint : {m.mPadHints[0], m.mPadHints[1], m.mKeyboardHints[0], m.mKeyboardHints[1]})
            Show(hint, false);
    }
    void LogicUpdate() override { mMachine->ChangeState("LeftChSelt"); }
};

// Despite its name this state serves both sides; no separate state exists for the right one.
class SinState_LeftChSelt : public SingleState
{
  public:
    void LogicEnter() override
    {
        SingleCharacterSeletManager& m = Manager();
        for (size_t k = 0; k < 4; ++k)
        {
            Show(m.mScreen.mRightFrames[k], true);
            if (m.mScreen.mRightPreviews[k])
                m.mScreen.mRightPreviews[k]->SetEnabled(true);
        }
        for (size_t k = 0; k < 4; ++k)
        {
            Show(m.mLeftMarks[k], false);
            Show(m.mRightMarks[k], false);
        }
        // These first marks last only until the first update, which sets all eight from the picks.
        Show(m.mRightMarks[0], true);
        Show(m.mLeftMarks[0], true);
    }

    void LogicUpdate() override
    {
        SingleCharacterSeletManager& m = Manager();
        SelectionScreen& screen = m.mScreen;

        // 1. The picks and their marks.
        const int count = screen.CountPicks();
        // Each mark is put out and lit again only if its flag is set, so a pick that was taken
        // back loses its mark in the same update.
        for (size_t k = 0; k < 4; ++k)
        {
            const CharacterButton* button = screen.mButtons[k];
            Show(m.mLeftMarks[k], false);
            if (button && button->mbChosenByP1)
                Show(m.mLeftMarks[k], true);
            Show(m.mRightMarks[k], false);
            if (button && button->mbChosenByP2)
                Show(m.mRightMarks[k], true);
        }

        // 2. The panel against the computer, then the prompt.
        if (count < 2)
        {
            screen.HidePrompts();
            Show(m.mPanel, false);
            // Forgetting the confirmation here means that taking a pick back and choosing again
            // brings the panel up once more.
            m.mbPanelConfirmed = false;
        }
        else
        {
            // The default of -1 matches no mode handled here, so without the setting the panel is
            // skipped and the prompt comes straight away.
            const int mode = ReadSettingInt(GetInstance<MainEngine>()->mSettings, "GameMode", -1);
            if (mode == 1 && !m.mbPanelConfirmed)
            {
                Show(m.mPanel, true);
                if (Screen::KeyPressed(kVkSpace) || Screen::PadButtonPressed(0, XINPUT_GAMEPAD_A))
                {
                    m.mbPanelConfirmed = true;
                    Show(m.mPanel, false);
                }
                // Leaves even when the panel has just been confirmed. Otherwise the same press of
                // Space or A would also count for ConfirmPressed below, and one press would close
                // the panel and change the scene. While the panel is up, the hints, markers, skins
                // and frames keep their last state.
                return;
            }
            screen.ShowPrompt();
            if (SelectionScreen::ConfirmPressed())
            {
                GetInstance<Scene>()->ChangeScene("MenuMapS");
                // The scene is on its way out, so the remaining steps are skipped.
                return;
            }
        }

        // 3. The hints for the pad or the keyboard.
        const bool pad = Screen::PadConnected(0);
        // Checked every frame, so connecting or removing the pad swaps the hints at once.
        for (int i = 0; i < 2; ++i)
        {
            Show(m.mPadHints[i], pad);
            Show(m.mKeyboardHints[i], !pad);
        }

        // 4. The side markers.
        if (count == 0)
        {
            // The marker of the side being chosen is the large, turning one: 40 against 30. With
            // one pick the left marker is hidden and the right one takes over that role.
            Show(m.mMarkerL, true);
            Show(m.mMarkerR, true);
            Spin(m.mMarkerLTransform);
            Scale(m.mMarkerLTransform, 40.0f);
            Scale(m.mMarkerRTransform, 30.0f);
        }
        else if (count == 1)
        {
            Show(m.mMarkerL, false);
            Show(m.mMarkerR, true);
            Scale(m.mMarkerLTransform, 30.0f);
            Scale(m.mMarkerRTransform, 40.0f);
            Spin(m.mMarkerRTransform);
        }
        else
        {
            Scale(m.mMarkerLTransform, 30.0f);
            Scale(m.mMarkerRTransform, 30.0f);
            // The right marker is set straight again, so it does not start from an old angle if a
            // pick is taken back.
            if (m.mMarkerRTransform)
                m.mMarkerRTransform->mLocal.rotation = 0.0f;
            Show(m.mMarkerL, false);
            Show(m.mMarkerR, false);
        }

        // 5. Skins.
        screen.ApplySkins();

        // 6. The side being chosen shows its frames; the other side's previews and frames are off.
        if (count == 0)
        {
            for (size_t k = 0; k < 4; ++k)
            {
                if (screen.mRightPreviews[k])
                    screen.mRightPreviews[k]->SetEnabled(false);
                Show(screen.mRightFrames[k], false);
            }
            screen.FollowCursor(true);
        }
        else
        {
            // From the first pick on, all the left previews and frames go off, the picked
            // character's included.
            for (size_t k = 0; k < 4; ++k)
            {
                if (screen.mLeftPreviews[k])
                    screen.mLeftPreviews[k]->SetEnabled(false);
                Show(screen.mLeftFrames[k], false);
            }
            screen.FollowCursor(false);
        }
    }
};

} // namespace

// Creates the difficulty panel once, under the owner's space, or under the owner itself when it
// has no space. It starts hidden, and the choosing state shows it when needed.
void SingleCharacterSeletManager::OnCreate()
{
    GameObject* space = mOwner && mOwner->mSpace ? static_cast<GameObject*>(mOwner->mSpace) : mOwner;
    mPanel = space ? InstantiateArchetype(kPanelArchetype, space) : nullptr;
    if (!mPanel)
        Report(kScreen, "no \"%s.arch\"; the computer's difficulty is not asked", kPanelArchetype);
    // Made afresh by every start of the screen, so a saved scene must not keep a copy of it.
    if (mPanel)
        mPanel->mbSave = false;
    Show(mPanel, false);
    mbPanelConfirmed = false;
}

// Must run after each start, since LateInitialize empties these references. The transforms are
// kept beside the marker objects because the choosing state writes scale and rotation every frame.
void SingleCharacterSeletManager::FindSceneObjects()
{
    mScreen.Find(kScreen);
    for (size_t k = 0; k < 4; ++k)
    {
        mLeftMarks[k] = Screen::FindInScene(kLeftMarks[k], kScreen);
        mRightMarks[k] = Screen::FindInScene(kRightMarks[k], kScreen);
    }
    mMarkerL = Screen::FindInScene("SelectingL", kScreen);
    mMarkerR = Screen::FindInScene("SelectingR", kScreen);
    mMarkerLTransform = mMarkerL ? mMarkerL->GetComp<TransformComp>() : nullptr;
    mMarkerRTransform = mMarkerR ? mMarkerR->GetComp<TransformComp>() : nullptr;
    mPadHints[0] = TextOf("PressAS");
    mPadHints[1] = TextOf("PressB");
    mKeyboardHints[0] = TextOf("PressSpaceS");
    mKeyboardHints[1] = TextOf("PressX");
}

void SingleCharacterSeletManager::LateInitialize()
{
    // References from an earlier start may point at objects that are gone, so all are dropped
    // before the machine restarts. mPanel is only hidden: it comes from OnCreate, not from the
    // lookup, and clearing it would lose it.
    mScreen.Clear();
    mLeftMarks = {};
    mRightMarks = {};
    mMarkerL = mMarkerR = nullptr;
    mMarkerLTransform = mMarkerRTransform = nullptr;
    mPadHints[0] = mPadHints[1] = nullptr;
    mKeyboardHints[0] = mKeyboardHints[1] = nullptr;
    Show(mPanel, false);
    mbPanelConfirmed = false;

    SelectionScreen::ResetChoices();

    Logic::StateMachine& machine = mMachines[0];
    // The states are added once, while the initial state and the reset below apply to every start.
    if (!mbStatesBuilt)
    {
        machine.mActor = this;
        machine.AddState("SetupChSelt", new SinState_SetupChSelt());
        machine.AddState("LeftChSelt", new SinState_LeftChSelt());
        mbStatesBuilt = true;
    }
    machine.mInitial = machine.GetState("SetupChSelt");
    machine.Reset();
}

} // namespace KRO
