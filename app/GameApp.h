#pragma once
// Runs the game: data directory, types, start scene, then the frame loop in a
// window or headless until the run's limit or a quit.
#include <functional>
#include <iosfwd>

#include "app/CommandLine.h"

namespace sky {

// Exit codes of the executable.
enum class ExitCode : int { Ok = 0, Failure = 1, BadOptions = 2, NoDisplay = 3 };

class World;

// `atEnd`, when given, sees the world after the last frame, before the
// screenshot (tests read the game's state there).
int RunGame(const AppOptions& options, std::ostream& out, std::ostream& err,
            const std::function<void(World&)>& atEnd = {});

// Registers the reflected types of every engine module and game folder.
void RegisterAllTypes();

}  // namespace sky
