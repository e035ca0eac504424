// The game's table of extensions and importers. One importer object per extension: an importer class that
// serves two extensions is made twice. Extensions match exactly, case included.
#include "Engine/Resources/KROArchetypeImporter.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROSoundImporter.h"

namespace KRO
{

bool ResourceManager::RegisterImporters()
{
    AddImporter(".wav", new SoundImporter());
    AddImporter(".mp3", new SoundImporter());
    AddImporter(".arch", new ArchetypeImporter());
    // The graphics importers (".png", ".jpg", ".atlas", ".spinedata", ".gfx", ".vert", ".frag", ".model",
    // ".shader", ".ttf") join here, in that order, once the objects they make exist.
    return true;
}

} // namespace KRO
