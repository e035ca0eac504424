/*
 * Drives a match from setup to the ending as states acting on one InGameStatesManager, which holds
 * the players, health pointers, win counts, overlay, clock text and wait accumulator. Setup and
 * Fading run first, then each round goes through Delay, Counter, GameStart, GameLoop, RoundEnd and
 * GameEnd. GameEnd either loops back to Delay through RoundFadeIn or, once a side has two wins,
 * leaves for the ending states and the next scene. GameLoop decides the round and records the
 * loser, which RoundEnd then reads. Input is locked outside play, and the scene objects are
 * checked for null before use because a stage may lack them.
 */
#include "Game/Flow/KROInGameStates.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Flow/KROInGameStatesManager.h"
#include "Game/UI/KROMenuCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace KRO
{

namespace
{

constexpr float kRoundSeconds = 60.0f;
constexpr float kStartHealth = 1000.0f;
constexpr uint16_t kPadStart = 0x0010;

float FrameTime()
{
    return static_cast<float>(GetInstance<FRC>()->mDt);
}

Input& Keys()
{
    return *GetInstance<Input>();
}

// Adds the frame time while the accumulator is below `wait`; true (and the accumulator reset) once it is not.
bool Waited(float& accumulator, float wait)
{
    // The call that returns true adds no time and drops the excess: waiting 0.5 s with 0.2 s
    // frames gives 0.2, 0.4, 0.6, then true on the fourth call. Most callers pass the manager's
    // shared accumulator, so a wait cut short would leave its remainder to the next one.
    if (accumulator < wait)
    {
        accumulator += FrameTime();
        return false;
    }
    accumulator = 0.0f;
    return true;
}

void SetTimerText(InGameStatesManager& m, const std::string& text)
{
    if (m.mTimerText)
        m.mTimerText->SetText(text);
}

const std::string& TimerText(const InGameStatesManager& m)
{
    // A static string, so the returned reference stays valid when there is no text component.
    static const std::string kEmpty;
    return m.mTimerText ? m.mTimerText->mText : kEmpty;
}

void SetTimerPosition(InGameStatesManager& m, float x, float y, float z)
{
    if (m.mTimerTransform)
        m.mTimerTransform->mLocal.position = KRVec3(x, y, z);
}

void PlayMusicFile(const char* file)
{
    MainEngine* engine = GetInstance<MainEngine>();
    TResource<Sound>* resource = GetInstance<ResourceManager>()->GetResource<Sound>(file);
    Sound* sound = resource ? resource->GetRawResource() : nullptr;
    // The current channel goes in and the returned one replaces it, so code that kept the old
    // pointer must read mMusicChannel again.
    engine->mMusicChannel = GetInstance<Audio>()->PlayMusic(sound, engine->mMusicChannel);
}

void AskState(Fighter* fighter, const char* state)
{
    // Ignores a missing fighter or machine, which lets callers pass the result of Player() or a
    // stored pointer unchecked.
    if (fighter && fighter->mActionMachine)
        fighter->mActionMachine->ChangeState(state);
}

} // namespace

InGameStatesManager& MatchState::Match() const
{
    // Unchecked cast: these states may only be added to a machine whose actor is an
    // InGameStatesManager.
    return *static_cast<InGameStatesManager*>(mActor);
}

// ---- Setup -------------------------------------------------------------------------------------------------------

void State_Setup::LogicEnter()
{
    InGameStatesManager& m = Match();
    // Stays locked through the fade, the delay and the countdown; GameStart releases it.
    Keys().mbLocked = true;
    // The counts are cleared here and not in Delay, because Delay runs before every round and the
    // wins must survive from one round to the next.
    m.mLeftWins = m.mRightWins = 0;
    // Half alpha marks a round not yet won; GameLoop raises the marker to full alpha when its side
    // wins one.
    for (const char* name : {"LWin1", "LWin2", "RWin1", "RWin2"})
        if (GameObject* marker = InGameStatesManager::Named(name))
            if (auto* renderable = marker->GetComp<Renderable>(true))
                renderable->mModulationColor.w = 0.5f;
    // The queues are filled afresh because GameLoop removes a marker for each win. A name that is
    // not found is stored as null and checked when it is taken out.
    m.mLeftMarkers = {InGameStatesManager::Named("LWin1"), InGameStatesManager::Named("LWin2")};
    m.mRightMarkers = {InGameStatesManager::Named("RWin1"), InGameStatesManager::Named("RWin2")};
    m.mOverlay = InGameStatesManager::Named("BlackBG");
    m.mOverlayTransform = m.mOverlay ? m.mOverlay->GetComp<TransformComp>() : nullptr;
    m.mOverlayRenderer = m.mOverlay ? m.mOverlay->GetComp<Renderable>(true) : nullptr;
    if (m.mOverlayTransform)
    {
        m.mOverlayTransform->mLocal.scale = KRVec2(1920.0f, 1080.0f);
        m.mOverlayTransform->UpdateWorld();
    }

    MainEngine* engine = GetInstance<MainEngine>();
    // The music that was playing is paused before a stage track is chosen. A scene name other than
    // the four below starts no track and leaves it paused.
    if (engine->mMusicChannel)
        engine->mMusicChannel->setPaused(true);
    const std::string scene = Menu::CurrentSceneName();
    if (scene == "BGYokai")
        PlayMusicFile("Yokai_Music.mp3");
    else if (scene == "BGMoth")
        PlayMusicFile("Moth_Music.mp3");
    else if (scene == "BGCat")
        PlayMusicFile("Cat_Music.mp3");
    else if (scene == "BGMafia")
        PlayMusicFile("Mafia_Music.mp3");
    // Read again after PlayMusicFile, which may have replaced the channel.
    if (engine->mMusicChannel)
        engine->mMusicChannel->setVolume(GetInstance<Audio>()->ChannelVolume(0));
}

void State_Setup::LogicUpdate()
{
    mMachine->ChangeState("Fading");
}

void State_Setup::LogicExit()
{
    InGameStatesManager& m = Match();
    // The players are looked up on the way out, one step after LogicEnter, and must be in place
    // before Fading first resets their positions.
    m.mPlayers[0] = InGameStatesManager::Tagged("Player1");
    m.mPlayers[1] = InGameStatesManager::Tagged("Player2");
    if (m.mAnnouncer)
        m.mAnnouncer->SetEnabled(false);
    // With either player missing neither side is filled in; GameLoop tests the health pointers
    // before it reads them.
    if (!m.mPlayers[0] || !m.mPlayers[1])
        return;
    for (int side = 0; side < 2; ++side)
    {
        m.mPlayerCharacters[side] = InGameStatesManager::FighterOf(m.mPlayers[side]);
        // Points at the fighter's own health, so writes through it change the fighter directly and
        // it is valid only while that fighter exists.
        m.mHealths[side] = m.mPlayerCharacters[side] ? &m.mPlayerCharacters[side]->mHealth : nullptr;
        if (m.mHealths[side])
            *m.mHealths[side] = kStartHealth;
        m.mFighterTransforms[side] = m.mPlayers[side]->GetComp<TransformComp>();
        if (TransformComp* transform = m.mFighterTransforms[side])
        {
            // This becomes the place the fighter is returned to between rounds, so it has to be
            // read before anything moves the fighter.
            m.mStartPositions[side] = transform->mWorld.position;
            transform->mLocal.position = m.mStartPositions[side];
        }
    }
}

// ---- Fading ------------------------------------------------------------------------------------------------------

void State_Fading::LogicEnter()
{
    InGameStatesManager& m = Match();
    Scene* scene = GetInstance<Scene>();
    // The clock is added to the first of these two spaces that exists. With neither, no clock is
    // made, and the text and position helpers then do nothing.
    Space* target = scene->FindSpace("Space 5");
    if (!target)
        target = scene->FindSpace("Space 4");
    ResourceManager* resources = GetInstance<ResourceManager>();
    m.mGlitchProgram = resources->GetResource<ShaderProgram>("GlitchEffects.shader");
    // One clock for the whole match, also when the controls page sends the match back to its setup.
    if (!m.mTimer && target)
    {
        Factory* factory = GetInstance<Factory>();
        m.mTimer = factory->Create<GameObject>();
        m.mTimer->mName = "Timer";
        target->AddChild(m.mTimer);
        m.mTimerTransform = m.mTimer->AddComp<TransformComp>();
        m.mTimerText = m.mTimer->AddComp<TextRenderable>();
        // Double size for the countdown; GameLoop halves it during play and doubles it again on
        // leaving.
        if (m.mTimerTransform)
            m.mTimerTransform->mLocal.scale = KRVec2(2.0f, 2.0f);
        // Texture, shader and font are assigned before Initialize runs on the object below.
        if (m.mTimerText)
        {
            m.mTimerText->mTexture = resources->GetResource<Texture>("Mars Landing.png");
            m.mTimerText->mShaderProgram = m.mGlitchProgram;
            m.mTimerText->mFontRes = resources->GetResource<FontInfo>("Mars Landing.ttf");
            m.mTimerText->mAlignment = static_cast<int32_t>(TextAlignment::Center);
        }
        // The object stays off until the countdown enables it, while its text component is
        // switched separately by Delay, Counter and GameLoop.
        m.mTimer->SetEnabled(false);
        m.mTimer->Initialize();
        SetTimerText(m, "");
        m.mTimer->mbSave = false;
    }
    if (m.mOverlay)
        m.mOverlay->SetEnabled(true);
    m.SetOverlayAlpha(1.0f);
    m.ResetFighterPositions();
}

void State_Fading::LogicUpdate()
{
    InGameStatesManager& m = Match();
    // Repeated on every update so that the fighters stay on their marks while the picture fades
    // in.
    m.ResetFighterPositions();
    // The update that lowers alpha adds no time: with 0.016 s frames one update fills the
    // accumulator and the next takes the step, so alpha falls on every second update.
    if (m.OverlayAlpha() >= 0.01f)
    {
        // One step of 0.01 per 0.01 s: about a second from black to the picture.
        if (m.mAccumulator < 0.01f)
            m.mAccumulator += FrameTime();
        else
        {
            m.mAccumulator = 0.0f;
            m.SetOverlayAlpha(m.OverlayAlpha() - 0.01f);
        }
    }
    // The alpha test comes first so that Waited does not add time during the fade, when the same
    // accumulator paces the steps. The last step left it at zero, so the half second is counted in
    // full.
    if (m.OverlayAlpha() <= 0.01f && Waited(m.mAccumulator, 0.5f))
    {
        m.SetOverlayAlpha(0.0f);
        mMachine->ChangeState("Delay");
    }
    if (m.mOverlayTransform)
    {
        m.mOverlayTransform->mLocal.position.x = 0.0f;
        m.mOverlayTransform->mLocal.position.y = 0.0f;
    }
}

void State_Fading::LogicExit()
{
    InGameStatesManager& m = Match();
    m.SetOverlayAlpha(0.0f);
    if (m.mOverlayTransform)
        m.mOverlayTransform->mLocal.position.z = 17.0f;
    // Only the object is switched off here; RoundEnd enables it again for its own fade.
    if (m.mOverlay)
        m.mOverlay->SetEnabled(false);
}

// ---- Delay -------------------------------------------------------------------------------------------------------

void State_Delay::LogicEnter()
{
    // Entered from Fading for the first round and from RoundFadeIn for later ones, so whatever
    // must be fresh in each round is reset here.
    InGameStatesManager& m = Match();
    m.mRoundTime = kRoundSeconds;
    if (m.mTimerText)
        m.mTimerText->SetEnabled(true);
    SetTimerText(m, "");
    // Undoes the red warning colour that GameLoop builds up in the last ten seconds.
    if (m.mClockBackdrop)
        m.mClockBackdrop->mModulationColor = m.mClockBackdropColor;
    if (m.mOpponentAI)
    {
        // Kept inactive so that it does not act during the countdown; the idle request drops
        // whatever it was doing at the end of the previous round.
        m.mOpponentAI->mbInactive = true;
        RequestIdle(m.mOpponentAI);
    }
    m.ShowPortraits("Neutral", "Neutral");
    for (int side = 0; side < 2; ++side)
        if (m.mHealths[side])
            *m.mHealths[side] = kStartHealth;
    EventSystem* events = GetInstance<EventSystem>();
    // Writing through the health pointers notifies nobody, so the full value is also sent as an
    // event under each player's tag.
    for (const char* tag : {"Player1", "Player2"})
    {
        SendHealthInfoEvent health;
        health.mHealth = kStartHealth;
        health.mTag = tag;
        events->Trigger(health, nullptr);
    }
    Keys().mbLocked = true;
}

void State_Delay::LogicUpdate()
{
    InGameStatesManager& m = Match();
    m.ResetFighterPositions();
    // Holds the fighters in place for 1.3 s before the round is announced.
    if (Waited(m.mAccumulator, 1.3f))
        mMachine->ChangeState("Counter");
}

// ---- Counter -----------------------------------------------------------------------------------------------------

void State_Countdown::LogicEnter()
{
    InGameStatesManager& m = Match();
    m.SendSound("SILENCE.wav");
    if (m.mTimer)
        m.mTimer->SetEnabled(true);
    m.mCountdownStep = 0;
    m.mRoundTime = kRoundSeconds;
    SetTimerPosition(m, -25.0f, 0.0f, 19.0f);
    if (m.mAnnouncer)
        m.mAnnouncer->SetEnabled(true);
    // The sum of wins is the number of rounds already played: 0 announces round one and 1 round
    // two. A sum of 2 here means one win each, since two wins for one side end the match in
    // GameEnd, so it is the final round.
    switch (m.mLeftWins + m.mRightWins)
    {
    case 0:
        m.PlayAnnouncer("ROUND1enter");
        m.SendSound("round1.wav");
        break;
    case 1:
        m.PlayAnnouncer("ROUND2enter");
        m.SendSound("round2.wav");
        break;
    case 2:
        m.SendSound("finalround.wav");
        m.PlayAnnouncer("FINALROUNDenter");
        break;
    default:
        break;
    }
}

void State_Countdown::LogicUpdate()
{
    InGameStatesManager& m = Match();
    // One step per 0.8 s of waiting: "3", "2", "1", a silent step, then the fight call, roughly 4
    // s after entry. Once the text equals mFightMarker this block closes, and the accumulator
    // serves only the wait further down.
    if (TimerText(m) != m.mFightMarker && Waited(m.mAccumulator, 0.8f))
    {
        if (m.mAnnouncer)
            m.mAnnouncer->SetEnabled(false);
        switch (m.mCountdownStep)
        {
        case 0:
            m.SendSound("3.wav");
            SetTimerText(m, "3");
            break;
        case 1:
            m.SendSound("2.wav");
            SetTimerText(m, "2");
            break;
        case 2:
            m.SendSound("1.wav");
            SetTimerText(m, "1");
            break;
        case 3:
            break; // the "1" stays up for a second step
        case 4:
            m.SendSound("fight.wav");
            SetTimerPosition(m, -195.0f, 0.0f, 19.0f);
            // Used as a flag rather than for display: the text component is disabled right after,
            // but the stored text is what stops the steps above.
            SetTimerText(m, m.mFightMarker);
            if (m.mTimerText)
                m.mTimerText->SetEnabled(false);
            if (m.mAnnouncer)
                m.mAnnouncer->SetEnabled(true);
            m.PlayAnnouncer("FIGHTenter");
            break;
        default:
            break;
        }
        ++m.mCountdownStep;
    }
    // The 0.65 s are counted only while the announcer reports that it has played through.
    if (m.AnnouncerPlayedThrough() && Waited(m.mAccumulator, 0.65f))
    {
        m.mCountdownStep = 0;
        // Clears the marker so that the next countdown can start stepping again.
        SetTimerText(m, "");
        mMachine->ChangeState("GameStart");
    }
}

// ---- GameStart ---------------------------------------------------------------------------------------------------

void State_GameStart::LogicEnter()
{
    InGameStatesManager& m = Match();
    // Moves the clock from its countdown place to where it stays during play.
    SetTimerPosition(m, -30.0f, 420.0f, 0.0f);
    if (m.mAnnouncer)
        m.mAnnouncer->SetEnabled(false);
}

void State_GameStart::LogicUpdate()
{
    // Input opens in the same update that asks for GameLoop, so this state lasts only a moment.
    Keys().mbLocked = false;
    mMachine->ChangeState("GameLoop");
    SetTimerText(Match(), "");
}

void State_GameStart::LogicExit()
{
    InGameStatesManager& m = Match();
    // In training the opponent is not woken.
    if (m.mOpponentAI && !m.mbTraining)
        m.mOpponentAI->mbInactive = false;
}

// ---- GameLoop ----------------------------------------------------------------------------------------------------

void State_GameLoop::LogicEnter()
{
    InGameStatesManager& m = Match();
    // Paired with the doubling in LogicExit, so each entry needs its exit. The pause menu leaves
    // and re-enters this state, and factors of 0.5 and 2 are exact in floats, so 2 becomes 1 and
    // then 2 again without drift.
    if (m.mTimerTransform)
        m.mTimerTransform->mLocal.scale = m.mTimerTransform->mLocal.scale * 0.5f;
    if (m.mTimerText)
        m.mTimerText->SetEnabled(true);
    // Restores the flag LogicExit saved, so a pause does not wake an AI that was inactive. It is
    // assigned after GameStart's exit has set the same flag, so the saved value decides.
    if (m.mOpponentAI)
        m.mOpponentAI->mbInactive = m.mbSavedAIInactive;
    // GameStart has already unlocked input on the first entry; this is needed when coming back
    // from a pause, because LogicExit locks it.
    Keys().mbLocked = false;
}

void State_GameLoop::LogicExit()
{
    InGameStatesManager& m = Match();
    if (m.mTimerTransform)
        m.mTimerTransform->mLocal.scale = m.mTimerTransform->mLocal.scale * 2.0f;
    if (m.mTimerText)
        m.mTimerText->SetEnabled(false);
    if (m.mOpponentAI)
        m.mbSavedAIInactive = m.mOpponentAI->mbInactive;
    Keys().mbLocked = true;
}

void State_GameLoop::LogicUpdate()
{
    InGameStatesManager& m = Match();
    if (Menu::KeyPressed(kVkEscape) || Menu::PadPressed(0, kPadStart) || Menu::PadPressed(1, kPadStart))
        mMachine->ChangeState("Pause");

    Fighter* p1 = m.Player(0);
    Fighter* p2 = m.Player(1);
    // Training leaves before the clock and the win check, so a round there does not end by itself.
    if (m.mbTraining)
    {
        if (Menu::KeyDown(kVkControl) && Menu::KeyPressed('Q') && m.mFighterTransforms[0] && m.mFighterTransforms[1])
        {
            const float x = m.mFighterTransforms[0]->mLocal.position.x;
            // Keeps the two at least 100 units apart: with the first fighter at x 50 the second
            // goes to 200, and with the first at 300 it goes to 0.
            m.mFighterTransforms[1]->mLocal.position.x = (x > -100.0f && x < 100.0f) ? 200.0f : 0.0f;
        }
        return;
    }

    m.mRoundTime -= FrameTime();
    // Drops the fraction, so 59.98 is formatted as "59.000000" and shown as "59". Just below zero,
    // -0.01 truncates to negative zero and would print as "-0", which is why the line that sets
    // the text replaces it.
    m.mWholeSeconds = std::trunc(m.mRoundTime);
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(m.mWholeSeconds));
    std::string clock = text;
    clock = clock.substr(0, clock.find('.'));
    SetTimerText(m, clock == "-0" ? "0" : clock);

    // Without both healths the clock still runs, but neither the portraits nor a winner can be
    // worked out.
    if (!m.mHealths[0] || !m.mHealths[1])
        return;
    const float h1 = *m.mHealths[0];
    const float h2 = *m.mHealths[1];
    if (h1 < h2)
        m.ShowPortraits("Loose", "Win");
    else if (h1 > h2)
        m.ShowPortraits("Win", "Loose");
    else
        m.ShowPortraits("Neutral", "Neutral");

    if (m.mRoundTime < 10.0f && m.mClockBackdrop)
    {
        // The warning steps stay inside what the picture can show. Unbounded, red outgrows 1 so far that every
        // texel of the backdrop saturates to one flat red, and the alpha's sum (which never falls below its
        // start) climbs far past 1. Held to red, green, blue in 0..1 and alpha from the scene's own up to 1,
        // the backdrop's art turns red and its alpha pulses once a second.
        KRVec4& color = m.mClockBackdrop->mModulationColor;
        // Capped at 1 because std::clamp requires its lower bound not to exceed the upper one, and
        // the scene's alpha might be larger.
        const float lowestAlpha = std::min(m.mClockBackdropColor.w, 1.0f);
        // The colour steps are per update, not per second: a channel going from 1 to 0 takes about
        // 100 updates whatever the frame time.
        color.x = std::clamp(color.x + 0.01f, 0.0f, 1.0f);
        color.y = std::clamp(color.y - 0.01f, 0.0f, 1.0f);
        color.z = std::clamp(color.z - 0.01f, 0.0f, 1.0f);
        // The sine has a period of about one second of round time. Near 9.75 s it is close to -1
        // and pushes alpha up to 1; near 9.25 s it is close to 1 and pulls alpha down to the lower
        // bound.
        color.w = std::clamp(color.w - std::sin(m.mRoundTime * 3.14f * 2.0f), lowestAlpha, 1.0f);
    }

    // While both fighters are in "FallDown" no result is taken, even if the clock has run out.
    if (p1 && p2 && p1->CurrentStateName() == "FallDown" && p2->CurrentStateName() == "FallDown")
        return;
    // Empty health counts as down only on the ground, so a fighter struck in the air lands before
    // the round ends. The clock reaching zero ends it regardless of that.
    const bool p1Down = p1 && h1 <= 0.0f && p1->CheckGrounded(true);
    const bool p2Down = p2 && h2 <= 0.0f && p2->CheckGrounded(true);
    if (!p1Down && !p2Down && m.mRoundTime > 0.0f)
        return;

    // A tie goes to Player 1.
    const int winner = h2 > h1 ? 1 : 0;
    // Kept for RoundEnd, which needs to know who falls; on a time-out neither health has to be
    // zero.
    m.mRoundLoser = 1 - winner;
    std::deque<GameObject*>& markers = winner == 0 ? m.mLeftMarkers : m.mRightMarkers;
    (winner == 0 ? m.mLeftWins : m.mRightWins) += 1;
    // Lights the front marker and removes it, so the side's next win lights the following one. A
    // null entry is removed as well, which keeps the order in step with the wins.
    if (!markers.empty())
    {
        if (GameObject* marker = markers.front())
            if (auto* renderable = marker->GetComp<Renderable>(true))
                renderable->mModulationColor.w = 1.0f;
        markers.pop_front();
    }
    AskState(m.Player(m.mRoundLoser), "FallDown");
    mMachine->ChangeState("RoundEnd");
    // The first argument says whether the match is decided, the second who won it: 2 to 1 gives
    // true and 1, while 1 to 1 gives false and 0.
    m.Announce(m.mLeftWins >= 2 || m.mRightWins >= 2, m.mLeftWins >= 2 ? 1 : m.mRightWins >= 2 ? 2 : 0);
}

