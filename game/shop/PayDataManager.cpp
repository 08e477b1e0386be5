/*
 * Loads, holds and clears the account's payment state and derives two red dots from it. A
 * successful load replaces the fields together from one reply, and the red-dot nodes read them
 * again when OnPayChanged fires. LoadData and ClearData do not fire that event themselves;
 * ReloadData does, after a successful load.
 */
#include "game/shop/PayDataManager.h"

#include <algorithm>

#include "CmdPay.pb.h"
#include "engine/core/Log.h"
#include "game/config/ConstStore.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "game/shop/PayLogic.h"

namespace game {

engine::Task<bool> PayDataManager::LoadData() {
    // Has to be read before the co_await, or a logout during the wait would go unnoticed.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadPayDataRspMsg>(CmdCode::LoadPayData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("payment state arrived after logout: dropped");
        co_return false;
    }
    // A successful reply without a body counts as a message of default values, and these overwrite
    // what was held.
    const auto& data = result.data ? *result.data : Proto::CmdLoadPayDataRspMsg::default_instance();
    payedGoods.assign(data.payedgoods().begin(), data.payedgoods().end());
    monthCardExpireTime = data.monthcardexpiretime();
    lastTakeMonthCardRewardTime = data.lasttakemonthcardrewardtime();
    payOpen = data.payopen();
    firstPayState = data.firstpaystate();
    co_return true;
}

engine::Task<bool> PayDataManager::ReloadData() {
    if (!co_await LoadData()) co_return false;
    Events::OnPayChanged.Fire();
    co_return true;
}

void PayDataManager::ClearData() {
    ++generation;
    PayLogic::Instance().EndSession();
    payedGoods.clear();
    monthCardExpireTime = 0;
    lastTakeMonthCardRewardTime = 0;
    payOpen = false;
    firstPayState = ConstStore::FIRST_PAY_NOT_PAY;
}

bool PayDataManager::HasPayedGoods(int32_t goodsId) const {
    return std::find(payedGoods.begin(), payedGoods.end(), goodsId) != payedGoods.end();
}

void MonthCardRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnPayChanged, [this] { UpdateState(); });
}

bool MonthCardRedDotNode::IsRedDot() {
    const auto& pay = PayDataManager::Instance();
    const int64_t now = TimeUtils::GetTimeStamp();
    // A card valid until next week with its reward taken yesterday shows the dot; taking today's
    // reward clears it. A card never bought has an end of 0 and fails the first test.
    return now < pay.monthCardExpireTime && !TimeUtils::IsSameDayWithDelta(now, pay.lastTakeMonthCardRewardTime);
}

void FirstPayRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnPayChanged, [this] { UpdateState(); });
}

bool FirstPayRedDotNode::IsRedDot() {
    return PayDataManager::Instance().firstPayState == ConstStore::FIRST_PAY_NOT_RECEIVE;
}

}  // namespace game
