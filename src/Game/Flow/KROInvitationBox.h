#pragma once
// InvitationBox: the arrow of the story's question box. It sits on the arrow object (TAG "InvitationArrow"),
// a direct child of the box object instanced from "InvitationBox.arch", and works only while the box is
// shown. The first (upper) answer row is where the arrow stood when the screen started; the second row lies
// 70 units below it.
//
// Update, every frame while enabled (it replaces the state machine's update):
//  1 W or S pressed this frame, or pad 1's d-pad up or down newly pressed: the arrow moves to the other row,
//    at depth 2 (world), converted into its parent's space;
//  2 otherwise Space pressed this frame, or pad 1's A newly pressed: the box (the owner's parent) is hidden.
// The question state reads the same inputs in the same update, so the arrow's row and the chosen answer stay
// in step as long as the question starts with the arrow on the first row (PlaceOnFirstRow).
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Math/KRVec3.h"

namespace KRO
{

class TransformComp;

class InvitationBox : public LogicComp
{
    KRO_RTTI(InvitationBox, LogicComp)
  public:
    static constexpr float kRowGap = 70.0f;
    static constexpr float kArrowDepth = 2.0f;

    // Finds the arrow (first object tagged "InvitationArrow", space by space) and takes its world position as
    // the first row.
    void LateInitialize() override;
    void Update() override;

    // 0 when the arrow is on the first row, 1 on the second. The rows are told apart with a tolerance, since a
    // world position that went through a parent's scale and back is not exact.
    int Row() const;
    // Puts the arrow on row 0 or 1.
    void PlaceOnRow(int row);

    TransformComp* mArrowTransform = nullptr;
    KRVec3 mFirstRow;
};

} // namespace KRO
