#pragma once
// The per-user settings document "gameModeManager.json": the player's choices across runs. It lives in
// memory in MainEngine::mSettings; it reaches the disk only through SaveSettingsDocument (MainEngine::
// SaveSettings) and through the start-up rule when it writes the defaults.
//
// Start keys and their defaults: "Language" 0 (0-5), "Camera Shake" true, "Vsync" true, "Player1" 0 (0-3),
// "Player2" 0 (0-3), "Player1Skin" 0 (0-1), "Player2Skin" 0 (0-1), "Map" 0 (0-3), "GameMode" 1 (0-3).
// Every other key ("AI", "GameState", "Winner", "Looser", "BackgroundID", the dialogue counters,
// "StartDialogue", "PrevCharacter", and any unknown key) is carried through unchanged and is read through
// ReadSettingInt / ReadSettingBool / ReadSettingString, which give the caller's default when the key is
// absent or of another type.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KRO
{

using json = nlohmann::json;

// "<per-user data folder>Fraygrove/", with its trailing separator.
std::string GetSettingsFolder();
// GetSettingsFolder() + "gameModeManager.json".
std::string GetSettingsFilePath();

// The start-up rule, run once before the systems start:
//  - creates the settings folder when missing;
//  - a readable file holding an object with all nine start keys of the right type and range is loaded, and
//    both skins are set to 0 in memory only (nothing is written);
//  - an object lacking some start key keeps its keys, gets all nine defaults and is saved;
//  - no file (or one that cannot be opened): the nine defaults are set in `settings` and saved;
//  - a start key of the wrong type or out of range takes its default alone, with one message naming the key
//    and its value; the other keys are kept, the original file is kept beside as "gameModeManager.json.bad",
//    and the mended document is saved (when start keys are also missing, the rule above then applies);
//  - a damaged file (not JSON, not an object) counts as missing: it is kept beside as
//    "gameModeManager.json.bad", `settings` becomes the nine defaults alone, and they are saved.
void LoadSettingsAtStart(json& settings);

// Creates the settings folder when missing, then saves `settings` to the settings file (SaveJsonFile: temp
// file and rename). Returns false when nothing could be written.
bool SaveSettingsDocument(const json& settings);

// The one way to read a key that has no start-up default: `def` when the document is not an object, the key
// is absent, or its value is of another JSON type (an integer must fit an int; floats are not integers).
int ReadSettingInt(const json& settings, const char* key, int def);
bool ReadSettingBool(const json& settings, const char* key, bool def);
std::string ReadSettingString(const json& settings, const char* key, const std::string& def);

} // namespace KRO
