/*
 * Builds the suggestion rows by joining a command's names and syntax into the inserted text and
 * the labels.
 */
#include "game/devconsole/DebugCmdOption.h"

namespace game {

namespace {
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}
}  // namespace

DebugCmdOption DebugCmdOption::valueOfAll(const DebugCommand& cmd) {
    // For the long name "testPlot" and the short name "plot" this inserts "/plot " and shows
    // "/testPlot|plot " plus the syntax. The trailing space gives the line a second, empty word,
    // which ParseLine needs before it looks for a match.
    return {Join({"/", cmd.shortCommand, " "}), Join({"/", cmd.command, "|", cmd.shortCommand, " ", cmd.syntax}),
            cmd.description};
}

DebugCmdOption DebugCmdOption::valueOfLong(const DebugCommand& cmd) {
    return {Join({"/", cmd.command, " "}), Join({"/", cmd.command, " ", cmd.syntax}), cmd.description};
}

DebugCmdOption DebugCmdOption::valueOfShort(const DebugCommand& cmd) {
    return {Join({"/", cmd.shortCommand, " "}), Join({"/", cmd.shortCommand, " ", cmd.syntax}), cmd.description};
}

DebugCmdOption DebugCmdOption::valueOfContent(std::string_view cmd, std::string_view id, std::string_view description) {
    return {Join({"/", cmd, " ", id, " "}), std::string(id), std::string(description)};
}

}  // namespace game
