/*
 * Moves the arrow between two answer rows without storing a row number: the row is worked out on
 * each call from the arrow's world height against the height taken in LateInitialize. PlaceOnRow
 * refreshes the world position as soon as it has written the local one, so a Row() call later in
 * the same frame already sees the move.
 */
#include "Game/Flow/KROInvitationBox.h"

#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROFlowInput.h"

#include <cmath>

namespace KRO
{

namespace
{
// Half the row gap would still tell the rows apart; one unit is far beyond any rounding.
constexpr float kRowTolerance = 1.0f;
} // namespace

void InvitationBox::LateInitialize()
{
    GameObject* arrow = DialogueManager::FindTagged("InvitationArrow");
    mArrowTransform = arrow ? arrow->GetComp<TransformComp>() : nullptr;
    if (mArrowTransform)
    {
        // The first row is read from the world position, so that is brought up to date first; a
        // stale one would shift both rows.
        mArrowTransform->UpdateWorld();
        mFirstRow = mArrowTransform->mWorld.position;
    }
}

int InvitationBox::Row() const
{
    if (!mArrowTransform)
        return 0;
    return std::fabs(mArrowTransform->mWorld.position.y - mFirstRow.y) <= kRowTolerance ? 0 : 1;
}

void InvitationBox::PlaceOnRow(int row)
{
    if (!mArrowTransform)
        return;
    // With a first row at y 100, row 1 lies at y 30; Row() then sees a gap of 70, beyond its
    // tolerance of 1, and answers 1.
    const KRVec3 world(mFirstRow.x, row == 0 ? mFirstRow.y : mFirstRow.y - kRowGap, kArrowDepth);
    mArrowTransform->mLocal.position =
        mArrowTransform->mParentTransform ? mArrowTransform->mParentTransform->mWorld.InvMultVec(world) : world;
    mArrowTransform->UpdateWorld();
}

void InvitationBox::Update()
{
    using namespace FlowInput;
    // With only two rows, up and down both mean "the other row", so W on the upper row goes to the
    // lower one.
    if (KeyPressed('W') || PadPressed(0, XINPUT_GAMEPAD_DPAD_UP) || KeyPressed('S') ||
        PadPressed(0, XINPUT_GAMEPAD_DPAD_DOWN))
    {
        PlaceOnRow(Row() == 0 ? 1 : 0);
        return;
    }
    if (KeyPressed(kVkSpace) || PadPressed(0, XINPUT_GAMEPAD_A))
        if (mOwner && mOwner->mParent)
            mOwner->mParent->SetEnabled(false);
}

} // namespace KRO
