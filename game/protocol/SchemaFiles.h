#pragma once
// The schema files compiled into the program, for code that walks every message type (the
// packet-replay tool, the fuzz target, tests).

#include <vector>

#include <google/protobuf/descriptor.h>

namespace game {

// Every schema file of game/protocol, in file-name order, as found in protobuf's generated
// descriptor pool. Calling it links every generated message into the program.
const std::vector<const google::protobuf::FileDescriptor*>& SchemaFiles();

}  // namespace game
