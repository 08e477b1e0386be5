#pragma once
// The version file of the last check, downloaded from the version server or, with version
// checking off, the built-in one.

#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/session/VersionFile.h"

namespace game {

class VersionData : public Singleton<VersionData> {
public:
    static constexpr int64_t TIMEOUT_MS = 5000;
    static constexpr int32_t SERVER_PORT = 7766;  // of both built-in servers

    // The file of the last check; none before the first.
    std::optional<VersionFile> data;

    // GETs `uri` with "?t=" and the seconds since the start appended (the server's caches
    // see a new address each time), within 5 s. True when a version file came: it replaces
    // `data`. A failed or timed-out request, an error status or a body that is not a version
    // file gives false and leaves `data` as it was.
    engine::Task<bool> LoadData(std::string uri);

    // The file used with version checking off: version number 1 and, in development builds,
    // the test server (id 1) and the development server (id 3); other builds list no server.
    static VersionFile BuiltIn();

    // `uri` as LoadData requests it after `secondsSinceStart`.
    static std::string RequestAddress(const std::string& uri, float secondsSinceStart);
};

}  // namespace game
