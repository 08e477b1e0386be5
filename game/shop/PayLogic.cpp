/*
 * Takes a payment from its order to the goods and keeps a completion from being applied twice.
 * OrderPay gets an order number, CheckOrder starts a polling loop for it, and OnOrderComplete is
 * reached from that loop or from a push, whichever comes first. uncompleteOrders holds the numbers
 * being polled and completedOrders those applied; taking a number out of the first set ends its
 * loop. EndSession cancels the loops and empties both sets.
 */
#include "game/shop/PayLogic.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Tasks.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstStore.h"
#include "game/config/ConstText.h"
#include "game/config/PropGoods.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/devconsole/DebugLogic.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/PayDataManager.h"
#include "game/ui/MessageUtils.h"

namespace game {

// Keeps the last four characters for the log: "AB123456" becomes "****3456". A number of four
// characters or fewer is starred out entirely.
std::string PayLogic::MaskOrderNo(const std::string& orderNo) {
    constexpr size_t kShown = 4;
    if (orderNo.size() <= kShown) return std::string(orderNo.size(), '*');
    return std::string(orderNo.size() - kShown, '*') + orderNo.substr(orderNo.size() - kShown);
}

engine::Task<std::optional<std::string>> PayLogic::OrderPay(int32_t goodsId) {
    if (!orderingGoods.insert(goodsId).second) co_return std::nullopt;  // a double tap orders once
    // Runs on every way out, an exception included, so a failed order does not block the goods
    // from being ordered again.
    engine::ScopeExit done{[this, goodsId] { orderingGoods.erase(goodsId); }};
    Proto::CmdOrderPayReqMsg req;
    req.set_goodsid(goodsId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdOrderPayRspMsg>(CmdCode::OrderPay, req);
    if (result.resultCode != RESULT_OK) co_return std::nullopt;
    if (!result.data || result.data->orderno().empty()) {
        engine::LogWarning("order for goods {} came without an order number", goodsId);
        co_return std::nullopt;
    }
    co_return result.data->orderno();
}

void PayLogic::CheckOrder(const std::string& orderNo) {
    if (orderNo.empty()) return;
    if (completedOrders.count(orderNo)) return;                 // already applied
    if (!uncompleteOrders.insert(orderNo).second) return;  // already polled by its own loop
    CheckOrderLoop(orderNo).Forget();
}

engine::Task<void> PayLogic::CheckOrderLoop(std::string orderNo) {
    // The loop belongs to the session it started in; a logout cancels its wait and a reply
    // that arrives after the logout finds the token cancelled.
    const engine::CancelToken session = sessionCancel.Token();
    // Adds up the waits only, not the time the queries take, so slow replies push the give-up
    // point further out.
    int64_t elapsed = 0;
    while (uncompleteOrders.count(orderNo)) {
        // Unscaled: the battle's play speed and the draw reveal's skip change the time scale.
        const int64_t wait = elapsed < POLL_SHORT_UNTIL_MS ? POLL_SHORT_MS : POLL_LONG_MS;
        co_await engine::DelayRealtime(wait, session);
        elapsed += wait;
        if (elapsed > POLL_GIVE_UP_MS) {
            uncompleteOrders.erase(orderNo);
            engine::LogWarning("order {} not confirmed in time: no longer polled", MaskOrderNo(orderNo));
            co_return;
        }
        // A push may have completed the order during the wait; no query is sent then.
        if (!uncompleteOrders.count(orderNo)) co_return;
        Proto::CmdQueryOrderReqMsg req;
        req.set_orderno(orderNo);
        auto result =
            co_await NetManager::Instance().SendNetMessage<Proto::CmdQueryOrderRspMsg>(CmdCode::QueryOrder, req);
        if (session.IsCancellationRequested()) co_return;
        // A failed query is treated like an unfinished order: the loop waits and asks again until
        // it gives up.
        if (result.resultCode != RESULT_OK || !result.data || !result.data->complete()) continue;
        if (!uncompleteOrders.count(orderNo)) co_return;  // the push came while the query was out
        OnOrderComplete(result.data->ordercompletedata());
    }
}

void PayLogic::OnOrderComplete(const Proto::OrderCompleteData& data) {
    // A completion without an order number names no order of the client's: the first is
    // applied and its repeats are dropped like any other order's.
    if (!completedOrders.insert(data.orderno()).second) {
        engine::LogInfo("order {} was applied already: its repeated completion is dropped", MaskOrderNo(data.orderno()));
        return;
    }
    uncompleteOrders.erase(data.orderno());
    auto& pay = PayDataManager::Instance();
    const int32_t goodsId = data.goodsid();
    const PropGoods* goods = PropGoods::Get(goodsId);
    if (!goods) engine::LogWarning("completed order of unknown goods {}: only the currencies are applied", goodsId);

    if (goods && goods->type == ConstStore::GOODS_TYPE_MONTH_CARD) {
        MessageUtils::ShowWndText(ConstText::TEXT_PAY_BUY_MONTH_CARD);
        pay.monthCardExpireTime = data.monthcardexpiretime();
    } else if (goodsId == ConstStore::GOODS_ID_BATTLE_PASS_ADVANCE ||
               goodsId == ConstStore::GOODS_ID_BATTLE_PASS_ADVANCE_DIF) {
        MessageUtils::ShowWndText(ConstText::TEXT_BATTLE_PAY_ADV);
    } else if (goodsId == ConstStore::GOODS_ID_BATTLE_PASS_NORMAL) {
        MessageUtils::ShowWndText(ConstText::TEXT_BATTLE_PAY);
    } else if (goods && goods->type == ConstStore::GOODS_TYPE_PAY_COIN) {
        // Read before the goods are added to payedGoods below, or a first purchase would look like
        // a repeat. With coinFirst 60 and coin 6, the first purchase reports a bonus of 60 and
        // later ones 6.
        const bool boughtBefore = pay.HasPayedGoods(goodsId);
        const int32_t bonus = boughtBefore ? goods->coin : goods->coinFirst;
        if (bonus != 0)
            MessageUtils::ShowWndText(ConstText::TEXT_PAY_GET_COIN_EX, {std::to_string(goods->payCoin), std::to_string(bonus)});
        else
            MessageUtils::ShowWndText(ConstText::TEXT_PAY_GET_COIN, {std::to_string(goods->payCoin)});
        if (!boughtBefore) pay.payedGoods.push_back(goodsId);
        // Moves only from "not paid", so a reward already waiting or claimed is not offered anew.
        if (pay.firstPayState == ConstStore::FIRST_PAY_NOT_PAY) pay.firstPayState = ConstStore::FIRST_PAY_NOT_RECEIVE;
    }

    // The order carries the new totals, not increments.
    auto& currencies = CurrencyDataManager::Instance();
    currencies.coin = data.coin();
    currencies.payCoin = data.paycoin();
    // Both events come after the last field is written, so listeners see the finished state.
    Events::OnPayChanged.Fire();
    Events::OnCurrencyChanged.Fire();
}

void PayLogic::EndSession() {
    // Running loops hold the old source's token and stop by it. The new source is for the next
    // session, whose loops would otherwise start out cancelled.
    sessionCancel.Cancel();
    sessionCancel = engine::CancelSource();
    uncompleteOrders.clear();
    completedOrders.clear();
}

engine::Task<void> PayLogic::TakeMonthCardReward() {
    if (takingMonthCardReward) co_return;
    takingMonthCardReward = true;
    engine::ScopeExit done{[this] { takingMonthCardReward = false; }};
    // Taken before the request: if the game day changes while the reply is on its way, the reward
    // counts for the day it was asked for and the new day's stays open.
    const int64_t noted = TimeUtils::GetTimeStamp();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdTakeMonthCardRewardRspMsg>(
        CmdCode::TakeMonthCardReward);
    if (result.resultCode != RESULT_OK) co_return;
    PayDataManager::Instance().lastTakeMonthCardRewardTime = noted;
    Events::OnPayChanged.Fire();
}

bool PayLogic::IsMonthCardOpen() const {
    return TimeUtils::GetTimeStamp() < PayDataManager::Instance().monthCardExpireTime;
}

#if GAME_DEVELOPMENT_BUILD
void PayLogic::VirtualPay(int32_t goodsId) {
    // Goods missing from the table are still offered, with a price of 0.
    const PropGoods* goods = PropGoods::Get(goodsId);
    MessageUtils::ShowConfirm(
        ConstText::TEXT_PAY_VIRTUAL_RECHARGE_CONFIRM, [goodsId] { PayLogic::Instance().VirtualPayDo(goodsId).Forget(); },
        {std::to_string(goods ? goods->rmb : 0)});
}

engine::Task<void> PayLogic::VirtualPayDo(int32_t goodsId) {
    auto orderNo = co_await OrderPay(goodsId);
    if (!orderNo) co_return;
    // Polling starts before the command is sent, so the completion is picked up even if no push
    // arrives.
    CheckOrder(*orderNo);
    co_await DebugLogic::Instance().ExecuteDebugCommand(DebugLogic::VirtualPayLine(goodsId, *orderNo));
}
#endif

}  // namespace game
