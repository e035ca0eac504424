/*
 * Tests for a "data" folder relative to the working folder and, when it is absent, names its
 * absolute path in a message box.
 */
#include "Engine/Platform/KRODataFolder.h"

#include "Engine/Platform/KROMessageBox.h"

#include <filesystem>
#include <system_error>

namespace KRO
{

std::string DataFolderLookedFor()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return "data (in a working folder that cannot be read)";
    return (folder / "data").string();
}

bool CheckDataFolder()
{
    std::error_code error;
    // With the error code passed in, a failed lookup does not throw; it counts as a missing
    // folder.
    if (std::filesystem::is_directory("data", error))
        return true;
    ShowMessageBox("Error",
                   "The game cannot start: its data folder was not found at " + DataFolderLookedFor() +
                       ". Start the game from the folder that holds \"data\".",
                   BoxButtons::Ok);
    return false;
}

} // namespace KRO
