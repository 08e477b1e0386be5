#pragma once
// The battle scene's turn phase: what the board, aiming and front skills accept.

#include <cstdint>

namespace game {

enum class GamePhase : int32_t {
    Prepare = 0,  // waiting for the player's press: the only phase that takes input
    Move = 1,     // a drag has made its first swap; the move time runs
    TurnEnd = 2,  // the turn is sent and replayed, the battle is over, or the board is not ready
    Block = 3,    // a front skill is in use
};

}  // namespace game
