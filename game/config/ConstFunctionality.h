#pragma once
// Ids of unlockable features, the keys of PropFunctionality.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstFunctionality {
    static constexpr int32_t FUNC_EXPLORE_TRAIN = 1;
    static constexpr int32_t FUNC_EXPLORE_TRIAL = 2;
    static constexpr int32_t FUNC_EXPLORE_MISSION = 3;
    static constexpr int32_t FUNC_EXPLORE_DUNGEON = 4;
    static constexpr int32_t FUNC_EXPLORE_PICK_STAR = 5;
    static constexpr int32_t FUNC_EXPLORE_ARENA = 6;
    static constexpr int32_t FUNC_GAMEPLAY_SPEED_X_2 = 201;
    static constexpr int32_t FUNC_GAMEPLAY_SPEED_X_3 = 202;
    static constexpr int32_t FUNC_HERO_RANK_UP = 401;
    static constexpr int32_t FUNC_TRAIN_COMBO_CHALLENGE = 1201;
    static constexpr int32_t FUNC_TRAIN_COMBAT = 1202;
    static constexpr int32_t FUNC_CHAT = 1401;
    static constexpr int32_t FUNC_DUNGEON_STONE = 1701;
    static constexpr int32_t FUNC_DUNGEON_EQUIP = 1702;
    static constexpr int32_t FUNC_DUNGEON_BOOK = 1703;
    static constexpr int32_t FUNC_DUNGEON_GOOD = 1704;
    static constexpr int32_t FUNC_BATTLE_PASS = 3201;
};

}  // namespace game
