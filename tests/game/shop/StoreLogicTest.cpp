// The stores and packs: the load, the day change, the pack push, the item lists with their
// sold-out order, purchases and the free-pack badge.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdStore.pb.h"
#include "game/core/DayChangeLogic.h"
#include "game/core/TimeUtils.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreLogic.h"
#include "tests/game/shop/ShopTestSupport.h"

using namespace game;
using testing::ElementsAre;

namespace {

// Builds one store entry of the reply. The bought pairs are item id and count, added in the given
// order with duplicates kept, so a test can check which of two entries wins.
Proto::StoreData StoreData(int32_t storeId, int32_t pool, std::vector<std::pair<int32_t, int32_t>> bought = {}) {
    Proto::StoreData data;
    data.set_storeid(storeId);
    data.set_pool(pool);
    for (auto [id, num] : bought) {
        auto* b = data.add_buyitems();
        b->set_storeitemid(id);
        b->set_num(num);
    }
    return data;
}

// Builds one pack entry; it serves both the load reply and the pack push.
Proto::StorePackData PackData(int32_t packId, int32_t buyNum, int64_t refresh = 0) {
    Proto::StorePackData data;
    data.set_packid(packId);
    data.set_buynum(buyNum);
    data.set_lastrefreshtime(refresh);
    return data;
}

Proto::CmdLoadStoreDataRspMsg StoreReply(std::vector<Proto::StoreData> stores, std::vector<Proto::StorePackData> packs) {
    Proto::CmdLoadStoreDataRspMsg msg;
    for (auto& s : stores) *msg.add_stores() = s;
    for (auto& p : packs) *msg.add_storepacks() = p;
    return msg;
}

// Fixture for the store data and the logic over it. Both are singletons, so a test sees one shared
// state throughout, and events gather in spy: later checks in a test count the earlier events too.
class StoreLogicTest : public shoptest::ShopTest {
protected:
    StoreDataManager& data() { return StoreDataManager::Instance(); }
    StoreLogic& logic() { return StoreLogic::Instance(); }
    // Returns whether the load succeeded, so a test can also expect a refusal by passing a code
    // other than 0.
    bool LoadStores(const Proto::CmdLoadStoreDataRspMsg& reply, int32_t code = 0) {
        return Load(data(), CmdCode::LoadStoreData, code, reply);
    }
    // Keeps the order GetStoreItems gives, because the tests check the sorting as well as the
    // contents.
    std::vector<int32_t> Ids(int32_t storeId) {
        std::vector<int32_t> ids;
        for (const auto& item : logic().GetStoreItems(storeId)) ids.push_back(item.storeItemId);
        return ids;
    }
};

TEST_F(StoreLogicTest, TheLoadFillsStoresAndPacksAndALaterEntryWins) {
    ASSERT_TRUE(LoadStores(StoreReply({StoreData(1, 11, {{1, 2}, {1, 4}}), StoreData(2, 21), StoreData(2, 22)},
                                      {PackData(1, 0), PackData(3, 1, 77)})));
    ASSERT_NE(data().Stores(), nullptr);
    EXPECT_EQ(data().Stores()->size(), 2u);
    // Item 1 appears twice in store 1, with 2 and then 4: the later count replaces the earlier one
    // and is not added to it. Store 2 also appears twice, which leaves two stores and pool 22.
    EXPECT_EQ(data().FindStore(1)->BuyNum(1), 4);
    // An item without an entry counts as bought 0 times; callers need no separate check for it.
    EXPECT_EQ(data().FindStore(1)->BuyNum(2), 0);
    EXPECT_EQ(data().FindStore(2)->pool, 22);
    EXPECT_EQ(data().FindStorePack(3)->lastRefreshTime, 77);
    // A plain load fires no event. The redraw is left to the day change, reload, push and purchase
    // paths.
    EXPECT_TRUE(spy.Names().empty());
    EXPECT_FALSE(server.Received().back().hasBody);

    EXPECT_FALSE(LoadStores(StoreReply({}, {}), 9));  // refused: the copy stays
    EXPECT_EQ(data().Stores()->size(), 2u);

    data().ClearData();
    // Cleared data gives a null pointer and not an empty map, so users of Stores() have to test
    // for it. GetStoreItems does, and returns an empty list.
    EXPECT_EQ(data().Stores(), nullptr);
    EXPECT_TRUE(data().StorePacks().empty());
    EXPECT_TRUE(logic().GetStoreItems(1).empty());
}

// Across 04:00 the store's refresh is refused once: the store shows nothing new until the
// next 10-second check reloads it.
TEST_F(StoreLogicTest, ARefreshRefusedAt0400IsRetriedAtTheNextCheckAndOnlyThenRedraws) {
    ASSERT_TRUE(LoadStores(StoreReply({StoreData(1, 11)}, {})));
    auto session = coretest::FakeAccountSession::Install(AccountSession::STATE_JOIN);
    // The handler is registered before Init, so that the store already takes part when the join
    // loads the data.
    DayChangeLogic::Instance().RegisterDayChangeHandler(&data());
    DayChangeLogic::Instance().Init();
    // Runs one 10-second check at the given time. The fake server's clock and the client's own
    // copy are both moved first, so that they agree, and the calls the check starts are finished
    // before it returns.
    auto checkAt = [&](int64_t serverTime) {
        server.SetServerTimeMs(serverTime);
        TimeUtils::serverTime = serverTime;
        host.Step(10000);
        ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    };
    // The two replies are used in order: the refusal answers the first reload after 04:00 and the
    // new pool 12 answers the retry.
    server.Expect(CmdCode::LoadStoreData).Reply(4, StoreReply({}, {}));
    server.Expect(CmdCode::LoadStoreData).Reply(0, StoreReply({StoreData(1, 12)}, {}));
    // This check lies just before the boundary. It must not reload anything, which the count of 2
    // after the next check confirms.
    ASSERT_NO_FATAL_FAILURE(checkAt(coretest::Utc(2026, 1, 14, 3, 59, 50)));
    ASSERT_NO_FATAL_FAILURE(checkAt(coretest::Utc(2026, 1, 14, 4, 0, 10)));
    EXPECT_EQ(server.Count(CmdCode::LoadStoreData), 2);  // the join's and the refused one
    EXPECT_TRUE(spy.Names().empty());
    EXPECT_EQ(data().FindStore(1)->pool, 11);
    ASSERT_NO_FATAL_FAILURE(checkAt(coretest::Utc(2026, 1, 14, 4, 0, 20)));
    EXPECT_EQ(server.Count(CmdCode::LoadStoreData), 3);
    EXPECT_THAT(spy.Names(), ElementsAre("OnStoreChanged"));
    EXPECT_EQ(data().FindStore(1)->pool, 12);
    // Once a reload has succeeded the day counts as done: a further check sends nothing, and the
    // count stays at 3.
    ASSERT_NO_FATAL_FAILURE(checkAt(coretest::Utc(2026, 1, 14, 4, 0, 30)));
    EXPECT_EQ(server.Count(CmdCode::LoadStoreData), 3);
}

// Covers the three ways to reload: OnDayChange, DayRefresh and ReloadData. Each may fire
// OnStoreChanged only after a successful reply; a refusal returns false and keeps the data.
TEST_F(StoreLogicTest, TheDayChangeReloadsAndFiresOnlyWhenTheLoadSucceeds) {
    ASSERT_TRUE(LoadStores(StoreReply({StoreData(1, 11)}, {})));
    server.Expect(CmdCode::LoadStoreData).Reply(0, StoreReply({StoreData(1, 12)}, {}));
    // The task is started without keeping its result, so the event is the sign that the reload has
    // finished.
    data().OnDayChange().Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return !spy.Names().empty(); }));
    EXPECT_EQ(data().FindStore(1)->pool, 12);

    server.Expect(CmdCode::LoadStoreData).Reply(4, StoreReply({}, {}));
    EXPECT_FALSE(Run(data().DayRefresh()));
    // The list still holds just the event of the first reload; the refused one has added none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnStoreChanged"));
    EXPECT_EQ(data().FindStore(1)->pool, 12);

    // The reload after a reconnection fires only on success.
    server.Expect(CmdCode::LoadStoreData).Reply(4, StoreReply({}, {}));
    EXPECT_FALSE(Run(data().ReloadData()));
    EXPECT_EQ(spy.Names().size(), 1u);
}

