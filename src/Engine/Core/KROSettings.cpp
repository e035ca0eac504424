#include "Engine/Core/KROSettings.h"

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
    if (value.is_number_unsigned())
    {
        const auto v = value.get<json::number_unsigned_t>();
        if (v > static_cast<json::number_unsigned_t>(INT_MAX))
            return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer())
    {
        const auto v = value.get<json::number_integer_t>();
        if (v < INT_MIN || v > INT_MAX)
            return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool KeyIsValid(const json& value, const StartKey& key)
{
    if (key.mKind == KeyKind::Boolean)
        return value.is_boolean();
    int v = 0;
    return FitsInt(value, v) && v >= key.mMin && v <= key.mMax;
}

enum class DocState
{
    Complete,   // an object with all nine keys, each valid
    Incomplete, // an object with some keys missing, those present valid
    Damaged,    // not an object, or a present key of the wrong type or range
};

DocState Examine(const json& doc)
{
    if (!doc.is_object())
        return DocState::Damaged;
    bool complete = true;
    for (const StartKey& key : kStartKeys)
    {
        auto it = doc.find(key.mKey);
        if (it == doc.end())
            complete = false;
        else if (!KeyIsValid(*it, key))
            return DocState::Damaged;
    }
    return complete ? DocState::Complete : DocState::Incomplete;
}

void SetDefaults(json& settings)
{
    if (!settings.is_object())
        settings = json::object();
    for (const StartKey& key : kStartKeys)
    {
        if (key.mKind == KeyKind::Boolean)
            settings[key.mKey] = key.mDefault != 0;
        else
            settings[key.mKey] = key.mDefault;
    }
}

// The damaged file stays beside the new one so the player's other keys can still be recovered by hand.
void KeepDamagedFile(const std::string& file)
{
    const std::string native = NativePath(file);
    const std::string kept = native + ".bad";
    if (std::rename(native.c_str(), kept.c_str()) != 0)
        Report("Settings", "cannot keep the damaged %s as %s: %s", native.c_str(), kept.c_str(), std::strerror(errno));
    else
        Report("Settings", "%s was damaged; kept as %s, defaults written", native.c_str(), kept.c_str());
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
            switch (Examine(loaded))
            {
            case DocState::Complete:
                settings = std::move(loaded);
                // The skins always start neutral; only memory changes here.
                settings["Player1Skin"] = 0;
                settings["Player2Skin"] = 0;
                return;
            case DocState::Incomplete:
                settings = std::move(loaded);
                break;
            case DocState::Damaged:
                KeepDamagedFile(file);
                settings = json::object();
                break;
            }
            break;
        case JsonReadResult::Damaged:
            Report("Settings", "%s: %s", file.c_str(), error.c_str());
            KeepDamagedFile(file);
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
