#pragma once
// MapSeletManager: the stage screen's logic component ("MenuMapS"). The stage buttons and the menu navigation
// do the work; this component only runs an idle machine: "SetupChSelect" (initial) moves to "LeftChSelect" on
// its first update and stays there; "ExitChSelect" is never asked for. It never touches the settings.
#include "Engine/Logic/KROLogicComp.h"

namespace KRO
{

class MapSeletManager : public LogicComp
{
    KRO_RTTI(MapSeletManager, LogicComp)
  public:
    MapSeletManager() = default;
    ~MapSeletManager() override = default;

    // Adds the three states (once) and enters "SetupChSelect".
    void LateInitialize() override;

  private:
    bool mbStatesBuilt = false;
};

} // namespace KRO