// A push updates only packs the client already holds. One for an unknown pack adds no entry and
// fires no event.
TEST_F(StoreLogicTest, ThePackPushOverwritesAHeldPackAndSkipsAnUnknownOne) {
    ASSERT_TRUE(LoadStores(StoreReply({}, {PackData(1, 0)})));
    Proto::CmdPushStorePackRspMsg push;
    *push.mutable_storepack() = PackData(1, 1, 500);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushStorePack, push));
    EXPECT_EQ(data().FindStorePack(1)->buyNum, 1);
    EXPECT_EQ(data().FindStorePack(1)->lastRefreshTime, 500);
    EXPECT_THAT(spy.Names(), ElementsAre("OnStoreChanged"));

    *push.mutable_storepack() = PackData(99, 1);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushStorePack, push));
    EXPECT_EQ(data().FindStorePack(99), nullptr);
    EXPECT_EQ(spy.Names().size(), 1u);
}

// Three of the four items have a purchase entry, given in the order 6, 8, 7, so the expected order
// cannot come from the reply. 6 with 10 of 10 and 7 with 5 of 5 are sold out; 8 has 3 - 1 = 2
// left.
TEST_F(StoreLogicTest, ItemsComeFromThePoolPricedByTheStoreWithSoldOutItemsLast) {
    // Store 3 offers pool 31: items 6 (max 10), 7 (max 5), 8 (max 3) and 9 (unlimited).
    ASSERT_TRUE(LoadStores(StoreReply({StoreData(3, 31, {{6, 10}, {8, 1}, {7, 5}})}, {})));
    const auto items = logic().GetStoreItems(3);
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_THAT(Ids(3), ElementsAre(8, 9, 6, 7));  // sold-out 6 and 7 after, each group by id
    EXPECT_EQ(items[0].remainNum, 2);
    EXPECT_TRUE(items[0].limitNum);
    EXPECT_EQ(items[0].costInfo.costType, 1);
    EXPECT_EQ(items[0].costInfo.costParam, 1);  // the store's currency
    EXPECT_EQ(items[0].costInfo.costNum, 80);
    // A remaining count of 0 does not by itself mean sold out: for an unlimited item it is also 0.
    // limitNum has to be looked at first.
    EXPECT_EQ(items[1].remainNum, 0);  // unlimited
    EXPECT_FALSE(items[1].limitNum);
    EXPECT_FALSE(StoreLogic::IsSoldOut(items[1]));
    EXPECT_TRUE(logic().GetStoreItems(77).empty());  // a store the copy lacks
}

