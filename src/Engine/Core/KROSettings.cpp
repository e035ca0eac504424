#include "Engine/Core/KROSettings.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Platform/KROFilePath.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{
const char* const kFileName = "gameModeManager.json";

enum class KeyKind
{
    Integer,
    Boolean,
};

struct StartKey
{
    const char* mKey;
    KeyKind mKind;
    int mMin;
    int mMax;
    int mDefault; // booleans: 0 false, 1 true
};

// The nine start keys in the order the start-up rule tests and sets them. The integers are indices into
// fixed tables (languages, characters, skins, stages, modes), so a value outside its range is damage.
const StartKey kStartKeys[] = {
    {"Language", KeyKind::Integer, 0, 5, 0},    {"Camera Shake", KeyKind::Boolean, 0, 1, 1},
    {"Vsync", KeyKind::Boolean, 0, 1, 1},       {"Player1", KeyKind::Integer, 0, 3, 0},
    {"Player2", KeyKind::Integer, 0, 3, 0},     {"Player1Skin", KeyKind::Integer, 0, 1, 0},
    {"Player2Skin", KeyKind::Integer, 0, 1, 0}, {"Map", KeyKind::Integer, 0, 3, 0},
    {"GameMode", KeyKind::Integer, 0, 3, 1},
};

bool FitsInt(const json& value, int& out)
{
    // Floats are not integers here: an index written as 1.0 was not written by the game.
    if (!value.is_number_integer())
        return false;
    try
    {
        out = CheckedNumber<int>(value);
        return true;
    }
    catch (const json::exception&)
    {
        return false;
    }
}

bool KeyIsValid(const json& value, const StartKey& key)
{
    if (key.mKind == KeyKind::Boolean)
        return value.is_boolean();
    int v = 0;
    return FitsInt(value, v) && v >= key.mMin && v <= key.mMax;
}

std::string DefaultText(const StartKey& key)
{
    if (key.mKind == KeyKind::Boolean)
        return key.mDefault != 0 ? "true" : "false";
    return std::to_string(key.mDefault);
}

void SetDefault(json& settings, const StartKey& key)
{
    if (key.mKind == KeyKind::Boolean)
        settings[key.mKey] = key.mDefault != 0;
    else
        settings[key.mKey] = key.mDefault;
}

// A value too long to quote whole (a hand-pasted blob) is cut, so the message stays one readable line.
std::string Shown(const json& value)
{
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

// Gives every present start key of the wrong type or range its default, naming each; the other keys stay.
// Returns how many were replaced.
int ReplaceBadKeys(json& settings, const std::string& file)
{
    int replaced = 0;
    for (const StartKey& key : kStartKeys)
    {
        auto it = settings.find(key.mKey);
        if (it == settings.end() || KeyIsValid(*it, key))
            continue;
        const std::string wanted = key.mKind == KeyKind::Boolean
                                       ? std::string("true or false")
                                       : "an integer " + std::to_string(key.mMin) + "-" + std::to_string(key.mMax);
        Report("Settings", "%s: \"%s\" is %s, not %s; it takes its default %s", file.c_str(), key.mKey,
               Shown(*it).c_str(), wanted.c_str(), DefaultText(key).c_str());
        SetDefault(settings, key);
        ++replaced;
    }
    return replaced;
}

bool HasEveryStartKey(const json& doc)
{
    for (const StartKey& key : kStartKeys)
        if (!doc.contains(key.mKey))
            return false;
    return true;
}

void SetDefaults(json& settings)
{
    if (!settings.is_object())
        settings = json::object();
    for (const StartKey& key : kStartKeys)
        SetDefault(settings, key);
}

// The damaged file stays beside the new one so whatever the player had can still be recovered by hand.
// `what` ends the message: what was written in its place.
void KeepDamagedFile(const std::string& file, const char* what)
{
    const std::string native = NativePath(file);
    const std::string kept = native + ".bad";
    if (std::rename(native.c_str(), kept.c_str()) != 0)
        Report("Settings", "cannot keep the damaged %s as %s: %s", native.c_str(), kept.c_str(), std::strerror(errno));
    else
        Report("Settings", "%s was damaged; kept as %s, %s", native.c_str(), kept.c_str(), what);
}

// The skins always start neutral; only memory changes here.
void StartWithNeutralSkins(json& settings)
{
    settings["Player1Skin"] = 0;
    settings["Player2Skin"] = 0;
}

bool EnsureSettingsFolder()
{
    const std::string folder = GetSettingsFolder();
    return PathExists(folder) || CreateDir(folder.c_str());
}
} // namespace

std::string GetSettingsFolder()
{
    std::string root = GetLocalAppDataPath();
    if (root.empty())
    {
        // No home to put them in: the working folder is the only place left that a player can find.
        static bool reported = false;
        if (!reported)
            Report("Settings", "no per-user data folder is known; using the working folder");
        reported = true;
        root = "./";
    }
    return root + "Fraygrove/";
}

std::string GetSettingsFilePath()
{
    return GetSettingsFolder() + kFileName;
}

void LoadSettingsAtStart(json& settings)
{
    EnsureSettingsFolder();
    const std::string file = GetSettingsFilePath();

    if (PathExists(file))
    {
        json loaded;
        std::string error;
        switch (ReadJsonFile(loaded, file, &error))
        {
        case JsonReadResult::Loaded:
            if (!loaded.is_object())
            {
                Report("Settings", "%s: the document is %s, not an object", file.c_str(), loaded.type_name());
                KeepDamagedFile(file, "defaults written");
                settings = json::object();
                break;
            }
            if (ReplaceBadKeys(loaded, file) > 0)
            {
                // Renamed away before the save below writes the mended document in its place.
                KeepDamagedFile(file, HasEveryStartKey(loaded) ? "the other keys kept" : "defaults written");
                settings = std::move(loaded);
                if (HasEveryStartKey(settings))
                {
                    SaveSettingsDocument(settings);
                    StartWithNeutralSkins(settings);
                    return;
                }
                break;
            }
            settings = std::move(loaded);
            if (HasEveryStartKey(settings))
            {
                StartWithNeutralSkins(settings);
                return;
            }
            break;
        case JsonReadResult::Damaged:
            Report("Settings", "%s: %s", file.c_str(), error.c_str());
            KeepDamagedFile(file, "defaults written");
            settings = json::object();
            break;
        case JsonReadResult::CannotOpen:
            break; // as if empty: defaults into memory, then a save is tried
        }
    }

    SetDefaults(settings);
    SaveSettingsDocument(settings);
}

bool SaveSettingsDocument(const json& settings)
{
    EnsureSettingsFolder();
    return SaveJsonFile(settings, GetSettingsFilePath());
}

int ReadSettingInt(const json& settings, const char* key, int def)
{
    if (!settings.is_object())
        return def;
    auto it = settings.find(key);
    int value = 0;
    return it != settings.end() && FitsInt(*it, value) ? value : def;
}

bool ReadSettingBool(const json& settings, const char* key, bool def)
{
    if (!settings.is_object())
        return def;
    auto it = settings.find(key);
    return it != settings.end() && it->is_boolean() ? it->get<bool>() : def;
}

std::string ReadSettingString(const json& settings, const char* key, const std::string& def)
{
    if (!settings.is_object())
        return def;
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : def;
}

} // namespace KRO
