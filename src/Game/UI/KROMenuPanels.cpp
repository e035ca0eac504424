// The inspector panels of the menu components, kept apart so the run-time code never includes the GUI.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Game/UI/KROButton.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROPanelButtons.h"
#include "Game/UI/KROPickButtons.h"
#include "Game/UI/KROSceneButtons.h"
#include "Game/UI/KROSettingsButtons.h"
#include "Game/UI/KROSlider.h"
#include "Game/UI/KROSliderButton.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <imgui.h>
#include <string>
#include <vector>

namespace KRO
{

namespace
{
// A row of buttons that set `value` to the index of the one clicked.
void IndexButtons(const char* const* labels, int count, int32_t& value)
{
    // At most the clicked index is written, so a value outside the row survives until a click.
    // ImGui derives a button's identity from its label, so the labels of one row must differ.
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            ImGui::SameLine();
        if (ImGui::Button(labels[i]))
            value = i;
    }
}
} // namespace

void Button::EditNeighbours()
{
    // Both lists are rebuilt on each draw and run in parallel: entry i of one belongs to entry i
    // of the other. An object without a Button still adds its null, or the later indices would
    // shift.
    mEditorObjects.clear();
    mEditorButtons.clear();
    for (GameObject* object : GetInstance<Scene>()->FindAllByTag("Button"))
    {
        mEditorObjects.push_back(object);
        mEditorButtons.push_back(object->GetComp<Button>(true));
    }
    // The label order fixes what index d means in mNeighbourNames and mNeighbours: 0 top, 1
    // bottom, 2 left, 3 right.
    static const char* const kLabels[4] = {"Top", "Bottom", "Left", "Right"};
    for (int d = 0; d < 4; ++d)
    {
        if (!ImGui::TreeNode(kLabels[d]))
            continue;
        // The four combos can share one hidden label because each open tree node adds its own name
        // to the ImGui identity.
        if (ImGui::BeginCombo("##combo", mNeighbourNames[d].c_str()))
        {
            size_t i = 0;
            for (GameObject* object : mEditorObjects)
            {
                // The highlight goes by name, so objects with equal names all appear selected,
                // while a click stores the pointer of the very row clicked.
                if (ImGui::Selectable(object->mName.c_str(), object->mName == mNeighbourNames[d]))
                {
                    // Name and pointer change together, so both describe the same neighbour.
                    mNeighbourNames[d] = object->mName;
                    mNeighbours[d] = mEditorButtons[i];
                }
                // Has to advance for every object, clicked or not, to stay in step with
                // mEditorButtons.
                ++i;
            }
            ImGui::EndCombo();
        }
        ImGui::TreePop();
    }
}

bool Button::Edit()
{
    EditNeighbours();
    return false;
}

void SceneButton::EditScene()
{
    if (ImGui::BeginMenu("Scene"))
    {
        ImGui::TextUnformatted(mSceneName.c_str());
        if (ImGui::BeginMenu("Choose Scene"))
        {
            std::vector<std::string> files;
            std::error_code error;
            // Passing the error code makes a folder that cannot be opened give an empty list
            // instead of an exception. The folder is read again on each draw while this submenu is
            // open.
            for (const auto& entry : std::filesystem::directory_iterator("data/Scenes", error))
                if (entry.is_regular_file())
                    files.push_back(entry.path().filename().string());
            // Directory iteration has no guaranteed order, so sorting keeps the entries from
            // moving about.
            std::sort(files.begin(), files.end());
            for (const std::string& file : files)
                if (ImGui::MenuItem(file.c_str()))
                    mSceneName = "data/Scenes/" + file;
            // EndMenu belongs inside the branch: ImGui allows it only after a BeginMenu that
            // returned true.
            ImGui::EndMenu();
        }
        ImGui::EndMenu();
    }
}

bool SceneButton::Edit()
{
    EditNeighbours();
    EditScene();
    return false;
}

bool GameModeButton::Edit()
{
    EditNeighbours();
    EditScene();
    static const char* const kModes[4] = {"PvP", "PvE", "Story", "Training"};
    // The position in the row is the stored mode, so "Training" sets 3; reordering the labels
    // would change what a click stores.
    IndexButtons(kModes, 4, mGameMode);
    return false;
}

bool CharacterButton::Edit()
{
    EditNeighbours();
    static const char* const kNames[4] = {"Yokai", "Moth", "Cat", "Mafia"};
    IndexButtons(kNames, 4, mCharacter);
    return false;
}

bool MapButton::Edit()
{
    EditNeighbours();
    if (ImGui::Begin("Enter state"))
    {
        static const char* const kNames[4] = {"Yokai", "Moth", "Cat", "Mafia"};
        IndexButtons(kNames, 4, mStage);
    }
    // Unlike the menu and tree calls, End must follow Begin even when Begin returned false, so it
    // stands outside the branch.
    ImGui::End();
    return false;
}

bool StateButton::Edit()
{
    EditNeighbours();
    ImGui::Text("Current State: %s", mStateName.c_str());
    // True only when Enter is pressed; until then the typed text stays in mEditBuffer and
    // mStateName keeps its value.
    if (ImGui::InputText("State: ", mEditBuffer, sizeof mEditBuffer, ImGuiInputTextFlags_EnterReturnsTrue))
    {
        mStateName = mEditBuffer;
        std::printf("%s\n", mStateName.c_str());
    }
    return false;
}

