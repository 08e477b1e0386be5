// The core's readers of table text: keyword markers and date-time cells. Without a resolver a
// text comes back unchanged; a resolver that empties every marker never makes it longer, and
// changes nothing when it found no marker; a date-time cell either reads or is refused with
// invalid_argument.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/core/StringUtils.h"
#include "game/core/TimeUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    if (game::StringUtils::ReplaceKeyword(input) != input) std::abort();
    size_t markers = 0;
    auto count = [&](const std::string&, const std::string&) -> std::optional<std::string> {
        ++markers;
        return std::string();
    };
    const std::string stripped = game::StringUtils::ReplaceKeyword(input, count);
    if (stripped.size() > input.size() || (markers == 0 && stripped != input)) std::abort();

    try {
        (void)game::TimeUtils::GetTime(input);
        (void)game::TimeUtils::GetTime(input, "dd/MM/yyyy HH.mm.ss.fff");
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
