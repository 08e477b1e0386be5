#pragma once
// Store purchases and the store's item lists. An exchange item is sold out when it is limited
// and none remain, or when it gives a hero of which the player already has 7 or more by the
// reward count. A pack is sold out when its purchases reach its limit.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/player/CostInfo.h"
#include "game/player/RewardInfo.h"

namespace game {

struct PropStore;
struct PropStoreItem;
struct Store;
struct PropStorePack;
struct StorePack;

// One exchange item as the windows show it; never kept in the copy.
struct StoreItemData {
    int32_t storeItemId = 0;
    CostInfo costInfo;
    RewardInfo rewardInfo;
    int32_t remainNum = 0;  // purchases left; 0 for an unlimited item
    bool limitNum = false;  // the item has a purchase limit
};

class StoreLogic : public BaseLogic<StoreLogic> {
public:
    // Copies of a hero at which its store item counts as sold out.
    static constexpr int32_t HERO_SOLD_OUT_NUM = 7;

    // The items of the store's current pool: not sold out first, then by id. Empty when the
    // copy or the table has no such store.
    std::vector<StoreItemData> GetStoreItems(int32_t storeId) const;
    // The view record of one store item; none when its row or its store's row is missing.
    std::optional<StoreItemData> MakeStoreItemData(int32_t storeItemId) const;
    // Sets storeItemData and opens the item buy dialog; nothing for an unknown item.
    void ShowBuyItem(int32_t storeItemId);

    // Command 2401. On success a limited item's count grows by `num` and OnStoreChanged fires.
    // False when refused, when the item is unknown or the count is not positive, or while
    // another purchase of an item is out (a double tap buys once).
    engine::Task<bool> BuyItem(int32_t storeItemId, int32_t num);
    // Command 2403 for a pack that is not paid with money. On success the pack's count grows
    // by one and OnStoreChanged fires.
    engine::Task<void> BuyStorePack(int32_t packId);

    static bool IsSoldOut(const StoreItemData& item);
    static bool IsPackSoldOut(const PropStorePack& row, const StorePack& pack);

    // The item the item buy dialog shows.
    StoreItemData storeItemData;

private:
    static StoreItemData Make(const PropStoreItem& row, const PropStore& storeRow, const Store* counts);
    bool buyingItem = false;
    bool buyingPack = false;
};

}  // namespace game
