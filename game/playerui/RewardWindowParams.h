#pragma once
// The open parameters of the reward and level-up windows, made from the queue's popups.

#include <cstdint>
#include <string>
#include <vector>

#include "game/player/RewardInfo.h"
#include "game/player/RewardUIInfo.h"
#include "game/ui/IUIView.h"

namespace game {

// The reward window's parameter. The window sorts `rewards` in place when it shows them.
class UIRewardParam : public UIOpenUIParamBase {
public:
    UIRewardParam() = default;
    explicit UIRewardParam(const RewardPopup& popup) : rewards(popup.rewards), tip(popup.tip) {}
    std::vector<RewardInfo> rewards;
    // Shown above the rewards; empty unless the opener sets it.
    std::string tip;
};

// The player level-up window's parameter.
class UILevelUpParam : public UIOpenUIParamBase {
public:
    UILevelUpParam() = default;
    explicit UILevelUpParam(const RewardPopup& popup) : fromLevel(popup.fromLevel), toLevel(popup.toLevel) {}
    int32_t fromLevel = 0;
    int32_t toLevel = 0;
};

}  // namespace game
