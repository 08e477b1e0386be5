// The small windows of the shop: the seven-day window, the first-pay window and the three
// purchase dialogs, pressed where they are drawn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdActivity.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdPay.pb.h"
#include "CmdStore.pb.h"
#include "game/config/ConstStore.h"
#include "game/player/RewardLogic.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreLogic.h"
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIBuyItem.h"
#include "game/shop/UIBuyPack.h"
#include "game/shop/UIFirstPay.h"
#include "game/shop/UISevenDays.h"
#include "tests/game/shop/ShopWindowTestSupport.h"

using namespace game;
using testing::ElementsAre;

namespace {

// Fixture for the window tests. Its helpers fill the data managers through scripted server
// replies, so a test has to load what it needs before it opens a window. The helpers use ASSERT
// macros, which leave just the helper itself; callers wrap them in ASSERT_NO_FATAL_FAILURE so that
// a failed load also ends the test.
class ShopWindowsTest : public shoptest::ShopWindowTest {
protected:
    // StoreLogic::ShowBuyItem opens this dialog in the tests below, not OpenLoaded, so its type is
    // registered before a test body runs.
    ShopWindowsTest() { UIWindowRegistry::Instance().Register<UIBuyItem>(); }
    // The received days are those already claimed; days is how many login days are reached.
    // LoadTrack({1}, 3) therefore leaves days 2 and 3 waiting and days 4 to 7 locked.
    void LoadTrack(std::vector<int32_t> received, int32_t days) {
        Proto::CmdLoadActivityDataRspMsg reply;
        for (int32_t d : received) reply.add_firstloginreceive(d);
        reply.set_firstlogindays(days);
        ASSERT_TRUE(Load(ActivityDataManager::Instance(), CmdCode::LoadActivityData, 0, reply));
    }
    // Loads a single store. An itemId of 0 leaves out the purchase entry, so nothing counts as
    // bought; otherwise bought is the number already taken against the item's limit. Each load
    // replaces the earlier one, which the item dialog's case loop relies on when the count goes
    // from 3 back to 0.
    void LoadStore(int32_t storeId, int32_t pool, int32_t itemId = 0, int32_t bought = 0) {
        Proto::CmdLoadStoreDataRspMsg reply;
        auto* s = reply.add_stores();
        s->set_storeid(storeId);
        s->set_pool(pool);
        if (itemId) {
            auto* b = s->add_buyitems();
            b->set_storeitemid(itemId);
            b->set_num(bought);
        }
        // Pack 1 comes with no purchase count, which reads as 0; the pack dialog test later waits
        // for it to become 1.
        auto* p = reply.add_storepacks();
        p->set_packid(1);
        ASSERT_TRUE(Load(StoreDataManager::Instance(), CmdCode::LoadStoreData, 0, reply));
    }
};

// State 2 is a claimed day, 1 a reached day that waits and 0 a locked one. With day 1 claimed and
// three days reached, the row reads 2, 1, 1 and then four zeros.
TEST_F(ShopWindowsTest, TheSevenDayWindowShowsEachDaysStateAndClaimsAReachedDay) {
    ASSERT_NO_FATAL_FAILURE(LoadTrack({1}, 3));
    auto* window = OpenLoaded<UISevenDays>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    std::vector<int32_t> states;
    std::vector<bool> claimable;
    for (auto* cell : view.days) {
        states.push_back(cell->state->CurrentState());
        claimable.push_back(cell->buttonReceive->GetGameObject().ActiveInHierarchy());
    }
    EXPECT_THAT(states, ElementsAre(2, 1, 1, 0, 0, 0, 0));
    // Only a reached day that waits offers its button; received and locked days show their word.
    EXPECT_THAT(claimable, ElementsAre(false, true, true, false, false, false, false));
    EXPECT_EQ(view.days[6]->cell->data.rewardParam, 1004);  // day 7's reward: the hero

    // The reply has to be scripted before the press that causes the request. Its body is empty, so
    // the window's new state comes from the success code and not from data in the reply.
    server.Expect(CmdCode::ReceiveFirstLoginReward).Reply(0, Proto::CmdReceiveFirstLoginRewardRspMsg());
    ASSERT_TRUE(Press(view.days[1]->buttonReceive));
    ASSERT_TRUE(host.RunUntilIo([&] { return view.days[1]->shownState == 2; }));  // redrawn on the event
    EXPECT_EQ(view.days[1]->state->CurrentState(), 2);
    EXPECT_FALSE(view.days[1]->buttonReceive->GetGameObject().ActiveInHierarchy());
    // Cells are indexed from 0 but days are counted from 1, so pressing days[1] has to send day 2.
    EXPECT_EQ(Sent<Proto::CmdReceiveFirstLoginRewardReqMsg>(CmdCode::ReceiveFirstLoginReward).at(0).day(), 2);
    EXPECT_EQ(server.Count(CmdCode::ReceiveFirstLoginReward), 1);
    ASSERT_TRUE(Press(view.buttonClose));
    EXPECT_FALSE(IsOpen<UISevenDays>());
}

// The view states are 0 for nothing paid, 1 for a reward that waits and 2 for a reward taken. The
// go button belongs to state 0 and the receive button to state 1.
TEST_F(ShopWindowsTest, TheFirstPayWindowFollowsThePaymentStateAndItsButtons) {
    auto* window = OpenLoaded<UIFirstPay>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    auto shown = [](engine::Component* c) { return c->GetGameObject().ActiveInHierarchy(); };
    EXPECT_EQ(view.state->CurrentState(), 0);
    EXPECT_TRUE(shown(view.buttonGo));
    EXPECT_FALSE(shown(view.buttonReceive));
    EXPECT_FALSE(view.rewardPreview->rewardList->Items().empty());  // the bundle of pack 1

    // The payment state is set directly in the manager, which tells nobody, so the event is fired
    // by hand. No frame runs before the checks: the window has to redraw within Fire itself.
    PayDataManager::Instance().firstPayState = ConstStore::FIRST_PAY_NOT_RECEIVE;
    Events::OnPayChanged.Fire();
    EXPECT_EQ(view.state->CurrentState(), 1);
    EXPECT_FALSE(shown(view.buttonGo));

    server.Expect(CmdCode::ReceiveFirstPayReward).Reply(4, Proto::CmdReceiveFirstPayRewardRspMsg());
    ASSERT_TRUE(Press(view.buttonReceive));
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::ReceiveFirstPayReward, 1));
    // The state is 1 before and after a refusal, so checking it too early would prove nothing.
    // Waiting until no call is pending makes sure the refusal has been handled.
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    EXPECT_EQ(view.state->CurrentState(), 1);  // refused: still waiting
    server.Expect(CmdCode::ReceiveFirstPayReward).Reply(0, Proto::CmdReceiveFirstPayRewardRspMsg());
    // The second press also shows that a refusal leaves the button usable for another try.
    ASSERT_TRUE(Press(view.buttonReceive));
    ASSERT_TRUE(host.RunUntilIo([&] { return view.state->CurrentState() == 2; }));
    EXPECT_FALSE(shown(view.buttonReceive));

    // Before any payment the go button leads away to the store.
    window->Close();
    // The payment state lives in the singleton and outlasts the closed window, so it is put back
    // to 0 by hand. From here on the test goes through the new window pointer, as view still
    // refers to the closed one.
    PayDataManager::Instance().firstPayState = 0;
    window = OpenLoaded<UIFirstPay>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Press(window->Ctrl()->buttonGo));
    EXPECT_FALSE(IsOpen<UIFirstPay>());
}