// The number of copies is the constellation plus one, so constellation 6 makes seven copies, the
// point where the hero is sold out. A hero without an entry is not sold out.
TEST_F(StoreLogicTest, AHeroItemIsSoldOutAtSevenCopiesWhateverItsLimit) {
    StoreItemData hero;
    hero.rewardInfo = RewardInfo::ValueOf(7, 1004, 1);
    EXPECT_FALSE(StoreLogic::IsSoldOut(hero));
    heroStore->constellationByHeroId[1004] = 5;  // 6 by the reward count
    EXPECT_FALSE(StoreLogic::IsSoldOut(hero));
    heroStore->constellationByHeroId[1004] = 6;  // 7
    EXPECT_TRUE(StoreLogic::IsSoldOut(hero));
    // Three left under the limit do not help: the rule for heroes applies first.
    hero.limitNum = true;
    hero.remainNum = 3;
    EXPECT_TRUE(StoreLogic::IsSoldOut(hero));
}

// The cases build on each other and must keep their order. Item 6 starts at 1, a purchase of 2
// makes it 3, and the refused one leaves it at 3.
TEST_F(StoreLogicTest, ABoughtItemCountsOnlyWhenLimitedAndARefusalChangesNothing) {
    ASSERT_TRUE(LoadStores(StoreReply({StoreData(3, 31, {{6, 1}})}, {})));
    struct Case {
        int32_t itemId, num, code;
        bool result;
        int32_t countAfter;
        // Events since the start of the test and not for the case alone, so the refused third case
        // repeats the 2 of the second.
        size_t events;
    };
    const Case cases[] = {
        {6, 2, 0, true, 3, 1},  // limited: counted
        {9, 5, 0, true, 0, 2},  // unlimited: no count, still the event
        {6, 1, 2401, false, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemId);
        server.Expect(CmdCode::BuyStoreItem).Reply(static_cast<int16_t>(c.code), Proto::CmdBuyStoreItemRspMsg());
        EXPECT_EQ(Run(logic().BuyItem(c.itemId, c.num)), c.result);
        EXPECT_EQ(data().FindStore(3)->BuyNum(c.itemId), c.itemId == 6 ? c.countAfter : 0);
        EXPECT_EQ(spy.Names().size(), c.events);
    }
    auto sent = Sent<Proto::CmdBuyStoreItemReqMsg>(CmdCode::BuyStoreItem);
    // The refused purchase was sent as well, so three requests are on record before they are
    // indexed.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].storeitemid(), 9);
    EXPECT_EQ(sent[1].num(), 5);
    // Nothing is sent for an unknown item or a count below one.
    EXPECT_FALSE(Run(logic().BuyItem(12345, 1)));
    EXPECT_FALSE(Run(logic().BuyItem(6, 0)));
    // The two calls above end in the client: the request count is unchanged.
    EXPECT_EQ(server.Count(CmdCode::BuyStoreItem), 3);
}

