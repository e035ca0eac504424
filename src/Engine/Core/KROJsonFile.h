#pragma once
// Whole JSON documents to and from files. Paths may use either separator; they are converted to '/' for the
// file system. Documents are nlohmann::json, so object keys come out in ascending byte order.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KRO
{

using json = nlohmann::json;

enum class JsonReadResult
{
    Loaded,     // the document now holds the file's first JSON value
    CannotOpen, // missing, not a regular file, or unreadable: the document is unchanged
    Damaged,    // opened but not JSON: the document is unchanged
};

// Parses one JSON value from the start of the file into `doc` (text after it is not examined; CR LF and LF
// both read). On failure `doc` is left exactly as it was; `error`, when given, receives the parser's text.
JsonReadResult ReadJsonFile(json& doc, const std::string& path, std::string* error = nullptr);

// ReadJsonFile for data files: true when loaded. A damaged file is reported once on stderr with its path;
// a missing one silently leaves the document as it was.
bool LoadJsonFile(json& doc, const std::string& path);

// Writes `doc` with four-space indentation, characters outside ASCII as they are, no newline after the
// closing brace. A string that is not valid UTF-8 is written with U+FFFD in place of its bad bytes instead
// of failing the save. The text goes to "<path>.tmp" in the same folder first and is then renamed over the
// file, so a save cut short leaves the previous file whole. Returns false (after one line on stderr) when the
// file could not be written; the old file then stays as it was.
bool SaveJsonFile(const json& doc, const std::string& path);

// Test seam: called after the temporary file has been written and flushed, before the rename. Null by default.
void SetJsonSaveHook(void (*afterTempWrite)(const char* tempPath));

} // namespace KRO
