#pragma once
// The program's log. Every module writes here; spdlog does the output. Tests listen in
// through LogCapture to check what was reported and how often.

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel {
    Debug,
    Info,
    Warning,
    Error,
    Exception
};

const char* LogLevelName(LogLevel level);

// Writes one line. Safe from any thread.
void LogLine(LogLevel level, std::string_view text);

template <class... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
    LogLine(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
    LogLine(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    LogLine(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    LogLine(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Logs an exception with a line of context ("while loading X"). Anything not derived from
// std::exception is logged as an unknown exception.
void LogException(std::exception_ptr error, std::string_view context = {});

// Text of an exception_ptr's message, or "unknown exception".
std::string DescribeException(std::exception_ptr error);

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Records every line written while it lives (from any thread). Several may be alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Lines at `level` whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    // Lines at `level` or above.
    int CountAtLeast(LogLevel level) const;
    void Clear();

private:
    friend void LogLine(LogLevel level, std::string_view text);
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
    int id = 0;
};

// Lines below this level are neither printed nor captured. Default: Debug in development
// builds, Info otherwise.
void SetLogLevel(LogLevel level);
// Whether lines are printed to standard error (captures are unaffected).
void SetLogPrinting(bool print);

}  // namespace engine
