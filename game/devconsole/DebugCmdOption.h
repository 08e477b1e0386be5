#pragma once
// One row of the console's suggestion menu: the text that choosing it puts into the line
// (always ending with a space), and its two labels.

#include <string>
#include <string_view>

#include "game/devconsole/DebugCommand.h"

namespace game {

struct DebugCmdOption {
    std::string command;
    std::string syntax;
    std::string description;

    // Inserts the short name; shows "/long|short syntax".
    static DebugCmdOption valueOfAll(const DebugCommand& cmd);
    // Inserts and shows the long name.
    static DebugCmdOption valueOfLong(const DebugCommand& cmd);
    // Inserts and shows the short name.
    static DebugCmdOption valueOfShort(const DebugCommand& cmd);
    // An argument value of the typed command word `cmd`: inserts "/cmd id ", shows the id.
    static DebugCmdOption valueOfContent(std::string_view cmd, std::string_view id, std::string_view description);

    bool operator==(const DebugCmdOption&) const = default;
};

}  // namespace game
