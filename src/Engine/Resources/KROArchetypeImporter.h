#pragma once
// ".arch" files: an Archetype holding a copy of the whole document. A file that cannot be read as JSON still
// gives an archetype, whose document stays null (the damage is reported by the JSON reader).
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceImporter.h"

namespace KRO
{

class ArchetypeImporter : public TResourceImporter<Archetype>
{
    KRO_RTTI(ArchetypeImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

} // namespace KRO
