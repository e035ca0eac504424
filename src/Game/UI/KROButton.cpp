/*
 * Gives a menu entry its neighbours, colours, sounds and mouse click. Neighbour names are read
 * from JSON and turned into Button pointers once the named objects can be found; ButtonsManager
 * then walks those pointers and calls Select, Deselect and Action. The mouse takes a separate
 * path, from Update straight to Action.
 */
#include "Game/UI/KROButton.h"

#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Math/KRGeometry.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/UI/KROMenuCommon.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{
// Indexed by Button::Direction, as are the name and pointer arrays, so the order must stay top,
// bottom, left, right.
constexpr const char* kNeighbourKeys[4] = {"bTop", "bBottom", "bLeft", "bRight"};
}

void Button::FromJson(const json& j)
{
    for (int d = 0; d < 4; ++d)
        Menu::ReadOptionalString(j, kNeighbourKeys[d], mNeighbourNames[d]);
}

void Button::ToJson(json& j) const
{
    for (int d = 0; d < 4; ++d)
        j[kNeighbourKeys[d]] = mNeighbourNames[d];
}

void Button::OnCreate()
{
    mTransform = mOwner->GetComp<TransformComp>();
    mSprite = mOwner->GetComp<Renderable>(true);
    mNeighbours.fill(nullptr);
    if (mSprite)
    {
        mSavedColor[0] = mSprite->mModulationColor.x;
        mSavedColor[1] = mSprite->mModulationColor.y;
        mSavedColor[2] = mSprite->mModulationColor.z;
    }
    // ButtonsManager::LateInitialize collects objects by this tag; a tag set earlier is
    // overwritten.
    mOwner->mTag = "Button";
}

void Button::LateInitialize()
{
    ResolveNeighbours();
    if (!mOwner->GetComp<AudioComp>())
    {
        AudioComp* audio = mOwner->AddComp<AudioComp>();
        if (audio)
        {
            // The component is added during this late step, so its OnCreate and Initialize are
            // called by hand, in that order.
            audio->OnCreate();
            audio->Initialize();
        }
    }
}

void Button::Update()
{
    ButtonUpdate();
}

void Button::ButtonUpdate()
{
    ResolveNeighbours();
    // A click sets no acting flag, unlike a confirm through ButtonsManager::NavigatePlayer.
    if (mEnabled && MouseOver() && Menu::MousePressed())
        Action();
}

void Button::ResolveNeighbours()
{
    for (int d = 0; d < 4; ++d)
    {
        // A resolved pointer is kept and not looked up again, even if the name changes later.
        if (mNeighbours[d] || mNeighbourNames[d].empty())
            continue;
        if (GameObject* object = Menu::FindNamed(mNeighbourNames[d]))
            mNeighbours[d] = object->GetComp<Button>(true);
    }
}

bool Button::MouseOver() const
{
    if (!mTransform || !mOwner)
        return false;
    const Transform& world = mTransform->mWorld;
    const KRVec2 centre(world.position.x, world.position.y);
    // A mirrored object has a negative scale: (-2, 1) still gives a rectangle 2 wide and 1 high.
    const KRVec2 size(std::fabs(world.scale.x), std::fabs(world.scale.y));
    return PointInRect(Menu::MouseInWorld(mOwner), centre, size);
}

void Button::Select(bool playSound)
{
    if (playSound)
        PlaySound("CLICKING_1.wav");
    if (Sprite())
        SetColor(kHighlight[0], kHighlight[1], kHighlight[2]);
}

void Button::Action()
{
    PlaySound("SELECTING_SOUND.wav");
}

void Button::Deselect()
{
    if (Sprite())
        SetColor(1.0f, 1.0f, 1.0f);
}

void Button::PlaySound(const char* file)
{
    SFXEvent event(file);
    GetInstance<EventSystem>()->Trigger(event, mOwner);
}

Renderable* Button::Sprite()
{
    if (!mSprite && mOwner)
        mSprite = mOwner->GetComp<Renderable>(true);
    return mSprite;
}

void Button::SetColor(float r, float g, float b)
{
    if (!Sprite())
        return;
    mSprite->mModulationColor.x = r;
    mSprite->mModulationColor.y = g;
    mSprite->mModulationColor.z = b;
}

} // namespace KRO
