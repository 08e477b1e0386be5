// Home-base data against the scripted server: the join's load, the day change, push 1807,
// logout, and the operations with their reward clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/homebase/HomebaseTestSupport.h"

using namespace game;
using namespace homebasetest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Runs the home-base data and its operations against replies scripted in advance. A test queues a
// reply with server.Expect, starts a load or an operation, steps the host until the task ends,
// then checks the stored buildings and shops, the events the spy saw and the request the server
// received. The operations work on the data that Load stored, so a test of stored results loads
// first. The data and logic objects are reached through Instance(), so hooks that a test sets on
// them are taken off again at its end.
class WonderlandDataTest : public HomebaseNetTest {
protected:
    // Slots come in the order of the map. A missing map gives an empty list just as an empty map
    // does, so tests that care about the difference check Buildings() for null themselves.
    std::vector<int32_t> Slots() {
        std::vector<int32_t> out;
        if (const auto* b = data().Buildings())
            for (const auto& [pos, building] : *b) out.push_back(pos);
        return out;
    }
    // This hides the Finish of the base fixture, which returns whether the task ended. A failed
    // assertion here leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    template <class T>
    void Finish(engine::Task<T>& task) {
        ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted(); }));
        task.Result();
    }
};

TEST_F(WonderlandDataTest, TheLoadReplacesBothMapsWholeAndARefusalKeepsThem) {
    // Before the first load there is no map at all, which is different from a loaded map without
    // buildings.
    EXPECT_EQ(data().Buildings(), nullptr);
    // Slot 1 and offer 1 each come twice with different values. Slot 5 has level 0, which is kept,
    // unlike the -1 of slot 7.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 2, 100, 200, 102), BuildingData(5, 2, 0, 0),
                                   BuildingData(1, 1, 3, 300, 400, 103), BuildingData(6, 99, 1, 0),
                                   BuildingData(7, 3, -1, 0)},
                                  {ShopData(5, 1000, {{1, 0, 400, 500}, {2, 1, 3000, 3000}, {1, 1, 450, 500}})})));
    // A later record of a slot wins; a building without its row or with a negative level is left out.
    EXPECT_THAT(Slots(), ElementsAre(1, 5));
    const Building* b = data().GetBuilding(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->level, 3);
    EXPECT_EQ(b->lastReceiveTime, 300);
    EXPECT_EQ(b->lastSpecialCheckTime, 400);
    EXPECT_EQ(b->appearance, 103);
    EXPECT_EQ(data().GetBuilding(6), nullptr);
    const WonderlandShop* shop = data().GetShop(5);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->lastRefreshTime, 1000);
    ASSERT_EQ(shop->shopItems.size(), 2u);
    EXPECT_EQ(shop->shopItems.at(1).price, 450);  // the later offer of the same id
    // A plain load fires no event; the day change below adds the shop event itself.
    EXPECT_THAT(spy.Names(), IsEmpty());
    auto sent = server.Received();
    ASSERT_FALSE(sent.empty());
    EXPECT_FALSE(sent.back().hasBody);

    // The refusal carries a complete body, so this shows that the code decides and the body of a
    // refused reply is not applied.
    EXPECT_FALSE(Load(5, LoadReply({BuildingData(9, 1, 1, 0)})));
    EXPECT_THAT(Slots(), ElementsAre(1, 5));
    EXPECT_NE(data().GetShop(5), nullptr);

    // This reply names no shops, so shop 5 goes away together with the old buildings: nothing is
    // merged.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(9, 1, 1, 0)})));
    EXPECT_THAT(Slots(), ElementsAre(9));
    EXPECT_EQ(data().GetShop(5), nullptr);
}

TEST_F(WonderlandDataTest, ADayChangeReloadsAndFiresTheShopEventOnlyWhenTheReloadSucceeds) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, 0)})));
    server.Expect(CmdCode::LoadWonderlandData).Reply(0, LoadReply({BuildingData(2, 2, 1, 0)}));
    // The task is not kept, so the event is the sign that the reload has ended.
    data().OnDayChange().Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() == 1; }));
    EXPECT_THAT(Slots(), ElementsAre(2));

    server.Expect(CmdCode::LoadWonderlandData).Reply(3, LoadReply({}));
    auto failed = data().OnDayChange();
    ASSERT_TRUE(host.RunUntilIo([&] { return failed.IsCompleted(); }));
    EXPECT_FALSE(failed.Result());
    // The single name is still the one from the first reload; the refused one added none and left
    // slot 2 in place.
    EXPECT_THAT(spy.Names(), ElementsAre("OnWonderlandShopChanged"));
    EXPECT_THAT(Slots(), ElementsAre(2));
}