bool LanguageButton::Edit()
{
    EditNeighbours();
    static const char* const kNames[6] = {"English", "Spanish", "Basque", "Polish", "French", "German"};
    IndexButtons(kNames, 6, mLanguage);
    return false;
}

bool ResolutionButton::Edit()
{
    EditNeighbours();
    static const char* const kNames[3] = {"1920*1080", "1600*900", "1280*720"};
    // Runs parallel to kNames. The height itself is stored, not an index, so "1600*900" sets 900
    // and IndexButtons does not fit here.
    static const uint32_t kHeights[3] = {1080, 900, 720};
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            ImGui::SameLine();
        if (ImGui::Button(kNames[i]))
            mHeight = kHeights[i];
    }
    return false;
}

bool ToggleAIButton::Edit()
{
    return false;
}

bool SliderButton::Edit()
{
    EditNeighbours();
    if (ImGui::TreeNode("Slider"))
    {
        // Name, object and component are set together from the clicked row; the component is null
        // when the tagged object has no Slider.
        for (GameObject* object : GetInstance<Scene>()->FindAllByTag("Slider"))
            if (ImGui::Selectable(object->mName.c_str(), object->mName == mSliderName))
            {
                mSliderName = object->mName;
                mSliderObject = object;
                mSlider = object->GetComp<Slider>(true);
            }
        ImGui::TreePop();
    }
    ImGui::Checkbox("Is In Game Menu", &mbInGameMenu);
    return false;
}

bool AIDifficulty::Edit()
{
    EditNeighbours();
    static const char* const kNames[3] = {"Easy", "Intermediate", "Hard"};
    // Protects only the label lookup: a difficulty of 7 shows "Easy", but the field stays 7 and no
    // row is marked until one is picked.
    const int shown = mDifficulty >= 0 && mDifficulty < 3 ? mDifficulty : 0;
    if (ImGui::BeginCombo("##combo", kNames[shown]))
    {
        for (int i = 0; i < 3; ++i)
            if (ImGui::Selectable(kNames[i], i == mDifficulty))
                mDifficulty = i;
        ImGui::EndCombo();
    }
    return false;
}

bool ButtonsManager::Edit()
{
    ImGui::DragFloat("Stick delay", &mStickDelay, 0.1f, -1.0f, 1.0f, "%.3f");
    ImGui::DragFloat("Stick Reaction Range", &mStickRange, 0.1f, -1.0f, 1.0f, "%.3f");
    if (ImGui::TreeNode("Select Buttons"))
    {
        const std::vector<GameObject*> tagged = GetInstance<Scene>()->FindAllByTag("Button");
        mTaggedObjects.assign(tagged.begin(), tagged.end());
        for (GameObject* object : mTaggedObjects)
        {
            // Looked up afresh for each object, because a click on an earlier row may have changed
            // the list.
            auto listed = std::find(mButtonNames.begin(), mButtonNames.end(), object->mName);
            const bool inList = listed != mButtonNames.end();
            if (inList)
            {
                // The background is drawn before the row so that the text lies on top; the draw
                // list works in screen coordinates, hence the cursor's screen position.
                const ImVec2 at = ImGui::GetCursorScreenPos();
                const ImVec2 size(ImGui::GetContentRegionAvail().x, ImGui::GetTextLineHeight());
                ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y),
                                                          IM_COL32(90, 60, 140, 160));
            }
            if (ImGui::Selectable(object->mName.c_str()))
            {
                Button* button = object->GetComp<Button>(true);
                if (inList)
                {
                    mButtonNames.erase(listed);
                    // Removes every occurrence of the button, not just the first.
                    mButtons.erase(std::remove(mButtons.begin(), mButtons.end(), button), mButtons.end());
                }
                else
                {
                    mButtonNames.push_back(object->mName);
                    // An object without a Button is still listed by name, so mButtons can be
                    // shorter than mButtonNames.
                    if (button)
                        mButtons.push_back(button);
                    // Each addition sends both cursors back to the first button in the list.
                    if (!mButtons.empty())
                        mCursor1 = mCursor2 = mButtons.front();
                }
                // After any click, added or removed, the second list is again a full copy of the
                // first.
                mSecondButtons = mButtons;
            }
        }
        ImGui::TreePop();
    }
    // Counted from the names, not from mButtons, because LateInitialize compares this number with
    // the name count.
    mNumberOfButtons = static_cast<int32_t>(mButtonNames.size());
    return false;
}

bool Slider::Edit()
{
    float shown = mFill * 100.0f;
    // Written back only on a change, so merely showing the panel never rounds the fill; 25 on the
    // slider stores 0.25.
    if (ImGui::SliderFloat("T", &shown, 0.0f, 100.0f, "%f"))
        mFill = shown / 100.0f;
    // Equal limits mean no limits to ImGui, so this field, unlike the slider above, can be dragged
    // outside 0 to 1.
    ImGui::DragFloat("T value", &mFill, 1.0f, 0.0f, 0.0f, "%.3f");
    return false;
}

} // namespace KRO
