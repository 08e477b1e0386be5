#pragma once
// The item buy dialog: the store item of StoreLogic::storeItemData in a chosen count, from 1
// to what the player can pay (at least 1) and what the limit leaves. OK checks the price,
// closes and buys; a shortage shows its error and keeps the dialog open. A snapshot: it does
// not follow changes while open.

#include <memory>

#include "game/playerui/UIBuyDialog.h"

namespace game {

class UIBuyItemCtrl : public UIBuyDialogCtrl {};

class UIBuyItem : public UIBuyDialog<UIBuyItemCtrl> {
public:
    explicit UIBuyItem(std::shared_ptr<UIOpenUIParamBase> param) : UIBuyDialog("UIBuyItem", std::move(param)) {}

    // The largest count offered: what the price allows (at least 1), within the limit.
    static int32_t MaxCount();

protected:
    BuyOffer Offer() override;
};

}  // namespace game
