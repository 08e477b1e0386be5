#pragma once
// Where the log's lines go besides the captures, for a host to set at start-up: standard error
// from a level on, and a log file that takes every line. Implemented with the log (Log.cpp).

#include <string>

#include "engine/core/Log.h"

namespace engine {

// Lines below this level are not printed to standard error; they still reach the captures and
// the log file. Default: every level.
void SetTerminalLevel(LogLevel level);
// From now on every line is also written to the file at `path`, emptied first and readable by
// the user alone; false (with `error` saying why) when it cannot be opened, and nothing changes.
// A second call moves the log to the new file; an empty path stops writing one.
bool SetLogFile(const std::string& path, std::string* error = nullptr);
// The log file's path; empty before SetLogFile succeeded.
std::string LogFilePath();

}  // namespace engine
