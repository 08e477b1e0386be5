#pragma once
// The exchange stores and packs of the account: each store's current item pool and the
// purchases counted since its last refresh, each pack's purchases in its limit period. The
// server decides pools, counts and refreshes; the client loads them at the join (2400), after
// a reconnection and at each game-day change, counts its own accepted purchases, and applies
// the pack push (2402). Also the free-pack badge.

#include <cstdint>
#include <map>
#include <optional>

#include "CmdStore.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/protocol/Proto.h"
#include "game/ui/RedDotNode.h"

namespace game {

struct Store {
    int32_t storeId = 0;
    int32_t pool = 0;
    int64_t lastRefreshTime = 0;
    // Purchases per store item since the refresh; an absent item counts 0.
    std::map<int32_t, int32_t> buyItemNums;

    void Load(const Proto::StoreData& data);
    int32_t BuyNum(int32_t storeItemId) const;
};

struct StorePack {
    int32_t packId = 0;
    int32_t buyNum = 0;
    int64_t lastRefreshTime = 0;

    void Load(const Proto::StorePackData& data);
};

class StoreDataManager : public BaseDataManager<StoreDataManager>, public IDayChangeHandler {
public:
    engine::Task<bool> LoadData() override;
    // LoadData, then OnStoreChanged when it succeeded.
    engine::Task<bool> ReloadData() override;
    // Logout: drops the stores and the packs (both are the account's counts).
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnStoreChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();
    // Push 2402: a pack the copy holds takes the pushed counts; an unknown pack is skipped.
    void UpdateStorePack(const Proto::CmdPushStorePackRspMsg& msg);

    // Null before the first load and after logout.
    const std::map<int32_t, Store>* Stores() const { return stores ? &*stores : nullptr; }
    Store* FindStore(int32_t storeId);
    const std::map<int32_t, StorePack>& StorePacks() const { return storePacks; }
    StorePack* FindStorePack(int32_t packId);

private:
    std::optional<std::map<int32_t, Store>> stores;
    std::map<int32_t, StorePack> storePacks;
    uint64_t generation = 0;
};

// "Store/Pack": a free pack (no month card, no money, no price) can still be taken.
class PackRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
