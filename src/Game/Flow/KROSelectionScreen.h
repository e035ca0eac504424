#pragma once
// What the two character screens share: the objects they look up by name when they start, the count of picks
// made on the four character buttons, the skins of the eight previews and the portrait frames that follow the
// cursors.
//
// Index k = 0..3 stands for Yokai, Moth, Cat and Mafia throughout. Every lookup takes the first object of that
// name over the scene's spaces; a missing object (or one without the named component) is reported once and
// the steps that need it are skipped.
#include <array>
#include <string>

namespace KRO
{

class CharacterButton;
class GameObject;
class LangText;
class SkeletonAnimComp;
class SkinButton;

struct SelectionScreen
{
    static constexpr const char* kButtonNames[4] = {"FrameCh1", "FrameCh2", "FrameCh3", "FrameCh4"};
    static constexpr const char* kLeftPreviews[4] = {"LeftYokai", "LeftMoth", "LeftCat", "LeftMafia"};
    static constexpr const char* kRightPreviews[4] = {"RightYokai", "RightMoth", "RightCat", "RightMafia"};
    static constexpr const char* kLeftFrames[4] = {"LeftFrameAira", "LeftFrameAylo", "LeftFrameCat", "LeftFrameMafia"};
    static constexpr const char* kRightFrames[4] = {"RightFrameAira", "RightFrameAylo", "RightFrameCat",
                                                    "RightFrameMafia"};

    // Forgets every reference.
    void Clear();
    // Finds every object of the tables above, the skin button "LeftArrow" and the prompts "CTkey" and
    // "CTgamepad"; `screen` names the screen in reports.
    void Find(const char* screen);

    // The chosen flags set over the four character buttons, one per flag (a button chosen by both counts 2).
    int CountPicks() const;
    // Every frame: the left previews wear player 1's skin choice, the right previews player 2's (0 "NEUTRAL",
    // 1 "CORRUPTED", any other value leaves a preview's skin as it is). A preview that changes skin shows the
    // new skin's parts at once (its slots go back to their setup parts).
    void ApplySkins() const;
    // The first button (FrameCh1 to FrameCh4) with the cursor flag of that side set: its frame on, the side's
    // other frames off. Without such a button the frames stay as they are.
    void FollowCursor(bool left) const;
    // Both prompts off.
    void HidePrompts() const;
    // The pad prompt when pad 1 is connected, else the keyboard prompt; the other one keeps its state.
    void ShowPrompt() const;
    // A character screen starts a new choice: "GameState" and both skins back to 0, saved at once.
    static void ResetChoices();
    // Space or Enter pressed this frame, or A newly pressed on pad 1 or pad 2.
    static bool ConfirmPressed();

    std::array<CharacterButton*, 4> mButtons{};
    SkinButton* mSkins = nullptr;
    std::array<SkeletonAnimComp*, 4> mLeftPreviews{};
    std::array<SkeletonAnimComp*, 4> mRightPreviews{};
    std::array<GameObject*, 4> mLeftFrames{};
    std::array<GameObject*, 4> mRightFrames{};
    LangText* mKeyPrompt = nullptr; // "CTkey"
    LangText* mPadPrompt = nullptr; // "CTgamepad"
};

// The Spine skin of a skin choice: "NEUTRAL", "CORRUPTED", or null for any other value.
const char* SkinName(int choice);

} // namespace KRO
