#pragma once
// The windows a "go to" entry opens (the jumpUI columns).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstJumpUI {
    static constexpr int32_t UI_EQUIP_ENHANCE = 1;
    static constexpr int32_t UI_DUNGEON = 2;
    static constexpr int32_t UI_STORE = 3;
    static constexpr int32_t UI_WONDERLAND = 4;
    static constexpr int32_t UI_PLOT = 5;
    static constexpr int32_t UI_MISSION = 6;
    static constexpr int32_t UI_CHALLENGE = 7;
    static constexpr int32_t UI_DRAW = 8;
};

}  // namespace game
