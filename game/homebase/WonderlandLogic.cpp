/*
 * Sends the player's home-base actions to the server and, after a successful reply, repeats their
 * effect on the local copy held by WonderlandDataManager. Each request marks itself as in flight
 * and a ScopeExit clears the mark on every way out, so a second call meanwhile returns without
 * sending. Buildings are looked up after the await, never carried across it. Scene callbacks and
 * events follow once the data has changed.
 */
#include "game/homebase/WonderlandLogic.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "game/config/PropBuildingLevel.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {
WonderlandDataManager& Data() { return WonderlandDataManager::Instance(); }
}  // namespace

engine::Task<void> WonderlandLogic::ReceiveBuildingReward(int32_t pos) {
    // Tracked per slot: different buildings may be collected at the same time, the same one not
    // twice.
    if (!receiveInFlight.insert(pos).second) co_return;
    engine::ScopeExit done{[this, pos] { receiveInFlight.erase(pos); }};
    Proto::CmdReceiveBuildingRewardReqMsg req;
    req.set_pos(pos);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveBuildingRewardRspMsg>(
        CmdCode::ReceiveBuildingReward, req);
    if (result.resultCode != RESULT_OK) co_return;
    const int64_t now = TimeUtils::GetTimeStamp();
    // The slot may have vanished during the request; the event still fires, because the server did
    // grant the reward.
    if (Building* building = Data().GetBuilding(pos)) UpdateBuildingReward(*building, now);
    Events::OnBuildingRewardReceived.Fire();
}

engine::Task<void> WonderlandLogic::ReceiveAllBuildingReward() {
    if (receiveAllInFlight) co_return;
    receiveAllInFlight = true;
    engine::ScopeExit done{[this] { receiveAllInFlight = false; }};
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveAllBuildingRewardRspMsg>(
        CmdCode::ReceiveAllBuildingReward);
    if (result.resultCode != RESULT_OK) co_return;
    // One moment for the whole loop, so all buildings are settled against the same time.
    const int64_t now = TimeUtils::GetTimeStamp();
    if (const auto* buildings = Data().Buildings())
        for (const auto& [pos, building] : *buildings) UpdateBuildingReward(*building, now);
    Events::OnBuildingRewardReceived.Fire();
}

engine::Task<bool> WonderlandLogic::LevelUpBuilding() {
    if (levelUpInFlight) co_return false;
    // Taken before the await, since the selection may move to another slot while the request runs.
    const int32_t pos = buildingPos;
    if (!Data().GetBuilding(pos)) {
        engine::LogWarning("level-up: no building at slot {}", pos);
        co_return false;
    }
    levelUpInFlight = true;
    engine::ScopeExit done{[this] { levelUpInFlight = false; }};
    Proto::CmdLevelUpBuildingReqMsg req;
    req.set_pos(pos);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLevelUpBuildingRspMsg>(
        CmdCode::LevelUpBuilding, req);
    if (result.resultCode != RESULT_OK) co_return false;
    // Looked up again: a day-change reload or a logout may have replaced the copy meanwhile.
    Building* building = Data().GetBuilding(pos);
    if (!building) co_return false;
    // Level 0 is a slot not yet built on, so both clocks start now and no time before the building
    // counts as production.
    if (building->level == 0) {
        // Production starts at the moment of building.
        const int64_t now = TimeUtils::GetTimeStamp();
        building->lastReceiveTime = now;
        building->lastSpecialCheckTime = now;
    }
    building->level += 1;
    const auto* row = PropBuildingLevel::Get(building->buildingId, building->level);
    // A missing level row or an appearance of 0 keeps the present look and skips the reload.
    const int32_t appearance = row ? row->appearance : 0;
    if (appearance != 0) {
        building->appearance = appearance;
        if (reloadAppearance) {
            auto reload = reloadAppearance;  // the scene may go while the reload runs
            // Awaited, so the level event fires after the new look has been loaded.
            co_await reload(pos);
        }
    }
    Events::OnBuildingLevelChanged.Fire();
    co_return true;
}

engine::Task<void> WonderlandLogic::SelectBuildingAppearance(int32_t appearance) {
    if (appearanceInFlight) co_return;
    appearanceInFlight = true;
    engine::ScopeExit done{[this] { appearanceInFlight = false; }};
    const int32_t pos = buildingPos;
    Proto::CmdSelectBuildingAppearanceReqMsg req;
    req.set_pos(pos);
    req.set_appearance(appearance);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdSelectBuildingAppearanceRspMsg>(
        CmdCode::SelectBuildingAppearance, req);
    if (result.resultCode != RESULT_OK) co_return;
    Building* building = Data().GetBuilding(pos);
    if (!building) co_return;
    building->appearance = appearance;
    // Unlike in LevelUpBuilding the reload is not awaited: appearanceSelected runs without waiting
    // for it to finish.
    if (reloadAppearance) reloadAppearance(pos).Forget();
    if (appearanceSelected) appearanceSelected();
}

engine::Task<void> WonderlandLogic::BuyWonderlandShopItem(int32_t pos, int32_t shopItemId, int32_t num) {
    // One flag for all shops, so a purchase in one slot holds back a purchase in any other.
    if (buyInFlight) co_return;
    buyInFlight = true;
    engine::ScopeExit done{[this] { buyInFlight = false; }};
    Proto::CmdBuyWonderlandShopItemReqMsg req;
    req.set_pos(pos);
    req.set_shopitemid(shopItemId);
    req.set_num(num);
    // The shop's new state comes with push 1807.
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdBuyWonderlandShopItemRspMsg>(
        CmdCode::BuyWonderlandShopItem, req);
}

// True as soon as one built building has gone REWARD_READY_MS since its last collection; level 0
// does not count, and neither does an absent copy.
bool WonderlandLogic::CanReceiveReward() const {
    const auto* buildings = Data().Buildings();
    if (!buildings) return false;
    const int64_t now = TimeUtils::GetTimeStamp();
    for (const auto& [pos, building] : *buildings)
        if (building->level != 0 && now - building->lastReceiveTime >= REWARD_READY_MS) return true;
    return false;
}

// Moves the building's clock forward by what was collected. Past the storage time, in seconds, the
// clock restarts at the present; otherwise it advances by whole intervals and the unfinished one
// keeps its progress. With mainInterval 60 and 150 s elapsed, n is 2, the clock moves 120 s and 30
// s carry over.
void WonderlandLogic::UpdateBuildingReward(Building& building, int64_t realCurrentTime) {
    const auto* row = PropBuildingLevel::Get(building.buildingId, building.level);
    if (!row) {
        engine::LogWarning("building {} has no level row {}", building.buildingId, building.level);
        return;
    }
    if (building.lastReceiveTime + int64_t{row->storeTime} * 1000 < realCurrentTime) {
        building.lastReceiveTime = realCurrentTime;
        building.lastSpecialCheckTime = realCurrentTime;
        return;
    }
    const int64_t interval = int64_t{row->mainInterval} * 1000;
    // A row without a positive interval leaves the clock as it is and avoids a division by zero.
    if (interval <= 0) return;
    const auto n = static_cast<int32_t>((realCurrentTime - building.lastReceiveTime) / interval);
    building.lastReceiveTime += int64_t{n} * interval;
}

}  // namespace game
