#pragma once
// Command ids and module values as plain 32-bit constants: the request layer and the push
// handlers name commands by these (game::CmdCode::LevelUpHero == 403). They are the values of
// the schema's CmdCode and CmdModule enumerations; CommandPolicy.cpp asserts that they agree.

#include <cstdint>

namespace game {

namespace CmdModule {
#define GAME_MODULE(name, value) inline constexpr int32_t name = value;
#define GAME_COMMAND(name, id, request, blocksInput, clientSends, replyTimeoutMs)
#include "game/protocol/Commands.inc"
#undef GAME_COMMAND
#undef GAME_MODULE
}  // namespace CmdModule

namespace CmdCode {
#define GAME_MODULE(name, value)
#define GAME_COMMAND(name, id, request, blocksInput, clientSends, replyTimeoutMs) \
    inline constexpr int32_t name = id;
#include "game/protocol/Commands.inc"
#undef GAME_COMMAND
#undef GAME_MODULE
}  // namespace CmdCode

// The module of a command id: the id divided by 100, rounded down (ids are never negative).
constexpr int32_t ModuleOfCommand(int32_t id) { return id / 100; }

}  // namespace game
