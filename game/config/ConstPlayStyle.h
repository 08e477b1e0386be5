#pragma once
// The six play styles.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstPlayStyle {
    static constexpr int32_t PS_ATTACK = 1;
    static constexpr int32_t PS_COMBO = 2;
    static constexpr int32_t PS_MULTI = 3;
    static constexpr int32_t PS_SKILL = 4;
    static constexpr int32_t PS_WISDOM = 5;
    static constexpr int32_t PS_LUCK = 6;
};

}  // namespace game
