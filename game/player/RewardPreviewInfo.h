#pragma once
// The range of a reward that may be given: a row of a reward group, or a merge of several.

#include <cstdint>

#include "game/config/PropReward.h"

namespace game {

class RewardPreviewInfo {
public:
    static RewardPreviewInfo ValueOf(const PropReward& rewardProp) {
        return ValueOf(rewardProp.rewardType, rewardProp.rewardParam, rewardProp.minNum, rewardProp.maxNum);
    }
    static RewardPreviewInfo ValueOf(int32_t rewardType, int32_t rewardParam, int32_t rewardMinNum,
                                     int32_t rewardMaxNum) {
        RewardPreviewInfo info;
        info.rewardType = rewardType;
        info.rewardParam = rewardParam;
        info.rewardMinNum = rewardMinNum;
        info.rewardMaxNum = rewardMaxNum;
        return info;
    }
    static RewardPreviewInfo ValueOf(int32_t rewardType, int32_t rewardParam, int32_t rewardNum) {
        return ValueOf(rewardType, rewardParam, rewardNum, rewardNum);
    }

    int32_t rewardType = 0;
    int32_t rewardParam = 0;
    int32_t rewardMinNum = 0;
    int32_t rewardMaxNum = 0;
};

}  // namespace game
