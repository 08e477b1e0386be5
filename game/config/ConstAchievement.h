#pragma once
// The achievement value that holds the player's best combo.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstAchievement {
    static constexpr int32_t MAX_COMBO = 1;
};

}  // namespace game
