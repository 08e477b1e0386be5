#pragma once
// Hero battle rows, roles (PropHero.usage), the screens that show a hero figure (the four
// offset-and-scale groups of PropHero) and attack movements (PropCharacter.attackType).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstHero {
    static constexpr int32_t POS_FRONT = 1;
    static constexpr int32_t POS_BACK = 2;
    static constexpr int32_t USAGE_TANK = 1;
    static constexpr int32_t USAGE_DPS = 2;
    static constexpr int32_t USAGE_HEAL = 3;
    static constexpr int32_t USAGE_SNIPE = 4;
    static constexpr int32_t HERO_UI_PLOT = 1;
    static constexpr int32_t HERO_UI_HOME = 2;
    static constexpr int32_t HERO_UI_HERO = 3;
    static constexpr int32_t HERO_UI_DRAW = 4;
    static constexpr int32_t ATTACK_TYPE_MELEE = 1;
    static constexpr int32_t ATTACK_TYPE_SPELL = 2;
    static constexpr int32_t ATTACK_TYPE_RANGE = 3;
};

}  // namespace game
