// Paid goods through the development build's simulated payment, the month card, and the
// console's argument lists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdBattlePass.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdDebug.pb.h"
#include "CmdPay.pb.h"
#include "CmdReward.pb.h"
#include "CmdStore.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// Takes goods through the three steps of a purchase: an order that gives a number, a console line
// that pays that number, and a query that tells whether the order is complete. Whether goods may
// be bought is decided at the order, so most refusals are checked there, and the payment is where
// goods are granted. The tests read balances and card times straight from the stored state and
// compare them with the fixed amounts of `StartPay`. The later tests move `now` to exact times
// around the game day and the card's end.
class SandboxPayRulesTest : public SandboxFixture {
protected:
    // Both arguments are pasted into the JSON as they are, so each must be a complete object. By
    // default payment is open and the player is at level 3 of season 1 without the pass. The sums
    // below start from 1200 coin, 360 pay coin and 100 gold.
    void StartPay(const std::string& pay = R"({"payOpen": true})", const std::string& pass = R"({"battlePassId": 1, "level": 3})") {
        ASSERT_NO_FATAL_FAILURE(Start(R"({
            "LoadCurrencyData": {"coin": 1200, "payCoin": 360, "gold": 100},
            "LoadPayData": )" + pay + R"(,
            "LoadBattlePassData": )" + pass +
                                      R"(,
            "LoadStoreData": {}})"));
    }
    sandboxtest::Answer<Proto::CmdOrderPayRspMsg> Order(int32_t goods) {
        Proto::CmdOrderPayReqMsg req;
        req.set_goodsid(goods);
        return Send<Proto::CmdOrderPayRspMsg>(CmdCode::OrderPay, req);
    }
    sandboxtest::Answer<Proto::CmdExecuteDebugCmdRspMsg> Console(const std::string& line) {
        Proto::CmdExecuteDebugCmdReqMsg req;
        req.set_command(line);
        return Send<Proto::CmdExecuteDebugCmdRspMsg>(CmdCode::ExecuteDebugCmd, req);
    }
    // Orders the goods and pays the order by the console's line.
    sandboxtest::Answer<Proto::CmdExecuteDebugCmdRspMsg> Buy(int32_t goods) {
        const auto order = Order(goods);
        // An EXPECT because the function returns a value, which a fatal ASSERT does not allow.
        // Callers therefore check the code of the payment themselves.
        EXPECT_EQ(order.code, 0) << order.note;
        return Console("/pay " + std::to_string(goods) + " " + order.reply.orderno());
    }
    // Returns the reply without its code, so the test of an unknown order sends its own request to
    // see the refusal.
    Proto::CmdQueryOrderRspMsg Query(const std::string& orderNo) {
        Proto::CmdQueryOrderReqMsg req;
        req.set_orderno(orderNo);
        return Send<Proto::CmdQueryOrderRspMsg>(CmdCode::QueryOrder, req).reply;
    }
    Proto::CmdLoadCurrencyDataRspMsg& Currency() { return State<Proto::CmdLoadCurrencyDataRspMsg>(); }
    Proto::CmdLoadPayDataRspMsg& Pay() { return State<Proto::CmdLoadPayDataRspMsg>(); }
};

