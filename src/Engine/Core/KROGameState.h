#pragma once
// IGameState: the one game state the frame loop drives (MainEngine::Run). The loop calls, in this order over
// a run: LoadResources, Load (the boot of the game), OnSceneStart after every scene change, Update once per
// pass only while gEditorMode is set, Unload after the loop, FreeResources last; then it deletes the state.
//
// Every operation does nothing here, so this class is also the state of a run that has no game to boot.
#include "Engine/Core/KROBase.h"

namespace KRO
{

class IGameState : public IBase
{
    KRO_RTTI(IGameState, IBase)
  public:
    ~IGameState() override = default;

    // The editor panels: once per pass while gEditorMode is set, never otherwise.
    virtual void Update() {}
    // Once, before the first pass.
    virtual void Load() {}
    // Once, after the last pass.
    virtual void Unload() {}
    // After every scene change the loop carries out (also one to a missing file).
    virtual void OnSceneStart() {}
    // Once, first of all, before Load.
    virtual void LoadResources() {}
    // Once, last, just before the state is deleted.
    virtual void FreeResources() {}
};

} // namespace KRO
