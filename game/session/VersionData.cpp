/*
 * Fetches the version file over https, parses it and keeps it for the session to read. Each way to
 * fail returns before the stored file is touched, so an earlier file survives a bad refresh. The
 * built-in file is only returned, not stored here.
 */
#include "game/session/VersionData.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/core/GameConfig.h"

namespace game {

std::string VersionData::RequestAddress(const std::string& uri, float secondsSinceStart) {
    // Adds "?" unconditionally, so `uri` is expected to carry no query of its own.
    return fmt::format("{}?t={}", uri, secondsSinceStart);
}

// `uri` is taken by value so that the coroutine owns it: the log lines after the await still read
// it.
engine::Task<bool> VersionData::LoadData(std::string uri) {
    if (!GameConfig::IsAllowedWebAddress(uri)) {
        // The version file names the servers every login goes to: it comes over https only.
        engine::LogError("version file: {} is not an https address; not fetched", uri);
        co_return false;
    }
    engine::Engine* host = engine::Engine::Current();
    const float seconds = host ? static_cast<float>(host->RealtimeSinceStartup()) : 0.0f;
    const std::string address = RequestAddress(uri, seconds);
    engine::HttpResult reply = co_await engine::HttpGet(address, TIMEOUT_MS);
    if (!reply.Ok()) {
        engine::LogWarning("version file from {}: {} {} {}", uri, engine::HttpStatusName(reply.status), reply.httpStatus,
                           reply.error);
        co_return false;
    }
    std::string error;
    std::optional<VersionFile> file = VersionFile::Parse(reply.body, &error);
    if (!file) {
        engine::LogError("version file from {} is not readable: {}", uri, error);
        co_return false;
    }
    data = std::move(file);
    co_return true;
}

VersionFile VersionData::BuiltIn() {
    VersionFile file;
    // Lower than every number VersionNumberOf can give (the smallest is 2), so no edition counts
    // as too old.
    file.numVer = 1;
    file.strVers = "0.0.0";
#if GAME_DEVELOPMENT_BUILD
    file.servers.emplace_back(1, "测试服", GameConfig::testServerHost, SERVER_PORT);
    file.servers.emplace_back(3, "开发服", GameConfig::devServerHost, SERVER_PORT);
#endif
    return file;
}

}  // namespace game
