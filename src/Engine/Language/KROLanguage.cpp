/*
 * Picks the game's language and keeps its texts in memory. Initialize lists the language folder,
 * matches file stems to language indices, and passes the index from the settings, or a replacement
 * that has a file, to SetLanguage. SetLanguage records the choice in the settings document and
 * loads the JSON table into mTexts, falling back to English when the table is damaged. The file
 * map has to be filled before SetLanguage can succeed. The category and key lists are built in and
 * do not depend on the files found.
 */
#include "Engine/Language/KROLanguage.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Platform/KROFilePath.h"

#include <algorithm>
#include <cstdio>

namespace KRO
{

namespace
{
// The position here is the language index, which is also what the settings store: 3 means lang_pl.
// Reordering the entries would change the meaning of settings already saved, so new stems belong
// at the end.
const char* const kStems[] = {"lang_en", "lang_es", "lang_eu", "lang_pl", "lang_fr", "lang_ds"};
// Must equal the number of entries in kStems, since it bounds each index into that array.
constexpr int32_t kLanguageCount = 6;
const char* const kFolder = "data\\Languages\\";

// Holds plain pointers to string literals; BuildKeyTable copies the keys into strings.
struct Category
{
    const char* mName;
    std::vector<const char*> mKeys;
};

const std::vector<Category>& KeyTable()
{
    static const std::vector<Category> table = {
        {"Button", {"Play",   "Settings",  "Controls",     "Credits",      "Exit",     "Back",       "Pause",
                    "Resume", "Continue",  "Restart",      "MainMenu",     "ToggleAI", "Language",   "Sound",
                    "Screen", "StoryMode", "Multiplayer",  "SinglePlayer", "Training", "English",    "Spanish",
                    "Basque", "Polish",    "French",       "German",       "Japanese", "ChangeSkin", "Yes",
                    "No",     "Easy",      "Intermediate", "Hard",         "Res1080",  "Res900",     "Res720"}},
        {"Text", {"IntroWarn",      "Player",         "Player1",     "Player2",       "Armor",        "Strenght",
                  "Range",          "Speed",          "Fight",       "ChooseFighter", "ChooseMap",    "PressSpace",
                  "PressA",         "PressAS",        "PressB",      "PressSpaceS",   "PressX",       "Jump",
                  "Move",           "MoveBackwards",  "MoveForward", "HardAttack",    "MediumAttack", "FastAttack",
                  "SpecialAttack1", "SpecialAttack2", "Block",       "FrenchNato",    "GermanNato",   "JapaneseNato",
                  "ColumbianNato",  "Resolution",     "CameraShake", "V-SYNC",        "GameVolume",   "MusicVolume",
                  "SFXVolume",      "Name",           "Nationality", "Age",           "Accept",       "Decline",
                  "Gamepad",        "WindowedOnly"}},
        {"Dialogue", {"Exit"}},
        {"Onomatopoeia", {"YokaiHit"}},
        {"Credits",
         {"L1",
          "L2",
          "L3",
          "L4",
          "L5",
          "DevelopedBy",
          "ArtTeam",
          "ArtProducer",
          "UIArtist",
          "ConceptArtist",
          "Animator",
          "LeadAnimator",
          "Rigger",
          "BGArtist",
          "CleanUpArtist",
          "VFXArtist",
          "GameDesigner",
          "ProgTeam",
          "ProgProducer",
          "GameProg",
          "EngineProg",
          "Instructors",
          "ArtInstructor",
          "ProgInstructor",
          "Music&Sound",
          "MusicComposer",
          "SoundTech",
          "SpecialThanks",
          "Softwares",
          "L14",
          "L15",
          "L16",
          "ProducedAt",
          "President",
          "Executives",
          "BManagingDir"}},
    };
    return table;
}
} // namespace

namespace
{
// A table is a JSON object; anything else (a truncated file, an array, a lone string) is damage. `error` says
// what was wrong.
bool ReadTable(const std::string& path, json& table, std::string& error)
{
    // On damage the reader's own message arrives in `error` and is kept behind a prefix. Any
    // result other than Loaded or Damaged is reported as a file that cannot be opened.
    switch (ReadJsonFile(table, path, &error))
    {
    case JsonReadResult::Loaded:
        if (table.is_object())
            return true;
        error = std::string("the document is ") + table.type_name() + ", not an object";
        return false;
    case JsonReadResult::Damaged:
        error = "not JSON: " + error;
        return false;
    default:
        error = "it cannot be opened";
        return false;
    }
}
} // namespace

const char* Language::StemOfIndex(int32_t index)
{
    return index >= 0 && index < kLanguageCount ? kStems[index] : nullptr;
}

bool Language::Initialize(json& settings)
{
    // Only the address is kept, so the caller's document must outlive later SetLanguage calls,
    // which write to it. It is set before the first such call so that the starting language is
    // saved too.
    mSettings = &settings;

    FilePath folder;
    folder.SetPath(kFolder);
    std::vector<std::string> entries;
    ListFolder(folder.mDirectory.c_str(), entries, "*.*");
    for (const std::string& entry : entries)
    {
        FilePath file;
        file.SetPath(entry.c_str());
        mFileStems.push_back(file.mName);
    }
    // A stem must match exactly to get an index; other files stay listed in mFileStems only.
    // emplace keeps the first match, so a stem that occurs twice counts once.
    for (const std::string& stem : mFileStems)
        for (int32_t index = 0; index < kLanguageCount; ++index)
            if (stem == kStems[index])
                mFiles.emplace(index, stem);

    const int32_t wanted = ReadSettingInt(settings, "Language", 0);
    int32_t start = wanted;
    if (!mFiles.count(start) && !mFiles.empty())
    {
        // A setting with no table behind it (a file removed, a hand-edited value): the game starts in a
        // language it has, and the setting follows.
        start = mFiles.count(0) ? 0 : mFiles.begin()->first;
        // `start` now comes from mFiles, whose keys were all taken from kStems, so it is a valid
        // index even when `wanted` is far out of range.
        Report("Language", "no table for the setting %d; starting with %s", wanted, kStems[start]);
    }
    // After the replacement above this fails only when mFiles is empty; a damaged table still
    // counts as success.
    if (!SetLanguage(start))
    {
        // No table at all. The settings are saved all the same: the start-up always writes them back.
        mCurrent = wanted;
        SaveSettingsDocument(settings);
    }
    BuildKeyTable();
    return true;
}

bool Language::SetLanguage(int32_t index)
{
    // An index without a file changes nothing: the current language, the settings and the texts
    // all stay.
    auto found = mFiles.find(index);
    if (found == mFiles.end())
    {
        Report("Language", "there is no table for language %d; staying with %d", index, mCurrent);
        return false;
    }
    // The choice is recorded and saved before the table is read, so a damaged table still leaves
    // `index` as the current language.
    mCurrent = index;
    if (mSettings)
    {
        (*mSettings)["Language"] = index;
        SaveSettingsDocument(*mSettings);
    }
    std::string error;
    const std::string path = std::string(kFolder) + found->second + ".json";
    json table;
    if (ReadTable(path, table, error))
    {
        // The table is read into a local and moved in only on success, so a failed read never
        // disturbs the texts in use.
        mTexts = std::move(table);
        return true;
    }
    // A damaged table would leave every text of the game empty (or in the language the player just left);
    // English is the table every text is written in first.
    auto english = mFiles.find(0);
    std::string englishError;
    json fallback;
    // Index 0 is left out because its own table has just failed. With index 3 damaged,
    // lang_en.json is tried next.
    if (index != 0 && english != mFiles.end() &&
        ReadTable(std::string(kFolder) + english->second + ".json", fallback, englishError))
    {
        Report("Language", "%s is damaged (%s); the English texts are shown instead", path.c_str(), error.c_str());
        mTexts = std::move(fallback);
    }
    else
    {
        Report("Language", "%s is damaged (%s) and no English table can stand in; the texts in use stay", path.c_str(),
               error.c_str());
    }
    // True means the language was selected, not that its own table was loaded.
    return true;
}

void Language::BuildKeyTable()
{
    // Categories already present are skipped, so running this again adds no duplicates.
    for (const Category& category : KeyTable())
    {
        if (std::find(mCategories.begin(), mCategories.end(), category.mName) == mCategories.end())
            mCategories.push_back(category.mName);
        if (!mKeys.count(category.mName))
            mKeys.emplace(category.mName, std::vector<std::string>(category.mKeys.begin(), category.mKeys.end()));
    }
}

} // namespace KRO
