// Arbitrary text as a version file: reading never crashes, a file it accepts lists only servers
// that can be connected to, and refusing always says why.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/session/VersionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto file = game::VersionFile::Parse(text, &error);
    if (!file) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& server : file->servers)
        if (server.ip.empty() || server.port < 1 || server.port > 65535) std::abort();
    return 0;
}
