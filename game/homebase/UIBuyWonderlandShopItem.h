#pragma once
// The purchase dialog of one home-base shop offer: what is bought, its price against what the
// player holds, the limit of one; OK checks the price and sends command 1806.

#include <cstdint>
#include <memory>

#include "game/homebase/Building.h"
#include "game/playerui/UIBuyDialog.h"

namespace game {

class UIBuyWonderlandShopItemParam : public UIOpenUIParamBase {
public:
    int32_t pos = 0;
    WonderlandShopItem shopItem;
};

class UIBuyWonderlandShopItemCtrl : public UIBuyDialogCtrl {};

// Each offer is bought once: the input's count is held at 1.
class UIBuyWonderlandShopItem : public UIBuyDialog<UIBuyWonderlandShopItemCtrl> {
public:
    explicit UIBuyWonderlandShopItem(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBuyDialog("UIBuyWonderlandShopItem", std::move(param)) {}

protected:
    BuyOffer Offer() override;
};

}  // namespace game
