#pragma once
// The draw-ticket offer: the tickets a draw lacks, from the resource store's ticket entry at
// its price. OK closes, checks the price (a shortage shows its error, no draw follows), buys
// with the reward popup of the tickets suppressed, and on success runs the continuation (the
// draw). Cancel and close run nothing. Without a store entry for the ticket no offer shows and
// OK only closes.

#include <functional>
#include <memory>

#include "game/playerui/RewardCell.h"
#include "game/shop/ShopViews.h"
#include "game/ui/UIBase.h"

namespace game {

class UIBuyDrawItemParam : public UIOpenUIParamBase {
public:
    UIBuyDrawItemParam(int32_t buyItemId, int32_t needItemNum, std::function<void()> okFunc)
        : buyItemId(buyItemId), needItemNum(needItemNum), okFunc(std::move(okFunc)) {}
    int32_t buyItemId = 0;
    int32_t needItemNum = 0;
    std::function<void()> okFunc;
};

class UIBuyDrawItemCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textTip = nullptr;
    RewardCell* buyItemCell = nullptr;
    RewardCell* costItemCell = nullptr;
    RewardCell* costItemCell2 = nullptr;
    CompositeStateHolder* state = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBuyDrawItem : public UIBase<UIBuyDrawItemCtrl> {
public:
    // The store whose ticket entry is offered.
    static constexpr int32_t TICKET_STORE = 3;

    explicit UIBuyDrawItem(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBuyDrawItem", std::move(param)) {}

    void ShowContent();
    void OnOKClick();
    void OnCancelClick() { Close(); }
    void OnCloseClick() { Close(); }
    // Runs the continuation once the purchase succeeded.
    static engine::Task<void> BuyItems(int32_t storeItemId, int32_t num, std::function<void()> okFunc);

    int32_t storeItemId = 0;
    int32_t needItemNum = 0;
    int32_t totalPrice = 0;

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
