#pragma once
// What the reward queue needs of the window layer: whether the main screen window is open,
// and opening the reward and level-up windows. The reward windows register the implementation;
// until they do, queued popups wait. Main thread only.

#include <memory>

#include "game/core/Service.h"
#include "game/player/RewardUIInfo.h"

namespace game {

class RewardUiPort : public Service<RewardUiPort> {
public:
    virtual ~RewardUiPort() = default;

    virtual bool IsMainUIOpen() = 0;
    // Opens "UIReward" with the parameter (not awaited).
    virtual void OpenRewardWindow(std::shared_ptr<RewardPopupParam> param) = 0;
    // Opens the player level-up window with the parameter (not awaited).
    virtual void OpenLevelUpWindow(std::shared_ptr<RewardPopupParam> param) = 0;
};

}  // namespace game
