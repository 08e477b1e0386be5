// The store window: exchange stores with their sold-out items and countdowns, the month-card
// looks, the packs and the pay-coin goods, and the jumps into it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPay.pb.h"
#include "CmdStore.pb.h"
#include "game/config/ConstStore.h"
#include "game/core/TimeUtils.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/UIBuyItem.h"
#include "game/shop/UIBuyPack.h"
#include "game/shop/UIStore.h"
#include "game/ui/JumpUILogic.h"
#include "tests/game/shop/ShopWindowTestSupport.h"

using namespace game;
using testing::ElementsAre;

namespace {

// Drives the store window against a scripted server, clock and message table: each test loads
// store and pay data, opens the window, presses tabs or cells, then reads the texts, covers and
// lists the player would see. Both loads come before the window opens, so it starts from complete
// data. The fixture fixes the clock and the last refresh time, which makes the countdowns and day
// counts below exact. Data changed while the window is open reaches it through an event or a
// manager update, and the tests check what is redrawn and what keeps its place.
constexpr int64_t DAY = 86'400'000;

class UIStoreTest : public shoptest::ShopWindowTest {
protected:
    // The members now and refreshed have initialisers in the class, so they are set before this
    // body runs and the clock can use now here. The texts are the entries the assertions spell
    // out; {0} takes the number or the nested time text. The three windows are registered because
    // the tests open the store and, from it, the item and pack dialogs.
    UIStoreTest() {
        host.SetTimeZone("UTC");
        host.Clock().SetUtcMs(now);
        messages->texts[2401] = "刷新{0}";
        messages->texts[3] = "{0}小时";
        messages->texts[11] = "{0}天";
        messages->texts[2402] = "剩余{0}";
        messages->texts[2405] = "需要月卡";
        messages->texts[2706] = "{0}天";
        messages->texts[2707] = "已过期";
        UIWindowRegistry::Instance().Register<UIBuyItem>();
        UIWindowRegistry::Instance().Register<UIBuyPack>();
        UIWindowRegistry::Instance().Register<UIStore>();
    }
    // Answers the store load with three exchange stores, each with its own pool, plus the given
    // packs as pairs of pack id and number bought. The ASSERT leaves only this helper when it
    // fails, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void LoadStores(std::vector<std::pair<int32_t, int32_t>> packs, int32_t item8Bought = 0) {
        Proto::CmdLoadStoreDataRspMsg reply;
        for (auto [id, pool] : {std::pair{1, 11}, std::pair{2, 21}, std::pair{3, 31}}) {
            auto* s = reply.add_stores();
            s->set_storeid(id);
            s->set_pool(pool);
            s->set_lastrefreshtime(refreshed);
            // Item 8 belongs to store 3. Its purchase record is sent even when the count is 0, so
            // the default also covers a record with nothing bought.
            if (id == 3) {
                auto* b = s->add_buyitems();
                b->set_storeitemid(8);
                b->set_num(item8Bought);
            }
        }
        for (auto [id, bought] : packs) {
            auto* p = reply.add_storepacks();
            p->set_packid(id);
            p->set_buynum(bought);
            p->set_lastrefreshtime(refreshed);
        }
        ASSERT_TRUE(Load(StoreDataManager::Instance(), CmdCode::LoadStoreData, 0, reply));
    }
    // An end time of 0 stands for a card never bought, and payed lists the goods whose
    // first-purchase bonus is gone. With lastTake left at 0, a running card shows its take button.
    void LoadPay(int64_t monthCardEnd, std::vector<int32_t> payed = {}, int64_t lastTake = 0) {
        Proto::CmdLoadPayDataRspMsg reply;
        reply.set_monthcardexpiretime(monthCardEnd);
        reply.set_lasttakemonthcardrewardtime(lastTake);
        reply.set_payopen(true);
        for (int32_t g : payed) reply.add_payedgoods(g);
        ASSERT_TRUE(Load(PayDataManager::Instance(), CmdCode::LoadPayData, 0, reply));
    }

    // Noon on December 26th against a last refresh at 04:00 on December 1st. The next monthly
    // refresh is January 1st at 04:00: five days to noon on the 31st plus 16 hours.
    const int64_t now = coretest::Utc(2026, 12, 26, 12);
    const int64_t refreshed = coretest::Utc(2026, 12, 1, 4);
};

