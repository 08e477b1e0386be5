#pragma once
// The reward window: the rewards of one popup of the reward queue, sorted, with a tip text and
// the window's art looping "idle". New heroes among the rewards are revealed one after another
// (the hero subsystem's new-hero window) while the window stays behind them. Either close
// button hands the window back to the queue (RewardLogic.CloseRewardUI), which opens the next
// popup or flies the icons to the resource bar, and tells the tutorial "UIDraw,DrawClose".

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/RewardWindowParams.h"
#include "game/ui/UIBase.h"

namespace game {

class UIRewardCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonClose2 = nullptr;
    RewardResult* rewardResult = nullptr;
    engine::Label* textTip = nullptr;
    engine::SkeletonGraphic* ske = nullptr;
    engine::SkeletonGraphic* fxSke = nullptr;

    void Bind(ViewBinder& b) override;
};

// What the reward and level-up popups share: their place in the reward queue. A popup of the
// queue that closes without its close button (a close-all, a failed load) lets the queue move
// on; the first press of a close button hands it back, later presses do nothing.
class RewardPopupState {
public:
    // Set by the queue's opener.
    bool fromQueue = false;
    // A close button was pressed.
    bool closing = false;

    // True for the first press only.
    bool BeginClose();
    // The window's OnClose.
    void OnWindowClosed() const;
};

// The art of a popup loops "idle" after whatever its template starts with.
void QueueIdleLoop(engine::SkeletonGraphic* figure);

class UIReward : public UIBase<UIRewardCtrl> {
public:
    static constexpr const char* GUIDE_CLOSE_EVENT = "UIDraw,DrawClose";

    explicit UIReward(std::shared_ptr<UIOpenUIParamBase> param);

    // The open parameter (an empty one when the window was opened without it).
    std::shared_ptr<UIRewardParam> rewardParam;
    RewardPopupState popup;

    void OnCloseClick();

protected:
    void OnLoadSuccess() override;
    void OnClose() override { popup.OnWindowClosed(); }

private:
    static engine::Task<void> ShowNewHeroes(std::vector<int32_t> heroIds);
};

}  // namespace game
