#pragma once
// Runs the game: data directory, types, start scene, then the frame loop in a
// window or headless until the run's limit or a quit.
#include <iosfwd>

#include "app/CommandLine.h"

namespace sky {

// Exit codes of the executable.
enum class ExitCode : int { Ok = 0, Failure = 1, BadOptions = 2, NoDisplay = 3 };

int RunGame(const AppOptions& options, std::ostream& out, std::ostream& err);

// Registers the reflected types of every engine module and game folder.
void RegisterAllTypes();

}  // namespace sky