TEST_F(UIStoreTest, ExchangeStoresShowTheirPoolAndASoldOutItemShowsItsCountdownAndRefusesTheDialog) {
    ASSERT_NO_FATAL_FAILURE(LoadStores({}, 3));
    LoadPay(0);
    auto* window = OpenLoaded<UIStore>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    EXPECT_EQ(window->storeId, 1);
    EXPECT_EQ(view.storeItemList->ItemCount(), 2);  // pool 11: items 1 and 2
    EXPECT_FALSE(view.refreshTimeObj->ActiveSelf()) << "store 1 never refreshes";

    // Tabs count from 0 while store ids count from 1, so tab 2 selects store 3.
    ASSERT_NO_FATAL_FAILURE(PressTab(view.tabExchangeGroup, 2));
    EXPECT_EQ(window->storeId, 3);
    EXPECT_TRUE(view.refreshTimeObj->ActiveSelf());
    // The clock moves on while the window opens, so slightly less than 5 days 16 hours is left and
    // the hours round down to 15.
    EXPECT_EQ(view.textRefreshTime->Text(), "刷新5天15小时") << "just under 5 days 16 hours to 04:00 on January 1st";
    ASSERT_EQ(view.storeItemList->ItemCount(), 4);
    // Item 8 (three per refresh, three bought) is sold out: it sorts last with its cover.
    EXPECT_EQ(window->storeItems.back().storeItemId, 8);
    auto* soldOut = CellAt<StoreItemCell>(view.storeItemList, 3);
    ASSERT_NE(soldOut, nullptr);
    EXPECT_TRUE(soldOut->cover->ActiveSelf());
    // A sold-out cell has no remaining number to show, so the same text field carries the
    // countdown, word for word the one in the window's header.
    EXPECT_EQ(soldOut->textRemainNum->Text(), view.textRefreshTime->Text());
    EXPECT_EQ(CellAt<StoreItemCell>(view.storeItemList, 0)->textRemainNum->Text(), "剩余10") << "item 6: 10 per refresh";
    EXPECT_FALSE(CellAt<StoreItemCell>(view.storeItemList, 2)->remainNumObject->ActiveSelf()) << "item 9 is unlimited";

    // The press does reach the sold-out cell, but it ends in message 2401 instead of the buy
    // dialog.
    ASSERT_TRUE(Press(soldOut));
    EXPECT_THAT(ShownErrors(), ElementsAre("2401"));
    EXPECT_FALSE(IsOpen<UIBuyItem>());
    // An item still in stock goes the other way: the press leaves it in StoreLogic as the chosen
    // item and opens the dialog. Loading takes some frames, so the test waits for it before
    // looking.
    ASSERT_TRUE(Press(CellAt<StoreItemCell>(view.storeItemList, 0)));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyItem>(); }, 30));
    EXPECT_EQ(StoreLogic::Instance().storeItemData.storeItemId, 6);
}