TEST_F(ShopWindowsTest, TheItemDialogOffersWhatThePriceAndTheLimitAllow) {
    // Store 3 sells item 8 (three per refresh, 80 coin each) from pool 31.
    struct Case {
        const char* name;
        int32_t coin;
        int32_t bought;
        // The expected maximum is the smaller of what the coin pays for and what the limit leaves.
        // It is raised to 1 when only the coin is short, but stays 0 when the item is sold out.
        int32_t max;
        // The price text for a count of one: price, slash, coin held. It is wrapped in a red tag
        // when the coin does not reach the price.
        std::string price1;
    };
    // Worked through: 170 coin pays for 170/80 = 2 with three left, so 2. 1000 coin pays for 12,
    // but one of three is bought, so 2. With three bought nothing is left, so 0, however much coin
    // there is.
    const Case cases[] = {
        {"no coin: still 1", 0, 0, 1, "<color=\"red\">80/0</color>"},
        {"coin for 2", 170, 0, 2, "80/170"},
        {"limit below coin", 1000, 1, 2, "80/1000"},
        {"sold out", 1000, 3, 0, "80/1000"},
        {"exactly one", 80, 0, 1, "80/80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(SetCurrencies(c.coin));
        ASSERT_NO_FATAL_FAILURE(LoadStore(3, 31, 8, c.bought));
        StoreLogic::Instance().ShowBuyItem(8);
        // ShowBuyItem is not asked for a window here, so the test waits until the manager reports
        // it loaded and then fetches it. This is done anew in each case because the previous
        // dialog has been closed.
        ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyItem>(); }, 30));
        auto* window = Manager().GetUI<UIBuyItem>();
        auto& view = *window->Ctrl();
        EXPECT_EQ(UIBuyItem::MaxCount(), c.max);
        // The count starts at 1 in each case, even when sold out and MaxCount is 0; the price text
        // is therefore always that of one item.
        EXPECT_EQ(view.inputCount->Number(), 1);
        EXPECT_EQ(view.textPrice->Text(), c.price1);
        EXPECT_TRUE(shopview::Shown(view.textLimit));
        // OK sends the count shown, never more than is left: a sold-out item sends nothing.
        const bool buys = c.max > 0 && c.coin >= 80;
        if (buys) server.Expect(CmdCode::BuyStoreItem).Reply(0, Proto::CmdBuyStoreItemRspMsg());
        // The server counts requests over the whole loop, so each case compares with the count
        // before its own press. The third case, for example, starts from 1 and has to reach 2.
        const int before = server.Count(CmdCode::BuyStoreItem);
        ASSERT_TRUE(driver.Press(view.buttonOK->GetGameObject()));
        if (c.max == 0) {
            // A request that must not come cannot be waited for. A few frames are run instead, to
            // give a wrong one the chance to show up.
            host.RunFrames(3);
            EXPECT_TRUE(IsOpen<UIBuyItem>());
            EXPECT_EQ(server.Count(CmdCode::BuyStoreItem), before);
            window->Close();
        } else if (buys) {
            ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyStoreItem, before + 1));
            // The reply has to be handled before the next case reloads the store; a late one could
            // add this purchase to the next case's bought count.
            ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
        } else {
            // The one offered cannot be paid: OK names the shortage and the dialog stays.
            host.RunFrames(2);
            EXPECT_TRUE(IsOpen<UIBuyItem>());
            EXPECT_THAT(ShownErrors(), ElementsAre("801"));
            window->Close();
        }
        host.RunFrames(2);
    }
}

