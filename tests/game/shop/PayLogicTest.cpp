// Payment: the join's load and the reload, the payment entry and the view's arguments, the
// completion of orders by kind of goods, the order poll and the month-card reward.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPay.pb.h"
#include "game/config/ConstStore.h"
#include "game/core/TimeUtils.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/shop/PayDataManager.h"
#include "game/session/PublisherSdk.h"
#include "game/session/Sdk.h"
#include "game/shop/PayLogic.h"
#include "tests/game/shop/ShopTestSupport.h"
#include "tests/support/NetWaits.h"

using namespace game;
using testing::ElementsAre;

namespace {

// Runs the payment flow against a scripted server and a recording publisher SDK. The builders
// below make the server's messages, LoadPay puts a starting state into PayDataManager, and a test
// then drives PayLogic directly, through the SDK entry or by a server push. Orders complete by
// push or by poll, and both paths end in the same player state, so the tests compare dialogs,
// currency totals, paid goods and fired events. Most of that state sits in singletons, so the
// payment data must be loaded before a completion is checked against it. Time moves only when a
// test steps the host or sets its clock.
Proto::OrderCompleteData Order(int32_t goodsId, const std::string& orderNo, int32_t coin, int32_t payCoin,
                               int64_t monthCardEnd = 0) {
    Proto::OrderCompleteData data;
    data.set_goodsid(goodsId);
    data.set_orderno(orderNo);
    data.set_coin(coin);
    data.set_paycoin(payCoin);
    data.set_monthcardexpiretime(monthCardEnd);
    return data;
}

// The defaults describe open payment without a month card, so a test names only what it is about.
Proto::CmdLoadPayDataRspMsg PayData(std::vector<int32_t> payed, int32_t firstPayState, bool payOpen = true,
                                    int64_t monthCardEnd = 0, int64_t lastTake = 0) {
    Proto::CmdLoadPayDataRspMsg msg;
    for (int32_t g : payed) msg.add_payedgoods(g);
    msg.set_firstpaystate(firstPayState);
    msg.set_payopen(payOpen);
    msg.set_monthcardexpiretime(monthCardEnd);
    msg.set_lasttakemonthcardrewardtime(lastTake);
    return msg;
}

Proto::CmdOrderPayRspMsg OrderNo(const std::string& no) {
    Proto::CmdOrderPayRspMsg msg;
    msg.set_orderno(no);
    return msg;
}

// A pending order needs no completion data, so the default leaves that message empty.
Proto::CmdQueryOrderRspMsg Query(bool complete, const Proto::OrderCompleteData& data = {}) {
    Proto::CmdQueryOrderRspMsg msg;
    msg.set_complete(complete);
    *msg.mutable_ordercompletedata() = data;
    return msg;
}

class PayLogicTest : public shoptest::ShopTest {
protected:
    PayDataManager& pay() { return PayDataManager::Instance(); }
    PayLogic& logic() { return PayLogic::Instance(); }
    // Gives false when the reply's code is a refusal, so the caller can check a rejected load as
    // well as a good one.
    bool LoadPay(const Proto::CmdLoadPayDataRspMsg& reply, int32_t code = 0) {
        return Load(pay(), CmdCode::LoadPayData, code, reply);
    }
    // Steps unscaled time in one-second frames, letting every query that goes out come back.
    void PassSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            host.Step(1000);
            // Waiting for the reply before the next second starts keeps the poll in step with the
            // stepped time, which makes the query counts exact. It cannot be used while a reply is
            // held, since the pending call would never end. An assertion here leaves only this
            // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
        }
    }
};

TEST_F(PayLogicTest, TheLoadCopiesTheStateAndOnlyTheReloadFires) {
    ASSERT_TRUE(LoadPay(PayData({1, 2}, 1, true, 5000, 4000)));
    EXPECT_THAT(pay().payedGoods, ElementsAre(1, 2));
    EXPECT_EQ(pay().firstPayState, 1);
    EXPECT_TRUE(pay().payOpen);
    EXPECT_EQ(pay().monthCardExpireTime, 5000);
    EXPECT_EQ(pay().lastTakeMonthCardRewardTime, 4000);
    // The join's load is silent, while the reload further down fires OnPayChanged.
    EXPECT_TRUE(spy.Names().empty());

    EXPECT_FALSE(LoadPay(PayData({3}, 2), 5));  // refused: nothing changes
    EXPECT_THAT(pay().payedGoods, ElementsAre(1, 2));

    // An empty goods list in the reload must replace the old 1 and 2, not add to them.
    server.Expect(CmdCode::LoadPayData).Reply(0, PayData({}, 2, false));
    EXPECT_TRUE(Run(pay().ReloadData()));
    EXPECT_THAT(spy.Names(), ElementsAre("OnPayChanged"));
    EXPECT_TRUE(pay().payedGoods.empty());

    pay().ClearData();
    EXPECT_EQ(pay().firstPayState, ConstStore::FIRST_PAY_NOT_PAY);
    EXPECT_FALSE(pay().payOpen);
}

