// The game's table of extensions and importers. One importer object per extension: an importer class that
// serves two extensions is made twice. Extensions match exactly, case included.
#include "Engine/Resources/KROArchetypeImporter.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROSoundImporter.h"

namespace KRO
{

bool ResourceManager::RegisterImporters()
{
    AddImporter(".wav", new SoundImporter());
    AddImporter(".mp3", new SoundImporter());
    AddImporter(".arch", new ArchetypeImporter());
    AddImporter(".png", new TextureImporter());
    AddImporter(".jpg", new TextureImporter());
    AddImporter(".atlas", new TextureAtlasImporter());
    AddImporter(".spinedata", new SpineDataImporter());
    AddImporter(".gfx", new EmitterPropertyImporter());
    AddImporter(".vert", new ShaderImporter());
    AddImporter(".frag", new ShaderImporter());
    AddImporter(".model", new ModelImporter());
    AddImporter(".shader", new ShaderProgramImporter());
    AddImporter(".ttf", new FontInfoImporter());
    return true;
}

} // namespace KRO
