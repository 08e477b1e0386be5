/*
 * Works out how many of a store item may be bought at once and packs the offer the shared buy
 * dialog shows. Both functions read StoreLogic's storeItemData, so it must be filled in before the
 * dialog asks for its offer.
 */
#include "game/shop/UIBuyItem.h"

#include <algorithm>

#include "game/config/PropStoreItem.h"
#include "game/player/CostLogic.h"
#include "game/shop/StoreLogic.h"

namespace game {

namespace {
const StoreItemData& Item() { return StoreLogic::Instance().storeItemData; }
}  // namespace

int32_t UIBuyItem::MaxCount() {
    const auto& d = Item();
    const int32_t held = CostLogic::Instance().GetCostNum(d.costInfo.costType, d.costInfo.costParam);
    // 250 held at a price of 100 affords 2, and a limit with 1 left lowers that to 1. A price of 0
    // gives 0 here, so the maximum becomes 1 before the limit.
    const int32_t affordable = d.costInfo.costNum != 0 ? held / d.costInfo.costNum : 0;
    int32_t max = std::max(affordable, 1);
    if (d.limitNum) max = std::min(max, d.remainNum);
    return max;
}

BuyOffer UIBuyItem::Offer() {
    const auto& d = Item();
    BuyOffer offer;
    offer.reward = d.rewardInfo;
    offer.unitCost = d.costInfo;
    offer.maxCount = MaxCount();
    if (d.limitNum) {
        const PropStoreItem* row = PropStoreItem::Get(d.storeItemId);
        offer.limit = BuyOffer::Limit{d.remainNum, row ? row->maxNum : 0};
    }
    // The id is captured by value, so the purchase keeps to the item offered even if storeItemData
    // changes.
    offer.buy = [storeItemId = d.storeItemId](int32_t count) { StoreLogic::Instance().BuyItem(storeItemId, count).Forget(); };
    return offer;
}

}  // namespace game
