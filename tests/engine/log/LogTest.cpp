/*
 * Walks the process-wide log file through one cycle: opened in a temporary directory, written to,
 * replaced by a path that cannot be opened, then switched off. The steps build on one another,
 * because the last read of the first file only means something after the failed switch.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace sky {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LogTest, FileOutputAndItsFallbackToStderr) {
    // The process id keeps parallel runs out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("sky-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);

    ASSERT_TRUE(Log::SetFileDirectory(dir));
    Log::Info("first line {}", 1);
    EXPECT_NE(ReadAll(dir / "skycaster.log").find("[info] first line 1"), std::string::npos);

    // A directory where the file should be cannot be opened, not even by root.
    const fs::path blocked = dir / "blocked";
    fs::create_directories(blocked / "skycaster.log");
    {
        // Held in its own scope so that capturing ends before the next message is logged.
        LogCapture log;
        EXPECT_FALSE(Log::SetFileDirectory(blocked));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find((blocked / "skycaster.log").string()), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find("logging to stderr only"), std::string::npos);
    }
    Log::Info("second line");
    EXPECT_EQ(ReadAll(dir / "skycaster.log").find("second line"), std::string::npos) << "the old file kept logging";

    // The log target is static state, so it is reset before its directory is deleted.
    EXPECT_TRUE(Log::SetFileDirectory({}));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sky