// An unlimited item is bounded by coin alone: 1000 coin at 20 each gives 50. The max button, the
// add button and typed input all have to respect that bound.
TEST_F(ShopWindowsTest, TheItemDialogBuysTheChosenCountWithinWhatThePriceAllows) {
    ASSERT_NO_FATAL_FAILURE(SetCurrencies(1000));
    ASSERT_NO_FATAL_FAILURE(LoadStore(3, 31));
    StoreLogic::Instance().ShowBuyItem(9);  // 10000 gold for 20 coin each, unlimited
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyItem>(); }, 30));
    auto& view = *Manager().GetUI<UIBuyItem>()->Ctrl();
    EXPECT_FALSE(shopview::Shown(view.textLimit));
    ASSERT_TRUE(Press(view.buttonMax));
    EXPECT_EQ(view.inputCount->Number(), 50);
    EXPECT_EQ(view.textPrice->Text(), "1000/1000");
    ASSERT_TRUE(Press(view.inputCount->buttonAdd.Get()));
    EXPECT_EQ(view.inputCount->Number(), 50) << "no more than the coin pays for";
    // Typed input is clamped and not refused: 70 becomes 50, and the price follows the clamped
    // count, 50 * 20 = 1000.
    ASSERT_NO_FATAL_FAILURE(TypeInto(view.inputCount->textInputNum.Get(), "70"));
    EXPECT_EQ(view.inputCount->Number(), 50);
    EXPECT_EQ(view.textPrice->Text(), "1000/1000");

    server.Expect(CmdCode::BuyStoreItem).Reply(0, Proto::CmdBuyStoreItemRspMsg());
    ASSERT_NO_FATAL_FAILURE(TypeInto(view.inputCount->textInputNum.Get(), "7"));
    EXPECT_EQ(view.inputCount->Number(), 7);
    ASSERT_TRUE(Press(view.buttonOK));
    // Checked before the request is awaited: with enough coin, OK closes the dialog without
    // waiting for the purchase to be answered.
    EXPECT_FALSE(IsOpen<UIBuyItem>());
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyStoreItem, 1));
    auto sent = Sent<Proto::CmdBuyStoreItemReqMsg>(CmdCode::BuyStoreItem).at(0);
    EXPECT_EQ(sent.storeitemid(), 9);
    EXPECT_EQ(sent.num(), 7);
}