TEST_F(WonderlandDataTest, APushReplacesAKnownShopAndSkipsAnUnknownSlot) {
    ASSERT_TRUE(Load(0, LoadReply({}, {ShopData(5, 1, {{1, 0, 400, 500}})})));
    Proto::CmdPushWonderlandShopUpdateRspMsg unknown;
    *unknown.mutable_shop() = ShopData(6, 2, {{3, 0, 1, 1}});
    Proto::CmdPushWonderlandShopUpdateRspMsg known;
    *known.mutable_shop() = ShopData(5, 9, {{2, 1, 3000, 3000}});
    // The unknown slot is pushed first, so that the event of the known shop, which ends the wait,
    // comes after it. In the other order the wait could end before the unknown push was handled.
    server.Push(CmdCode::PushWonderlandShopUpdate, unknown);
    server.Push(CmdCode::PushWonderlandShopUpdate, known);
    ASSERT_TRUE(host.RunUntilIo([&] { return !spy.Names().empty(); }));
    EXPECT_THAT(spy.Names(), ElementsAre("OnWonderlandShopChanged"));  // the unknown slot fired nothing
    EXPECT_EQ(data().GetShop(6), nullptr);
    const WonderlandShop* shop = data().GetShop(5);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->lastRefreshTime, 9);
    // Offer 1 is gone, so the push replaces the list of offers rather than adding to it.
    ASSERT_EQ(shop->shopItems.size(), 1u);
    EXPECT_EQ(shop->shopItems.begin()->first, 2);
}

TEST_F(WonderlandDataTest, LogoutDropsTheBuildingsAndALateReplyIsNotStored) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, 0)})));
    // Hold keeps the reply back until ReleaseHeld, which leaves room for a logout while the
    // request is under way.
    server.Expect(CmdCode::LoadWonderlandData).Reply(0, LoadReply({BuildingData(2, 1, 1, 0)})).Hold();
    auto late = data().LoadData();
    // Two counts the load above and this one. Waiting for it makes sure the request has left
    // before the data is cleared.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadWonderlandData) == 2; }));
    // Set to a value other than 0 so that the reset by ClearData shows.
    logic().buildingPos = 1;
    data().ClearData();
    EXPECT_EQ(data().Buildings(), nullptr);
    EXPECT_EQ(logic().buildingPos, 0);
    EXPECT_EQ(data().GetBuilding(1), nullptr);
    // With no buildings loaded the answer is false, so callers may ask after logout.
    EXPECT_FALSE(logic().CanReceiveReward());
    server.ReleaseHeld();
    // The base version is named because the one in this class returns nothing. The late load still
    // completes, but reports false although its code was 0.
    ASSERT_TRUE(NetTest::Finish(late));
    EXPECT_FALSE(late.Result());
    EXPECT_EQ(data().Buildings(), nullptr);
}

// ---- operations ---------------------------------------------------------------------------------

TEST_F(WonderlandDataTest, TheRewardClockFollowsTheServersCollection) {
    // Building 1 at level 1: mainInterval 3600 s, storeTime 28800 s.
    struct Case {
        const char* name;
        int32_t level;
        int64_t sinceLastReceive;
        int64_t receiveAdvance;  // -1: both clocks restart at the collection time
    };
    // Whole intervals are moved forward and the remainder is kept: after 5400000 ms the clock
    // advances by 3600000, leaving half an hour towards the next reward. Exactly 8 hours still
    // counts as 8 intervals and leaves the special clock alone; only beyond the store do both
    // clocks restart at the collection time, dropping the remainder.
    const std::vector<Case> cases = {
        {"an hour and a half: one whole interval", 1, kHour * 3 / 2, kHour},
        {"exactly the store", 1, 8 * kHour, 8 * kHour},
        {"past the store", 1, 9 * kHour, -1},
        {"under an interval", 1, kHour - 1, 0},
        {"level 0 has no interval", 0, 3 * kHour, 0},
    };
    for (const auto& c : cases) {
        const int64_t now = 1767225600000;
        Building b;
        b.buildingId = 1;
        b.level = c.level;
        b.lastReceiveTime = now - c.sinceLastReceive;
        // A value far from any real time, so that a restart of this clock cannot be missed.
        b.lastSpecialCheckTime = 5;
        WonderlandLogic::UpdateBuildingReward(b, now);
        if (c.receiveAdvance < 0) {
            EXPECT_EQ(b.lastReceiveTime, now) << c.name;
            EXPECT_EQ(b.lastSpecialCheckTime, now) << c.name;
        } else {
            EXPECT_EQ(b.lastReceiveTime, now - c.sinceLastReceive + c.receiveAdvance) << c.name;
            EXPECT_EQ(b.lastSpecialCheckTime, 5) << c.name;
        }
    }
    // No table row exists for id 42, so neither an interval nor a store is known and the clock
    // must stay as it is.
    Building noRow;
    noRow.buildingId = 42;
    noRow.lastReceiveTime = 7;
    WonderlandLogic::UpdateBuildingReward(noRow, 1767225600000);
    EXPECT_EQ(noRow.lastReceiveTime, 7);
}

