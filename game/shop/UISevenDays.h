#pragma once
// The seven-day login window: one cell per day (as many as the view holds, from day 1) with
// the day's reward and its state, locked, claimable or received; a claimable day's button
// claims it. Redraws on OnActivityChanged.

#include <array>
#include <cstdint>
#include <memory>

#include "game/playerui/RewardCell.h"
#include "game/shop/ShopViews.h"
#include "game/ui/UIBase.h"

namespace game {

// One day: its reward, its state (0 locked, 1 claimable, 2 received) and the claim button.
class SevenLoginReward : public UISubCtrlBase {
public:
    RewardCell* cell = nullptr;
    CompositeStateHolder* state = nullptr;
    engine::Button* buttonReceive = nullptr;
    int32_t day = 0;

    void Bind(ViewBinder& b) override {
        b(cell, "cell");
        b(state, "state");
        b(buttonReceive, "buttonReceive");
    }
    void UpdateContent(int32_t shownDay);
    void OnButtonReceiveClick();
    // The state of the shown day, as the holder was given it.
    int32_t shownState = 0;
};
inline void DecorateViewElement(SevenLoginReward& cell) { shopview::BuildSubView(cell); }

class UISevenDaysCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    std::array<SevenLoginReward*, 7> days{};

    void Bind(ViewBinder& b) override;
};

class UISevenDays : public UIBase<UISevenDaysCtrl> {
public:
    explicit UISevenDays(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UISevenDays", std::move(param)) {}
    void UpdateSevenDays();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
