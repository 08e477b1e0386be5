/*
 * Sends the claims of the seven-day track and of the first-pay reward, and works out from the
 * loaded track whether a day is locked, claimable or received. Each claim marks itself as out
 * before its request, patches the data manager only after a successful reply and then fires the
 * change event. The two queries read ActivityDataManager afresh on every call and store nothing
 * here.
 */
#include "game/shop/ActivityLogic.h"

#include <algorithm>

#include "CmdActivity.pb.h"
#include "engine/core/ScopeExit.h"
#include "game/config/ConstStore.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/PayDataManager.h"

namespace game {

engine::Task<void> ActivityLogic::ReceiveFirstLoginReward(int32_t day) {
    // insert reports false for a day already in the set, so one request per day is out while
    // different days may run side by side.
    if (!claimingDays.insert(day).second) co_return;
    // Runs on every way out of the coroutine, the early returns included, so a refused day can be
    // claimed again.
    engine::ScopeExit done{[this, day] { claimingDays.erase(day); }};
    Proto::CmdReceiveFirstLoginRewardReqMsg req;
    req.set_day(day);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveFirstLoginRewardRspMsg>(
        CmdCode::ReceiveFirstLoginReward, req);
    if (result.resultCode != RESULT_OK) co_return;
    auto& data = ActivityDataManager::Instance();
    if (!data.firstLoginReceive) co_return;  // logged out while the claim was out
    data.firstLoginReceive->insert(day);
    Events::OnActivityChanged.Fire();
}

engine::Task<void> ActivityLogic::ReceiveFirstPayReward() {
    if (claimingFirstPay) co_return;
    claimingFirstPay = true;
    engine::ScopeExit done{[this] { claimingFirstPay = false; }};
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveFirstPayRewardRspMsg>(
        CmdCode::ReceiveFirstPayReward);
    if (result.resultCode != RESULT_OK) co_return;
    PayDataManager::Instance().firstPayState = ConstStore::FIRST_PAY_RECEIVED;
    Events::OnPayChanged.Fire();
}

bool ActivityLogic::HasUnreceiveSevenDaysReward() const {
    const auto& data = ActivityDataManager::Instance();
    if (data.ReceivedCount() >= SEVEN_DAYS) return false;
    // Fewer than 7 days are received, so 7 reached days always hold one that is not: the
    // server's count needs no walk beyond them.
    const int32_t reached = std::min(data.firstLoginDays, SEVEN_DAYS);
    // With 3 days counted and {1, 2} received, day 3 answers true; with {1, 2, 3} received the
    // loop ends and the answer is false.
    for (int32_t day = 1; day <= reached; ++day)
        if (!data.IsReceived(day)) return true;
    return false;
}

int32_t ActivityLogic::DayState(int32_t day) const {
    const auto& data = ActivityDataManager::Instance();
    // Tested before the received set, so a day beyond the count reads 0 in any case. With 3 days
    // counted and {1, 2} received, day 2 gives 2, day 3 gives 1 and day 4 gives 0.
    if (day > data.firstLoginDays) return 0;
    return data.IsReceived(day) ? 2 : 1;
}

}  // namespace game
