#include "Generate.h"

#include <cstdio>
#include <cstdlib>

namespace KRO::DataGen
{

namespace fs = std::filesystem;

bool GenerateAll(const fs::path& root, const fs::path& fontDir)
{
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!fs::is_directory(root, ec))
    {
        std::fprintf(stderr, "datagen: %s is not a folder\n", root.c_str());
        return false;
    }

    // A private scratch folder for the encoder, removed afterwards.
    std::string pattern = (fs::temp_directory_path(ec) / "datagen-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
    {
        std::fprintf(stderr, "datagen: cannot make a scratch folder in %s\n", pattern.c_str());
        return false;
    }
    const fs::path work = pattern;

    Output out(root);
    Context context{out, work, fontDir};
    MakeEngineImages(context);
    MakeEngineSounds(context);
    CopyFonts(context);
    MakeTestSkeleton(context);
    MakeCatFighter(context);
    MakeFighters(context);
    MakeFightEffects(context);
    MakeFighterSounds(context);
    MakeMenuImages(context);
    MakeScreenArt(context);
    MakeDialogueArt(context);
    MakeStageArt(context);
    fs::remove_all(work, ec);

    if (out.Failed())
        return false; // keep the previous list: a half run must not delete files it failed to remake
    return out.Finish();
}

} // namespace KRO::DataGen
