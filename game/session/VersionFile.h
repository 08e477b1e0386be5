#pragma once
// The version file: the small JSON document of the version server that lists the game
// servers, gives the lowest client version that may log in, and carries the maintenance and
// health notices. Read by field name; an absent (or null) field takes its empty value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One game server of the version file.
struct ServerItemData {
    ServerItemData() = default;
    ServerItemData(int32_t id, std::string name, std::string ip, int32_t port)
        : id(id), name(std::move(name)), ip(std::move(ip)), port(port) {}

    int32_t id = 0;
    std::string name;
    std::string ip;
    int32_t port = 0;

    bool operator==(const ServerItemData&) const = default;
};

struct VersionFile {
    // The lowest client version number that may log in.
    int32_t numVer = 0;
    std::string strVers;
    // Opened by the update window's button; the button is hidden without it.
    std::string downloadLink;
    std::string downloadTip;
    // In the order the login window lists them.
    std::vector<ServerItemData> servers;
    std::string maintainanceInfo;
    bool maintainance = false;
    // Backslash followed by "n" stands for a line break.
    std::string qualificationInfo;

    // The file read from `text`, or none when it is not a version file: not JSON, not an
    // object, or a field of the wrong type (`error` then says which). A server entry that
    // cannot be connected to (no host, a port outside 1 .. 65535, an id or port outside 32
    // bits) is left out of the list and logged.
    static std::optional<VersionFile> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace game
