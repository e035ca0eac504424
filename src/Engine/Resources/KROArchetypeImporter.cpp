/*
 * Parses a JSON file and moves the document into a new, wrapped Archetype.
 */
#include "Engine/Resources/KROArchetypeImporter.h"

#include "Engine/Core/KROJsonFile.h"

namespace KRO
{

IResource* ArchetypeImporter::Import(const char* path)
{
    Archetype* archetype = GetInstance<Factory>()->Create<Archetype>();
    json document;
    LoadJsonFile(document, path ? path : "");
    // Moving hands over the parsed tree without a deep copy.
    archetype->mDocument = std::move(document);
    return Wrap(archetype);
}

} // namespace KRO
