#pragma once
// Reward kinds: every rewardType column and the reward type of the server's reward records.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstReward {
    static constexpr int32_t REWARD_PLAYER_EXP = 1;
    static constexpr int32_t REWARD_HERO_EXP = 2;
    static constexpr int32_t REWARD_CURRENCY = 3;
    static constexpr int32_t REWARD_ITEM = 4;
    static constexpr int32_t REWARD_EQUIP = 5;
    static constexpr int32_t REWARD_EQUIP_ID = 6;
    static constexpr int32_t REWARD_HERO = 7;
};

}  // namespace game
