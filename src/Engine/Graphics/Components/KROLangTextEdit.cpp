// The language text's inspector panel: the text component's widgets, then the key pickers.
#include "Engine/Graphics/Components/KROLangText.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Language/KROLanguage.h"

#include <imgui.h>

namespace KRO
{

bool LangText::Edit()
{
    Renderable::Edit();
    EditAlignment();
    EditFontAndModel();

    Language* language = GetInstance<Language>();
    if (ImGui::BeginMenu("Choose Key"))
    {
        // Picking a category changes mKey alone. The text on screen stays as it was until an inner
        // key is picked below or a LangEvent arrives.
        for (const std::string& category : language->mCategories)
            if (ImGui::MenuItem(category.c_str(), nullptr, category == mKey))
                mKey = category;
        if (ImGui::BeginMenu("Choose innerKey"))
        {
            // An empty category falls back to "Button" so that there is something to list. A
            // category absent from mKeys, such as the "NO KEY" default if the table has no such
            // name, leaves this submenu empty.
            if (mKey.empty())
                mKey = "Button";
            auto keys = language->mKeys.find(mKey);
            if (keys != language->mKeys.end())
                for (const std::string& inner : keys->second)
                    if (ImGui::MenuItem(inner.c_str(), nullptr, inner == mInnerKey))
                    {
                        mInnerKey = inner;
                        SetText(LookUp(mKey, mInnerKey));
                    }
            ImGui::EndMenu();
        }
        ImGui::EndMenu();
    }
    return false;
}

} // namespace KRO
