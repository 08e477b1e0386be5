#pragma once
// How the client treats each command: the one table the request layer and push dispatch
// read. It covers every id of the schema's CmdCode enumeration.

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// What goes in the body of a command's request frame.
enum class RequestBody : uint8_t {
    Push,     // no request exists: the server sends the frame on its own
    Absent,   // has-body flag 0, no body bytes
    Empty,    // has-body flag 1 and zero body bytes
    Message,  // has-body flag 1 and the serialised request message
};

struct CommandPolicy {
    int32_t id;
    std::string_view name;      // the CmdCode name; the bodies are Cmd<name>ReqMsg / Cmd<name>RspMsg
    RequestBody request;
    bool blocksInput;           // the request blocks the interface until its reply
    bool clientSends;           // false for pushes and for the requests the client never sends
    int32_t replyTimeoutMs;     // unscaled milliseconds a request waits for its reply

    constexpr bool IsPush() const { return request == RequestBody::Push; }
    constexpr int32_t Module() const { return id / 100; }
};

struct CmdModuleInfo {
    int32_t value;
    std::string_view name;  // its schema file is Cmd<name>.proto (module Functionality has none)
};

// Every command, in ascending id order.
std::span<const CommandPolicy> AllCommands();
// The command of an id, or nullptr for an id the protocol does not define.
const CommandPolicy* FindCommand(int32_t id);

// Every module, in ascending value order.
std::span<const CmdModuleInfo> AllModules();
const CmdModuleInfo* FindModule(int32_t value);

}  // namespace game