// The look follows from the card's end time alone: 0 gives look 0, a past time 1, an end within
// the current day 2 and a distant one 3. Looks 0 and 1 share the expired text, so only the
// first-purchase tag and the button tell them apart.
TEST_F(UIStoreTest, TheMonthCardPanelHasFourLooks) {
    ASSERT_NO_FATAL_FAILURE(LoadStores({}));
    // What each look offers: buy first, buy again, renew and take, take only.
    struct Case {
        const char* name;
        int64_t end;
        int32_t look;
        std::string tip;
        bool buyFirst, buy, renew, take;
    };
    // The last two rows pin down how days are counted. One hour left gives 0, so the count does
    // not round up; 200 days from 04:00 seen at noon is only 199 days 16 hours, yet it gives 200,
    // so it does not round down either.
    const Case cases[] = {
        {"never bought", 0, 0, "已过期", true, false, false, false},
        {"ended", now - DAY, 1, "已过期", false, true, false, false},
        {"ends later today", now + 3'600'000, 2, "0天", false, false, true, true},
        {"200 days", coretest::Utc(2026, 12, 26, 4) + 200 * DAY, 3, "200天", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pay data is loaded again for each row while the window is closed, so each look comes
        // from a fresh opening and not from a redraw.
        LoadPay(c.end);
        auto* window = OpenLoaded<UIStore>();
        ASSERT_NE(window, nullptr);
        auto& view = *window->Ctrl();
        ASSERT_NO_FATAL_FAILURE(PressTab(view.tabMainGroup, 0));
        EXPECT_EQ(window->monthCardLook, c.look);
        EXPECT_EQ(view.firstTag_MonthCard->ActiveSelf(), c.end == 0);
        EXPECT_EQ(view.textTip_MonthCard->Text(), c.tip);
        // ActiveInHierarchy also takes hidden parents into account, so a button counts as offered
        // only if everything above it is shown too.
        EXPECT_EQ(view.buttonBuyFirst_MonthCard->GetGameObject().ActiveInHierarchy(), c.buyFirst);
        EXPECT_EQ(view.buttonBuy_MonthCard->GetGameObject().ActiveInHierarchy(), c.buy);
        EXPECT_EQ(view.buttonRenew_MonthCard->GetGameObject().ActiveInHierarchy(), c.renew);
        EXPECT_EQ(view.buttonTakeMonthCardReward_MonthCard->GetGameObject().ActiveInHierarchy(), c.take);
        window->Close();
        // One frame lets the close finish, so that the next row opens a new window instead of
        // finding this one.
        host.RunFrames(1);
    }
}

TEST_F(UIStoreTest, PacksShowTheirPriceCoverAndDiscountAndTheMonthCardPackNeedsTheCard) {
    // Pack 1 free (limit 1), 2 month card (discount 5), 3 money, 4 priced (discount 4.5, limit 2).
    ASSERT_NO_FATAL_FAILURE(LoadStores({{1, 1}, {2, 0}, {3, 0}, {4, 0}}));
    LoadPay(0);
    auto* window = OpenLoaded<UIStore>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    // Pack 2 is absent from this list: month-card packs are kept apart in monthCardStorePacks and
    // shown on the card's own tab.
    std::vector<int32_t> order;
    for (const auto& p : window->mainStorePacks) order.push_back(p.packId);
    EXPECT_THAT(order, ElementsAre(3, 4, 1)) << "the taken free pack moves last";
    ASSERT_NO_FATAL_FAILURE(PressTab(view.tabMainGroup, 2));
    EXPECT_EQ(view.tabMainState->CurrentState(), 2);
    // Index 2 is the last place, where the claimed free pack was sorted to. Its dot is off because
    // nothing is left to claim.
    auto* free = CellAt<StorePackCell>(view.packList_Pack, 2);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->textCostNum2->Text(), "免费");
    EXPECT_FALSE(free->dot->ActiveSelf());
    EXPECT_TRUE(free->cover->GetGameObject().ActiveSelf());
    // Press succeeds because something received the touch, but that was the cover, so the cell's
    // own handler never opened the dialog.
    ASSERT_TRUE(Press(free));
    EXPECT_FALSE(IsOpen<UIBuyPack>()) << "the cover takes the press";
    EXPECT_EQ(CellAt<StorePackCell>(view.packList_Pack, 0)->textCostNum2->Text(), "¥12");
    auto* priced = CellAt<StorePackCell>(view.packList_Pack, 1);
    EXPECT_EQ(priced->textDiscount->Text(), "4.5折");
    // Pack 4 has a limit of 2 and none bought, which leaves 2.
    EXPECT_EQ(priced->textRemainNum->Text(), "剩余2");

    ASSERT_NO_FATAL_FAILURE(PressTab(view.tabMainGroup, 0));
    ASSERT_EQ(window->monthCardStorePacks.size(), 1u);
    auto* monthPack = CellAt<StorePackCell>(view.packList_MonthCard, 0);
    ASSERT_NE(monthPack, nullptr);
    EXPECT_TRUE(monthPack->cover->GetGameObject().ActiveSelf());
    // Unlike the cover of a sold-out pack, this one lets touches through: the cell must get the
    // press to explain that the card is needed.
    EXPECT_FALSE(monthPack->cover->raycastTarget) << "the touch reaches the cell";
    EXPECT_EQ(monthPack->textDiscount->Text(), "5折");
    ASSERT_TRUE(Press(monthPack));
    EXPECT_EQ(Shown().back(), "message:需要月卡");
    EXPECT_FALSE(IsOpen<UIBuyPack>());

    // The card bought: the pack opens its dialog.
    PayDataManager::Instance().monthCardExpireTime = now + 30 * DAY;
    Events::OnPayChanged.Fire();
    EXPECT_FALSE(monthPack->cover->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(monthPack));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyPack>(); }, 30));
    EXPECT_EQ(Manager().GetUI<UIBuyPack>()->storePack.packId, 2);
}

