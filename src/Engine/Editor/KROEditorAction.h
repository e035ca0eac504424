#pragma once
// EditorAction: one step of the editor's undo and redo lists. The editor owns its actions and deletes them
// through this base (Editor::Unload, and whenever the redo list is dropped), so the virtual destructor is
// what releases everything a concrete action holds (objects or components it took out of the scene, JSON
// snapshots). Actions are not IBase objects: they have no type record, name or JSON form.
namespace KRO
{

class EditorAction
{
  public:
    EditorAction() = default;
    virtual ~EditorAction() = default;
    EditorAction(const EditorAction&) = delete;
    EditorAction& operator=(const EditorAction&) = delete;

    // Puts the scene back as it was before the action.
    virtual void Undo() = 0;
    // Does the action again after an Undo.
    virtual void Redo() = 0;
    // Called just before the action is deleted because the scene was cleared: whatever it refers to inside the
    // scene is gone, and only what it holds itself may still be released.
    virtual void ForgetScene() {}
};

} // namespace KRO
