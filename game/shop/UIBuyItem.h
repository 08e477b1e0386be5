#pragma once
// The item buy dialog: the store item of StoreLogic::storeItemData in a chosen count, from 1
// to what the player can pay (at least 1) and what the limit leaves. OK checks the price,
// closes and buys; a shortage shows its error and keeps the dialog open. A snapshot: it does
// not follow changes while open.

#include <memory>

#include "game/shop/ShopViews.h"
#include "game/ui/NumberInput.h"
#include "game/ui/UIBase.h"

namespace game {

class UIBuyItemCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textNum = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Image* imageCostIcon = nullptr;
    NumberInput* inputCount = nullptr;
    engine::Label* textPrice = nullptr;
    engine::Label* textHasNum = nullptr;
    engine::Button* buttonMax = nullptr;
    engine::Label* textDesc = nullptr;
    engine::Label* textLimit = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBuyItem : public UIBase<UIBuyItemCtrl> {
public:
    explicit UIBuyItem(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBuyItem", std::move(param)) {}

    void UpdateBuyItem();
    void UpdatePrice(int32_t count);
    void OnMaxClick();
    void OnOKClick();
    void OnCancelClick() { Close(); }
    // The largest count offered: what the price allows (at least 1), within the limit.
    static int32_t MaxCount();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
