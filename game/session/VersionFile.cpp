/*
 * Turns JSON text into a VersionFile in two stages: the text becomes a tree, then typed readers
 * pick the known fields out of it. A reader throws on a wrong type, and Parse turns that into an
 * empty result with a message. Range problems are milder for servers: a bad entry is dropped
 * alone, while a numVer outside 32 bits rejects the whole file.
 */
#include "game/session/VersionFile.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/text/Json.h"

namespace game {

namespace {

// Lets a reader at any depth give up the whole file; Parse catches it, so callers don't see it.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The pointer leads into `object` and is valid only while that tree lives unchanged. Absent and
// null both give nullptr, which is how the readers treat them alike.
const engine::Json* Member(const engine::Json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string StringField(const engine::Json& object, const char* name) {
    const engine::Json* value = Member(object, name);
    if (!value) return {};
    if (!value->is_string()) throw FieldError(std::string(name) + " is not a string");
    return value->get<std::string>();
}

bool BoolField(const engine::Json& object, const char* name) {
    const engine::Json* value = Member(object, name);
    if (!value) return false;
    if (!value->is_boolean()) throw FieldError(std::string(name) + " is not a boolean");
    return value->get<bool>();
}

// A 32-bit integer; none when the value is an integer outside 32 bits.
std::optional<int32_t> IntField(const engine::Json& object, const char* name) {
    const engine::Json* value = Member(object, name);
    // Absent reads as 0, because none is kept for out-of-range values. A server without a port
    // therefore gets 0 and fails the port check, while one without an id is kept with id 0.
    if (!value) return 0;
    if (!value->is_number_integer()) throw FieldError(std::string(name) + " is not an integer");
    // Large unsigned values are tested before any signed read: 18446744073709551615 read as
    // int64_t would become -1 and pass the range test below.
    if (value->is_number_unsigned()) {
        const auto u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    const auto v = value->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(v);
}

// A wrong type inside one entry throws and so rejects the whole file; only missing or out-of-range
// values drop just the entry.
std::optional<ServerItemData> ReadServer(const engine::Json& entry, size_t index) {
    if (!entry.is_object()) throw FieldError("servers[" + std::to_string(index) + "] is not an object");
    std::optional<int32_t> id = IntField(entry, "id");
    std::optional<int32_t> port = IntField(entry, "port");
    // The 0 put in for an out-of-range id or port doesn't get out: the test below drops such an
    // entry. The object is built first so that the log can name it.
    ServerItemData server(id.value_or(0), StringField(entry, "name"), StringField(entry, "ip"), port.value_or(0));
    if (!id || !port || server.ip.empty() || server.port < 1 || server.port > 65535) {
        engine::LogWarning("version file: server {} ({}) cannot be connected to and is left out", index, server.name);
        return std::nullopt;
    }
    return server;
}

}  // namespace

std::optional<VersionFile> VersionFile::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<VersionFile> {
        if (error) *error = why;
        return std::nullopt;
    };
    engine::Json root;
    try {
        root = engine::Json::parse(text);
    } catch (const engine::Json::exception& e) {
        return fail(std::string("not JSON: ") + e.what());
    }
    // A bare number or a list is valid JSON too, and the field lookups below need an object.
    if (!root.is_object()) return fail("not a JSON object");
    try {
        VersionFile file;
        std::optional<int32_t> numVer = IntField(root, "numVer");
        if (!numVer) return fail("numVer is outside 32 bits");
        file.numVer = *numVer;
        file.strVers = StringField(root, "strVers");
        file.downloadLink = StringField(root, "downloadLink");
        file.downloadTip = StringField(root, "downloadTip");
        file.maintainanceInfo = StringField(root, "maintainanceInfo");
        file.maintainance = BoolField(root, "maintainance");
        file.qualificationInfo = StringField(root, "qualificationInfo");
        // A file without a server list is still valid and leaves `servers` empty.
        if (const engine::Json* servers = Member(root, "servers")) {
            if (!servers->is_array()) return fail("servers is not a list");
            for (size_t i = 0; i < servers->size(); ++i)
                if (auto server = ReadServer((*servers)[i], i)) file.servers.push_back(std::move(*server));
        }
        return file;
    } catch (const FieldError& e) {
        return fail(e.what());
    } catch (const engine::Json::exception& e) {
        return fail(e.what());
    }
}

}  // namespace game