// One completed order per kind of goods: the message shown and what it changes.
TEST_F(PayLogicTest, ACompletedOrderIsAppliedByItsKindOfGoods) {
    struct Case {
        const char* name;
        std::vector<int32_t> payedBefore;
        int32_t goodsId;
        std::vector<std::string> shown;
        std::vector<int32_t> payedAfter;
        int32_t firstPayAfter;
        int64_t monthCardAfter;
    };
    // Every case gets the same totals and month-card end, so the table shows which kind uses what.
    // Only goods 10001 store the end 99'000, and only goods 1 and 2 enter the paid list and move
    // the first-pay state from 0 to 1. In t2703(300,30) the first number is the pay coin bought
    // and the second the bonus.
    const std::vector<Case> cases = {
        // 60 pay coin, first bonus 60.
        {"first pay-coin purchase", {}, 1, {"window:t2703(60,60)"}, {1}, 1, 0},
        // Bought before, bonus `coin` 0.
        {"later purchase without bonus", {1}, 1, {"window:t2702(60)"}, {1}, 1, 0},
        {"later purchase with bonus", {2}, 2, {"window:t2703(300,30)"}, {2}, 1, 0},
        {"month card", {}, 10001, {"window:t2704"}, {}, 0, 99'000},
        {"pass", {}, 20001, {"window:t3203"}, {}, 0, 0},
        {"advanced pass", {}, 20002, {"window:t3204"}, {}, 0, 0},
        {"pass upgrade", {}, 20003, {"window:t3204"}, {}, 0, 0},
        {"money pack", {}, 30001, {}, {}, 0, 0},
        {"unknown goods", {}, 777, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reload puts back the paid goods, first-pay state 0 and month-card end 0, so the
        // 99'000 of the month-card case does not reach the cases after it.
        ASSERT_TRUE(LoadPay(PayData(c.payedBefore, 0)));
        messages->dialogs.clear();
        testsupport::EventSpy events;
        // The case name makes each order number different, so no case looks like a repeat of an
        // earlier order.
        logic().OnOrderComplete(Order(c.goodsId, std::string("NO-") + c.name, 1234, 56, 99'000));
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(pay().payedGoods, c.payedAfter);
        EXPECT_EQ(pay().firstPayState, c.firstPayAfter);
        EXPECT_EQ(pay().monthCardExpireTime, c.monthCardAfter);
        EXPECT_EQ(CurrencyDataManager::Instance().coin, 1234);  // totals, not increments
        EXPECT_EQ(CurrencyDataManager::Instance().payCoin, 56);
        // Both events fire in this order for every kind, even unknown goods, because the currency
        // totals are taken over in each case.
        EXPECT_THAT(events.Names(), ElementsAre("OnPayChanged", "OnCurrencyChanged"));
    }
}

TEST_F(PayLogicTest, TheFirstPayStateMovesOnlyFromNotPaid) {
    ASSERT_TRUE(LoadPay(PayData({}, ConstStore::FIRST_PAY_RECEIVED)));
    // Goods 1 would move the state from 0 to 1, as in the table above. Here it must stay, or a
    // later purchase would undo the received state.
    logic().OnOrderComplete(Order(1, "A", 0, 0));
    EXPECT_EQ(pay().firstPayState, ConstStore::FIRST_PAY_RECEIVED);
}

TEST_F(PayLogicTest, ThePaymentEntryOrdersOnceRegistersTheOrderAndShowsTheChargeView) {
    ASSERT_NO_FATAL_FAILURE(SetPlayer(880012, "白泽", 23));
    ASSERT_TRUE(LoadPay(PayData({}, 0, true)));
    server.Expect(CmdCode::OrderPay).Reply(0, OrderNo("ORD-20261226-0001"));
    Sdk::Instance().ShowPay(2);
    Sdk::Instance().ShowPay(2);  // a double tap orders once
    // The charge view needs the order number from the reply, so it appears only after a round
    // trip. The wait for outstanding replies that follows lets a second order show up before the
    // counts are checked.
    ASSERT_TRUE(host.RunUntilIo([&] { return !publisher->charges.empty(); }));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(server.Count(CmdCode::OrderPay), 1);
    EXPECT_EQ(publisher->charges.size(), 1u);
    EXPECT_EQ(Sent<Proto::CmdOrderPayReqMsg>(CmdCode::OrderPay).at(0).goodsid(), 2);
    EXPECT_TRUE(logic().uncompleteOrders.count("ORD-20261226-0001"));
    const ChargeViewData& view = publisher->charges.at(0);
    EXPECT_EQ(view.orderNo, "ORD-20261226-0001");
    EXPECT_EQ(view.playerId, "880012");
    EXPECT_EQ(view.goodsName, "300子玉");
    EXPECT_EQ(view.price, 30.0);
    // No order number is logged in the clear.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.text.find("ORD-20261226"), std::string::npos) << entry.text;
}

TEST_F(PayLogicTest, ARefusedOrderShowsNoViewAndClosedPaymentShowsTheNotice) {
    ASSERT_TRUE(LoadPay(PayData({}, 0, true)));
    // The refused reply still carries a number, X. The empty uncompleteOrders below shows that it
    // is not registered.
    server.Expect(CmdCode::OrderPay).Reply(2701, OrderNo("X"));
    Sdk::Instance().ShowPay(1);
    // The request must be seen first. Without this, the wait for no pending calls could succeed
    // before the order had even gone out.
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::OrderPay, 1));
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    // Two more frames give a wrongly shown charge view the chance to appear before its absence is
    // checked.
    host.RunFrames(2);
    EXPECT_TRUE(publisher->charges.empty());
    EXPECT_TRUE(logic().uncompleteOrders.empty());

    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushPayOpen, Proto::CmdPushPayOpenRspMsg()));  // the server closes payment
    EXPECT_FALSE(pay().payOpen);
    messages->dialogs.clear();
    Sdk::Instance().ShowPay(1);
    EXPECT_THAT(Shown(), ElementsAre("info:t2701"));
    // Still the one order from before: closed payment is noticed before a request is sent.
    EXPECT_EQ(server.Count(CmdCode::OrderPay), 1);
}

