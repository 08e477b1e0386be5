#pragma once
// What the reward queue needs of the windows above it: whether the main screen window is open,
// opening the reward and level-up windows, and the fly-to-bar animation. The reward windows
// register the implementation; until they do, queued popups wait, and a flight only closes
// its window. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Service.h"
#include "game/player/RewardObject.h"
#include "game/player/RewardUIInfo.h"

namespace game {

class RewardUiPort : public Service<RewardUiPort> {
public:
    virtual ~RewardUiPort() = default;

    virtual bool IsMainUIOpen() = 0;
    // Opens "UIReward" with the parameter (not awaited).
    virtual void OpenRewardWindow(std::shared_ptr<UIOpenUIParamBase> param) = 0;
    // Opens the player level-up window with the parameter (not awaited).
    virtual void OpenLevelUpWindow(std::shared_ptr<UIOpenUIParamBase> param) = 0;
    // The icons of `rewardInfoList` fly from `view` to the resource bar; `view` closes on the
    // way. Completes when the overlay of the flights has closed.
    virtual engine::Task<void> PlayRewardsFlyAnimate(std::shared_ptr<IUIView> view,
                                                     std::vector<RewardObject> rewardInfoList) = 0;
};

}  // namespace game
