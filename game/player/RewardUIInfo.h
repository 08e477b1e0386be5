#pragma once
// The popups of the reward queue: what is queued and the open parameter each window gets.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/player/RewardInfo.h"
#include "game/ui/IUIView.h"

namespace game {

enum class RewardUIType : int32_t {
    UI_LEVEL_UP = 0,
    UI_REWARD = 1,
};

// The reward window's parameter. The window sorts `rewards` in place when it shows them.
class UIRewardParam : public UIOpenUIParamBase {
public:
    std::vector<RewardInfo> rewards;
    // Shown above the rewards; empty unless the opener sets it.
    std::string tip;
};

// The player level-up window's parameter.
class UILevelUpParam : public UIOpenUIParamBase {
public:
    int32_t fromLevel = 0;
    int32_t toLevel = 0;
};

struct RewardUIInfo {
    RewardUIType type = RewardUIType::UI_REWARD;
    std::shared_ptr<UIOpenUIParamBase> param;
};

}  // namespace game
