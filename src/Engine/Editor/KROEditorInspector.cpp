// The "GameObject Inspector" window for the selection: name, lock, tag, the component search and addition, and
// one tab per component with its removal, enabled flags and its own panel (IComp::Edit) as one undo step.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Editor/KROEditorActions.h"
#include "Engine/Scene/KROComponent.h"
#include "Engine/Scene/KROGameObject.h"

#include <imgui/imgui.h>
#include <imgui/imgui_stdlib.h>

#include <algorithm>

namespace KRO
{

// The list is built on the first call and shared by reference afterwards. The tag combo uses it
// only for its rows: a tag outside the list still shows as the combo's text, with no row marked.
const std::vector<const char*>& Editor::InspectorTags()
{
    static const std::vector<const char*> tags = {"NULL",
                                                  "Player1",
                                                  "Player2",
                                                  "MainCamera",
                                                  "Floor",
                                                  "Button",
                                                  "ButtonManager",
                                                  "Warning",
                                                  "Spawner",
                                                  "LifeBar",
                                                  "Controls1",
                                                  "Controls2",
                                                  "Settings",
                                                  "ScreenSettings",
                                                  "InGameStateManager",
                                                  "LanguageSettings",
                                                  "SoundSettings",
                                                  "Wall",
                                                  "LIcon",
                                                  "RIcon",
                                                  "LUser",
                                                  "RUser",
                                                  "InvitationArrow",
                                                  "InvitationText"};
    return tags;
}

// Creates a component by type name on the selected object and records the addition as an undo
// step. Returns null, with no step pushed, when nothing is selected or the name does not give a
// component.
IComp* Editor::AddComponent(const std::string& typeName)
{
    GameObject* object = mSelected;
    if (!object)
        return nullptr;
    IBase* made = GetInstance<Factory>()->Create(typeName);
    // The factory hands back an IBase, which need not be a component. A failed cast leaves `made`
    // as the only pointer to the new object, so it is deleted here; deleting null does nothing.
    IComp* comp = dynamic_cast<IComp*>(made);
    if (!comp)
    {
        delete made;
        return nullptr;
    }
    // Listed and given its owner before the set-up calls below, so those calls can already reach
    // the object.
    object->mComponents.push_back(comp);
    comp->mOwner = object;

    // An entry can exist and still hold nothing to call, so both are tested.
    auto defaults = mComponentDefaults.find(typeName);
    const bool hasDefaults = defaults != mComponentDefaults.end() && defaults->second;
    // The order differs by type. A Collider gets its defaults last, so they override what the
    // three calls wrote; other types get them first, so OnCreate and Initialize already see them.
    // Initialize and OnCreate also change places.
    if (typeName == "Collider")
    {
        comp->Initialize();
        comp->OnCreate();
        comp->LateInitialize();
        if (hasDefaults)
            defaults->second(comp);
    }
    else
    {
        if (hasDefaults)
            defaults->second(comp);
        comp->OnCreate();
        comp->Initialize();
        comp->LateInitialize();
    }
    PushAction(new AddCompAction(object, comp));
    return comp;
}

// Works from the component's own owner, not from the selection. The component is not deleted here:
// its pointer goes to the undo step.
void Editor::RemoveComponent(IComp* comp)
{
    GameObject* object = comp ? comp->mOwner : nullptr;
    if (!object)
        return;
    auto& list = object->mComponents;
    // A component its owner no longer lists is left alone, so a second removal neither shuts it
    // down again nor pushes another step.
    auto found = std::find(list.begin(), list.end(), comp);
    if (found == list.end())
        return;
    // Shutdown must leave the owner's component list as it is, because `found` points into that
    // list and is used by the erase that follows.
    comp->Shutdown();
    list.erase(found);
    PushAction(new RemoveCompAction(object, comp));
}

void Editor::DrawInspector()
{
    GameObject* object = mSelected;
    if (!object)
        return;
    // A local copy takes the typing, so the object's name changes only where it is assigned below.
    std::string name = object->mName.empty() ? "Game Object" : object->mName;

    ImGui::SetNextWindowPos(ImVec2(1425, 20), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(500, 1000), ImGuiCond_Once);
    // A fixed id, not the next of the counter: the inspector is drawn before whichever row is selected, and
    // counting it would shift the ids of the rows below, so a row pressed (and so selected) would lose its
    // press, and with it any drag, on the next frame.
    ImGui::PushID("GameObject Inspector");
    if (ImGui::Begin("GameObject Inspector"))
    {
        const bool renamed = ImGui::InputText("Object Name", &name, ImGuiInputTextFlags_EnterReturnsTrue);
        NoteItem("field/Object Name");
        ImGui::SameLine();
        ImGui::Checkbox("Locked", &object->mbLocked);
        ImGui::Separator();

        // Lock, tag and name are written straight to the object; they push no undo step.
        if (ImGui::BeginCombo("##combo", object->mTag.c_str()))
        {
            for (const char* tag : InspectorTags())
                if (ImGui::Selectable(tag, object->mTag == tag))
                    object->mTag = tag;
            ImGui::EndCombo();
        }
        // Without Enter the field keeps showing what was typed (Dear ImGui holds the text while it is active);
        // the object takes it on Enter, and a nameless object gets "Game Object" at once.
        if (renamed || object->mName.empty())
            object->mName = name;

        ImGui::Text("Search:");
        ImGui::SameLine();
        ImGui::PushItemWidth(340);
        ImGui::InputText("##searchbar", &mSearchText);
        NoteItem("field/Search");
        ImGui::PopItemWidth();
        // An empty search text lets each type through. Otherwise a type stays when its name
        // contains the text in any case, so "coll" keeps "Collider".
        ImGuiTextFilter filter(mSearchText.c_str());
        if (ImGui::BeginListBox("Add Component"))
        {
            // The choice is only noted inside the loop and acted on after EndListBox, so the list
            // is complete before the object changes. Clearing the search afterwards brings the
            // whole list back on the next frame.
            std::string chosen;
            for (const std::string& typeName : mComponentTypeNames)
                if (filter.PassFilter(typeName.c_str()))
                {
                    if (ImGui::Selectable(typeName.c_str()))
                        chosen = typeName;
                    NoteItem("add/" + typeName);
                }
            ImGui::EndListBox();
            if (!chosen.empty())
            {
                AddComponent(chosen);
                mSearchText.clear();
            }
        }

        if (ImGui::BeginTabBar("MyTabBar"))
        {
            // A copy, since RemoveComponent and a panel's Edit can take entries out of the
            // object's own list while this loop runs.
            const std::vector<IComp*> components = object->mComponents;
            for (size_t index = 0; index < components.size(); ++index)
            {
                IComp* comp = components[index];
                // The index serves as the id, so two components of one type, whose tabs carry the
                // same label, stay distinct.
                ImGui::PushID(static_cast<int>(index));
                const bool open = ImGui::BeginTabItem(comp->GetType()->mName.c_str());
                NoteItem("tab/" + comp->GetType()->mName);
                ImGui::PopID();
                if (!open)
                    continue;
                const bool remove = ImGui::Button("Remove Component");
                NoteItem("button/Remove Component");
                // After a removal the component is already shut down, so the rest of its panel is
                // skipped for this frame.
                if (remove)
                    RemoveComponent(comp);
                else
                {
                    ImGui::Checkbox("Enabled", &comp->mEnabled);
                    // The checkbox works on a copy because a change has to reach the object, its
                    // components and its children together, which happens only on a toggle.
                    bool ownerEnabled = object->mEnabled;
                    const bool toggled = ImGui::Checkbox("Enabled IBase", &ownerEnabled);
                    NoteItem("check/Enabled IBase");
                    if (toggled)
                    {
                        object->mEnabled = ownerEnabled;
                        // The loops run over copies, so a SetEnabled that alters the object's
                        // lists cannot upset them.
                        const std::vector<IComp*> all = object->mComponents;
                        for (IComp* each : all)
                            each->SetEnabled(ownerEnabled);
                        const std::vector<GameObject*> children = object->mChildren;
                        for (GameObject* child : children)
                            child->SetEnabled(ownerEnabled);
                    }
                    ImGui::PushID(static_cast<int>(index));
                    // Taken on each frame the tab is open, because Edit changes the component in
                    // place and tells only afterwards that it did. If a panel turns a 3 into a 5,
                    // `before` holds 3 and `after` holds 5.
                    json before;
                    comp->ToJson(before);
                    const bool changed = comp->Edit();
                    // A panel may take its own component away (some have a remove button of their own).
                    const bool stillThere = std::find(object->mComponents.begin(), object->mComponents.end(), comp) !=
                                            object->mComponents.end();
                    if (changed && stillThere)
                    {
                        json after;
                        comp->ToJson(after);
                        PushAction(new SerializeEditorAction(comp, std::move(before), std::move(after)));
                    }
                    ImGui::PopID();
                }
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    // Dear ImGui wants End even when Begin returned false for a collapsed window, so it stands
    // outside the block, unlike EndCombo, EndListBox and EndTabBar.
    ImGui::End();
    ImGui::PopID();
}

} // namespace KRO
