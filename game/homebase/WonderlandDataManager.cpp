/*
 * Keeps the account's buildings and shops by slot and hands out raw pointers into them. LoadData
 * builds fresh maps beside the old ones and swaps them in after the whole reply has been read, so
 * pointers obtained earlier must not be kept across a reload or a logout. ClearData raises a
 * generation count that LoadData compares after its await.
 */
#include "game/homebase/WonderlandDataManager.h"

#include "engine/core/Log.h"
#include "game/config/PropBuilding.h"
#include "game/core/Events.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

engine::Task<bool> WonderlandDataManager::LoadData() {
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadWonderlandDataRspMsg>(
        CmdCode::LoadWonderlandData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("home-base data arrived after logout: dropped");
        co_return false;
    }
    // A successful reply without a body reads as an empty message, so both maps end up empty.
    const auto& reply = result.data ? *result.data : Proto::CmdLoadWonderlandDataRspMsg::default_instance();
    BuildingMap newBuildings;
    for (const auto& data : reply.buildings()) {
        if (!PropBuilding::Get(data.buildingid())) {
            engine::LogWarning("home-base load: slot {} has unknown building {}", data.pos(), data.buildingid());
            continue;
        }
        if (data.level() < 0) {
            engine::LogWarning("home-base load: slot {} has level {}", data.pos(), data.level());
            continue;
        }
        auto building = std::make_unique<Building>();
        building->Load(data);
        // Keyed by the position the building holds after Load, so this line has to follow it.
        newBuildings[building->pos] = std::move(building);
    }
    std::map<int32_t, WonderlandShop> newShops;
    // A repeated slot loads into the shop object that the earlier record created.
    for (const auto& data : reply.shops()) newShops[data.pos()].Load(data);
    // No await lies between the two moves, so other coroutines on this thread do not see new
    // buildings beside old shops.
    buildings = std::move(newBuildings);
    shops = std::move(newShops);
    co_return true;
}

void WonderlandDataManager::ClearData() {
    ++generation;
    // Absent is not the same as empty: Buildings() gives null now, but a valid empty map after a
    // load without buildings.
    buildings.reset();
    // The selection names a slot of this account.
    auto& logic = WonderlandLogic::Instance();
    logic.buildingPos = 0;
    logic.lastBuildingIconPos = -1;
}

engine::Task<bool> WonderlandDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnWonderlandShopChanged); }

Building* WonderlandDataManager::GetBuilding(int32_t pos) const {
    if (!buildings) return nullptr;
    auto it = buildings->find(pos);
    return it == buildings->end() ? nullptr : it->second.get();
}

WonderlandShop* WonderlandDataManager::GetShop(int32_t pos) {
    auto it = shops.find(pos);
    return it == shops.end() ? nullptr : &it->second;
}

void WonderlandDataManager::UpdateWonderlandShop(const Proto::CmdPushWonderlandShopUpdateRspMsg& msg) {
    WonderlandShop* shop = GetShop(msg.shop().pos());
    if (!shop) {
        engine::LogWarning("push 1807: no shop at slot {}", msg.shop().pos());
        return;
    }
    // Loaded in place, so pointers to this shop stay valid, and before the event, so listeners
    // read the new state.
    shop->Load(msg.shop());
    Events::OnWonderlandShopChanged.Fire();
}

}  // namespace game
