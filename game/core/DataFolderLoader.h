#pragma once
// Reads files of the application's read-only data folder, which is a folder or a URL. A read
// that fails for any reason (missing file, failed request, no answer within the time-out)
// gives none; nothing is shown to the player.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace game {

class DataFolderLoader {
public:
    // A read that takes longer gives none, so that no caller waits for ever.
    static constexpr int64_t TIMEOUT_MS = 5000;

    static engine::Task<std::optional<std::string>> LoadDataFolderBytes(std::string path);
    // The bytes as UTF-8 text; a leading byte-order mark is kept.
    static engine::Task<std::optional<std::string>> LoadDataFolderText(std::string path);

    // The data folder joined with `path`.
    static std::string FullPath(const std::string& folder, const std::string& path);
};

}  // namespace game
