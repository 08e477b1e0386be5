/*
 * Turns the shop offer in the window's parameter into the BuyOffer that the shared purchase dialog
 * works from.
 */
#include "game/homebase/UIBuyWonderlandShopItem.h"

#include "game/config/PropWonderlandShopItem.h"
#include "game/homebase/WonderlandLogic.h"

namespace game {

BuyOffer UIBuyWonderlandShopItem::Offer() {
    int32_t pos = 0;
    WonderlandShopItem shopItem;
    if (auto* p = Param<UIBuyWonderlandShopItemParam>()) {
        pos = p->pos;
        shopItem = p->shopItem;
    }
    BuyOffer offer;
    offer.maxCount = 1;
    // What is left out of one: 1 when nothing was bought, 0 after a purchase.
    offer.limit = BuyOffer::Limit{1 - shopItem.buyNum, 1};
    if (const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId)) {
        offer.reward = RewardInfo::ValueOf(row->rewardType, row->rewardParam, row->rewardNum);
        // The config row names the kind of cost, but the amount is the offer's own price, which
        // may be discounted.
        offer.unitCost = CostInfo::ValueOf(row->costType, row->costParam, shopItem.price);
    }
    // The position and id are captured by value, since the locals are gone when the dialog calls
    // this.
    offer.buy = [pos, id = shopItem.shopItemId](int32_t count) {
        WonderlandLogic::Instance().BuyWonderlandShopItem(pos, id, count).Forget();
    };
    return offer;
}

}  // namespace game
