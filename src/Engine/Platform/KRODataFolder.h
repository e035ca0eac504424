#pragma once
// The game's data folder: "data" in the working folder, where every file path of the game starts. A game
// started from another folder finds none of its files, and each system would fail in its own words; this
// check says the one thing that is wrong instead.
#include <string>

namespace KRO
{

// The folder the game looks for, as an absolute path ("/home/me/Fraygrove/data").
std::string DataFolderLookedFor();

// True when the data folder is there. Otherwise one message box (caption "Error") names the folder looked
// for, and false: the program then ends with status 1.
bool CheckDataFolder();

} // namespace KRO
