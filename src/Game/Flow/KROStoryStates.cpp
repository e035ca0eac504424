/*
 * Drives the story conversation as a set of states that hand over to each other. The left and
 * right script states share PlayScript, which types numbered lines, and a line feed at a line's
 * end passes the turn to the other side. Line positions are kept in the settings and written when
 * a script state is left for something other than a pause, so the next entry picks up there.
 * Certain lines branch off to the welcome text, a question, a fight or the ending, and chosen line
 * numbers change the background and show a phrase.
 */
#include "Game/Flow/KROStoryStates.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KRODialogueFiles.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROFlowInput.h"

namespace KRO
{

namespace
{

constexpr const char* kLeftState = "StoryModeCatLeft";
constexpr const char* kRightState = "StoryModeCatRight";

json& Settings()
{
    return GetInstance<MainEngine>()->mSettings;
}

int SettingInt(const char* key, int def)
{
    return ReadSettingInt(Settings(), key, def);
}

bool EndsWithLineFeed(const std::string& line)
{
    return !line.empty() && line.back() == '\n';
}

GameObject* OwnerOf(IComp* comp)
{
    return comp ? comp->mOwner : nullptr;
}

bool PauseInput()
{
    return FlowInput::KeyPressed(kVkEscape) || FlowInput::PadPressed(0, XINPUT_GAMEPAD_START);
}

// The welcome and phrase states centre the shared text object, and the script states do not set an
// alignment themselves, so those two must put Left back when they exit.
void SetAlignment(DialogueManager* m, TextAlignment alignment)
{
    if (m->mText)
        m->mText->mAlignment = static_cast<int32_t>(alignment);
}

void PauseMusic(bool paused)
{
    if (FMOD::Channel* channel = GetInstance<MainEngine>()->mMusicChannel)
        channel->setPaused(paused);
}

} // namespace

// ---- Shared by the script states ------------------------------------------------------------------------------

bool StoryScriptState::Pausing() const
{
    // A stored return state means the exit leads to the pause menu. The script states' exits test
    // this and then leave text, speaker and saved position untouched, so the line can go on later.
    return !Manager()->mReturnState.empty();
}

bool StoryScriptState::LineAt(const json& script, int32_t index, std::string& line)
{
    auto found = DialogueFiles::Line(script, "Dialogue_" + std::to_string(index));
    if (!found)
        return false;
    line = *found;
    return true;
}

void StoryScriptState::CheckBackgroundStep(const std::set<int>& steps)
{
    if (!steps.count(mLineIndex))
        return;
    const int background = SettingInt("BackgroundID", 0) + 1;
    Settings()["BackgroundID"] = background;
    Manager()->SetBackground(background);
    mMachine->ChangeState("Frase");
}

void StoryScriptState::NextLine(const std::set<int>& steps, const char* other)
{
    const bool handOver = EndsWithLineFeed(mLine);
    ++mLineIndex;
    CheckBackgroundStep(steps);
    mCharCount = 0;
    Manager()->ClearText();
    if (handOver)
        mMachine->ChangeState(other);
}

// One update of a script, in a fixed order: nothing to play, missing number, special line, pause,
// skip, typing. `handle` gets the freshly read line before typing, so a command or speaker line is
// consumed without being typed on screen; returning true ends the update. The line is looked up
// again by number on each pass, so mLineIndex alone decides what is shown.
template <typename Handle>
void StoryScriptState::PlayScript(const json& script, const std::set<int>& steps, const char* self, const char* other,
                                  Handle handle)
{
    DialogueManager* m = Manager();
    // The pause menu opens even where the script has nothing (left) to play, so the screen is never a trap.
    if (script.empty() || mLineIndex > mLastIndex)
    {
        if (PauseInput())
            m->RequestPause(self);
        return;
    }
    if (!LineAt(script, mLineIndex, mLine))
    {
        ++mLineIndex;
        mCharCount = 0;
        return;
    }
    if (handle())
        return;
    if (PauseInput())
        m->RequestPause(self);
    // Space skips a line at once, while A needs a character on screen. A press of A that brought
    // this line up therefore cannot also skip it at count 0.
    if (FlowInput::KeyPressed(kVkSpace) || (FlowInput::PadPressed(0, XINPUT_GAMEPAD_A) && mCharCount > 0))
    {
        NextLine(steps, other);
        return;
    }
    if (m->TypeLine(mLine, mCharCount) && FlowInput::PadPressed(0, XINPUT_GAMEPAD_A))
        NextLine(steps, other);
}

// ---- StoryModeCatLeft -----------------------------------------------------------------------------------------

void State_StoryModeLeftDialogue::LogicEnter()
{
    if (Resuming())
        return;
    DialogueManager* m = Manager();
    m->ShowLeftSpeaker(true);
    m->ClearText();
    m->PlaceText(DialogueManager::kLeftTextX, DialogueManager::kLeftTextY, DialogueManager::kLeftTextZ);
    mCharCount = 0;
    // The left document also carries the "Welcome" entry, which has no number. With "Welcome" and
    // "Dialogue_0" to "Dialogue_10" the size is 12, and 12 - 2 gives 10, the last numbered line.
    mLastIndex = static_cast<int32_t>(m->mStoryLeft.size()) - 2;
    mLineIndex = SettingInt("LeftDialogueNum", 0);
    mLine.clear();
    if (!LineAt(m->mStoryLeft, mLineIndex, mLine))
    {
        ++mLineIndex;
        LineAt(m->mStoryLeft, mLineIndex, mLine);
    }
}

void State_StoryModeLeftDialogue::LogicUpdate()
{
    DialogueManager* m = Manager();
    PlayScript(m->mStoryLeft, m->mLeftBackgroundSteps, kLeftState, kRightState, [this] { return HandleCommandLine(); });
}

void State_StoryModeLeftDialogue::LogicExit()
{
    if (Pausing())
        return;
    DialogueManager* m = Manager();
    m->ClearText();
    m->ShowLeftSpeaker(false);
    Settings()["LeftDialogueNum"] = mLineIndex;
}

// The exact comparisons do not accept a trailing line feed; "GameStart" is searched for inside the
// line instead, because StartStoryFight reads the line's end to choose the side that speaks after
// the fight.
bool State_StoryModeLeftDialogue::HandleCommandLine()
{
    if (mLine == "Welcome")
        mMachine->ChangeState("StoryModeCatWelcome");
    else if (mLine == "Invitation")
        mMachine->ChangeState("StoryModeCatQuestion");
    else if (mLine.find("GameStart") != std::string::npos)
    {
        StartStoryFight();
        mMachine->ChangeState("ExitDialogue");
    }
    else if (mLine == "GameEnd")
        mMachine->ChangeState("GameEnd");
    else
        return false;
    // The index must already be past the command when LogicExit saves it; a saved index still on
    // "Welcome" would run the welcome again on return.
    ++mLineIndex;
    return true;
}

// Prepares the settings for the fight scene, then moves the story on. mStoryProgress picks the
// row: at 2 the opponent is character 3, which Spawner builds as "Mafia", with difficulty 2 on
// "BGMafia", and progress becomes 3. The count is changed by reference in the engine, so it
// outlasts this state. From 4 on no scene is changed, though the count still rises.
void State_StoryModeLeftDialogue::StartStoryFight()
{
    struct Fight
    {
        int opponent, difficulty;
        const char* stage;
    };
    static const Fight kFights[] = {{0, 0, "BGYokai"}, {1, 1, "BGMoth"}, {3, 2, "BGMafia"}, {2, 3, "BGCat"}};

    DialogueManager* m = Manager();
    json& settings = Settings();
    settings["StartDialogue"] = EndsWithLineFeed(mLine) ? kRightState : kLeftState;
    const std::string shownRight = m->mRightName ? m->mRightName->mText : std::string();
    settings["PrevCharacter"] = shownRight;
    int32_t& progress = GetInstance<MainEngine>()->mStoryProgress;
    if (progress >= 0 && progress < 4)
    {
        const Fight& fight = kFights[progress];
        settings["Player2"] = fight.opponent;
        settings["AI"] = fight.difficulty;
        settings["Player2Skin"] = 1;
        GetInstance<Scene>()->ChangeScene(fight.stage);
    }
    settings["PrevCharacter"] = shownRight;
    ++progress;
}

// ---- StoryModeCatRight ----------------------------------------------------------------------------------------

void State_StoryModeRightDialogue::LogicEnter()
{
    if (Resuming())
        return;
    DialogueManager* m = Manager();
    m->ClearText();
    m->PlaceText(DialogueManager::kRightTextX, DialogueManager::kLeftTextY, DialogueManager::kLeftTextZ);
    // In a script of "Dialogue_0" to "Dialogue_9" this is 10, one past the last line; index 10 is
    // then met as a gap and stepped over, and at 11 the script rests.
    mLastIndex = static_cast<int32_t>(m->mStoryRight.size());
    m->ShowRightSpeaker(true);
    mLineIndex = SettingInt("RightDialogueNum", 0);
    mLine.clear();
    LineAt(m->mStoryRight, mLineIndex, mLine);
    mCharCount = 0;
    HandleNameLine();
}

void State_StoryModeRightDialogue::LogicUpdate()
{
    DialogueManager* m = Manager();
    PlayScript(m->mStoryRight, m->mRightBackgroundSteps, kRightState, kLeftState,
               [this, m]
               {
                   if (!HandleNameLine())
                       return false;
                   m->ClearText();
                   return true;
               });
}

void State_StoryModeRightDialogue::LogicExit()
{
    if (Pausing())
        return;
    DialogueManager* m = Manager();
    m->ClearText();
    m->ShowRightSpeaker(false);
    Settings()["RightDialogueNum"] = mLineIndex;
}

// A speaker line sets name and portrait and takes up a line number without being typed. As it
// moves the index like a played line, it has to check the background steps too, or a step placed
// right after it would be missed.
bool State_StoryModeRightDialogue::HandleNameLine()
{
    std::string speaker, mood;
    if (!DialogueFiles::ParseSpeakerLine(mLine, speaker, mood))
        return false;
    SetSpeaker(speaker, mood);
    ++mLineIndex;
    CheckBackgroundStep(Manager()->mRightBackgroundSteps);
    mCharCount = 0;
    return true;
}

void State_StoryModeRightDialogue::SetSpeaker(const std::string& speaker, const std::string& mood)
{
    DialogueManager* m = Manager();
    ResourceManager* resources = GetInstance<ResourceManager>();
    const char* program = "TextureMap.shader";
    auto picture = [&](const char* name)
    {
        if (!m->mRightPortrait)
            return;
        if (TResource<Texture>* texture = m->mSpeakerPortraits[name][mood])
            m->mRightPortrait->mTexture = texture;
    };
    if (speaker == "KittyAI")
    {
        // KittyAI is a voice without a face.
        m->SetRightName("KittyAI", 0.3f);
        if (m->mRightPortrait)
            m->mRightPortrait->SetEnabled(false);
        // Returning here skips the shared ending below, which would switch the portrait back on.
        return;
    }
    if (speaker == "Deborah")
    {
        m->SetRightName("Deborah", 0.275f);
        picture("Deborah");
    }
    else if (speaker == "Aira")
        m->ShowSpeakerAira(mood);
    else if (speaker == "Zero")
        m->ShowSpeakerZero(mood);
    else if (speaker == "Aylo")
    {
        m->SetRightName("Aylo", 0.4f);
        picture("Aylo");
    }
    else if (speaker == "AiraCorrupted")
    {
        m->ShowSpeakerAira(mood);
        // The glitch look where the game has it; a portrait never turns invisible for want of a program.
        TResource<ShaderProgram>* glitch = resources->GetResource<ShaderProgram>("GlitchEffectscopia.shader");
        if (glitch->GetRawResource())
            program = "GlitchEffectscopia.shader";
    }
    else
        return;
    if (m->mRightPortrait)
    {
        // Set for normal speakers as well as the corrupted one: this is what takes the glitch
        // program off again when another portrait follows "AiraCorrupted".
        m->mRightPortrait->mShaderProgram = resources->GetResource<ShaderProgram>(program);
        m->mRightPortrait->SetEnabled(true);
    }
}

// ---- StoryModeCatWelcome --------------------------------------------------------------------------------------

void State_StoryModeWelcome::LogicEnter()
{
    if (Resuming())
        return;
    DialogueManager* m = Manager();
    m->ShowRightSpeaker(false);
    m->ShowLeftSpeaker(false);
    m->ClearText();
    m->PlaceText(0.0f, -250.0f, 15.0f);
    SetAlignment(m, TextAlignment::Center);
    DialogueManager::Show(m->mBedroom, false);
    DialogueManager::Show(m->mLoadingScreen, true);
    mLoadingAnimation = m->mLoadingScreen ? m->mLoadingScreen->GetComp<SkeletonAnimComp>() : nullptr;
    // Stays negative when there is no animation to wait for; the elapsed time then exceeds it
    // right away and the text starts at the first update. Otherwise it becomes the track's end
    // minus its start, for example 2.5 - 0 = 2.5.
    mAnimationLength = -1.0f;
    if (mLoadingAnimation && mLoadingAnimation->mAnimState)
    {
        if (spine::Animation* animation = mLoadingAnimation->FindAnimation("Loading animation"))
            mLoadingAnimation->mAnimState->setAnimation(0, animation, false);
        if (spine::TrackEntry* track = mLoadingAnimation->mAnimState->getCurrent(0))
            mAnimationLength = track->getAnimationEnd() - track->getAnimationStart();
    }
    DialogueManager::Show(m->mBlackScreen, true);
    mWelcomeText = DialogueFiles::Line(m->mStoryLeft, "Welcome").value_or("");
    mCharCount = 0;
    mbLoadingHidden = false;
}

// Two phases split by mAnimationLength: the loading animation first, then the text. The first
// update of the second phase hides the loading and black screens unless a skip has done so, which
// mbLoadingHidden records. The short wait begins after the full text is typed, since TypeLine
// stands first in the condition.
void State_StoryModeWelcome::LogicUpdate()
{
    DialogueManager* m = Manager();
    if (mTimeInState > mAnimationLength)
    {
        if (m->TypeLine(mWelcomeText, mCharCount) && m->Wait(0.075f))
            mMachine->ChangeState(kLeftState);
        if (!mbLoadingHidden)
        {
            DialogueManager::Show(m->mLoadingScreen, false);
            DialogueManager::Show(m->mBlackScreen, false);
            mbLoadingHidden = true;
        }
        if (FlowInput::KeyPressed(kVkSpace))
        {
            mCharCount = 0;
            m->ClearText();
            mMachine->ChangeState(kLeftState);
            return;
        }
    }
    else if (FlowInput::KeyPressed(kVkSpace) || FlowInput::PadPressed(0, XINPUT_GAMEPAD_A))
    {
        DialogueManager::Show(m->mLoadingScreen, false);
        DialogueManager::Show(m->mBlackScreen, false);
        mbLoadingHidden = true;
        // Moves the clock beyond the animation so the next update starts the text: with a length
        // of 2.5 it becomes 3.5.
        mTimeInState = mAnimationLength + 1.0f;
        return;
    }
    if (PauseInput())
        m->RequestPause("StoryModeCatWelcome");
}

void State_StoryModeWelcome::LogicExit()
{
    DialogueManager* m = Manager();
    if (!m->mReturnState.empty())
        return;
    m->ShowLeftSpeaker(true);
    m->ClearText();
    SetAlignment(m, TextAlignment::Left);
    DialogueManager::Show(m->mLoadingScreen, false);
    DialogueManager::Show(m->mBlackScreen, false);
}

// ---- Frase ----------------------------------------------------------------------------------------------------

void State_StoryModeFrases::LogicEnter()
{
    DialogueManager* m = Manager();
    m->ClearText();
    m->PlaceText(0.0f, -200.0f, 15.0f);
    SetAlignment(m, TextAlignment::Center);
    mCharCount = 0;
}

void State_StoryModeFrases::LogicUpdate()
{
    DialogueManager* m = Manager();
    // The phrase and the side to return to are held by the manager, so this state needs no
    // knowledge of which script led here.
    if (m->TypeLine(m->mPhrase, mCharCount) && DialogueManager::StoryConfirm())
        mMachine->ChangeState(m->mPhraseThenRight ? kRightState : kLeftState);
}

void State_StoryModeFrases::LogicExit()
{
    DialogueManager* m = Manager();
    m->ClearText();
    SetAlignment(m, TextAlignment::Left);
}

// ---- MissionComplete and GameOver -----------------------------------------------------------------------------

GameObject* State_StoryWin::Card() const
{
    return Manager()->mMissionComplete;
}

void State_StoryWin::Done()
{
    mMachine->ChangeState("SetupDialogue");
}

GameObject* State_StoryLoose::Card() const
{
    return Manager()->mGameOver;
}

void State_StoryLoose::Done()
{
    GetInstance<Scene>()->ChangeScene("MainMenu");
}

void State_StoryWin::LogicEnter()
{
    DialogueManager* m = Manager();
    DialogueManager::Show(Card(), true);
    DialogueManager::Show(OwnerOf(m->mRightName), false);
    DialogueManager::Show(OwnerOf(m->mLeftName), false);
    PauseMusic(true);
    mWait = 3.0f;
}

void State_StoryWin::LogicUpdate()
{
    // The scene start plays the lobby's music again; the card keeps it quiet every frame.
    PauseMusic(true);
    if (mTimeInState > mWait)
        Done();
}

void State_StoryWin::LogicExit()
{
    DialogueManager::Show(Card(), false);
    // Undoes the pause repeated in LogicUpdate; without it the music channel would stay paused in
    // the state that follows.
    PauseMusic(false);
}

// ---- GameEnd --------------------------------------------------------------------------------------------------

void State_StoryEndScreen::LogicEnter()
{
    DialogueManager* m = Manager();
    if (m->mBedroomRenderable)
        m->mBedroomRenderable->mTexture =
            GetInstance<ResourceManager>()->GetResource<Texture>("Storymode_FinalScreen.png");
    DialogueManager::Show(m->mBedroom, true);
    m->ShowSpeakerZero(DialogueFiles::kMoodLoose);
    const int language = SettingInt("Language", 0);
    mPhrases = DialogueFiles::LoadScript(
        DialogueFiles::OrEnglish(DialogueFiles::LastPhrasePath(language), DialogueFiles::LastPhrasePath(0)));
    GameObject* camera = GetInstance<Scene>()->mCamera;
    mCameraTransform = camera ? camera->GetComp<TransformComp>() : nullptr;
    if (mCameraTransform)
        mCameraTransform->mLocal.scale = KRVec2(0.25f, 0.25f);
    mbZoomDone = false;
    mCharCount = 0;
    mLineIndex = 0;
    m->ClearText();
    m->PlaceText(DialogueManager::kRightTextX, DialogueManager::kLeftTextY, DialogueManager::kLeftTextZ);
}

// First the camera zoom, then the closing lines. The scale grows by 0.01 each time the 0.02 wait
// passes, so from 0.25 it takes about 75 steps, roughly 1.5 s or more, to reach 1. Without a
// camera transform the zoom counts as done after the first wait. The lines then play by number,
// and the main menu loads when the index reaches the document's size; an empty document goes there
// straight after the zoom.
void State_StoryEndScreen::LogicUpdate()
{
    DialogueManager* m = Manager();
    if (!mbZoomDone)
    {
        if (!m->Wait(0.02f))
            return;
        if (mCameraTransform)
        {
            KRVec2& scale = mCameraTransform->mLocal.scale;
            scale = KRVec2(mCameraTransform->mWorld.scale.x + 0.01f, mCameraTransform->mWorld.scale.y + 0.01f);
            mCameraTransform->UpdateWorld();
            if (scale.x < 1.0f && scale.y < 1.0f)
                return;
            // Sets exactly 1, since repeated additions of 0.01 in floating point may end slightly
            // above it.
            scale = KRVec2(1.0f, 1.0f);
            mCameraTransform->UpdateWorld();
        }
        m->ShowRightSpeaker(true);
        mbZoomDone = true;
        return;
    }
    if (mLineIndex >= static_cast<int32_t>(mPhrases.size()))
    {
        GetInstance<Scene>()->ChangeScene("MainMenu");
        return;
    }
    auto line = DialogueFiles::Line(mPhrases, "Dialogue_" + std::to_string(mLineIndex));
    if (!line)
    {
        ++mLineIndex;
        mCharCount = 0;
        return;
    }
    mLine = *line;
    if (m->TypeLine(mLine, mCharCount) && DialogueManager::StoryConfirm())
    {
        m->ClearText();
        ++mLineIndex;
        mCharCount = 0;
    }
}

} // namespace KRO
