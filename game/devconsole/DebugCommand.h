#pragma once
// One console command that the server offers, copied from its wire record at the join, and
// the kinds of argument list the server can supply for a command's first argument.

#include <cstdint>
#include <string>

#include "CmdDebug.pb.h"
#include "game/protocol/Proto.h"

namespace game {

struct DebugContentType {
    static constexpr int32_t TYPE_ITEM = 1;  // the item list
};

struct DebugCommand {
    std::string command;       // the long name, without the slash
    std::string shortCommand;  // the short name
    std::string syntax;        // a hint for the arguments
    std::string description;
    int32_t contentType = 0;   // 0: no argument list; otherwise the DebugContentType to fetch

    static DebugCommand From(const Proto::DebugCmdData& data) {
        return DebugCommand{data.command(), data.shortcommand(), data.syntax(), data.description(), data.contenttype()};
    }
};

}  // namespace game
