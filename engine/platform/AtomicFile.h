#pragma once
// Files this program writes are replaced atomically: the new content goes to a temporary
// file in the same folder, is flushed to disk, and is then renamed over the old file. A
// failure at any step leaves the old file as it was and removes the temporary.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace engine {

struct WriteResult {
    bool ok = false;
    std::string error;  // empty on success
    explicit operator bool() const { return ok; }
};

// `mode` is applied to the new file (0600 for files that hold secrets).
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view content, mode_t mode = 0644);

// Whole-file read; nullopt-like empty result with `ok` false when the file cannot be read.
struct ReadResult {
    bool ok = false;
    std::string content;
    std::string error;
};
ReadResult ReadWholeFile(const std::filesystem::path& path);

// Test seam: called before each step ("create", "write", "sync", "rename") of an atomic write;
// returning false makes that step fail as if the system had refused it.
void SetAtomicWriteFaultHook(std::function<bool(std::string_view step)> hook);

}  // namespace engine
