#pragma once
// Language (GetInstance<Language>()): the tables of every text the game shows in the player's language. One
// JSON table per language in data\Languages\, recognised by its exact file stem:
//   0 "lang_en"  1 "lang_es"  2 "lang_eu"  3 "lang_pl"  4 "lang_fr"  5 "lang_ds"
// A table is {"<Category>": {"<Key>": "text", ...}, ...}; text components read mTexts[category][key].
//
// The current index lives in the settings document under "Language" and reaches the settings file at once
// whenever it changes. An index without a table is refused: the current language, its table and the
// settings stay as they are.
#include "Engine/Core/KROBase.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KRO
{

class Language : public IBase
{
    KRO_RTTI(Language, IBase)
  public:
    Language() = default;
    ~Language() override = default;

    // Finds the tables in data\Languages\, switches to the settings' "Language" (falling back to the first
    // table found when that one has none) and builds the key table. `settings` is the settings document
    // (MainEngine::mSettings); it must outlive this object. Returns true.
    bool Initialize(json& settings);
    // Switches to `index`: the settings get it and are saved, and its ".json" table replaces mTexts. A table
    // that cannot be read or is not an object is reported and the English table (index 0) takes its place;
    // when that cannot be read either, mTexts stays as it was. An index without a table is refused and reported.
    // Returns whether the language is now `index`.
    bool SetLanguage(int32_t index);
    // The five categories and their keys, in the order the editor offers them.
    void BuildKeyTable();

    // The file stem of each language index (the six above).
    static const char* StemOfIndex(int32_t index);

    std::vector<std::string> mCategories;
    std::map<std::string, std::vector<std::string>> mKeys;
    int32_t mCurrent = 0;
    std::vector<std::string> mFileStems;   // every entry of data\Languages\, in listing order
    std::map<int32_t, std::string> mFiles; // the tables found: index -> stem
    json mTexts;                           // the loaded table

  private:
    json* mSettings = nullptr; // not owned
};

} // namespace KRO
