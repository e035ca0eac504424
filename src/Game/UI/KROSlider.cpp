/*
 * Turns a mouse drag into a fill value and the fill into an audio volume. LateInitialize measures
 * the bar once, Update tests the mouse against the knob and raises mbChanged, and the derived
 * Update collects that flag through TakeChange, sets its volume and refreshes the music channel. A
 * slider button may raise the same flag from outside, so the derived classes look at the flag and
 * not at the mouse. Drawing runs apart from this, through the subscribed OnPreDraw.
 */
#include "Game/UI/KROSlider.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/UI/KROMenuCommon.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace KRO
{

void Slider::OnCreate()
{
    mOwner->mTag = "Slider";
}

void Slider::LateInitialize()
{
    mSprite = mOwner->GetComp<Renderable>(false);
    // Archetypes may be late-initialised by their instancer and again by the space: one handler only.
    if (!mbSubscribed)
    {
        GetInstance<EventSystem>()->Subscribe(mOwner, this, &Slider::OnPreDraw);
        mbSubscribed = true;
    }
    if (mSprite)
    {
        ResourceManager* resources = GetInstance<ResourceManager>();
        mSprite->mShaderProgram = resources->GetResource<ShaderProgram>("Slider.shader");
        mSprite->mTexture = resources->GetResource<Texture>("White.png");
        if (TransformComp* transform = mSprite->mTransform ? mSprite->mTransform : mOwner->GetComp<TransformComp>())
        {
            // The position is the bar's centre and the scale its full width: centre 100 and width
            // 200 give the ends 0 and 200.
            const Transform& world = transform->mWorld;
            mLeft = world.position.x - world.scale.x * 0.5f;
            mRight = world.position.x + world.scale.x * 0.5f;
        }
    }
    mGrabRadius = 50.0f;
    mbChanged = false;
}

void Slider::OnDestroy()
{
    if (mbSubscribed)
    {
        GetInstance<EventSystem>()->Unsubscribe(mOwner, this, &Slider::OnPreDraw);
        mbSubscribed = false;
    }
}

float Slider::KnobX() const
{
    // With ends 0 and 200, a fill of 0.25 puts the knob at 50.
    return mLeft + (mRight - mLeft) * mFill;
}

void Slider::Update()
{
    TransformComp* transform = mSprite && mSprite->mTransform ? mSprite->mTransform : nullptr;
    const float y = transform ? transform->mWorld.position.y : 0.0f;
    const float dx0 = KnobX();
    const KRVec2 mouse = Menu::MouseInWorld(mOwner);
    const float dx = mouse.x - dx0;
    const float dy = mouse.y - y;
    // Squared distances save the root: 30 across and 30 up is 1800, inside 50 * 50 = 2500. Equal
    // ends are refused because the width is the divisor below.
    if (dx * dx + dy * dy < mGrabRadius * mGrabRadius && Menu::MouseDown() && mRight != mLeft)
    {
        mbChanged = true;
        // std::clamp needs its bounds in order, while a mirrored bar has its left end above its
        // right. With ends 200 and 0, a mouse at 150 gives -50 / -200 = 0.25.
        mFill = (std::clamp(mouse.x, std::min(mLeft, mRight), std::max(mLeft, mRight)) - mLeft) / (mRight - mLeft);
    }
}

bool Slider::OnPreDraw(PreDrawEvent*)
{
    if (mSprite)
        if (ShaderProgram* program = mSprite->GetShaderProgram())
            program->SetUniform("T", mFill);
    return false;
}

bool Slider::TakeChange()
{
    if (!mbChanged)
        return false;
    // Slider buttons step the fill without a limit, so 1.01 comes back to 1 here, before any
    // volume sees it.
    mFill = std::clamp(mFill, 0.0f, 1.0f);
    mbChanged = false;
    return true;
}

void Slider::RefreshMusicChannel()
{
    Audio* audio = GetInstance<Audio>();
    FMOD::Channel* music = GetInstance<MainEngine>()->mMusicChannel;
    if (music && IsChannelPlaying(music))
        music->setVolume(audio->ChannelVolume(0));
}

void VolumeSlider::LateInitialize()
{
    Slider::LateInitialize();
    // The base has cleared mbChanged, so taking over the current volume does not count as a change
    // to apply.
    mFill = GetInstance<Audio>()->mMasterVolume;
}

void VolumeSlider::Update()
{
    Slider::Update();
    if (TakeChange())
    {
        GetInstance<Audio>()->SetMasterVolume(mFill);
        RefreshMusicChannel();
    }
}

void MusicSlider::LateInitialize()
{
    Slider::LateInitialize();
    mFill = GetInstance<Audio>()->GetGroupVolume(0);
}

void MusicSlider::Update()
{
    Slider::Update();
    if (TakeChange())
    {
        GetInstance<Audio>()->SetGroupVolume(0, mFill);
        RefreshMusicChannel();
    }
}

} // namespace KRO