TEST_F(PayLogicTest, SimulatedPaymentConfirmsThenOrdersAndSendsThePayLine) {
    DebugDataManager::Instance().Enabled = true;
    server.Expect(CmdCode::OrderPay).Reply(0, OrderNo("V-9"));
    server.Expect(CmdCode::ExecuteDebugCmd).Reply(0, Proto::CmdExecuteDebugCmdRspMsg());
    // The confirmation names the price of goods 3, which is 98 and fills the {0} of text 2708.
    logic().VirtualPay(3);
    ASSERT_EQ(messages->dialogs.size(), 1u);
    EXPECT_EQ(messages->dialogs[0].text, "t2708(98)");
    EXPECT_EQ(server.Count(CmdCode::OrderPay), 0);  // nothing before the OK
    // OK starts two requests in sequence. The debug line contains V-9, so it can go out only once
    // the order's reply has brought that number.
    messages->dialogs[0].ok();
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::ExecuteDebugCmd, 1));
    EXPECT_EQ(Sent<Proto::CmdExecuteDebugCmdReqMsg>(CmdCode::ExecuteDebugCmd).at(0).command(), "/pay 3 V-9");
    EXPECT_TRUE(logic().uncompleteOrders.count("V-9"));
}

TEST_F(PayLogicTest, ThePollAppliesAPaidOrderOnceEvenWhenThePushFollows) {
    ASSERT_TRUE(LoadPay(PayData({}, 0)));
    // The two replies are used in order: the first query finds the order pending, the second finds
    // it paid.
    server.Expect(CmdCode::QueryOrder).Reply(0, Query(false));
    server.Expect(CmdCode::QueryOrder).Reply(0, Query(true, Order(1, "P-1", 10, 60)));
    logic().CheckOrder("P-1");
    ASSERT_NO_FATAL_FAILURE(PassSeconds(9));
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 0);
    ASSERT_NO_FATAL_FAILURE(PassSeconds(1));  // 10 s: pending
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 1);
    EXPECT_THAT(pay().payedGoods, ElementsAre());
    ASSERT_NO_FATAL_FAILURE(PassSeconds(10));  // 20 s: paid
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 2);
    EXPECT_THAT(pay().payedGoods, ElementsAre(1));
    EXPECT_FALSE(logic().uncompleteOrders.count("P-1"));
    ASSERT_NO_FATAL_FAILURE(PassSeconds(30));
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 2);  // the loop has ended

    // The push for the same order afterwards, with totals older than what the player holds
    // now, shows nothing and changes nothing.
    CurrencyDataManager::Instance().coin = 500;
    messages->dialogs.clear();
    // Created after the poll has finished, so it records only what the late push fires.
    testsupport::EventSpy events;
    Proto::CmdPushOrderCompleteRspMsg push;
    *push.mutable_ordercompletedata() = Order(1, "P-1", 10, 60);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushOrderComplete, push));
    EXPECT_THAT(pay().payedGoods, ElementsAre(1));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(CurrencyDataManager::Instance().coin, 500);
    EXPECT_TRUE(events.Names().empty());
}