TEST_F(WonderlandDataTest, ReadyMeansABuiltBuildingCollectedAnHourAgo) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 0, 0), BuildingData(2, 2, 1, 0)})));
    EXPECT_TRUE(logic().CanReceiveReward());
    // GetBuilding gives the stored record itself, so this write changes what the logic sees. The
    // building is now 1 ms short of the hour.
    data().GetBuilding(2)->lastReceiveTime = Now() - kHour + 1;
    EXPECT_FALSE(logic().CanReceiveReward());  // the unbuilt building does not count
    host.Clock().AdvanceMs(1);
    EXPECT_TRUE(logic().CanReceiveReward());  // exactly 3600000 ms
}

TEST_F(WonderlandDataTest, ReceivingPatchesOnlyAfterSuccessAndADoubleTapSendsOnce) {
    const int64_t start = Now();
    // Both slots hold building 1, one at level 1 and 90 minutes after its last collection, the
    // other still at level 0.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, start - kHour * 3 / 2), BuildingData(2, 1, 0, start - kHour)})));
    server.Expect(CmdCode::ReceiveBuildingReward).ReplyWithoutBody(7);
    auto refused = logic().ReceiveBuildingReward(1);
    ASSERT_NO_FATAL_FAILURE(Finish(refused));
    EXPECT_EQ(data().GetBuilding(1)->lastReceiveTime, start - kHour * 3 / 2);
    EXPECT_THAT(spy.Names(), IsEmpty());

    server.Expect(CmdCode::ReceiveBuildingReward).ReplyWithoutBody(0);
    // The second call comes while the first waits for its reply, and it ends at once without
    // sending.
    auto first = logic().ReceiveBuildingReward(1);
    auto second = logic().ReceiveBuildingReward(1);
    EXPECT_TRUE(second.IsCompleted());
    ASSERT_NO_FATAL_FAILURE(Finish(first));
    // One request was the refused one and one the first tap; the second tap added none.
    EXPECT_EQ(server.Count(CmdCode::ReceiveBuildingReward), 2);
    // From 90 minutes before the start the clock moves one whole hour, so the half hour left over
    // is not lost.
    EXPECT_EQ(data().GetBuilding(1)->lastReceiveTime, start - kHour / 2);
    EXPECT_THAT(spy.Names(), ElementsAre("OnBuildingRewardReceived"));
    auto sent = server.Received();
    Proto::CmdReceiveBuildingRewardReqMsg req;
    ASSERT_TRUE(req.ParseFromArray(sent.back().body.data(), static_cast<int>(sent.back().body.size())));
    EXPECT_EQ(req.pos(), 1);

    // Receive all: every building with its own row, one event.
    host.Clock().AdvanceMs(9 * kHour);
    server.Expect(CmdCode::ReceiveAllBuildingReward).ReplyWithoutBody(0);
    auto all = logic().ReceiveAllBuildingReward();
    ASSERT_NO_FATAL_FAILURE(Finish(all));
    // At least 9.5 hours have passed for this building, so its clock restarts at the present
    // instead of moving by whole hours.
    EXPECT_EQ(data().GetBuilding(1)->lastReceiveTime, Now());  // past the 8-hour store
    EXPECT_EQ(data().GetBuilding(2)->lastReceiveTime, Now());  // level 0 row, store passed too
    // One event is from the single collection and one from collecting all, although the latter
    // changed two buildings.
    EXPECT_THAT(spy.Names(), ElementsAre("OnBuildingRewardReceived", "OnBuildingRewardReceived"));
    EXPECT_FALSE(server.Received().back().hasBody);
}

