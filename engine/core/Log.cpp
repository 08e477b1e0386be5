#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <map>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, LogCapture*> captures;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> logger;
    std::atomic<int> minLevel{static_cast<int>(LogLevel::Debug)};
    std::atomic<bool> print{true};

    LogState() {
        logger = spdlog::stderr_color_mt("game");
        logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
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
    if (static_cast<int>(level) < state.minLevel.load()) return;
    if (state.print.load()) state.logger->log(ToSpd(level), "{}", text);
    std::lock_guard lock(state.mutex);
    for (auto& [id, capture] : state.captures) {
        std::lock_guard entryLock(capture->mutex);
        capture->entries.push_back({level, std::string(text)});
    }
}

std::string DescribeException(std::exception_ptr error) {
    if (!error) return "no exception";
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
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::CountAtLeast(LogLevel level) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return static_cast<int>(e.level) >= static_cast<int>(level);
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

void SetLogLevel(LogLevel level) { State().minLevel = static_cast<int>(level); }
void SetLogPrinting(bool print) { State().print = print; }

}  // namespace engine