// ---- RoundEnd ----------------------------------------------------------------------------------------------------

void State_RoundEnd::LogicEnter()
{
    InGameStatesManager& m = Match();
    // The loser chosen when the round ended falls; re-deriving it from the healths would pick the winner
    // of every time-out that Player 1 takes with Player 2 still standing.
    int side = m.mRoundLoser;
    // Only when no loser was recorded: Player 2 if its health is gone, otherwise Player 1.
    if (side < 0)
        side = (m.mHealths[1] && *m.mHealths[1] <= 0.0f) ? 1 : 0;
    mFalling = m.Player(side);
    mOpponent = mFalling ? mFalling->mOpponent : nullptr;
    mDuration = 2.5f;
    // GameLoop asks the loser to fall just before this state, so the fall may still be waiting in
    // mNext and its length is added. A fall of 1.2 s gives 3.7 s in total: the fade starts after
    // 2.7 s, the fighters are put back after 3.6 s, and the state ends after 3.7 s.
    if (mFalling && mFalling->mActionMachine && mFalling->mActionMachine->mNext)
        mDuration += mFalling->mActionMachine->mNext->mDuration;
    if (m.mOpponentAI)
        m.mOpponentAI->mbInactive = true;
    mFadeAccumulator = 0.0f;
    if (m.mOverlay)
        m.mOverlay->SetEnabled(true);
    // RoundFadeIn switches off the renderer, not the object, so both have to be enabled for the
    // overlay to show.
    if (m.mOverlayRenderer)
        m.mOverlayRenderer->SetEnabled(true);
    m.SetOverlayAlpha(0.0f);
    mbRestorePending = true;
}