// The held text depends on the hero's entry in the store of heroes: no entry picks message 411, an
// entry fills message 412.
TEST_F(ShopWindowsTest, TheHeroItemTellsHowManyAreHeld) {
    // Replaces the item table with a single row, item 50, whose reward is hero 1004 under reward
    // type 7. The text has to be in place before PropStoreItem::Load reads it.
    texts.Put("PropStoreItem.txt",
              "id|store|pool|rewardType|rewardParam|rewardNum|maxNum|costNum\r\n"
              "50|1|11|7|1004|1|0|100\r\n");
    ASSERT_TRUE(Run(PropStoreItem::Load()));
    messages->texts[411] = "未拥有";
    messages->texts[412] = "已拥有{0}";
    // Here -1 stands for a hero with no entry at all, which differs from an entry of 0. An entry
    // of 2 has to give the number 2 in the text.
    for (auto [constellation, text] : {std::pair<int, const char*>{-1, "未拥有"}, {2, "已拥有2"}}) {
        heroStore->constellationByHeroId.clear();
        if (constellation >= 0) heroStore->constellationByHeroId[1004] = constellation;
        StoreLogic::Instance().ShowBuyItem(50);
        ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyItem>(); }, 30));
        auto* window = Manager().GetUI<UIBuyItem>();
        EXPECT_EQ(window->Ctrl()->textHasNum->Text(), text);
        window->Close();
    }
}

