// The battle-pass windows: the pass window's level, track, tasks, milestone and level-up, the
// pass purchase and the level purchase.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdBattlePass.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdPay.pb.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/BattlePassLogic.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/UIBattlePass.h"
#include "tests/game/shop/ShopWindowTestSupport.h"

using namespace game;
using testing::ElementsAre;
using shoptest::PassTaskData;

namespace {

// Data goes in before a window opens: Load feeds server replies into the data-manager singletons,
// OpenLoaded then opens the window, and the test reads its view through Ctrl(). Replies to a
// window's own requests are set with server.Expect before the press that sends them, and Sent
// reads back what went out. The singletons are shared by the windows of one test, so a second load
// changes what the next window shows.
class UIBattlePassTest : public shoptest::ShopWindowTest {
protected:
    // The level dialog's tip is compared with this template filled in: level 12 with 3 levels
    // proposed reads "升至15级".
    UIBattlePassTest() { messages->texts[3202] = "升至{0}级"; }
    // receive and receivePay are the levels up to which the free and the paid rewards were taken,
    // so 2 and 0 leave level 3's free reward and level 1's paid one waiting. payState is 0 without
    // a pass, 1 with the pass and 2 with the advanced one.
    void LoadPass(int32_t level, int32_t exp, int32_t receive, int32_t receivePay, int32_t payState,
                  std::vector<Proto::BattlePassTaskData> tasks = {}) {
        Proto::CmdLoadBattlePassDataRspMsg reply;
        reply.set_battlepassid(1);
        reply.set_level(level);
        reply.set_exp(exp);
        reply.set_receivelevel(receive);
        reply.set_receivelevelpay(receivePay);
        reply.set_paystate(payState);
        for (auto& t : tasks) *reply.add_tasks() = t;
        ASSERT_TRUE(Load(BattlePassDataManager::Instance(), CmdCode::LoadBattlePassData, 0, reply));
    }
    // Only the coin is set; the message's other currencies stay at their defaults.
    void SetCoin(int32_t coin) {
        Proto::CmdLoadCurrencyDataRspMsg reply;
        reply.set_coin(coin);
        ASSERT_TRUE(Load(CurrencyDataManager::Instance(), CmdCode::LoadCurrencyData, 0, reply));
    }
};

// Task 1 has reached its target and was claimed (third argument 1); tasks 2 and 3 have reached
// theirs and are still unclaimed. The order of the list and the buttons checked below rest on that
// difference.
TEST_F(UIBattlePassTest, ThePassWindowShowsLevelTrackAndTheDailyTasksReachedFirst) {
    // Tasks: 1 daily (target 1), 2 daily (60), 3 weekly (5), 4 period (20).
    LoadPass(3, 120, 2, 0, 1, {PassTaskData(1, 1, 1), PassTaskData(2, 60), PassTaskData(3, 5)});
    auto* window = OpenLoaded<UIBattlePass>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    EXPECT_EQ(view.textLevel->Text(), "3");
    // 120 of the 400 exp for the next level fills the bar to 120 / 400 = 0.3.
    EXPECT_EQ(view.textProgress->Text(), "120/400");
    EXPECT_FLOAT_EQ(view.imageProgress->FillAmount(), 0.3f);
    // With pay state 1 the advanced pass can still be bought, so the activate button stays; the
    // check button takes its place at state 2.
    EXPECT_TRUE(view.buttonActivate->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view.buttonCheck->GetGameObject().ActiveSelf());
    auto* track = view.battlePassRewardGridView;
    EXPECT_GT(track->ItemCount(), 5);
    // Rows count from 0, so row 0 is level 1. Its paid reward is untaken, and that holds the start
    // there although the free rewards are taken through level 2.
    EXPECT_EQ(UIBattlePass::StartRow(), 0) << "the paid track waits from level 1";

    // Level 3's free reward waits, level 2's is received, level 4's is ahead; paid of 1 waits.
    // The track opens on its first row; the later levels are scrolled to.
    auto level = [&](int32_t n) {
        // Level n sits at row n - 1. The jump must come before the lookup, because a row out of
        // view may have no cell, and the lambda then returns null.
        track->JumpTo(n - 1, Alignment::Upper);
        auto* cell = CellAt<BattlePassRewardCell>(track, n - 1);
        return cell ? cell->rewardInfo : nullptr;
    };
    ASSERT_NE(CellAt<BattlePassRewardCell>(track, 0), nullptr);
    auto* level2 = level(2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->textLevel->Text(), "2");
    // Icon states: 1 is not reached, 2 is reached and unclaimed, 3 is received. Level 2 shows 3 on
    // the free side (taken through 2) and 2 on the paid side (taken through 0).
    EXPECT_EQ(level2->rewardIconNormal->shownState, 3);
    EXPECT_EQ(level2->rewardIconPay1->shownState, 2);
    EXPECT_FALSE(level2->rewardIconPay2->GetGameObject().ActiveSelf()) << "one paid reward";
    EXPECT_EQ(level(3)->rewardIconNormal->shownState, 2);
    EXPECT_EQ(level(4)->rewardIconNormal->shownState, 1);
    // Level 5 has two paid rewards, so the second paid icon that level 2 hides is shown here.
    EXPECT_TRUE(level(5)->rewardIconPay2->GetGameObject().ActiveSelf());

    std::vector<int32_t> ids;
    for (const auto& t : window->taskList) ids.push_back(t.taskId);
    // The list opens on the daily group, so weekly task 3 is absent, and claimable task 2 goes
    // ahead of claimed task 1 in spite of its higher id.
    EXPECT_THAT(ids, ElementsAre(2, 1)) << "reached before claimed";
    ASSERT_NO_FATAL_FAILURE(PressTab(view.tabGroup, 1));
    EXPECT_EQ(view.tabState->CurrentState(), 1);
    auto* cell = CellAt<BattlePassTaskCell>(view.battlePassTaskGridView, 0);
    ASSERT_NE(cell, nullptr);
    // The first row is task 2, at its target and unclaimed, which is also why the complete-all
    // button is up.
    EXPECT_EQ(cell->shownState, 1);
    EXPECT_EQ(cell->textProgress->Text(), "60/60");
    EXPECT_EQ(cell->textCond->Text(), "消耗60点体力");
    EXPECT_TRUE(view.buttonCompleteAll->GetGameObject().ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(PressTab(view.taskGroup, 1));  // weekly
    ids.clear();
    for (const auto& t : window->taskList) ids.push_back(t.taskId);
    EXPECT_THAT(ids, ElementsAre(3));

    // The reply's level-up flag is what makes the window play the level-up; it is set up before
    // the press that sends the claim.
    Proto::CmdCompleteBattlePassTaskRspMsg up;
    up.set_levelup(true);
    server.Expect(CmdCode::CompleteBattlePassTask).Reply(0, up);
    ASSERT_TRUE(Press(CellAt<BattlePassTaskCell>(view.battlePassTaskGridView, 0)->buttonReceive));
    // The level-up plays only after the reply is in, so once this wait ends the request is on
    // record for the check that follows.
    ASSERT_TRUE(host.RunUntilIo([&] { return window->levelUpsPlayed == 1; }));
    EXPECT_EQ(Sent<Proto::CmdCompleteBattlePassTaskReqMsg>(CmdCode::CompleteBattlePassTask).at(0).taskid(), 3);
}

TEST_F(UIBattlePassTest, AtTheTopLevelTheBarIsFullAndTheMilestoneNeverPassesFifty) {
    LoadPass(50, 0, 50, 50, 2);
    auto* window = OpenLoaded<UIBattlePass>();
    ASSERT_NE(window, nullptr);
    // Level 50 has no next level to count towards: a fixed text replaces the exp figures, and the
    // bar is full although exp is 0.
    EXPECT_EQ(window->Ctrl()->textProgress->Text(), "本期通行证等级已达上限");
    EXPECT_FLOAT_EQ(window->Ctrl()->imageProgress->FillAmount(), 1.0f);
    EXPECT_TRUE(window->Ctrl()->buttonCheck->GetGameObject().ActiveSelf());
    // The milestone is a multiple of 5 that steps up at row 2 and again at row 7: 1.5 still gives
    // 5, 2 gives 10 and 7 gives 15. Rows off either end are held to the range, 60 to 50 and -5 to
    // 5.
    const std::pair<float, int32_t> rows[] = {{0, 5}, {1.5f, 5}, {2, 10}, {7, 15}, {42, 50}, {60, 50}, {-5, 5}};
    for (auto [r, level] : rows) EXPECT_EQ(UIBattlePass::MilestoneLevel(r), level) << r;
}

TEST_F(UIBattlePassTest, TheLevelDialogProposesTheNextMilestoneWithinCoinAndTop) {
    struct Case {
        int32_t level, coin;
        int32_t max, proposed;
        bool red;
    };
    // The proposal runs to the next multiple of 5: 12 to 15 is 3, 47 to 50 is 3, and 45, already a
    // multiple, goes a full 5. The maximum is what is left to 50, so 38 from level 12. With 100
    // coin, less than one level costs, both fall to 1 and the price turns red.
    const Case cases[] = {
        {47, 100000, 3, 3, false},
        {45, 100000, 5, 5, false},
        {12, 100000, 38, 3, false},
        {12, 100, 1, 1, true},
        {50, 100000, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LoadPass(c.level, 0, 0, 0, 0);
        ASSERT_NO_FATAL_FAILURE(SetCoin(c.coin));
        auto* window = OpenLoaded<UIBuyBattlePassLevel>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(UIBuyBattlePassLevel::MaxLevels(), c.max);
        // The shared count field shows at least 1.
        EXPECT_EQ(window->Ctrl()->inputCount->Number(), std::max(c.proposed, 1));
        EXPECT_EQ(window->Ctrl()->textPrice->Text().find("red") != std::string::npos, c.red);
        // The tip follows the proposal, not the count field: at level 50 the field shows 1 while
        // the tip stays at 50.
        EXPECT_EQ(window->Ctrl()->textTips->Text(), "升至" + std::to_string(c.level + c.proposed) + "级");
        if (c.level == 50) {
            ASSERT_TRUE(Press(window->Ctrl()->buttonOK));  // nothing to buy at the top
            // Two frames give a request time to go out, so the zero count means that none was
            // sent.
            host.RunFrames(2);
            EXPECT_EQ(server.Count(CmdCode::BuyBattlePassLevel), 0);
        }
        // The dialog is closed and a frame run so that the next case opens it afresh with its own
        // level and coin.
        window->Close();
        host.RunFrames(1);
    }
}

TEST_F(UIBattlePassTest, TheLevelDialogBuysOrKeepsOpenOnAShortage) {
    // Below one level's price the dialog still offers 1: OK names the shortage and stays.
    LoadPass(12, 0, 0, 0, 0);
    ASSERT_NO_FATAL_FAILURE(SetCoin(100));
    auto* window = OpenLoaded<UIBuyBattlePassLevel>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ctrl()->inputCount->Number(), 1);
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    EXPECT_TRUE(IsOpen<UIBuyBattlePassLevel>());
    // 801 is the coin shortage error.
    EXPECT_THAT(ShownErrors(), ElementsAre("801"));
    ASSERT_TRUE(Press(window->Ctrl()->buttonClose));

    // 400 coin: the count stops at what it pays for, and OK buys that.
    ASSERT_NO_FATAL_FAILURE(SetCoin(400));
    window = OpenLoaded<UIBuyBattlePassLevel>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Press(window->Ctrl()->inputCount->buttonAdd.Get()));
    // The milestone from level 12 would be 3 levels, but they cost 450. The count is held to 2,
    // and neither the add button nor the max button gets past it.
    EXPECT_EQ(window->Ctrl()->inputCount->Number(), 2) << "450 would be more than the 400 held";
    ASSERT_TRUE(Press(window->Ctrl()->buttonMax));
    EXPECT_EQ(window->Ctrl()->inputCount->Number(), 2);
    server.Expect(CmdCode::BuyBattlePassLevel).Reply(0, Proto::CmdBuyBattlePassLevelRspMsg());
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    EXPECT_FALSE(IsOpen<UIBuyBattlePassLevel>());
    // The request is waited for before Sent(...).at(0) reads it; the dialog has closed by then.
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyBattlePassLevel, 1));
    EXPECT_EQ(Sent<Proto::CmdBuyBattlePassLevelReqMsg>(CmdCode::BuyBattlePassLevel).at(0).level(), 2);
}