TEST_F(WonderlandDataTest, BuildingStartsProductionAndANewLookIsReloadedBeforeTheEvent) {
    // The clocks start at 5 and 6, so a later check can tell whether a level-up touched them.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(2, 2, 0, 5, 6, 201), BuildingData(1, 1, 1, 5, 6, 102)})));
    std::vector<std::string> order;
    // The hook and the event spy write to the same list, which therefore shows which of them came
    // first.
    logic().reloadAppearance = [&order](int32_t pos) -> engine::Task<void> {
        order.push_back("reload " + std::to_string(pos));
        co_await engine::NextFrame();
    };
    testsupport::EventSpy seen([&] { order.push_back("event"); return std::string(); });

    // Level 0 → 1 of building 2: production starts now, its level-1 row brings look 202.
    logic().buildingPos = 2;
    // LevelUpBuilding takes its slot from buildingPos. One reply is queued for two calls, as the
    // second must end without a request.
    server.Expect(CmdCode::LevelUpBuilding).ReplyWithoutBody(0);
    const int64_t sent = Now();
    auto build = logic().LevelUpBuilding();
    auto again = logic().LevelUpBuilding();
    EXPECT_TRUE(again.IsCompleted());
    ASSERT_NO_FATAL_FAILURE(Finish(build));
    EXPECT_EQ(server.Count(CmdCode::LevelUpBuilding), 1);
    const Building* b = data().GetBuilding(2);
    EXPECT_EQ(b->level, 1);
    EXPECT_GE(b->lastReceiveTime, sent);  // the time the reply came
    EXPECT_LE(b->lastReceiveTime, Now());
    // Both clocks get the same moment, so production and the special check start together.
    EXPECT_EQ(b->lastSpecialCheckTime, b->lastReceiveTime);
    EXPECT_EQ(b->appearance, 202);
    EXPECT_THAT(order, ElementsAre("reload 2", "event"));

    // 1 → 2 of building 1: the row brings no look; the clocks stay.
    order.clear();
    logic().buildingPos = 1;
    server.Expect(CmdCode::LevelUpBuilding).ReplyWithoutBody(0);
    auto up = logic().LevelUpBuilding();
    ASSERT_NO_FATAL_FAILURE(Finish(up));
    EXPECT_EQ(data().GetBuilding(1)->level, 2);
    EXPECT_EQ(data().GetBuilding(1)->appearance, 102);
    EXPECT_EQ(data().GetBuilding(1)->lastReceiveTime, 5);
    // The look did not change, so nothing is reloaded, but the event still fires.
    EXPECT_THAT(order, ElementsAre("event"));

    // A refusal changes nothing.
    server.Expect(CmdCode::LevelUpBuilding).ReplyWithoutBody(601);
    auto refused = logic().LevelUpBuilding();
    ASSERT_NO_FATAL_FAILURE(Finish(refused));
    EXPECT_EQ(data().GetBuilding(1)->level, 2);
    // The hook refers to the local list, so it must not stay on the logic after this test returns.
    logic().reloadAppearance = nullptr;
}

TEST_F(WonderlandDataTest, AppearanceAndShopRequestsCarryTheirFields) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 3, 5, 6, 102)})));
    int refreshed = 0;
    // Counts the calls of the hook, which must run after a success and not after a refusal.
    logic().appearanceSelected = [&] { ++refreshed; };
    logic().buildingPos = 1;
    server.Expect(CmdCode::SelectBuildingAppearance).ReplyWithoutBody(3);
    auto refused = logic().SelectBuildingAppearance(103);
    ASSERT_NO_FATAL_FAILURE(Finish(refused));
    EXPECT_EQ(data().GetBuilding(1)->appearance, 102);
    EXPECT_EQ(refreshed, 0);
    server.Expect(CmdCode::SelectBuildingAppearance).ReplyWithoutBody(0);
    auto select = logic().SelectBuildingAppearance(103);
    ASSERT_NO_FATAL_FAILURE(Finish(select));
    EXPECT_EQ(data().GetBuilding(1)->appearance, 103);
    EXPECT_EQ(refreshed, 1);
    // Choosing a look is reported through the hook alone; no event goes with it.
    EXPECT_THAT(spy.Names(), IsEmpty());
    Proto::CmdSelectBuildingAppearanceReqMsg sel;
    // The list is fetched after the task has ended, so that its last entry is the accepted
    // request.
    auto sent = server.Received();
    ASSERT_TRUE(sel.ParseFromArray(sent.back().body.data(), static_cast<int>(sent.back().body.size())));
    EXPECT_EQ(sel.pos(), 1);
    EXPECT_EQ(sel.appearance(), 103);
    logic().appearanceSelected = nullptr;

    server.Expect(CmdCode::BuyWonderlandShopItem).ReplyWithoutBody(0);
    // No shop was loaded for slot 5, yet the request goes out: the offer is not looked up in the
    // local data first. The arguments are slot, offer id and count, and the values 5, 2 and 1
    // differ so that a swap would show below.
    auto buy = logic().BuyWonderlandShopItem(5, 2, 1);
    // The same guard as for rewards and level-ups: a repeated call during the first ends at once,
    // and the server sees one purchase.
    auto twice = logic().BuyWonderlandShopItem(5, 2, 1);
    EXPECT_TRUE(twice.IsCompleted());
    ASSERT_NO_FATAL_FAILURE(Finish(buy));
    EXPECT_EQ(server.Count(CmdCode::BuyWonderlandShopItem), 1);
    Proto::CmdBuyWonderlandShopItemReqMsg req;
    sent = server.Received();
    ASSERT_TRUE(req.ParseFromArray(sent.back().body.data(), static_cast<int>(sent.back().body.size())));
    EXPECT_EQ(req.pos(), 5);
    EXPECT_EQ(req.shopitemid(), 2);
    EXPECT_EQ(req.num(), 1);
}

}  // namespace