// One dialog takes three ways out, chosen by the pack's price: coin goes through the shortage
// check, money sends OrderPay and a free pack sends BuyStorePack. The order of the three parts
// does not matter to the coin, which stays at 50.
TEST_F(ShopWindowsTest, ThePackDialogPaysMoneyPacksAndBuysTheOthers) {
    Proto::CmdLoadPayDataRspMsg pay;
    pay.set_payopen(true);
    ASSERT_TRUE(Load(PayDataManager::Instance(), CmdCode::LoadPayData, 0, pay));
    ASSERT_NO_FATAL_FAILURE(SetCurrencies(50));
    ASSERT_NO_FATAL_FAILURE(LoadStore(3, 31));
    // Only packId is filled in for each part, so the prices and texts checked below have to come
    // from the pack table.
    StorePack pack;

    // Pack 2: 60 coin, held 50: the shortage keeps the dialog open.
    pack.packId = 2;
    auto* window = OpenLoaded<UIBuyPack>(std::make_shared<UIBuyPackParam>(pack));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ctrl()->textPrice->Text(), "<color=\"red\">60/50</color>");
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    EXPECT_TRUE(IsOpen<UIBuyPack>());
    EXPECT_THAT(ShownErrors(), ElementsAre("801"));
    ASSERT_TRUE(Press(window->Ctrl()->buttonClose2));
    EXPECT_FALSE(IsOpen<UIBuyPack>());

    // Pack 3: money, goods 30001 for ¥12.
    server.Expect(CmdCode::OrderPay).Reply(0, Proto::CmdOrderPayRspMsg());
    pack.packId = 3;
    window = OpenLoaded<UIBuyPack>(std::make_shared<UIBuyPackParam>(pack));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ctrl()->textPrice->Text(), "¥12");
    // A money price carries its own sign, so the currency icon is hidden.
    EXPECT_FALSE(shopview::Shown(window->Ctrl()->imageCostIcon));
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    EXPECT_FALSE(IsOpen<UIBuyPack>());
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::OrderPay, 1));
    // The order names the goods id from the table, 30001, and not the pack id 3.
    EXPECT_EQ(Sent<Proto::CmdOrderPayReqMsg>(CmdCode::OrderPay).at(0).goodsid(), 30001);

    // Pack 1: free.
    server.Expect(CmdCode::BuyStorePack).Reply(0, Proto::CmdBuyStorePackRspMsg());
    pack.packId = 1;
    window = OpenLoaded<UIBuyPack>(std::make_shared<UIBuyPackParam>(pack));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ctrl()->textPrice->Text(), "免费");
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyStorePack, 1));
    // The reply has an empty body, so the client itself counts the purchase after success. Pack 1
    // is the one pack LoadStore puts into the data, so its count can be followed here.
    ASSERT_TRUE(host.RunUntilIo([&] { return StoreDataManager::Instance().FindStorePack(1)->buyNum == 1; }));
}

// A refused ticket purchase brings no ticket popup: the next reward popup, whatever brings
// it, is shown and not swallowed.
TEST_F(ShopWindowsTest, ARefusedTicketPurchaseLeavesTheNextRewardPopupShown) {
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 3)}));
    ASSERT_NO_FATAL_FAILURE(SetCurrencies(2000));
    ASSERT_NO_FATAL_FAILURE(LoadStore(3, 31));
    int draws = 0;
    // The parameters are the ticket's item id, the number the draw needs and the callback that
    // runs the draw; draws counts how often that callback runs.
    auto* window = OpenLoaded<UIBuyDrawItem>(std::make_shared<UIBuyDrawItemParam>(10, 10, [&] { ++draws; }));
    ASSERT_NE(window, nullptr);
    server.Expect(CmdCode::BuyStoreItem).ReplyWithoutBody(5);
    ASSERT_TRUE(driver.Press(window->Ctrl()->buttonOK->GetGameObject()));
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyStoreItem, 1));
    // The refusal has to be handled before the reward is pushed; otherwise the push would be
    // tested while the purchase is still open.
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    host.RunFrames(2);
    EXPECT_EQ(draws, 0);

    Proto::CmdPushRewardRspMsg mail;
    auto* reward = mail.add_rewards();
    reward->set_rewardtype(3);
    reward->set_rewardparam(1);
    reward->set_rewardnum(50);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushReward, mail));
    // A successful purchase leaves suppressReward set, as the next test checks. Had the refusal
    // left it set too, this reward would be missing from the queue.
    EXPECT_EQ(RewardLogic::Instance().uiQueue.size(), 1u);
}

