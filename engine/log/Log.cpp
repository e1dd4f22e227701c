/*
 * Sends each message to the live LogCapture objects, to the console on stderr and, once a
 * directory is set, to a log file. The three share one LogState, whose mutex is held during
 * writes, setting changes and the registering of captures. The console level filters only the
 * console.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace sky {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    // Not owned: a LogCapture adds itself on construction and takes itself out on destruction.
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so logging works even while other static objects are being constructed.
    static LogState s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) { Write(level, message, false); }

void Log::Write(LogLevel level, std::string_view message, bool alwaysOnConsole) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto* c : s.captures) c->lines_.push_back({level, std::string(message)});
    if (alwaysOnConsole || level >= s.consoleLevel) {
        if (!s.console) {
            // The _st sink does no locking of its own and relies on the mutex held here.
            s.console = std::make_shared<spdlog::logger>("skycaster", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
            s.console->set_pattern("[%l] %v");
        }
        // Passing the message as an argument keeps braces in it from being read as format fields.
        s.console->log(ToSpd(level), "{}", message);
    }
    if (s.file) {
        s.file->log(ToSpd(level), "{}", message);
        s.file->flush();
    }
}

bool Log::SetFileDirectory(const std::filesystem::path& dir) {
    // Carries the error out of the locked block: Write takes the same non-recursive mutex and
    // would deadlock inside it.
    std::string failure;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Dropped before the new one is tried, so after a failure or with an empty dir there is no
        // file logging.
        s.file.reset();
        if (dir.empty()) return true;
        const std::filesystem::path path = dir / "skycaster.log";
        try {
            std::filesystem::create_directories(dir);
            auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path.string());
            s.file = std::make_shared<spdlog::logger>("skycaster-file", sink);
            s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        } catch (const std::exception& e) {
            s.file.reset();
            failure = fmt::format("cannot write the log file {} ({}); logging to stderr only", path.string(), e.what());
        }
    }
    if (failure.empty()) return true;
    // Shown whatever the console level: otherwise the log would vanish silently.
    Write(LogLevel::Warning, failure, true);
    return false;
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

bool LogCapture::Contains(std::string_view fragment) const {
    // Matches within one line and by exact case; an empty fragment matches as soon as one line
    // exists.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace sky
