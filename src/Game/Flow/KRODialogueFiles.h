#pragma once
// The dialogue script files of data/Dialogues/ and the character tables the dialogue screen shows: which file
// holds which lines for a character, a story position and a language, and how a file is read.
//
// Every script is one JSON object of strings; only top-level keys count, and for the story families their
// number bounds what is played. A language without translated scripts (anything but 0 English, 1 Spanish and
// 2 Basque) reads the English files, so every language has lines to show and a story that can be played.
//
// Reading never throws: a missing file is an empty script (silently), a file that is not JSON or not an
// object is an empty script with one message naming the file, and a value that is not a string is reported
// once with the file and the key and then reads as missing.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace KRO::DialogueFiles
{

using json = nlohmann::json;

inline constexpr const char* kFolder = "data/Dialogues/";
inline constexpr int kCharacterCount = 4; // 0 Yokai, 1 Moth, 2 Cat, 3 Mafia

// The three portrait moods, as the scripts and the file names spell them.
inline constexpr const char* kMoodNeutral = "Neutral";
inline constexpr const char* kMoodWin = "Win";
inline constexpr const char* kMoodLoose = "Loose";

// "Yokai", "Moth", "Cat", "Mafia" by character index; null outside 0 to 3.
const char* CharacterStem(int character);
// The character's name in dialogue: "Aira", "Aylo", "Kai", "Deborah"; null outside 0 to 3.
const char* CharacterName(int character);
// The picture of a speaker's face in one mood: stem + "User" + mood + ".png" ("HackerUserWin.png").
std::string PortraitFile(const std::string& stem, const std::string& mood);

// The language whose script files are read for a "Language" setting: 0, 1 and 2 stay, others read English (0).
int ScriptLanguage(int language);
// "data/Dialogues/<Yokai|Moth|Cat|Mafia>_<eng|es|eus>.json"; empty for a character outside 0 to 3.
std::string VersusPath(int character, int language);
// The story's left script: "StoryModeCatLeft.json", "StoryLeft_es.json", "StoryLeft_eus.json".
std::string StoryLeftPath(int language);
// The story's right script: "StoryModeCatRight.json", "StoryRight_es.json", "StoryRight_eus.json".
std::string StoryRightPath(int language);
// The end screen's lines: "StoryModeLastFrase.json", "StoryModeLastFrase_es.json", "StoryModeLastFrase_eus.json".
std::string LastPhrasePath(int language);
// "data/Dialogues/Answer_<question>_<answer><suffix>.json", suffix "_es" for 1, "_eus" for 2, none otherwise.
std::string AnswerPath(int question, int answer, int language);

// A speaker switch of the right story script: a line containing "Name:". The speaker runs from the sixth
// character up to the last colon, the mood is everything after the last colon; a line without a colon past
// "Name:" gives an empty speaker. False (and nothing written) for a line without "Name:".
bool ParseSpeakerLine(const std::string& line, std::string& speaker, std::string& mood);

// `path` when that file exists, else the English file of the same family: a translation not shipped (yet)
// reads the English lines instead of leaving the story with nothing to play.
std::string OrEnglish(const std::string& path, const std::string& english);

// The script at `path` (see the reading rules above); always an object.
json LoadScript(const std::string& path);
// The string under `key`, or nothing when the key is missing or holds another type.
std::optional<std::string> Line(const json& script, const std::string& key);

} // namespace KRO::DialogueFiles
