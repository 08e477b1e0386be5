#pragma once
// Quest completion conditions (PropQuest.completeCond).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstQuest {
    static constexpr int32_t COMPLETE_COND_PASS_STAGE = 1;
    static constexpr int32_t COMPLETE_COND_HERO_LEVEL = 2;
    static constexpr int32_t COMPLETE_COND_NUM_HERO_LEVEL = 3;
    static constexpr int32_t COMPLETE_COND_HERO_LEVEL_UP = 4;
    static constexpr int32_t COMPLETE_COND_HERO_RANK_UP = 5;
    static constexpr int32_t COMPLETE_COND_DRAW = 6;
    static constexpr int32_t COMPLETE_COND_DRAW_10 = 7;
    static constexpr int32_t COMPLETE_COND_PLAYER_LEVEL = 8;
    static constexpr int32_t COMPLETE_COND_GUIDE_BATTLE = 9;
    static constexpr int32_t COMPLETE_COND_PLOT_STAGE = 10;
    static constexpr int32_t COMPLETE_COND_BUILDING_LEVEL = 11;
};

}  // namespace game
