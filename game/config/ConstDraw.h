#pragma once
// Draw kinds (PropDrawType.type, PropDraw.type).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstDraw {
    static constexpr int32_t DRAW_TYPE_NORMAL = 1;
    static constexpr int32_t DRAW_TYPE_FRIENDSHIP = 2;
    static constexpr int32_t DRAW_TYPE_ACTIVITY = 3;
};

}  // namespace game
