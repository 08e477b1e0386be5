#pragma once
// One reward: a type (ConstReward), what is given and how many. The server's RewardData
// becomes one with the same four values.

#include <cstdint>

namespace game {

class RewardInfo {
public:
    static RewardInfo ValueOf(int32_t rewardType, int32_t rewardParam, int32_t rewardNum) {
        return ValueOf(rewardType, rewardParam, rewardNum, 0);
    }
    static RewardInfo ValueOf(int32_t rewardType, int32_t rewardParam, int32_t rewardNum, int64_t extraData) {
        RewardInfo info;
        info.rewardType = rewardType;
        info.rewardParam = rewardParam;
        info.rewardNum = rewardNum;
        info.extraData = extraData;
        return info;
    }

    // 0 marks an empty slot.
    int32_t rewardType = 0;
    // The currency id (type 3), item id (4), equipment id (6) or hero id (7); else unused.
    int32_t rewardParam = 0;
    // Negative: the amount is not disclosed (shown as "?").
    int32_t rewardNum = 0;
    // The uid of the equipment piece given (type 6); else 0.
    int64_t extraData = 0;
};

}  // namespace game
