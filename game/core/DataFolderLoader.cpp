/*
 * Joins a file name to the data folder and reads the result through HttpGet, whether the folder is
 * a local path or a URL. LoadDataFolderText shares the byte read and converts nothing. Failures
 * end as a log entry and nullopt, so callers need to test only for a value.
 */
#include "game/core/DataFolderLoader.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"

namespace game {

std::string DataFolderLoader::FullPath(const std::string& folder, const std::string& path) {
    // A URL is joined as plain text, because normalising it as a path would collapse the double
    // slash after its scheme.
    if (folder.find("://") != std::string::npos) {
        if (folder.empty() || folder.back() == '/') return folder + path;
        return folder + "/" + path;
    }
    // Plain folders are read as absolute paths.
    return (std::filesystem::absolute(folder) / path).lexically_normal().string();
}

engine::Task<std::optional<std::string>> DataFolderLoader::LoadDataFolderBytes(std::string path) {
    std::string full;
    engine::HttpResult result;
    // The folder lookup and the path join are inside the try too, since std::filesystem::absolute
    // can throw.
    try {
        const std::string folder = engine::Application::Of(engine::Engine::Get()).DataFolderPath();
        if (folder.empty()) {
            engine::LogWarning("data folder: no folder set, cannot read {}", path);
            co_return std::nullopt;
        }
        full = FullPath(folder, path);
        result = co_await engine::HttpGet(full, TIMEOUT_MS);
    } catch (...) {
        engine::LogException(std::current_exception(), "reading " + path + " from the data folder");
        co_return std::nullopt;
    }
    // A request can also fail without throwing, in which case the result carries the status and
    // the error text.
    if (!result.Ok()) {
        engine::LogWarning("data folder: {} not read ({}: {})", full, engine::HttpStatusName(result.status), result.error);
        co_return std::nullopt;
    }
    engine::LogInfo("data folder: {} bytes read from {}", result.body.size(), full);
    co_return std::move(result.body);
}

engine::Task<std::optional<std::string>> DataFolderLoader::LoadDataFolderText(std::string path) {
    co_return co_await LoadDataFolderBytes(std::move(path));
}

}  // namespace game