TEST_F(PayLogicTest, ARepeatedCompletionPushIsDroppedBeforeItsMessageAndItsTotals) {
    ASSERT_TRUE(LoadPay(PayData({}, 0)));
    Proto::CmdPushOrderCompleteRspMsg first;
    *first.mutable_ordercompletedata() = Order(2, "R-1", 5, 300);
    Proto::CmdPushOrderCompleteRspMsg other;
    *other.mutable_ordercompletedata() = Order(1, "R-2", 6, 360);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushOrderComplete, first));
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushOrderComplete, other));
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushOrderComplete, first));  // late, with the older totals
    EXPECT_THAT(Shown(), ElementsAre("window:t2703(300,300)", "window:t2703(60,60)"));
    // The third push carries coin 5 and pay coin 300. Totals of 6 and 360 show that it did not
    // overwrite the newer ones.
    EXPECT_EQ(CurrencyDataManager::Instance().coin, 6);
    EXPECT_EQ(CurrencyDataManager::Instance().payCoin, 360);
    // The goods stay in the order of completion, and the repeated push adds no second 2.
    EXPECT_THAT(pay().payedGoods, ElementsAre(2, 1));

    // A completion that names no order is applied once as well.
    Proto::CmdPushOrderCompleteRspMsg unnamed;
    *unnamed.mutable_ordercompletedata() = Order(10001, "", 7, 420, 99'000);
    messages->dialogs.clear();
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushOrderComplete, unnamed));
    // Changed by hand between two identical pushes. If the second were applied, the coin would
    // return to 7 and t2704 would show twice.
    CurrencyDataManager::Instance().coin = 8;
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushOrderComplete, unnamed));
    EXPECT_THAT(Shown(), ElementsAre("window:t2704"));
    EXPECT_EQ(CurrencyDataManager::Instance().coin, 8);
}

// Account A's order, polled when A logs out, never completes under account B.
TEST_F(PayLogicTest, LogoutForgetsTheOrdersAndEndsTheirPolls) {
    ASSERT_TRUE(LoadPay(PayData({}, 0)));
    // Both replies are held back, so the logout happens while the queries are still unanswered.
    // Each would complete A-1 with coin 10 and goods 1.
    server.Expect(CmdCode::QueryOrder).Times(2).Hold().Reply(0, Query(true, Order(1, "A-1", 10, 60)));
    logic().CheckOrder("A-1");
    logic().CheckOrder("A-2");
    // Steps the host directly because PassSeconds waits until no call is pending, which held
    // replies prevent.
    for (int i = 0; i < 10; ++i) host.Step(1000);
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::QueryOrder, 2));  // the first queries are out

    pay().ClearData();  // logout
    EXPECT_TRUE(logic().uncompleteOrders.empty());
    ASSERT_TRUE(LoadPay(PayData({}, 0)));  // account B joins
    CurrencyDataManager::Instance().coin = 7;
    messages->dialogs.clear();
    // The old replies arrive only now, when account B's data is loaded and its coin is 7. Any
    // effect would show as a dialog, coin 10 or goods 1.
    server.ReleaseHeld();
    // Longer than the 1810 seconds after which an order is dropped, so a loop that survived the
    // logout would have sent further queries.
    ASSERT_NO_FATAL_FAILURE(PassSeconds(1900));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(CurrencyDataManager::Instance().coin, 7);
    EXPECT_TRUE(pay().payedGoods.empty());
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 2);  // the loops have ended
}

TEST_F(PayLogicTest, APushBeforeThePollEndsTheLoopWithoutAQuery) {
    ASSERT_TRUE(LoadPay(PayData({}, 0)));
    logic().CheckOrder("Q-1");
    Proto::CmdPushOrderCompleteRspMsg push;
    *push.mutable_ordercompletedata() = Order(2, "Q-1", 5, 300);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushOrderComplete, push));
    EXPECT_EQ(CurrencyDataManager::Instance().payCoin, 300);
    // Covers the polls due at 10 and 20 seconds and more, so a count of 0 means that the push
    // ended the loop before its first query.
    ASSERT_NO_FATAL_FAILURE(PassSeconds(40));
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 0);
}

