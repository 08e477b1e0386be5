#pragma once
// What the reward queue needs of the windows above it: whether the main screen window is open,
// opening the reward and level-up windows with a popup's data, closing one, and the fly-to-bar
// animation. The reward windows
// register the implementation; until they do, queued popups wait, and a flight only closes
// its window. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Service.h"
#include "game/player/RewardObject.h"
#include "game/player/RewardUIInfo.h"

namespace game {

class IUIView;

class NullRewardUiPort;

class RewardUiPort : public Service<RewardUiPort> {
public:
    using Null = NullRewardUiPort;
    virtual ~RewardUiPort() = default;

    virtual bool IsMainUIOpen() = 0;
    // Opens "UIReward" with the popup's rewards and tip (not awaited).
    virtual void OpenRewardWindow(const RewardPopup& popup) = 0;
    // Opens the player level-up window with the popup's levels (not awaited).
    virtual void OpenLevelUpWindow(const RewardPopup& popup) = 0;
    // Closes a popup window.
    virtual void CloseWindow(IUIView& view) = 0;
    // The icons of `rewardInfoList` fly from `view` to the resource bar; `view` closes on the
    // way. Completes when the overlay of the flights has closed.
    virtual engine::Task<void> PlayRewardsFlyAnimate(IUIView& view, std::vector<RewardObject> rewardInfoList) = 0;
};

// No reward windows: the main screen never counts as open, so queued popups wait.
class NullRewardUiPort final : public RewardUiPort {
public:
    bool IsMainUIOpen() override { return false; }
    void OpenRewardWindow(const RewardPopup&) override {}
    void OpenLevelUpWindow(const RewardPopup&) override {}
    void CloseWindow(IUIView&) override {}
    engine::Task<void> PlayRewardsFlyAnimate(IUIView&, std::vector<RewardObject>) override {
        return engine::CompletedTask();
    }
};

}  // namespace game
