/*
 * Keeps the client's copy of the account's stores and packs and tells listeners when it changes.
 * LoadData replaces the whole copy and fires nothing itself; ReloadData and DayRefresh add
 * OnStoreChanged after a successful load, and a pack push updates one entry and fires it too. The
 * generation counter ties a pending load to the session that started it. The badge node listens to
 * the same event and reads the packs.
 */
#include "game/shop/StoreDataManager.h"

#include "engine/core/Log.h"
#include "game/config/PropStorePack.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

void Store::Load(const Proto::StoreData& data) {
    storeId = data.storeid();
    pool = data.pool();
    lastRefreshTime = data.lastrefreshtime();
    // Counts from an earlier load must go first, since an item missing from the new data counts as
    // 0.
    buyItemNums.clear();
    for (const auto& item : data.buyitems()) buyItemNums[item.storeitemid()] = item.num();
}

int32_t Store::BuyNum(int32_t storeItemId) const {
    auto it = buyItemNums.find(storeItemId);
    return it == buyItemNums.end() ? 0 : it->second;
}

void StorePack::Load(const Proto::StorePackData& data) {
    packId = data.packid();
    buyNum = data.buynum();
    lastRefreshTime = data.lastrefreshtime();
}

engine::Task<bool> StoreDataManager::LoadData() {
    // Noted before the wait: if ClearData runs meanwhile, the counter no longer matches and the
    // reply is dropped, so one account's data never lands in the next session.
    const uint64_t loadGeneration = generation;
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadStoreDataRspMsg>(CmdCode::LoadStoreData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("store data arrived after logout: dropped");
        co_return false;
    }
    // A successful reply without a body is read as an empty message, which leaves both maps empty
    // but loaded.
    const auto& data = result.data ? *result.data : Proto::CmdLoadStoreDataRspMsg::default_instance();
    std::map<int32_t, Store> newStores;
    for (const auto& s : data.stores()) newStores[s.storeid()].Load(s);
    std::map<int32_t, StorePack> newPacks;
    for (const auto& p : data.storepacks()) newPacks[p.packid()].Load(p);
    // Both maps are built aside and swapped in only here, so a failed load keeps the old copy.
    // Pointers from FindStore and FindStorePack do not survive the swap.
    stores = std::move(newStores);
    storePacks = std::move(newPacks);
    co_return true;
}

engine::Task<bool> StoreDataManager::ReloadData() {
    if (!co_await LoadData()) co_return false;
    Events::OnStoreChanged.Fire();
    co_return true;
}

void StoreDataManager::ClearData() {
    ++generation;
    // Reset rather than emptied, so Stores() returns null again instead of an empty map.
    stores.reset();
    storePacks.clear();
}

engine::Task<bool> StoreDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnStoreChanged); }

void StoreDataManager::UpdateStorePack(const Proto::CmdPushStorePackRspMsg& msg) {
    const auto& data = msg.storepack();
    StorePack* pack = FindStorePack(data.packid());
    if (!pack) {
        engine::LogWarning("push 2402: pack {} is not in the store data, skipped", data.packid());
        return;
    }
    pack->Load(data);
    Events::OnStoreChanged.Fire();
}

Store* StoreDataManager::FindStore(int32_t storeId) {
    if (!stores) return nullptr;
    auto it = stores->find(storeId);
    return it == stores->end() ? nullptr : &it->second;
}

StorePack* StoreDataManager::FindStorePack(int32_t packId) {
    auto it = storePacks.find(packId);
    return it == storePacks.end() ? nullptr : &it->second;
}

void PackRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnStoreChanged, [this] { UpdateState(); });
}

bool PackRedDotNode::IsRedDot() {
    for (const auto& [id, pack] : StoreDataManager::Instance().StorePacks()) {
        const PropStorePack* row = PropStorePack::Get(id);
        // With a limit of 1, a free pack lights the badge at 0 purchases and stops at 1. A pack
        // without a config row is passed over.
        if (row && !row->monthCard && !row->rmb && row->costType == 0 && pack.buyNum < row->limitNum) return true;
    }
    return false;
}

}  // namespace game
