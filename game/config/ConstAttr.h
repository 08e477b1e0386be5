#pragma once
// Attribute ids: the keys of PropAttr and the attribute columns of equipment, stats and skill
// levels. SIZE_ATTR is the length of an array indexed by attribute id (position 0 is unused).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstAttr {
    static constexpr int32_t ATTR_ATTACK = 1;
    static constexpr int32_t ATTR_DEFENSE = 2;
    static constexpr int32_t ATTR_MAX_HP = 3;
    static constexpr int32_t ATTR_SPEED = 4;
    static constexpr int32_t ATTR_RECOVERY = 5;
    static constexpr int32_t ATTR_COMBO_BONUS = 6;
    static constexpr int32_t ATTR_COMBO_STRENGTHEN = 7;
    static constexpr int32_t ATTR_ACCU_STRENGTHEN = 8;
    static constexpr int32_t ATTR_MUL_STRENGTHEN = 9;
    static constexpr int32_t SIZE_ATTR = 10;
};

}  // namespace game