void State_RoundEnd::LogicUpdate()
{
    InGameStatesManager& m = Match();
    // Slow motion for the fall; LogicExit must set the scale back to 1, or the next state would
    // inherit it.
    GetInstance<FRC>()->mTimeScale = 0.5f;
    const float t = mTimeInState;
    if (t > mDuration - 1.0f)
    {
        mFadeAccumulator += FrameTime();
        // Alpha rises by half the frame time added up, so it takes 2 s of it to reach full black.
        m.SetOverlayAlpha(mFadeAccumulator * 0.5f);
    }
    // Done once, in the last 0.1 s, when the overlay hides the jump back to the start positions
    // best.
    if (t > mDuration - 0.1f && mbRestorePending)
    {
        m.ResetFighterPositions();
        mbRestorePending = false;
    }
    if (t > mDuration)
        mMachine->ChangeState("GameEnd");
}

void State_RoundEnd::LogicExit()
{
    GetInstance<FRC>()->mTimeScale = 1.0f;
    // Both fighters go back to idle, otherwise the loser would enter the next round still in its
    // fall.
    AskState(mOpponent, "Idle");
    AskState(mFalling, "Idle");
}

// ---- GameEnd and the ending --------------------------------------------------------------------------------------

void State_GameEnd::LogicEnter()
{
    Keys().mbLocked = true;
}