TEST_F(PayLogicTest, AnOrderThatNeverCompletesIsPolled68TimesAndDroppedAt1810Seconds) {
    // Times(0) does not forbid the query here: this single expectation answers all 68 queries
    // counted below.
    server.Expect(CmdCode::QueryOrder).Times(0).Reply(0, Query(false));
    logic().CheckOrder("T-1");
    ASSERT_NO_FATAL_FAILURE(PassSeconds(130));
    // One query every 10 seconds gives 13 in the first 130 seconds.
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 13);
    // The remaining 1650 seconds bring 55 more queries, one every 30 seconds, and 13 + 55 = 68.
    ASSERT_NO_FATAL_FAILURE(PassSeconds(1780 - 130));
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 68);
    EXPECT_TRUE(logic().uncompleteOrders.count("T-1"));
    // The next step of the schedule falls at 1810 seconds. It drops the order without asking
    // again, so the count stays at 68.
    ASSERT_NO_FATAL_FAILURE(PassSeconds(30));
    EXPECT_FALSE(logic().uncompleteOrders.count("T-1"));
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 68);
    // A failed query keeps the schedule: covered by the refused replies below.
    server.Expect(CmdCode::QueryOrder).Times(0).Reply(5, Query(false));
    logic().CheckOrder("T-2");
    ASSERT_NO_FATAL_FAILURE(PassSeconds(20));
    // Both polls of T-2, at 10 and 20 seconds, were refused with code 5 and still went out on
    // time: 68 + 2 = 70.
    EXPECT_EQ(server.Count(CmdCode::QueryOrder), 70);
}

TEST_F(PayLogicTest, TheMonthCardRewardTakesTheTimeNotedBeforeSendingAndDimsItsBadge) {
    const int64_t now = coretest::Utc(2026, 12, 26, 10);
    host.Clock().SetUtcMs(now);
    // One day is 86'400'000 ms. The card ends a day from now and the last reward was taken a day
    // ago, so the card is open and a reward is due.
    ASSERT_TRUE(LoadPay(PayData({}, 0, true, now + 86'400'000, now - 86'400'000)));
    EXPECT_TRUE(logic().IsMonthCardOpen());
    MonthCardRedDotNode badge;
    // Computes the first state from the data loaded above, so the load has to come before it.
    badge.OnInit();
    EXPECT_TRUE(badge.state);

    server.Expect(CmdCode::TakeMonthCardReward).Hold().Reply(0, Proto::CmdTakeMonthCardRewardRspMsg());
    // Read before the call, while the clock stands still, so it equals the time the request notes.
    const int64_t sentAt = TimeUtils::GetTimeStamp();
    auto take = logic().TakeMonthCardReward();
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::TakeMonthCardReward, 1));
    // Moves the clock five seconds on while the reply is held. A time read after the reply would
    // be now + 5000 and fail the comparison with sentAt.
    host.Clock().SetUtcMs(now + 5000);
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(take)));
    EXPECT_EQ(pay().lastTakeMonthCardRewardTime, sentAt);
    // Nothing is called on the badge after OnInit, so the take itself has to update it.
    EXPECT_FALSE(badge.state);

    server.Expect(CmdCode::TakeMonthCardReward).Reply(3, Proto::CmdTakeMonthCardRewardRspMsg());
    // A value no clock reading here would give, so any write by the refused take is noticed.
    pay().lastTakeMonthCardRewardTime = 1;
    // The task ends normally on a refusal too, so only the stored time tells the two outcomes
    // apart.
    ASSERT_TRUE(Run(logic().TakeMonthCardReward()));
    EXPECT_EQ(pay().lastTakeMonthCardRewardTime, 1);  // refused: unchanged

    host.Clock().SetUtcMs(now + 2 * 86'400'000);  // the card has ended
    EXPECT_FALSE(logic().IsMonthCardOpen());
    // The last take is still 1, long ago, so it is the ended card that keeps the badge dark.
    EXPECT_FALSE(badge.IsRedDot());
}

TEST_F(PayLogicTest, OrderNumbersAreMaskedInTheLog) {
    // The last four characters stay readable and the eight before them become stars, so the length
    // is kept. A number as short as 123 is masked entirely.
    EXPECT_EQ(PayLogic::MaskOrderNo("ABCDEFGH1234"), "********1234");
    EXPECT_EQ(PayLogic::MaskOrderNo("123"), "***");
}

}  // namespace
