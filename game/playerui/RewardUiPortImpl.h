#pragma once
// The reward queue's windows: the main screen's presence, the reward and level-up popups, and
// the fly-to-bar animation.
//
// The flight, after the last popup of a run: the overlay (UIAnimate) opens; once it has loaded
// every reward icon flies at once, the popup closes, the tutorial may look for a guide to
// start (none running, the main screen loaded and on its home tab), and 2000 ms later the
// overlay closes. One flight: a copy of the cell's icon holder under the overlay's content,
// at the holder's world position, shrinks to 0.3 and moves to its target over 1 s; then
//   coin (currency 1) → the main screen's coin slot, gold (currency 4) → its gold slot: every
//     image and text of the copy fades out over 0.3 s; the copy goes 0.5 s after landing;
//   item (4) or equipment piece (6) → the overlay's bag, shown while the flight runs: the
//     first image and text fade out over 0.3 s and the copy goes with them;
//   anything else → the main screen's player head: as the item, without the bag.
// A target that is not there (no main screen) leaves the copy to fade where it is. The copies
// are the overlay's: when it closes, flights still on their way end with it.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/player/RewardObject.h"
#include "game/player/RewardUiPort.h"

namespace game {

class UIAnimateCtrl;

class RewardUiPortImpl : public RewardUiPort {
public:
    static constexpr float FLY_SECONDS = 1.0f;
    static constexpr float FLY_SCALE = 0.3f;
    static constexpr float FADE_SECONDS = 0.3f;
    // Coin and gold copies stay this long after landing.
    static constexpr float CURRENCY_LINGER_SECONDS = 0.5f;
    static constexpr int64_t OVERLAY_MS = 2000;

    bool IsMainUIOpen() override;
    // A popup of the kind still on screen (its flight waiting for the overlay) closes first,
    // so the new parameter is never dropped for the old window.
    void OpenRewardWindow(const RewardPopup& popup) override;
    void OpenLevelUpWindow(const RewardPopup& popup) override;
    void CloseWindow(IUIView& view) override;
    engine::Task<void> PlayRewardsFlyAnimate(IUIView& view, std::vector<RewardObject> rewardInfoList) override;

    // One flight, by the reward's target.
    static void PlayRewardFlyAnimate(UIAnimateCtrl& overlay, const RewardObject& rewardObject);
    static void PlayFlyAnimateCoin(UIAnimateCtrl& overlay, const RewardObject& rewardObject);
    static void PlayFlyAnimateGold(UIAnimateCtrl& overlay, const RewardObject& rewardObject);
    static void PlayFlyAnimateItem(UIAnimateCtrl& overlay, const RewardObject& rewardObject);
    static void PlayFlyAnimateDefault(UIAnimateCtrl& overlay, const RewardObject& rewardObject);

    // Registers an instance as the reward queue's port.
    static void RegisterPort();
};

}  // namespace game