void State_GameEnd::LogicUpdate()
{
    InGameStatesManager& m = Match();
    Keys().mbLocked = true;
    MainEngine* engine = GetInstance<MainEngine>();
    // The result is written to the settings and saved before the ending starts. Player 1 winning 2
    // to 1 stores 0 as "Winner" and 1 as "Looser".
    if (m.mLeftWins >= 2 || m.mRightWins >= 2)
    {
        const int winner = m.mLeftWins >= 2 ? 0 : 1;
        engine->mSettings["Winner"] = winner;
        engine->mSettings["Looser"] = 1 - winner;
        engine->mSettings["GameState"] = 1;
        engine->SaveSettings();
        mMachine->ChangeState("EndingWinner");
        return;
    }
    // No side has two wins yet: after half a second the next round begins.
    if (Waited(m.mAccumulator, 0.5f))
        mMachine->ChangeState("RoundFadeIn");
}

void State_RoundFadeIn::LogicEnter()
{
    InGameStatesManager& m = Match();
    // Starts opaque, so the picture goes on from the black at the end of RoundEnd.
    m.SetOverlayAlpha(1.0f);
    if (m.mAnnouncer)
        m.mAnnouncer->SetEnabled(false);
    if (m.mOverlayRenderer)
        m.mOverlayRenderer->mShaderProgram =
            GetInstance<ResourceManager>()->GetResource<ShaderProgram>("TextureMap.shader");
}

