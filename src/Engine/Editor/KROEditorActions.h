#pragma once
// The five undo steps of the editor. Each is made after its change has been applied, so an action on the undo
// list stands for a change in effect and one on the redo list for a change taken back.
//
// Ownership: an object or component that a step has taken out of the scene (a deletion in effect, a creation
// taken back, and the same for components) belongs to that step, which destroys it when it is itself deleted.
// Everything still in the scene belongs to the scene. Whether the step holds its object is tracked by the step
// alone, so deleting a step never reads an object the scene has already destroyed.
#include "Engine/Core/KROBase.h"
#include "Engine/Editor/KROEditorAction.h"

#include <nlohmann/json.hpp>

namespace KRO
{

class GameObject;
class IComp;

// A property edit: the component's whole JSON block before and after.
class SerializeEditorAction : public EditorAction
{
  public:
    SerializeEditorAction(IComp* target, json before, json after = json());
    void Undo() override; // target FromJson(before)
    void Redo() override; // target FromJson(after)

    IComp* mTarget;
    json mBefore;
    json mAfter;
};

// A new object under `parent`. Undo takes it out of that parent (only while it is still there) and disables its
// components; Redo enables them and attaches it again.
class CreateObjectAction : public EditorAction
{
  public:
    CreateObjectAction(GameObject* object, GameObject* parent);
    // Destroys the object when this step holds it.
    ~CreateObjectAction() override;
    void Undo() override;
    void Redo() override;
    // True while the object is out of the scene in this step's keeping.
    bool HoldsObject() const { return mbHolds; }
    // The scene was cleared: the object is destroyed if held, and nothing else of the scene is touched.
    void ForgetScene() override;

    GameObject* mObject;
    GameObject* mParent;

  protected:
    // The two halves shared with DeleteObjectAction.
    void Detach();
    void Attach();
    bool mbHolds = false;
};

// A deletion (the object already out of its parent, its components shut down): the creation reversed.
class DeleteObjectAction : public CreateObjectAction
{
  public:
    DeleteObjectAction(GameObject* object, GameObject* parent);
    void Undo() override; // CreateObjectAction's Redo
    void Redo() override; // CreateObjectAction's Undo
};

// A component added to `object`. Undo takes it out of the object's list (only while it is still the object's)
// and disables it; Redo enables it and appends it again.
class AddCompAction : public EditorAction
{
  public:
    AddCompAction(GameObject* object, IComp* comp);
    // Destroys the component when this step holds it.
    ~AddCompAction() override;
    void Undo() override;
    void Redo() override;
    bool HoldsComponent() const { return mbHolds; }
    void ForgetScene() override;

    GameObject* mObject;
    IComp* mComp;

  protected:
    void Detach();
    void Attach();
    bool mbHolds = false;
    // The component's object may have died with the scene: the component is deleted without its OnDestroy,
    // whose bookkeeping (subscriptions, sibling links) went with the scene, and without its owner.
    bool mbSceneGone = false;
};

// A removal (the component already out of the list and shut down): the addition reversed.
class RemoveCompAction : public AddCompAction
{
  public:
    RemoveCompAction(GameObject* object, IComp* comp);
    void Undo() override; // AddCompAction's Redo
    void Redo() override; // AddCompAction's Undo
};

} // namespace KRO
