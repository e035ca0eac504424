/*
 * Turns a character, a story position or an answer, together with a language, into a script path,
 * and reads such a script into a JSON object. The path builders only join strings; OrEnglish and
 * LoadScript are the functions that go to the disk. A loaded script is meant to be read through
 * Line, which checks the type of each value. Nothing is kept between calls, and bad input comes
 * back as null, an empty string, an empty object or no value.
 */
#include "Game/Flow/KRODialogueFiles.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonFile.h"

#include <filesystem>
#include <system_error>

namespace KRO::DialogueFiles
{

namespace
{

// Both tables are indexed by the same character number, so their order must agree. An entry left
// out would be a null pointer inside the valid range.
constexpr const char* kStems[kCharacterCount] = {"Yokai", "Moth", "Cat", "Mafia"};
constexpr const char* kNames[kCharacterCount] = {"Aira", "Aylo", "Kai", "Deborah"};

// File-name endings of the translated families, by script language.
constexpr const char* kVersusSuffix[3] = {"_eng", "_es", "_eus"};
// The English stems do not follow the pattern of the translated ones, so whole stems are listed
// instead of suffixes as for the versus scripts.
constexpr const char* kStoryLeft[3] = {"StoryModeCatLeft", "StoryLeft_es", "StoryLeft_eus"};
constexpr const char* kStoryRight[3] = {"StoryModeCatRight", "StoryRight_es", "StoryRight_eus"};
constexpr const char* kLastPhrase[3] = {"StoryModeLastFrase", "StoryModeLastFrase_es", "StoryModeLastFrase_eus"};

std::string InFolder(const std::string& stem)
{
    return std::string(kFolder) + stem + ".json";
}

} // namespace

const char* CharacterStem(int character)
{
    return character >= 0 && character < kCharacterCount ? kStems[character] : nullptr;
}

const char* CharacterName(int character)
{
    return character >= 0 && character < kCharacterCount ? kNames[character] : nullptr;
}

std::string PortraitFile(const std::string& stem, const std::string& mood)
{
    return stem + "User" + mood + ".png";
}

int ScriptLanguage(int language)
{
    return language >= 0 && language <= 2 ? language : 0;
}

std::string VersusPath(int character, int language)
{
    // The null test has to come before the std::string is built, which a null pointer does not
    // allow. Character 2 with language 7 gives "data/Dialogues/Cat_eng.json".
    const char* stem = CharacterStem(character);
    if (!stem)
        return {};
    return InFolder(std::string(stem) + kVersusSuffix[ScriptLanguage(language)]);
}

std::string StoryLeftPath(int language)
{
    return InFolder(kStoryLeft[ScriptLanguage(language)]);
}

std::string StoryRightPath(int language)
{
    return InFolder(kStoryRight[ScriptLanguage(language)]);
}

std::string LastPhrasePath(int language)
{
    return InFolder(kLastPhrase[ScriptLanguage(language)]);
}

std::string AnswerPath(int question, int answer, int language)
{
    // Any language other than 1 and 2 gets no suffix, which matches the fallback of
    // ScriptLanguage. Question 3, answer 1, language 2 gives "data/Dialogues/Answer_3_1_eus.json".
    const char* suffix = language == 1 ? "_es" : language == 2 ? "_eus" : "";
    return InFolder("Answer_" + std::to_string(question) + "_" + std::to_string(answer) + suffix);
}

// "Name:Kai:Win" has its last colon at index 8, so the speaker is the three characters from index
// 5, "Kai", and the mood is "Win". "Name:Win" gives an empty speaker and the mood "Win". The
// marker is found anywhere in the line, but the cut at index 5 fits only a line that starts with
// it.
bool ParseSpeakerLine(const std::string& line, std::string& speaker, std::string& mood)
{
    if (line.find("Name:") == std::string::npos)
        return false;
    const size_t lastColon = line.rfind(':');
    // "Name:" itself holds a colon, so there always is one; the speaker needs one after it.
    speaker = lastColon > 5 && line.size() > 5 ? line.substr(5, lastColon - 5) : std::string();
    mood = line.substr(lastColon + 1);
    return true;
}

std::string OrEnglish(const std::string& path, const std::string& english)
{
    // The error_code overload keeps a file system error from throwing; such a path counts as
    // absent and the English one is returned, itself unchecked.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) ? path : english;
}

json LoadScript(const std::string& path)
{
    json doc = json::object();
    std::string error;
    switch (ReadJsonFile(doc, path, &error))
    {
    case JsonReadResult::CannotOpen:
        return json::object();
    case JsonReadResult::Damaged:
        Report("Dialogue", "%s: not a JSON file (%s); its lines are left out", path.c_str(), error.c_str());
        return json::object();
    case JsonReadResult::Loaded:
        break;
    }
    if (!doc.is_object())
    {
        Report("Dialogue", "%s: not a JSON object of lines; its lines are left out", path.c_str());
        return json::object();
    }
    // Values of another type are reported but stay in the document, so they still count in its
    // size; Line is what makes them read as missing.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!it.value().is_string())
            Report("Dialogue", "%s: \"%s\" is not a text; the line is left out", path.c_str(), it.key().c_str());
    return doc;
}

std::optional<std::string> Line(const json& script, const std::string& key)
{
    if (!script.is_object())
        return std::nullopt;
    const auto it = script.find(key);
    // The type is checked before get, which would throw for a value that is not a string.
    if (it == script.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

} // namespace KRO::DialogueFiles
