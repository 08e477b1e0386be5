// The map file reader over arbitrary texts: it never throws or crashes, and a map it accepts
// writes out and reads back to the same map, whatever the invariant check says of it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/homebase/MapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto map = game::ReadMapData(text, &error);
    if (!map) {
        if (error.empty()) std::abort();
        return 0;
    }
    (void)game::ValidateMapData(*map, [](int32_t, int32_t id) { return id % 2 == 0; });
    auto back = game::ReadMapData(game::WriteMapData(*map, size % 2 == 0));
    if (!back || !(*back == *map)) std::abort();
    return 0;
}
