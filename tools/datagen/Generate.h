#pragma once
// The generator's asset groups. Each writes its files through the Output; a failure is recorded there (and
// printed) so one missing tool reports every problem of the run instead of the first only.
#include <filesystem>
#include <string>

#include "Output.h"

namespace KRO::DataGen
{

struct Context
{
    Output& out;
    std::filesystem::path workDir; // scratch space for the encoder's temporary files
    std::filesystem::path fontDir; // Debian's DejaVu fonts (package fonts-dejavu-core)
};

// Images/: Default.png, KRO.png, noise_map.png, Play.png, Pause.png, Stop.png, and the intro's two logos.
void MakeEngineImages(Context& context);
// Images/: the menus' backdrop, title, plates, panels, ticks and controls pictures.
void MakeMenuImages(Context& context);
// SFX/ and Music/: the menu sounds and every music loop the game names.
void MakeEngineSounds(Context& context);
// Fonts/: the two font files the code names, copied from DejaVu, with DejaVu's licence beside them.
void CopyFonts(Context& context);
// Spine/test/: a small skeleton with its atlas and descriptor, for the skeleton runtime and renderer tests.
void MakeTestSkeleton(Context& context);
// Images/ and Atlas/: the stage pictures, the character and stage screens' pieces, the credits pictures and the
// "kodama" prop skeleton (Atlas/kodama.*).
void MakeScreenArt(Context& context);
// Atlas/: the four fighters' skeletons ("<name> skeleton.spinedata" with its JSON, atlas and page) and the fight's
// projectile and effect skeleton "VFX.spinedata".
void MakeCatFighter(Context& context);
void MakeFighters(Context& context);
void MakeFightEffects(Context& context);
// SFX/: every sound the fighters name.
void MakeFighterSounds(Context& context);
// Images/: the test stage's sky, hills and ground layers.
void MakeStageArt(Context& context);

// The dialogue screens: portraits of the five speakers in three moods (Images/<Speaker>_Icons/), the overlay
// Images/BlackBG.png, the two lobby backgrounds, the story cards and the loading screen's skeleton.
void MakeDialogueArt(Context& context);

// Runs every group into root (the data folder) and writes root/.gitignore. True when everything was written.
bool GenerateAll(const std::filesystem::path& root, const std::filesystem::path& fontDir);

// Where Debian installs the DejaVu fonts.
inline const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

} // namespace KRO::DataGen