// Three offers in a row share the draws counter and the request count. Only the first may raise
// them, so both still have to be 1 at the end.
TEST_F(ShopWindowsTest, TheTicketOfferBuysWhatIsMissingAndThenRunsTheDraw) {
    // Store 3 sells ticket 10 for 150 coin each.
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 3)}));
    ASSERT_NO_FATAL_FAILURE(SetCurrencies(2000));
    ASSERT_NO_FATAL_FAILURE(LoadStore(3, 31));
    int draws = 0;
    auto* window = OpenLoaded<UIBuyDrawItem>(std::make_shared<UIBuyDrawItemParam>(10, 10, [&] { ++draws; }));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->storeItemId, 6);
    // Ten tickets are needed and three are held, so 7 are missing, and 7 * 150 = 1050 coin. Store
    // item 6 is the entry that sells them.
    EXPECT_EQ(window->needItemNum, 7);
    EXPECT_EQ(window->totalPrice, 1050);
    EXPECT_EQ(window->Ctrl()->state->CurrentState(), 1);
    EXPECT_EQ(window->Ctrl()->textTip->Text(), "t901(1050,7,召唤卷轴)");
    EXPECT_TRUE(window->Ctrl()->buyItemCell->GetGameObject().ActiveInHierarchy());
    // In this look the item cell shows the tickets already held, 3, beside the cost of the missing
    // ones.
    EXPECT_EQ(window->Ctrl()->buyItemCell->data.rewardNum, 3);
    EXPECT_EQ(window->Ctrl()->costItemCell->textNum->Text(), "1050");

    server.Expect(CmdCode::BuyStoreItem).Reply(0, Proto::CmdBuyStoreItemRspMsg());
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    EXPECT_FALSE(IsOpen<UIBuyDrawItem>());
    // The dialog closes at the press, but the draw has to wait for the purchase to succeed, so the
    // callback is awaited separately.
    ASSERT_TRUE(host.RunUntilIo([&] { return draws == 1; }));
    // The flag keeps back the popup for the bought tickets, so that it does not come up over the
    // draw.
    EXPECT_TRUE(RewardLogic::Instance().suppressReward);
    EXPECT_EQ(Sent<Proto::CmdBuyStoreItemReqMsg>(CmdCode::BuyStoreItem).at(0).num(), 7);

    // Holding none: the full need in the cost-only look; cancel runs nothing.
    ASSERT_NO_FATAL_FAILURE(SetItems({}));
    window = OpenLoaded<UIBuyDrawItem>(std::make_shared<UIBuyDrawItemParam>(10, 10, [&] { ++draws; }));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ctrl()->state->CurrentState(), 0);
    EXPECT_FALSE(window->Ctrl()->buyItemCell->GetGameObject().ActiveInHierarchy());
    // With none held the whole need is bought, 10 * 150 = 1500, and the cost appears in the second
    // cost cell. The 2000 coin still covers it, so cancel is the only reason nothing is bought.
    EXPECT_EQ(window->Ctrl()->costItemCell2->textNum->Text(), "1500");
    EXPECT_EQ(window->totalPrice, 1500);
    ASSERT_TRUE(Press(window->Ctrl()->buttonCancel));
    host.RunFrames(3);
    EXPECT_EQ(draws, 1);

    // Short of coin: the shortage error and no draw.
    ASSERT_NO_FATAL_FAILURE(SetCurrencies(100));
    window = OpenLoaded<UIBuyDrawItem>(std::make_shared<UIBuyDrawItemParam>(10, 1, [&] { ++draws; }));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    // One ticket costs 150 and 100 is held. Unlike the item and pack dialogs, this one closes on a
    // shortage.
    EXPECT_FALSE(IsOpen<UIBuyDrawItem>());
    EXPECT_THAT(ShownErrors(), ElementsAre("801"));
    host.RunFrames(3);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(server.Count(CmdCode::BuyStoreItem), 1);
}

}  // namespace
