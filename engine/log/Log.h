#pragma once
// Engine log: info, warning and error lines to stderr and, once a data
// directory is set, to <data dir>/skycaster.log. Tests capture lines with LogCapture.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace sky {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    // Also write to <dir>/skycaster.log (appending). An empty path stops file
    // output. When the file cannot be opened, lines go to stderr only and a
    // warning says so; returns false then.
    static bool SetFileDirectory(const std::filesystem::path& dir);
    // Lines below this level are dropped from stderr (capture still sees them).
    static void SetConsoleLevel(LogLevel level);

private:
    static void Write(LogLevel level, std::string_view message, bool alwaysOnConsole);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line written while it lives (nested captures all record).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace sky
