#pragma once
// The one JSON reader of the engine: scenes, the scene index, prefabs, data
// assets, materials, sprites, input axes and physics layers, and the records
// kept in the preference store (engine/storage/JsonRecord.h).
// Whatever the text holds, it returns false with an error naming the file and
// the line and column, and never throws:
//   assets/scenes/Level1.json: line 3, column 17: invalid JSON: number 1e400 is out of range
//   assets/scenes/Level1.json: line 1, column 257: nested deeper than 256 levels
// Documents nested deeper than kMaxJsonDepth arrays and objects are refused
// before any value is built, so no loader recurses far on authored input.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

using Json = nlohmann::ordered_json;

inline constexpr std::size_t kMaxJsonDepth = 256;

// `file` is how messages name the document.
bool ParseJson(std::string_view text, const std::string& file, Json& out, std::string& error);
// The same for text that is no file (a stored record): the message starts at
// the position, "line 1, column 9: invalid JSON: ...".
bool ParseJsonText(std::string_view text, Json& out, std::string& error);
// Reads and parses the file at `path` ("<file>: cannot open the file" when it cannot be read).
bool ReadJsonFile(const std::filesystem::path& path, const std::string& file, Json& out, std::string& error);

}  // namespace sky