// Hold keeps the first reply back, so the second call comes while the first is still under way.
// That window is where a double tap would otherwise buy twice.
TEST_F(StoreLogicTest, ADoubleTapBuysOnce) {
    ASSERT_TRUE(LoadStores(StoreReply({StoreData(3, 31)}, {PackData(4, 0)})));
    server.Expect(CmdCode::BuyStoreItem).Hold().Reply(0, Proto::CmdBuyStoreItemRspMsg());
    auto first = logic().BuyItem(6, 1);
    auto second = logic().BuyItem(6, 1);
    // The second call has to be complete at once, with false, and must not wait for the first or
    // share its result.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result());
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyStoreItem, 1));
    server.ReleaseHeld();
    EXPECT_TRUE(Run(std::move(first)));
    EXPECT_EQ(data().FindStore(3)->BuyNum(6), 1);

    server.Expect(CmdCode::BuyStorePack).Hold().Reply(0, Proto::CmdBuyStorePackRspMsg());
    auto pack = logic().BuyStorePack(4);
    // The first reply is still held at this point, so the second pack call has to end without an
    // answer from the server.
    ASSERT_TRUE(Run(logic().BuyStorePack(4)));
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyStorePack, 1));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(pack)));
    EXPECT_EQ(data().FindStorePack(4)->buyNum, 1);
    EXPECT_EQ(server.Count(CmdCode::BuyStorePack), 1);
}

// A pack lights the badge when it costs neither money nor currency, is no month card, has a limit
// and is bought fewer times than that limit. Each dark case breaks one of these conditions.
TEST_F(StoreLogicTest, ThePackBadgeLightsOnlyForAFreePackLeftToTake) {
    struct Case {
        const char* name;
        std::string packRow;  // one row of PropStorePack
        int32_t buyNum;
        bool red;
    };
    // The columns have to match the order of the values in each packRow.
    const std::string header =
        "id|name|monthCard|limitType|limitNum|rmb|goodsId|costType|costParam|costNum|reward|icon|quality|description|"
        "discount|orginCostType|orginCostParam|orginCostNum\r\n";
    const Case cases[] = {
        {"free, left", "1|a|0|1|1|0|0|0|0|0|801|a.png|1|d|0|0|0|0", 0, true},
        {"free, taken", "1|a|0|1|1|0|0|0|0|0|801|a.png|1|d|0|0|0|0", 1, false},
        {"free, no limit", "1|a|0|1|0|0|0|0|0|0|801|a.png|1|d|0|0|0|0", 0, false},
        {"month card", "1|a|1|1|1|0|0|0|0|0|801|a.png|1|d|0|0|0|0", 0, false},
        {"money", "1|a|0|1|1|1|30001|0|0|0|801|a.png|1|d|0|0|0|0", 0, false},
        {"priced", "1|a|0|1|1|0|0|1|1|60|801|a.png|1|d|0|0|0|0", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        texts.Put("PropStorePack.txt", header + c.packRow + "\r\n");
        ASSERT_TRUE(Run(PropStorePack::Load()));
        ASSERT_TRUE(LoadStores(StoreReply({}, {PackData(1, c.buyNum)})));
        // Created after the table and the data are loaded, because OnInit works out the first
        // state from both.
        PackRedDotNode badge;
        badge.OnInit();
        EXPECT_EQ(badge.state, c.red);
    }
    // It follows OnStoreChanged.
    PackRedDotNode badge;
    // The loop ends with the priced row loaded and a count of 0, so the badge starts dark.
    badge.OnInit();
    EXPECT_FALSE(badge.state);
    texts.Put("PropStorePack.txt", header + cases[0].packRow + "\r\n");
    ASSERT_TRUE(Run(PropStorePack::Load()));
    // Reloading the table alone does not reach the badge. The pack is free now and its count still
    // 0, so the event makes it work out its state again and light up.
    Events::OnStoreChanged.Fire();
    EXPECT_TRUE(badge.state);
}

}  // namespace
