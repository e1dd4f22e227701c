#pragma once
// The executable's options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::string dataDir;  // empty: the default data directory
    std::optional<std::uint32_t> seed;
    std::string scene;    // empty: the first scene of the index
    std::string screenshot;
    std::string uiDump;                       // where to write the labels of the last frame
    std::string inputScript;                  // a timed input script (JSON) to play
    std::optional<std::uint32_t> randomInput; // random input from this seed
    bool stateHash = false;                   // print the game state's hash at the end
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace sky
