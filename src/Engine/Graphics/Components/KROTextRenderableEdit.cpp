// The text components' inspector panel: the text fields, alignment, font and model pickers.
#include "Engine/Graphics/Components/KROTextRenderable.h"

#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Graphics/KROModel.h"

#include <algorithm>
#include <cstring>
#include <imgui.h>
#include <vector>

namespace KRO
{

using namespace ComponentResources;

void TextRenderable::EditAlignment()
{
    static const struct
    {
        const char* label;
        TextAlignment value;
    } kChoices[] = {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
    if (ImGui::BeginListBox("Select alignment"))
    {
        for (const auto& choice : kChoices)
            if (ImGui::Selectable(choice.label, mAlignment == static_cast<int32_t>(choice.value)))
                mAlignment = static_cast<int32_t>(choice.value);
        ImGui::EndListBox();
    }
}

void TextRenderable::EditFontAndModel()
{
    if (ImGui::TreeNode("Select ttf/Text"))
    {
        std::vector<std::string> fonts;
        ListFolder("data\\Fonts\\", fonts, nullptr);
        for (const std::string& entry : fonts)
        {
            const std::string name = FileNameWithExtension(entry);
            if (name.find("ttf") == std::string::npos)
                continue;
            if (ImGui::Selectable(name.c_str()))
            {
                SetFont(name);
                SetText(mText);
            }
        }
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Select model"))
    {
        std::vector<std::string> models;
        ListFolder("data\\Models\\", models, nullptr);
        for (const std::string& entry : models)
        {
            const std::string name = FileNameWithExtension(entry);
            if (name.find("model") != std::string::npos && ImGui::Selectable(name.c_str()))
                mModel = Resource<Model>(name); // drawn as it is; SetText keeps building the own mesh
        }
        ImGui::TreePop();
    }
}

bool TextRenderable::Edit()
{
    Renderable::Edit();
    EditAlignment();

    // The buffer shows the current text every frame; a longer text is cut to fit.
    const size_t shown = std::min(mText.size(), kEditBufferSize - 1);
    std::memcpy(mEditText, mText.data(), shown);
    mEditText[shown] = '\0';
    if (ImGui::InputTextMultiline("Set Text", mEditText, kEditBufferSize))
        SetText(mEditText);

    // In a multi-line field Enter makes a new line and Ctrl + Enter confirms.
    if (ImGui::InputTextMultiline("Append Text: Ctrl + Enter", mAppendText, kEditBufferSize, ImVec2(0, 0),
                                  ImGuiInputTextFlags_EnterReturnsTrue))
        SetText(mText + mAppendText);

    EditFontAndModel();
    return false;
}

} // namespace KRO
