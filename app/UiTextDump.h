#pragma once
// The labels a frame shows, for the tests and tools that check a screenshot
// against them: every active, enabled text of a screen-space canvas that
// has something to say, with its hierarchy path, text, colour and screen
// rectangle (pixels from the bottom-left), one JSON object per line:
//   {"path": "MainCanvas/HealthPanel/HealthBar/Value", "text": "100",
//    "color": [1, 1, 1, 1], "rect": [78, 642, 342, 672]}
#include <filesystem>
#include <string>

namespace sky {

class World;

// False, with the reason, when the file cannot be written.
bool WriteUiTextDump(const World& world, const std::filesystem::path& file, std::string& error);

}  // namespace sky
