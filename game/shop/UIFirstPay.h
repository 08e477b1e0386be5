#pragma once
// The first-pay window: the first-pay reward bundle in the look of the first-pay state (0 not
// paid: its go button leads to the store's third tab; 1 paid: its receive button claims the
// reward; 2 received). Follows OnPayChanged while open.

#include <memory>

#include "game/shop/ShopViews.h"
#include "game/ui/UIBase.h"

namespace game {

class UIFirstPayCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonGo = nullptr;
    engine::Button* buttonReceive = nullptr;
    RewardPreview* rewardPreview = nullptr;
    CompositeStateHolder* state = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonGo, "buttonGo");
        b(buttonReceive, "buttonReceive");
        b(rewardPreview, "rewardPreview");
        b(state, "state");
    }
};

class UIFirstPay : public UIBase<UIFirstPayCtrl> {
public:
    // The row of PropActivityPack that holds the first-pay reward.
    static constexpr int32_t FIRST_PAY_PACK = 1;
    // The store window's main tab that the go button opens.
    static constexpr int32_t STORE_TAB = 3;

    explicit UIFirstPay(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIFirstPay", std::move(param)) {}
    void UpdateFirstPay();
    void OnGoClick();
    void OnReceiveClick();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
