#pragma once
// The popups of the reward queue: what is queued and the open parameter each window gets.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/player/RewardInfo.h"

namespace game {

enum class RewardUIType : int32_t {
    UI_LEVEL_UP = 0,
    UI_REWARD = 1,
};

// The open parameter of a queued popup; the window casts it to its own kind.
struct RewardPopupParam {
    virtual ~RewardPopupParam() = default;
};

// The reward window's parameter. The window sorts `rewards` in place when it shows them.
struct UIRewardParam : RewardPopupParam {
    std::vector<RewardInfo> rewards;
    std::string tip;
};

// The player level-up window's parameter.
struct UILevelUpParam : RewardPopupParam {
    int32_t fromLevel = 0;
    int32_t toLevel = 0;
};

struct RewardUIInfo {
    RewardUIType type = RewardUIType::UI_REWARD;
    std::shared_ptr<RewardPopupParam> param;
};

}  // namespace game