void State_RoundFadeIn::LogicUpdate()
{
    InGameStatesManager& m = Match();
    if (mTimeInState < 2.0f)
        m.SetOverlayAlpha(1.0f - mTimeInState * 0.5f);
    else
        mMachine->ChangeState("Delay");
}

void State_RoundFadeIn::LogicExit()
{
    InGameStatesManager& m = Match();
    // Turns off the renderer alone and leaves the overlay object enabled; RoundEnd enables both
    // again.
    if (m.mOverlayRenderer)
        m.mOverlayRenderer->SetEnabled(false);
}

void State_EndingWinner::LogicEnter()
{
    InGameStatesManager& m = Match();
    if (m.mOverlayRenderer)
        m.mOverlayRenderer->mShaderProgram =
            GetInstance<ResourceManager>()->GetResource<ShaderProgram>("TextureMap.shader");
    // The match's winner strikes its win pose (every character has one).
    Fighter* winner = m.Player(m.mLeftWins >= 2 ? 0 : 1);
    // Player 2 is taken whenever Player 1 lacks two wins, which holds because GameEnd comes here
    // only after one side has reached two.
    AskState(winner, "Win");
}

void State_EndingWinner::LogicUpdate()
{
    InGameStatesManager& m = Match();
    if (Waited(m.mAccumulator, 0.5f))
    {
        mMachine->ChangeState("EndingScreen");
        // Made opaque as the ending screen is requested, so that the scene change takes place
        // behind black.
        m.SetOverlayAlpha(1.0f);
        if (m.mOverlay)
            m.mOverlay->SetEnabled(true);
    }
}

void State_EndingLoser::LogicUpdate()
{
    if (Waited(Match().mAccumulator, 0.5f))
        mMachine->ChangeState("EndingScreen");
}

void State_EndingScreen::LogicEnter()
{
    Audio* audio = GetInstance<Audio>();
    // Both sound groups and the music are paused first, so nothing from the fight plays on while
    // the scene changes. The change is asked for once, on entry, as this state has no update of
    // its own here.
    audio->PauseGroup(0);
    audio->PauseGroup(1);
    if (FMOD::Channel* music = GetInstance<MainEngine>()->mMusicChannel)
        music->setPaused(true);
    GetInstance<Scene>()->ChangeScene("FixedLobby");
}

} // namespace KRO
