/*
 * Parses the command line and runs the game with the result, whose return value becomes the exit
 * code; a parse error prints the usage instead.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const sky::ParseResult parsed = sky::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "skycaster: " << parsed.error << "\n" << sky::UsageText();
        return static_cast<int>(sky::ExitCode::BadOptions);
    }
    return sky::RunGame(parsed.options, std::cout, std::cerr);
}
