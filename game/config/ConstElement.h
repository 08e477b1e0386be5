#pragma once
// Element ids: the keys of PropElement and the element columns of heroes, monsters and
// dungeon stones. ELEMENT_ALL stands for every element.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstElement {
    static constexpr int32_t ELEMENT_FIRE = 1;
    static constexpr int32_t ELEMENT_WATER = 2;
    static constexpr int32_t ELEMENT_WIND = 3;
    static constexpr int32_t ELEMENT_LIGHT = 4;
    static constexpr int32_t ELEMENT_DARK = 5;
    static constexpr int32_t ELEMENT_LIFE = 6;
    static constexpr int32_t ELEMENT_ALL = 7;
};

}  // namespace game
