/*
 * Passes each line through one level filter and then to up to three outputs: standard error, the
 * log file and the live LogCaptures. One LogState, built on first use, holds the settings, loggers
 * and capture list. The levels are atomics read without a lock; its mutex guards the file logger,
 * its path and the captures. LogLine takes that mutex before a capture's own, and the capture's
 * readers take just their own, so the lock order stays the same.
 */
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, LogCapture*> captures;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> logger;
    // The log file's own logger; null until SetLogFile. Written under `mutex`.
    std::shared_ptr<spdlog::logger> file;
    std::string filePath;
    std::atomic<int> minLevel{static_cast<int>(LogLevel::Debug)};
    std::atomic<int> terminalLevel{static_cast<int>(LogLevel::Debug)};
    std::atomic<bool> print{true};

    LogState() {
        logger = spdlog::stderr_color_mt("game");
        logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        // A new spdlog logger drops lines below info, so it is opened fully and LogLine does the
        // filtering.
        logger->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Exception: return spdlog::level::critical;
    }
    return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void LogLine(LogLevel level, std::string_view text) {
    auto& state = State();
    // Applies to all outputs, the terminal level to standard error alone: with minimum Info and
    // terminal Error, a Warning reaches the file and captures but is not printed.
    if (static_cast<int>(level) < state.minLevel.load()) return;
    // The text goes in as an argument, so braces in it are not read as format fields.
    if (state.print.load() && static_cast<int>(level) >= state.terminalLevel.load())
        state.logger->log(ToSpd(level), "{}", text);
    std::lock_guard lock(state.mutex);
    if (state.file) state.file->log(ToSpd(level), "{}", text);
    for (auto& [id, capture] : state.captures) {
        std::lock_guard entryLock(capture->mutex);
        capture->entries.push_back({level, std::string(text)});
    }
}

std::string DescribeException(std::exception_ptr error) {
    if (!error) return "no exception";
    // Rethrowing is the way to reach the object an exception_ptr holds.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogException(std::exception_ptr error, std::string_view context) {
    std::string text = DescribeException(error);
    // Context "listener" and message "bad" give "listener: bad".
    if (!context.empty()) text = fmt::format("{}: {}", context, text);
    LogLine(LogLevel::Exception, text);
}

LogCapture::LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    id = state.nextId++;
    state.captures[id] = this;
}

LogCapture::~LogCapture() {
    auto& state = State();
    // Waits for a LogLine in progress, so none can still be writing to this capture once it is
    // unlisted.
    std::lock_guard lock(state.mutex);
    state.captures.erase(id);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        // An empty fragment is found at position 0, so it matches each line of that level.
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::CountAtLeast(LogLevel level) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        // Relies on LogLevel being declared in rising severity: asking for Error counts Error and
        // Exception.
        return static_cast<int>(e.level) >= static_cast<int>(level);
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

void SetLogLevel(LogLevel level) { State().minLevel = static_cast<int>(level); }
void SetLogPrinting(bool print) { State().print = print; }
void SetTerminalLevel(LogLevel level) { State().terminalLevel = static_cast<int>(level); }

bool SetLogFile(const std::string& path, std::string* error) {
    auto& state = State();
    if (path.empty()) {
        std::lock_guard lock(state.mutex);
        state.file.reset();
        state.filePath.clear();
        return true;
    }
    // Created for the user alone before the sink opens it: the log names accounts and servers.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open applies to a newly created file, so fchmod also tightens one that
    // already existed.
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        // Read before close, which may overwrite errno.
        if (error) *error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    std::shared_ptr<spdlog::logger> file;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        // Built directly rather than through spdlog's registry, which rejects a duplicate name, so
        // a later call can use "file" again.
        file = std::make_shared<spdlog::logger>("file", std::move(sink));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    file->set_level(spdlog::level::trace);
    // Every line reaches the disk at once, so the file is whole when the program dies.
    file->flush_on(spdlog::level::trace);
    // Locked just for the swap: a failure above leaves the previous logger and path in use.
    std::lock_guard lock(state.mutex);
    state.file = std::move(file);
    state.filePath = path;
    return true;
}

std::string LogFilePath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.filePath;
}

}  // namespace engine
