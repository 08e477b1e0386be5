/*
 * Keeps the seven-day login track: the received rewards, the day count and the last login time.
 * The join and the day change both go through LoadData, which fills the fields in one go, and
 * ClearData empties them at logout. The badge holds no data of its own and asks ActivityLogic each
 * time.
 */
#include "game/shop/ActivityDataManager.h"

#include "CmdActivity.pb.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "game/shop/ActivityLogic.h"

namespace game {

engine::Task<bool> ActivityDataManager::LoadData() {
    const uint64_t loadGeneration = generation;
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadActivityDataRspMsg>(CmdCode::LoadActivityData);
    if (result.resultCode != RESULT_OK) co_return false;
    // ClearData raised the counter during the await, so this reply belongs to a login that has
    // ended.
    if (loadGeneration != generation) {
        engine::LogWarning("seven-day track arrived after logout: dropped");
        co_return false;
    }
    const auto& data = result.data ? *result.data : Proto::CmdLoadActivityDataRspMsg::default_instance();
    // Replaces what an earlier load left. An empty list still sets the optional, so "nothing
    // received" stays distinct from "not loaded".
    firstLoginReceive.emplace(data.firstloginreceive().begin(), data.firstloginreceive().end());
    firstLoginDays = data.firstlogindays();
    lastFirstLoginTime = data.lastfirstlogintime();
    co_return true;
}

void ActivityDataManager::ClearData() {
    ++generation;
    firstLoginReceive.reset();
    firstLoginDays = 0;
    lastFirstLoginTime = 0;
    // This flag lives in ActivityLogic but is reset with the track, so the next login starts with
    // it false.
    ActivityLogic::Instance().sevenDaysOpened = false;
}

engine::Task<bool> ActivityDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnActivityChanged); }

void SevenDaysRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnActivityChanged, [this] { UpdateState(); });
}

bool SevenDaysRedDotNode::IsRedDot() { return ActivityLogic::Instance().HasUnreceiveSevenDaysReward(); }

}  // namespace game