TEST_F(SandboxPayRulesTest, APaidOrderGrantsItsGoodsOnceAndTheOrderPollFindsItComplete) {
    ASSERT_NO_FATAL_FAILURE(StartPay());
    const auto order = Order(2);  // 300 子玉, 300 more at its first purchase
    ASSERT_EQ(order.code, 0);
    ASSERT_FALSE(order.reply.orderno().empty());
    EXPECT_FALSE(Query(order.reply.orderno()).complete()) << "nothing is paid before the payment";
    EXPECT_EQ(Currency().paycoin(), 360);

    const auto paid = Console("/pay 2 " + order.reply.orderno());
    ASSERT_EQ(paid.code, 0) << paid.note;
    EXPECT_FALSE(paid.reply.message().empty());
    // The order matters: the currency update goes out before the completion notice.
    EXPECT_THAT(paid.PushOrder(), ElementsAre(CmdCode::PushUpdateCurrency, CmdCode::PushOrderComplete));
    const auto done = paid.Only<Proto::CmdPushOrderCompleteRspMsg>(CmdCode::PushOrderComplete).ordercompletedata();
    EXPECT_EQ(done.goodsid(), 2);
    EXPECT_EQ(done.orderno(), order.reply.orderno());
    // 360 + 300 = 660 pay coin, and the first-purchase bonus goes to the other balance: 1200 + 300
    // = 1500.
    EXPECT_EQ(done.paycoin(), 660);
    EXPECT_EQ(done.coin(), 1500);
    // The goods are now recorded as paid, so the next purchase of them is no longer the first.
    EXPECT_THAT(Pay().payedgoods(), ElementsAre(2));
    EXPECT_EQ(Pay().firstpaystate(), 1) << "the first payment opens the first-pay reward";

    const auto polled = Query(order.reply.orderno());
    EXPECT_TRUE(polled.complete());
    EXPECT_EQ(polled.ordercompletedata().paycoin(), 660);

    // The same order paid again grants nothing.
    EXPECT_EQ(Console("/pay 2 " + order.reply.orderno()).code, 12);
    // The number was used up by the first payment, so the balance stays, and the query still
    // answers with the completed order.
    EXPECT_EQ(Currency().paycoin(), 660);
    EXPECT_EQ(Query(order.reply.orderno()).ordercompletedata().coin(), 1500);

    // A later purchase of the same goods has the later bonus.
    ASSERT_EQ(Buy(2).code, 0);
    // Again 300 pay coin, 660 + 300, but the bonus is now 30 in place of 300: 1500 + 30.
    EXPECT_EQ(Currency().paycoin(), 960);
    EXPECT_EQ(Currency().coin(), 1530);
}

TEST_F(SandboxPayRulesTest, EachKindOfGoodsGivesWhatItIs) {
    // The month card: 30 days from now, then 30 more from its end.
    ASSERT_NO_FATAL_FAILURE(StartPay());
    ASSERT_EQ(Buy(10002).code, 0);
    // With no card open, the 30 days count from `now`. The second card counts from the first one's
    // end, which makes 60 days from `now`, so no day is lost by buying early.
    EXPECT_EQ(Pay().monthcardexpiretime(), now + 30 * kDayMs);
    EXPECT_EQ(Order(10002).code, 1) << "the first card's offer is gone";
    ASSERT_EQ(Buy(10001).code, 0);
    EXPECT_EQ(Pay().monthcardexpiretime(), now + 60 * kDayMs);
    EXPECT_THAT(Pay().payedgoods(), ElementsAre()) << "a card is not a coin purchase";

    // The pass, then its upgrade: its reward group and ten levels.
    ASSERT_NO_FATAL_FAILURE(StartPay());
    const auto pass = Buy(20001);
    ASSERT_EQ(pass.code, 0);
    EXPECT_EQ(pass.Only<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData).paystate(), 1);
    // The pass is refused at the order already, so no number is given that could be paid.
    EXPECT_EQ(Order(20001).code, 3203);
    const auto upgrade = Buy(20003);
    ASSERT_EQ(upgrade.code, 0);
    const auto pushed = upgrade.Only<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData);
    EXPECT_EQ(pushed.paystate(), 2);
    // The level rises from the start's 3 by ten.
    EXPECT_EQ(pushed.level(), 13);
    EXPECT_EQ(upgrade.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards_size(), 2);
    // 1200 at the start and 300 from the reward group.
    EXPECT_EQ(Currency().coin(), 1500) << "the group's 300 子玉";

    // A money pack: its rewards, counted and pushed, once.
    ASSERT_NO_FATAL_FAILURE(StartPay());
    const auto pack = Buy(30001);
    ASSERT_EQ(pack.code, 0);
    EXPECT_EQ(pack.Only<Proto::CmdPushStorePackRspMsg>(CmdCode::PushStorePack).storepack().buynum(), 1);
    // The pack adds 50000 to the 100 gold at the start. Its one purchase is then used up, so
    // another order is refused.
    EXPECT_EQ(Currency().gold(), 50100);
    EXPECT_EQ(Order(30001).code, 2401);
}

