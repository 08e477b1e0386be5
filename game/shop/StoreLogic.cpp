/*
 * Turns store table rows and stored purchase counts into records for the windows, and sends the
 * two purchase commands. List and dialog records both go through Make, so price and remaining
 * count are worked out one way. A purchase waits for the server's reply, then raises the local
 * count and fires OnStoreChanged, so a listener that rebuilds its list reads the new count. Items
 * and packs have separate in-flight flags, so one kind does not block the other.
 */
#include "game/shop/StoreLogic.h"

#include <algorithm>

#include "CmdStore.pb.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "game/config/ConstReward.h"
#include "game/config/PropStore.h"
#include "game/config/PropStoreItem.h"
#include "game/config/PropStorePack.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/player/RewardLogic.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/StoreDataManager.h"
#include "game/ui/UIManager.h"

namespace game {

StoreItemData StoreLogic::Make(const PropStoreItem& row, const PropStore& storeRow, const Store* counts) {
    StoreItemData item;
    item.storeItemId = row.id;
    item.rewardInfo = RewardInfo::ValueOf(row.rewardType, row.rewardParam, row.rewardNum);
    item.costInfo = CostInfo::ValueOf(storeRow.costType, storeRow.costParam, row.costNum);
    // A maxNum of 0 means unlimited: remainNum stays 0, which is why readers must test limitNum
    // first. Missing counts mean nothing bought yet: maxNum 5 gives 5 left without counts and 3
    // after two purchases.
    if (row.maxNum != 0) {
        item.remainNum = row.maxNum - (counts ? counts->BuyNum(row.id) : 0);
        item.limitNum = true;
    }
    return item;
}

std::optional<StoreItemData> StoreLogic::MakeStoreItemData(int32_t storeItemId) const {
    const PropStoreItem* row = PropStoreItem::Get(storeItemId);
    const PropStore* store = row ? PropStore::Get(row->store) : nullptr;
    if (!store) return std::nullopt;
    return Make(*row, *store, StoreDataManager::Instance().FindStore(row->store));
}

bool StoreLogic::IsSoldOut(const StoreItemData& item) {
    if (item.limitNum && item.remainNum <= 0) return true;
    // The hero rule applies to unlimited items too, since it does not look at limitNum.
    return item.rewardInfo.rewardType == ConstReward::REWARD_HERO &&
           RewardLogic::Instance().GetRewardHasNum(item.rewardInfo.rewardType, item.rewardInfo.rewardParam) >=
               HERO_SOLD_OUT_NUM;
}

bool StoreLogic::IsPackSoldOut(const PropStorePack& row, const StorePack& pack) { return pack.buyNum >= row.limitNum; }

std::vector<StoreItemData> StoreLogic::GetStoreItems(int32_t storeId) const {
    std::vector<StoreItemData> items;
    const Store* store = StoreDataManager::Instance().FindStore(storeId);
    const PropStore* storeRow = PropStore::Get(storeId);
    if (!store || !storeRow) return items;
    // The pool decides what the store shows; the store's own currency prices all of it.
    for (const PropStoreItem* row : PropStoreItem::GetByPool(store->pool)) items.push_back(Make(*row, *storeRow, store));
    std::vector<std::pair<bool, StoreItemData>> keyed;
    keyed.reserve(items.size());
    // The sold-out state is worked out once per item, before sorting, instead of on each
    // comparison. With 3 sold out and 4 and 5 available, the order becomes 4, 5, 3.
    for (auto& item : items) keyed.emplace_back(IsSoldOut(item), item);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return !a.first;
        return a.second.storeItemId < b.second.storeItemId;
    });
    for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].second;
    return items;
}

void StoreLogic::ShowBuyItem(int32_t storeItemId) {
    auto item = MakeStoreItemData(storeItemId);
    if (!item) {
        engine::LogWarning("store item {} has no table row: no buy dialog", storeItemId);
        return;
    }
    // Set before the window opens, because the dialog takes its item from here.
    storeItemData = *item;
    UIManager::Instance().OpenUI("UIBuyItem");
}

engine::Task<bool> StoreLogic::BuyItem(int32_t storeItemId, int32_t num) {
    const PropStoreItem* row = PropStoreItem::Get(storeItemId);
    if (!row || num <= 0) {
        engine::LogWarning("store item {} × {} cannot be bought", storeItemId, num);
        co_return false;
    }
    if (buyingItem) co_return false;
    // Set before the wait below, so a second tap during the request finds it. The scope guard
    // clears it on refusal as well as on success.
    buyingItem = true;
    engine::ScopeExit done{[this] { buyingItem = false; }};
    Proto::CmdBuyStoreItemReqMsg req;
    req.set_storeitemid(storeItemId);
    req.set_num(num);
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdBuyStoreItemRspMsg>(CmdCode::BuyStoreItem, req);
    if (result.resultCode != RESULT_OK) co_return false;
    if (row->maxNum > 0) {
        // The store is looked up after the reply, so no pointer into the store data is held across
        // the wait. If it is missing, the purchase still counts as done and the event still fires.
        if (Store* store = StoreDataManager::Instance().FindStore(row->store))
            store->buyItemNums[storeItemId] += num;
        else
            engine::LogWarning("bought store item {} of store {} that the store data lacks", storeItemId, row->store);
    }
    Events::OnStoreChanged.Fire();
    co_return true;
}

engine::Task<void> StoreLogic::BuyStorePack(int32_t packId) {
    if (buyingPack) co_return;
    buyingPack = true;
    engine::ScopeExit done{[this] { buyingPack = false; }};
    Proto::CmdBuyStorePackReqMsg req;
    req.set_packid(packId);
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdBuyStorePackRspMsg>(CmdCode::BuyStorePack, req);
    if (result.resultCode != RESULT_OK) co_return;
    if (StorePack* pack = StoreDataManager::Instance().FindStorePack(packId))
        ++pack->buyNum;
    else
        engine::LogWarning("bought pack {} that the store data lacks", packId);
    Events::OnStoreChanged.Fire();
}

}  // namespace game
