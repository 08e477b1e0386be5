#pragma once
// Real-money purchases. A payment goes through the SDK facade's payment entry (Sdk::ShowPay):
// an order from the server (2704, OrderPay) → the order number registered and polled (2702,
// CheckOrder) → the publisher's payment view. The server alone confirms a
// payment, by push 2701 or in a poll reply; the set of registered orders makes the push and
// the poll apply one order once (whichever comes first takes the number out). A push for an
// order that was never registered is applied in full; a completion of an order already
// applied in this session (a late or repeated push, a push after the poll) is dropped before
// anything shows or changes, since its totals may be older than the currencies now held.
// Logout ends the session: the orders being polled are forgotten and their loops end, so one
// account's order never completes under the next account.
//
// Order numbers are never written to the log in the clear (MaskOrderNo). Main thread only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "CmdPay.pb.h"
#include "engine/core/Cancel.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/protocol/Proto.h"

namespace game {

class PayLogic : public BaseLogic<PayLogic> {
public:
    // Poll schedule: every 10 s while under 121 s of waiting, then every 30 s; the order is
    // dropped without a query once the waiting passes 1800 s (68 queries in all).
    static constexpr int64_t POLL_SHORT_MS = 10'000;
    static constexpr int64_t POLL_LONG_MS = 30'000;
    static constexpr int64_t POLL_SHORT_UNTIL_MS = 121'000;
    static constexpr int64_t POLL_GIVE_UP_MS = 1'800'000;

    // Command 2704: the order number, or none when the server refused (already reported).
    engine::Task<std::optional<std::string>> OrderPay(int32_t goodsId);
    // Registers the order and starts its poll loop. An empty number is not registered.
    void CheckOrder(const std::string& orderNo);
    engine::Task<void> CheckOrderLoop(std::string orderNo);
    // Applies one completed order: its message, the month card, the goods bought before, the
    // first-pay state and the new coin and pay-coin totals; then OnPayChanged, OnCurrencyChanged.
    // An order already applied in this session is dropped (logged, nothing shown or changed).
    void OnOrderComplete(const Proto::OrderCompleteData& data);
    // Logout: the polled and the applied orders are forgotten and every poll loop ends.
    void EndSession();

    // Command 2703; on success the reward time becomes the time noted before sending.
    engine::Task<void> TakeMonthCardReward();
    bool IsMonthCardOpen() const;

#if GAME_DEVELOPMENT_BUILD
    // Simulated payment: a confirmation (text 2708 with the price), then VirtualPayDo.
    void VirtualPay(int32_t goodsId);
    // Orders, registers the order, then runs the console line "/pay <goods> <order>" (sent only
    // while the server has enabled the console).
    engine::Task<void> VirtualPayDo(int32_t goodsId);
#endif

    // The order number as the log may show it: its last four characters, the rest masked.
    static std::string MaskOrderNo(const std::string& orderNo);

    // Orders being polled in this session.
    std::set<std::string> uncompleteOrders;

private:
    // Orders whose completion this session has applied.
    std::set<std::string> completedOrders;
    // Cancelled at logout: ends the waits of this session's poll loops.
    engine::CancelSource sessionCancel;
    std::set<int32_t> orderingGoods;  // goods whose order request is out: a double tap orders once
    bool takingMonthCardReward = false;
};

}  // namespace game