TEST_F(SandboxPayRulesTest, WhatCannotBeBoughtOrPaidIsRefused) {
    struct Case {
        const char* what;
        std::string pay, pass;
        int32_t goods;
        int16_t code;
    };
    // Each row is refused for its own reason. An expiry time of 1000 is long past but still proves
    // that the player once had a card, which rules out the first card. The expiry of 1783000000000
    // lies over 180 days ahead, so no further card can be added.
    const Case cases[] = {
        {"no such goods", R"({})", R"({"battlePassId": 1})", 5, 1},
        {"the first card to a player who had one", R"({"monthCardExpireTime": "1000"})", R"({})", 10002, 1},
        {"a card of 180 days and more", R"({"monthCardExpireTime": "1783000000000"})", R"({})", 10001, 1},
        {"a pass without a season", R"({})", R"({})", 20001, 3202},
        {"the upgrade without the pass", R"({})", R"({"battlePassId": 1})", 20003, 13},
        {"the advanced pass bought", R"({})", R"({"battlePassId": 1, "payState": 2})", 20003, 3203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts afresh, so no pass or card carries over to the next.
        ASSERT_NO_FATAL_FAILURE(StartPay(c.pay, c.pass));
        EXPECT_EQ(Order(c.goods).code, c.code);
    }

    ASSERT_NO_FATAL_FAILURE(StartPay());
    // A real, unpaid order: paying it as other goods must fail on the mismatch and not on an
    // unknown number.
    const std::string orderNo = Order(1).reply.orderno();
    EXPECT_EQ(Console("/pay 1 NO-SUCH-ORDER").code, 1);
    EXPECT_EQ(Console("/pay 2 " + orderNo).code, 1) << "an order for other goods";
    EXPECT_EQ(Console("/pay").code, 1);
    // An unknown command has its own code, 11, apart from the 1 for a pay line that is incomplete
    // or does not fit.
    EXPECT_EQ(Console("/give 10 5").code, 11) << "no other console line is the sandbox's";
    Proto::CmdQueryOrderReqMsg unknown;
    unknown.set_orderno("NO-SUCH-ORDER");
    EXPECT_EQ(Send<Proto::CmdQueryOrderRspMsg>(CmdCode::QueryOrder, unknown).code, 1);
    // None of the failed lines has paid anything.
    EXPECT_EQ(Currency().paycoin(), 360);
}

TEST_F(SandboxPayRulesTest, TheMonthCardsRewardIsTakenOnceAGameDayWhileTheCardIsOpen) {
    ASSERT_NO_FATAL_FAILURE(StartPay(R"({"monthCardExpireTime": "1767398400000"})"));  // open until 2026-01-03
    const auto taken = Send<Proto::CmdTakeMonthCardRewardRspMsg>(CmdCode::TakeMonthCardReward);
    ASSERT_EQ(taken.code, 0) << taken.note;
    EXPECT_EQ(Currency().coin(), 1300);
    EXPECT_EQ(taken.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards(0).rewardnum(), 100);
    // Still the same game day, so the second request is refused as taken.
    EXPECT_EQ(Send<Proto::CmdTakeMonthCardRewardRspMsg>(CmdCode::TakeMonthCardReward).code, 12);

    now = 1767240000000;  // 04:00: the next game day
    EXPECT_EQ(Send<Proto::CmdTakeMonthCardRewardRspMsg>(CmdCode::TakeMonthCardReward).code, 0);
    // The card is closed at the very moment of its expiry. The last reward was taken two days
    // earlier, so the refusal is the card's 13 and not the 12 for a reward already taken.
    now = 1767398400000;  // the card's end
    EXPECT_EQ(Send<Proto::CmdTakeMonthCardRewardRspMsg>(CmdCode::TakeMonthCardReward).code, 13);
    // Two rewards of 100 on top of 1200; the refused requests added nothing.
    EXPECT_EQ(Currency().coin(), 1400);
}

TEST_F(SandboxPayRulesTest, TheConsoleSuggestsTheItemsOfTheTable) {
    ASSERT_NO_FATAL_FAILURE(StartPay());
    Proto::CmdLoadDebugContentDataReqMsg req;
    req.set_contenttype(1);
    const auto items = Send<Proto::CmdLoadDebugContentDataRspMsg>(CmdCode::LoadDebugContentData, req);
    ASSERT_EQ(items.code, 0);
    bool scroll = false;
    // Searches the whole list, so the entry may stand anywhere. Ids are text here, hence the
    // comparison with a string.
    for (const auto& entry : items.reply.contents()) scroll |= entry.id() == "10" && entry.description() == "召唤卷轴";
    EXPECT_TRUE(scroll);
    req.set_contenttype(2);
    // Content type 1 lists the items; type 2 is refused.
    EXPECT_EQ(Send<Proto::CmdLoadDebugContentDataRspMsg>(CmdCode::LoadDebugContentData, req).code, 1);
}

}  // namespace