TEST_F(UIBattlePassTest, ThePurchaseWindowPaysEachPassAndFollowsThePush) {
    Proto::CmdLoadPayDataRspMsg pay;
    pay.set_payopen(true);
    // Payment is switched on in the pay data before the window opens and its buy buttons are
    // pressed.
    ASSERT_TRUE(Load(PayDataManager::Instance(), CmdCode::LoadPayData, 0, pay));
    LoadPass(3, 0, 0, 0, 0);
    auto* window = OpenLoaded<UIBattlePassBuy>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    host.RunFrames(3);  // the intro shows the offers
    EXPECT_TRUE(view.uiObj->ActiveSelf());
    EXPECT_FALSE(view.rewardPreview->rewardList->Items().empty()) << "every paid reward of the season";

    Proto::CmdOrderPayRspMsg order;
    order.set_orderno("BP-1");
    // One reply serves the three orders: pass, advanced pass and upgrade. Their order number is
    // the same, so the orders are told apart by goods id.
    server.Expect(CmdCode::OrderPay).Times(3).Reply(0, order);
    // Not bought: the pass and the advanced pass are offered.
    EXPECT_FALSE(view.buttonBuyAdv2->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(view.buttonBuyNormal));
    ASSERT_TRUE(Press(view.buttonBuyAdv));
    // A charge needs the order number from the reply, so two charges mean that both orders were
    // answered.
    ASSERT_TRUE(host.RunUntilIo([&] { return publisher->charges.size() == 2; }));
    // The pass bought (push 3201): the upgrade is offered in place of the advanced pass.
    Proto::CmdPushUpdateBattlePassDataRspMsg push;
    push.set_battlepassid(1);
    push.set_level(3);
    push.set_paystate(1);
    // No request leads to this push; the open window has to follow it by itself, and the view
    // reference stays in use across it.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateBattlePassData, push));
    EXPECT_EQ(view.payState->CurrentState(), 1);
    EXPECT_FALSE(view.buttonBuyNormal->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(view.buttonBuyAdv2));
    ASSERT_TRUE(host.RunUntilIo([&] { return publisher->charges.size() == 3; }));
    std::vector<int32_t> goods;
    for (const auto& m : Sent<Proto::CmdOrderPayReqMsg>(CmdCode::OrderPay)) goods.push_back(m.goodsid());
    // Goods ids come in the order of the presses: 20001 the pass, 20002 the advanced pass, 20003
    // the upgrade from one to the other.
    EXPECT_THAT(goods, ElementsAre(20001, 20002, 20003));

    // The same message is sent again with only the pay state changed. At 2 nothing is left to buy,
    // so the upgrade button goes too.
    push.set_paystate(2);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateBattlePassData, push));
    EXPECT_EQ(view.payState->CurrentState(), 2);
    EXPECT_FALSE(view.buttonBuyAdv2->GetGameObject().ActiveSelf());
}

}  // namespace
