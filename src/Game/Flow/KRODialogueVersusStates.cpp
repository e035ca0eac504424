/*
 * Plays the versus conversation as a chain of states: find the camera and overlay, fade in from
 * black, type the left line, type the right line, then request the next scene. The states keep
 * nearly all their data in the DialogueManager, including the clock used by every wait. The first
 * two states look up the overlay and the text, so they have to run before the speakers. After a
 * fight the left speaker leads straight to the exit, and in story mode the fade hands over to a
 * story state instead.
 */
#include "Game/Flow/KRODialogueVersusStates.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROFlowInput.h"

namespace KRO
{

namespace
{

// The overlay covers the whole screen at 1920 x 1080 view units.
constexpr float kOverlayWidth = 1920.0f;
constexpr float kOverlayHeight = 1080.0f;
// Starting from alpha 1 the fade takes about 100 steps. Wait needs at least two calls for each
// step once its clock is at 0, so with frames of 0.016 s a step lasts 0.032 s and the whole fade a
// little over 3 s.
constexpr float kFadeStep = 0.01f;
constexpr float kFadeStepTime = 0.01f;
constexpr float kFadeHold = 1.0f;
constexpr float kLineHold = 4.0f;
constexpr float kExitWait = 2.0f;

// Follows the camera so the overlay covers the view wherever it looks.
void OverlayToCamera(DialogueManager* m)
{
    if (!m->mOverlayTransform || !m->mCameraTransform)
        return;
    // Only x and y follow the camera; the depth stays at kOverlayZ, as set by the setup state.
    m->mOverlayTransform->mLocal.position.x = m->mCameraTransform->mLocal.position.x;
    m->mOverlayTransform->mLocal.position.y = m->mCameraTransform->mLocal.position.y;
}

} // namespace

// The cast is unchecked, so these states may only be added to a machine whose actor is a
// DialogueManager.
DialogueManager* DialogueState::Manager() const
{
    return static_cast<DialogueManager*>(mActor);
}

// Answers once per pause: the first call finds the name stored by RequestPause, clears it and
// returns true, and a second call returns false. A state that needs the answer twice has to keep
// it.
bool DialogueState::Resuming() const
{
    DialogueManager* m = Manager();
    if (m->mReturnState.empty())
        return false;
    m->mReturnState.clear();
    return true;
}

// ---- SetupDialogue --------------------------------------------------------------------------------------------

void State_SetupDialogue::LogicEnter()
{
    DialogueManager* m = Manager();
    GameObject* camera = DialogueManager::FindNamed("Camera");
    m->mCameraTransform = camera ? camera->GetComp<TransformComp>() : nullptr;

    m->mOverlayObject = DialogueManager::FindNamed("BlackBG");
    // Made only when the scene has none. The new object takes the same name, so a later search
    // finds it instead of making another.
    if (!m->mOverlayObject)
    {
        Scene* scene = GetInstance<Scene>();
        Space* first = scene->mSpaces.empty() ? nullptr : scene->mSpaces.front();
        // With no space to hold it there is no overlay; the pointers below become null and the
        // overlay helpers do nothing.
        if (first)
        {
            auto* overlay = new GameObject;
            overlay->mName = "BlackBG";
            first->AddChild(overlay);
            overlay->mbSave = false;
            auto* transform = overlay->AddComp<TransformComp>();
            auto* renderable = overlay->AddComp<Renderable>();
            ResourceManager* resources = GetInstance<ResourceManager>();
            renderable->mModel = resources->GetResource<Model>("Quad.model");
            renderable->mShaderProgram = resources->GetResource<ShaderProgram>("TextureMap.shader");
            renderable->mTexture = resources->GetResource<Texture>("BlackBG.png");
            // Model, shader and texture are assigned before these start-up calls, so the
            // renderable starts with all three in place.
            transform->OnCreate();
            renderable->OnCreate();
            renderable->Initialize();
            m->mOverlayObject = overlay;
        }
    }
    m->mOverlayTransform = m->mOverlayObject ? m->mOverlayObject->GetComp<TransformComp>() : nullptr;
    m->mOverlay = m->mOverlayObject ? m->mOverlayObject->GetComp<Renderable>() : nullptr;
    if (m->mOverlayTransform)
    {
        m->mOverlayTransform->mLocal.scale = KRVec2(kOverlayWidth, kOverlayHeight);
        // Scale and position are set before SetDepth, whose world update then covers them together
        // with the depth.
        OverlayToCamera(m);
        DialogueManager::SetDepth(m->mOverlayTransform, m->mOverlay, DialogueManager::kOverlayZ);
    }
}

void State_SetupDialogue::LogicUpdate()
{
    mMachine->ChangeState("FadingDialogue");
}

// ---- FadingDialogue -------------------------------------------------------------------------------------------

void State_FadingDialogue::LogicEnter()
{
    DialogueManager* m = Manager();
    m->mTextObject = DialogueManager::FindNamed("Text");
    m->mTextTransform = m->mTextObject ? m->mTextObject->GetComp<TransformComp>() : nullptr;
    m->mText = m->mTextObject ? m->mTextObject->GetComp<TextRenderable>(true) : nullptr;
    if (m->mTextObject)
        m->mTextObject->mbSave = false;
    // mText has only just been found, so this is the first moment the scene's own text can be
    // emptied. Reveal needs it empty.
    m->ClearText();

    // A versus screen opens with the left speaker alone; a story screen hides both and leaves it
    // to its own states to show someone.
    m->ShowRightSpeaker(false);
    m->ShowLeftSpeaker(true);
    if (m->mbStoryMode)
    {
        m->ShowLeftSpeaker(false);
    }
    if (m->mTextTransform)
        m->mTextTransform->mLocal.scale = KRVec2(0.7f, 0.7f);
    m->PlaceText(DialogueManager::kLeftTextX, DialogueManager::kLeftTextY, DialogueManager::kLeftTextZ);
}

// The alpha tests stand before the Wait calls so that the fade and the hold do not both run the
// shared clock during most of the fade. Without an overlay the alpha reads 0, so only the
// one-second hold remains.
void State_FadingDialogue::LogicUpdate()
{
    DialogueManager* m = Manager();
    if (m->OverlayAlpha() >= kFadeStep && m->Wait(kFadeStepTime))
        m->SetOverlayAlpha(m->OverlayAlpha() - kFadeStep);
    if (m->OverlayAlpha() <= kFadeStep && m->Wait(kFadeHold))
    {
        // Removes the small rest that repeated subtraction of 0.01 can leave.
        m->SetOverlayAlpha(0.0f);
        if (m->mbStoryMode)
        {
            const json& settings = GetInstance<MainEngine>()->mSettings;
            // The setting names the story state to enter, which lets the story begin at another
            // point than its first left line.
            mMachine->ChangeState(ReadSettingString(settings, "StartDialogue", "StoryModeCatLeft"));
            if (settings.is_object() && settings.contains("PrevCharacter") && m->mRightName)
                m->mRightName->SetText(ReadSettingString(settings, "PrevCharacter", ""));
        }
        else
            mMachine->ChangeState("LeftDialogue");
    }
    OverlayToCamera(m);
}

void State_FadingDialogue::LogicExit()
{
    // The overlay lies in front of the text and portraits, so it is switched off here;
    // ExitDialogue shows it again before a fight.
    DialogueManager::Show(Manager()->mOverlayObject, false);
}

// ---- LeftDialogue ---------------------------------------------------------------------------------------------

void State_LeftDialogue::LogicEnter()
{
    // Goes with the text emptied by the fade state; index and text have to start together for
    // Reveal to reach the full line.
    Manager()->mCharIndex = 0;
}

void State_LeftDialogue::LogicUpdate()
{
    DialogueManager* m = Manager();
    m->Reveal(m->mAfterFight ? m->mLeftEndLine : m->mLeftLine);
    // Without a text component this is an empty temporary, which the const reference keeps alive
    // to the end of the function.
    const std::string& shown = m->mText ? m->mText->mText : std::string();
    // Wait is reached only when the line is complete, so the four seconds count from the last byte
    // and not from the first.
    if ((shown == m->mLeftLine || shown == m->mLeftEndLine) && m->Wait(kLineHold))
    {
        if (m->mAfterFight)
            mMachine->ChangeState("ExitDialogue");
        else
        {
            m->ClearText();
            mMachine->ChangeState("RightDialogue");
        }
    }
    // Confirm skips the right speaker as well as the rest of this line, and it works while the
    // text is still being typed.
    if (DialogueManager::ConfirmHeld())
    {
        mMachine->ChangeState("ExitDialogue");
        m->ClearText();
    }
}

// Runs however the state is left, so the next speaker starts with an empty text and without the
// left portrait beside it.
void State_LeftDialogue::LogicExit()
{
    DialogueManager* m = Manager();
    m->ShowLeftSpeaker(false);
    m->ClearText();
}

// ---- RightDialogue --------------------------------------------------------------------------------------------

void State_RightDialogue::LogicEnter()
{
    DialogueManager* m = Manager();
    m->mCharIndex = 0;
    m->PlaceText(DialogueManager::kRightTextX, DialogueManager::kRightTextY, DialogueManager::kRightTextZ);
    m->ShowRightSpeaker(true);
}

void State_RightDialogue::LogicUpdate()
{
    DialogueManager* m = Manager();
    m->Reveal(m->mRightLine);
    // Without a text component the line never counts as finished, and Confirm is then the only way
    // on from here.
    if (m->mText && m->mText->mText == m->mRightLine && m->Wait(kLineHold))
    {
        // Blackens the view in the same update that ends the line; a skipped line gets its black
        // screen from ExitDialogue instead.
        m->SetOverlayAlpha(1.0f);
        DialogueManager::Show(m->mOverlayObject, true);
        mMachine->ChangeState("ExitDialogue");
    }
    if (DialogueManager::ConfirmHeld())
    {
        mMachine->ChangeState("ExitDialogue");
        m->ClearText();
    }
}

void State_RightDialogue::LogicExit()
{
    DialogueManager* m = Manager();
    m->ShowRightSpeaker(false);
    m->ClearText();
}

// ---- PauseDialogue --------------------------------------------------------------------------------------------

void State_PauseScreenDialogue::LogicEnter()
{
    DialogueManager* m = Manager();
    DialogueManager::Show(m->mOverlayObject, true);
    m->SetOverlayAlpha(0.6f);
}

void State_PauseScreenDialogue::LogicUpdate()
{
    if (FlowInput::KeyPressed(kVkEscape) || FlowInput::PadPressed(0, XINPUT_GAMEPAD_START) ||
        FlowInput::PadPressed(1, XINPUT_GAMEPAD_START))
        Manager()->SetOverlayAlpha(0.0f);
}

// ---- ExitDialogue ---------------------------------------------------------------------------------------------

void State_ExitDialogue::LogicEnter()
{
    DialogueManager* m = Manager();
    mbRequested = false;
    // Before a fight the wait happens behind a black screen. After one the overlay stays as it is,
    // and the scene remains visible until the menu loads.
    if (!m->mAfterFight)
    {
        m->SetOverlayAlpha(1.0f);
        DialogueManager::Show(m->mOverlayObject, true);
    }
}

// mbRequested is tested first, so the shared clock stops once the scene is requested. The wait can
// be shorter than two seconds: a line skipped 3 s into its hold leaves mTimer at 3, and Wait(2)
// succeeds on the first update. Skipped during typing, mTimer is still 0 and the full wait
// applies.
void State_ExitDialogue::LogicUpdate()
{
    // One request: asking again for a scene that did not load would change nothing.
    if (mbRequested || !Manager()->Wait(kExitWait))
        return;
    mbRequested = true;
    GetInstance<Scene>()->ChangeScene(Manager()->ExitSceneName());
}

} // namespace KRO