// A pack taken while the list is shown stays where it was pressed, so that a second tap there
// finds it again (covered) and not the next pack; the sold-out pack goes last the next time
// the store opens.
TEST_F(UIStoreTest, APackTakenKeepsItsPlaceUntilTheStoreOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(LoadStores({{1, 0}, {3, 0}, {4, 0}}));
    LoadPay(0);
    auto* window = OpenLoaded<UIStore>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    ASSERT_NO_FATAL_FAILURE(PressTab(view.tabMainGroup, 2));
    // Captures window by reference, so after the reopening below it reads the new window's list.
    // It must not be called between the close and the reopening.
    auto order = [&] {
        std::vector<int32_t> ids;
        for (const auto& p : window->mainStorePacks) ids.push_back(p.packId);
        return ids;
    };
    // Pack 1 is still unclaimed here, so no pack sinks to the end and the order is by id.
    EXPECT_THAT(order(), ElementsAre(1, 3, 4));
    auto* first = CellAt<StorePackCell>(view.packList_Pack, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->textCostNum2->Text(), "免费");

    Proto::CmdPushStorePackRspMsg taken;  // the free pack's claim, as the server tells it
    taken.mutable_storepack()->set_packid(1);
    taken.mutable_storepack()->set_buynum(1);
    taken.mutable_storepack()->set_lastrefreshtime(now);
    // The push is handed straight to the manager, without the server. The frame after it gives the
    // window time to redraw.
    StoreDataManager::Instance().UpdateStorePack(taken);
    host.RunFrames(1);
    EXPECT_THAT(order(), ElementsAre(1, 3, 4));
    // The cell is fetched again because the redraw may have given this place another cell.
    first = CellAt<StorePackCell>(view.packList_Pack, 0);
    EXPECT_EQ(first->textCostNum2->Text(), "免费");
    EXPECT_TRUE(first->cover->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(first));
    EXPECT_FALSE(IsOpen<UIBuyPack>()) << "the tap on the same place finds the taken pack, not the ¥12 one";

    // Only a new opening sorts again, so the window is really closed, with a frame to finish,
    // before the order is compared.
    window->Close();
    host.RunFrames(1);
    window = OpenLoaded<UIStore>();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(order(), ElementsAre(3, 4, 1)) << "sold out, it moves after the others";
}

TEST_F(UIStoreTest, PayCoinGoodsShowTheFirstBonusUntilBoughtAndStartThePayment) {
    ASSERT_NO_FATAL_FAILURE(LoadStores({}));
    // Good 1 is listed as bought, so it alone has lost its first bonus; goods 2 and 3 still offer
    // theirs.
    LoadPay(0, {1});
    auto* window = OpenLoaded<UIStore>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    ASSERT_EQ(window->chargeGoods.size(), 3u);
    EXPECT_FALSE(window->chargeGoods[0].firstCharge);
    ASSERT_NO_FATAL_FAILURE(PressTab(view.tabMainGroup, 3));
    auto charge = [&](int32_t i) { return CellAt<ChargeGoodsCell>(view.goodsList_Charge, i); };
    // Checking the last cell first makes sure the tab has built all three before the others are
    // read.
    ASSERT_NE(charge(2), nullptr);
    EXPECT_FALSE(charge(0)->bonus->ActiveSelf()) << "bought before, coin 0";
    EXPECT_TRUE(window->chargeGoods[1].firstCharge);
    EXPECT_EQ(charge(1)->textBonusNum->Text(), "300");
    EXPECT_EQ(charge(1)->textCostNum->Text(), "¥30");

    Proto::CmdOrderPayRspMsg order;
    order.set_orderno("S-1");
    // The order reply must be scripted before the press, because the press sends the request. The
    // publisher is charged only after an order number has come back, hence the wait on its list.
    server.Expect(CmdCode::OrderPay).Reply(0, order);
    ASSERT_TRUE(Press(charge(2)));
    ASSERT_TRUE(host.RunUntilIo([&] { return !publisher->charges.empty(); }));
    // The cell index counts from 0 and the goods id from 1, so cell 2 must order good 3.
    EXPECT_EQ(Sent<Proto::CmdOrderPayReqMsg>(CmdCode::OrderPay).at(0).goodsid(), 3);
}

TEST_F(UIStoreTest, TheStoreJumpOpensTheTabAndTheExchangeStore) {
    ASSERT_NO_FATAL_FAILURE(LoadStores({}));
    LoadPay(0);
    // The second and third arguments arrive as the main tab and the exchange store: tab 1, store
    // 2. The jump itself opens the window, so no test helper does it here.
    ASSERT_TRUE(Run(JumpUILogic::Instance().JumpUIAsync(3, 1, 2, 0)));
    auto* window = Manager().GetUI<UIStore>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mainTab, 1);
    EXPECT_EQ(window->storeId, 2);
}

}  // namespace
