// The editor's undo and redo lists and their keys.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Editor/KROEditorActions.h"
#include "Engine/Platform/KROInput.h"

namespace KRO
{

namespace
{

void DeleteAll(std::vector<EditorAction*>& actions, bool sceneGone)
{
    // Bottom first: on the redo list the bottom holds the latest changes, whose objects and components may sit
    // inside what the steps above them hold; on the undo list the same holds for deletions in effect.
    std::vector<EditorAction*> doomed;
    doomed.swap(actions);
    for (EditorAction* action : doomed)
    {
        if (sceneGone)
            action->ForgetScene();
        delete action;
    }
}

} // namespace

void Editor::PushAction(EditorAction* action)
{
    if (!action)
        return;
    if (mbUndone)
    {
        DeleteAll(mRedoActions, false);
        mbUndone = false;
    }
    mUndoActions.push_back(action);
}

void Editor::Undo()
{
    if (mUndoActions.empty())
        return;
    mbUndone = true;
    EditorAction* action = mUndoActions.back();
    mUndoActions.pop_back();
    action->Undo();
    mRedoActions.push_back(action);
}

void Editor::Redo()
{
    if (mRedoActions.empty())
        return;
    EditorAction* action = mRedoActions.back();
    mRedoActions.pop_back();
    action->Redo();
    mUndoActions.push_back(action);
}

void Editor::UndoRedoKeys()
{
    const Input* input = GetInstance<Input>();
    const bool control = input->mKeys[kVkControl] != 0;
    const bool alt = input->mKeys[kAltKeyIndex] != 0;
    const uint8_t z = input->mKeys['Z'];
    const uint8_t y = input->mKeys['Y'];

    if (control && z == 2)
    {
        if (mUndoActions.empty())
            return;
        Undo();
    }
    if (control && alt && z != 0)
    {
        if (mUndoActions.empty())
            return;
        Undo();
    }
    if (control && y == 2)
    {
        if (mRedoActions.empty())
            return;
        Redo();
    }
    if (control && alt && y != 0)
    {
        if (mRedoActions.empty())
            return;
        Redo();
    }
}

void Editor::ClearHistory(bool sceneGone)
{
    // The pending drag step refers to a transform of the scene and was never pushed.
    delete mPendingGizmoAction;
    mPendingGizmoAction = nullptr;
    mbGizmoInUse = false;
    mbGizmoWasInUse = false;
    DeleteAll(mRedoActions, sceneGone);
    DeleteAll(mUndoActions, sceneGone);
    mbUndone = false;
}

} // namespace KRO
