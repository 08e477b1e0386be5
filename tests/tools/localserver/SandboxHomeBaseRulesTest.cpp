// The home base: production by time and level, level-ups, looks, the special reward's chance
// and the building shop's daily offers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdItem.pb.h"
#include "CmdReward.pb.h"
#include "CmdWonderland.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxGrants.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// Runs a small home base of three buildings on a clock the tests control, and checks what each
// request gives, costs and leaves stored. Making is worked out from the time between a building's
// last collection and `now`, so a test either starts with that collection some time back or moves
// `now` forward. Requests go through the sandbox like a client's, while `Building` and `Gold` look
// straight into the stored state. Every start gives 1000 gold, the base of the sums below.
class SandboxHomeBaseRulesTest : public SandboxFixture {
protected:
    // The workshop (slot 1, level 1: 50 gold an hour, eight hours stored) last collected
    // `sinceMs` ago; the shop (slot 2, level 1) with today's offers; the flag (slot 3) unbuilt.
    void StartHome(int64_t sinceMs, const std::string& items = R"([{"itemUid": "1", "itemId": 16, "itemNum": 6}])") {
        // One time serves both of the workshop's clocks, for collections and for special checks.
        // The shop's collection clock starts at `kStartMs` instead, so `sinceMs` gives the shop
        // nothing to collect.
        const std::string last = std::to_string(kStartMs - sinceMs);
        ASSERT_NO_FATAL_FAILURE(Start(R"({
            "LoadCurrencyData": {"gold": 1000},
            "LoadItemData": {"items": )" +
                                      items + R"(},
            "LoadWonderlandData": {
              "buildings": [{"pos": 1, "buildingId": 1, "level": 1, "lastReceiveTime": ")" +
                                      last +
                                      R"(", "lastSpecialCheckTime": ")" + last + R"(", "appearance": 102},
                            {"pos": 2, "buildingId": 2, "level": 1, "lastReceiveTime": ")" +
                                      std::to_string(kStartMs) +
                                      R"(", "appearance": 202},
                            {"pos": 3, "buildingId": 3, "level": 0, "appearance": 301}],
              "shops": [{"pos": 2, "lastRefreshTime": "1767222000000",
                         "shopItems": [{"shopItemId": 1, "buyNum": 0, "price": 400, "originalPrice": 500},
                                       {"shopItemId": 3, "buyNum": 1, "price": 640, "originalPrice": 800}]}]}})"));
    }
    // Gives the stored building itself. A position without a building throws, so the test fails
    // there instead of comparing the fields of an empty message.
    Proto::BuildingData& Building(int32_t pos) {
        for (auto& b : *State<Proto::CmdLoadWonderlandDataRspMsg>().mutable_buildings())
            if (b.pos() == pos) return b;
        throw std::runtime_error("no building");
    }
    auto Collect(int32_t pos) {
        Proto::CmdReceiveBuildingRewardReqMsg req;
        req.set_pos(pos);
        return Send<Proto::CmdReceiveBuildingRewardRspMsg>(CmdCode::ReceiveBuildingReward, req);
    }
    auto LevelUp(int32_t pos) {
        Proto::CmdLevelUpBuildingReqMsg req;
        req.set_pos(pos);
        return Send<Proto::CmdLevelUpBuildingRspMsg>(CmdCode::LevelUpBuilding, req);
    }
    // `offer` is the shop item's id, not its place in the list, and the shop always stands at
    // position 2.
    auto Buy(int32_t offer, int32_t num = 1) {
        Proto::CmdBuyWonderlandShopItemReqMsg req;
        req.set_pos(2);
        req.set_shopitemid(offer);
        req.set_num(num);
        return Send<Proto::CmdBuyWonderlandShopItemRspMsg>(CmdCode::BuyWonderlandShopItem, req);
    }
    int32_t Gold() { return State<Proto::CmdLoadCurrencyDataRspMsg>().gold(); }
};

TEST_F(SandboxHomeBaseRulesTest, ACollectionTakesTheWholeHoursMadeUpToTheStore) {
    struct Case {
        const char* what;
        int64_t since;
        int32_t gold;
        int64_t lastAfter;  // the workshop's clock after the collection, before now
    };
    // For 90 minutes, one whole hour makes 50, so 1000 becomes 1050, and the clock moves on by
    // that hour only, leaving 30 minutes to count next time. At nine hours the store holds 8 x 50
    // = 400, and the clock is set to `now`, so the ninth hour is not kept.
    const Case cases[] = {
        {"an hour and a half: one hour's 50, the half hour stays", 90 * 60000, 1050, 30 * 60000},
        {"eight hours: the full store", 8 * kHourMs, 1400, 0},
        {"nine hours: no more than the store, and the clock starts over", 9 * kHourMs, 1400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartHome(c.since));
        const auto taken = Collect(1);
        ASSERT_EQ(taken.code, 0) << taken.note;
        EXPECT_EQ(Gold(), c.gold);
        // The reward shown is the gold gained, which is the balance less the 1000 at the start.
        EXPECT_EQ(taken.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards(0).rewardnum(), c.gold - 1000);
        EXPECT_EQ(Building(1).lastreceivetime(), now - c.lastAfter);
    }
    // Under an hour nothing is made; an unbuilt building makes nothing.
    ASSERT_NO_FATAL_FAILURE(StartHome(59 * 60000));
    // Having nothing to collect is 13, for a building that made nothing and for one not built,
    // while a position with no building is 1. Collecting from all gives 13 only when no building
    // has anything.
    EXPECT_EQ(Collect(1).code, 13);
    EXPECT_EQ(Collect(3).code, 13);
    EXPECT_EQ(Collect(7).code, 1);
    EXPECT_EQ(Send<Proto::CmdReceiveAllBuildingRewardRspMsg>(CmdCode::ReceiveAllBuildingReward).code, 13);
    EXPECT_EQ(Gold(), 1000);
}

TEST_F(SandboxHomeBaseRulesTest, CollectingAllTakesEveryBuildingsMaking) {
    ASSERT_NO_FATAL_FAILURE(StartHome(3 * kHourMs));
    // The workshop is now at three hours and 70 seconds, still three whole hours: 3 x 50 = 150.
    // The shop's 70 seconds divide evenly by 7, so its clock ends at `now` with nothing left over.
    now += 70000;  // the shop's player experience, 1 every 7 s: 10 of it
    const auto all = Send<Proto::CmdReceiveAllBuildingRewardRspMsg>(CmdCode::ReceiveAllBuildingReward);
    ASSERT_EQ(all.code, 0) << all.note;
    EXPECT_EQ(Gold(), 1150);
    EXPECT_EQ(all.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards_size(), 2);
    EXPECT_EQ(Building(2).lastreceivetime(), kStartMs + 70000);
}

TEST_F(SandboxHomeBaseRulesTest, ALevelUpTakesItsCostAndBringsTheNextLevelsMakingAndLook) {
    // Six refining stones for the workshop, one strengthening stone to build the flagpole.
    ASSERT_NO_FATAL_FAILURE(StartHome(0, R"([{"itemUid": "1", "itemId": 16, "itemNum": 6}, {"itemUid": "2", "itemId": 13, "itemNum": 1}])"));
    const auto up = LevelUp(1);  // 2 refining stones: level 2, 80 an hour
    ASSERT_EQ(up.code, 0) << up.note;
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 16), 4);
    EXPECT_EQ(Building(1).level(), 2);
    EXPECT_EQ(Building(1).appearance(), 102) << "level 2 brings no look";
    now += 2 * kHourMs;
    ASSERT_EQ(Collect(1).code, 0);
    // Two hours at level 2 make 2 x 80 = 160; at level 1 they would have made 100.
    EXPECT_EQ(Gold(), 1160);

    ASSERT_EQ(LevelUp(1).code, 0);  // 4 more: level 3 and its look
    EXPECT_EQ(Building(1).appearance(), 103);
    // No stones are left either, yet the answer is 1 and not the 601 for missing items: the top
    // level is what refuses it.
    EXPECT_EQ(LevelUp(1).code, 1) << "the top level";

    // Building: the clocks start then; the cost is the level-0 row's.
    const auto built = LevelUp(3);
    ASSERT_EQ(built.code, 0);
    EXPECT_EQ(Building(3).level(), 1);
    // The flag is stored without a collection time. Unless building set it to `now`, the first
    // collection would count from time 0.
    EXPECT_EQ(Building(3).lastreceivetime(), now);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 13), 0);

    ASSERT_NO_FATAL_FAILURE(StartHome(0, "[]"));
    EXPECT_EQ(LevelUp(1).code, 601);
    // A level-up that cannot be paid leaves the level as it was.
    EXPECT_EQ(Building(1).level(), 1);
}

TEST_F(SandboxHomeBaseRulesTest, ALookIsChosenOnceItsLevelIsReached) {
    ASSERT_NO_FATAL_FAILURE(StartHome(0));
    auto choose = [this](int32_t pos, int32_t look) {
        Proto::CmdSelectBuildingAppearanceReqMsg req;
        req.set_pos(pos);
        req.set_appearance(look);
        return Send<Proto::CmdSelectBuildingAppearanceRspMsg>(CmdCode::SelectBuildingAppearance, req).code;
    };
    // The two refusals differ: 13 for the building's own look whose level is not reached, 1 for a
    // look that is not this building's.
    EXPECT_EQ(choose(1, 103), 13) << "level 3's look at level 1";
    EXPECT_EQ(choose(1, 202), 1) << "another building's look";
    EXPECT_EQ(choose(1, 101), 0);
    // Read through a load, so the choice is seen where a client would see it; entry 0 is the
    // building at position 1.
    EXPECT_EQ(Send<Proto::CmdLoadWonderlandDataRspMsg>(CmdCode::LoadWonderlandData).reply.buildings(0).appearance(), 101);
}

TEST_F(SandboxHomeBaseRulesTest, TheSpecialRewardIsRolledOnceEachIntervalWithItsChance) {
    ASSERT_NO_FATAL_FAILURE(StartHome(0, "[]"));
    Proto::CmdCheckSpecialRewardReqMsg req;
    req.set_pos(1);
    now += 60000;
    const auto early = Send<Proto::CmdCheckSpecialRewardRspMsg>(CmdCode::CheckSpecialReward, req);
    ASSERT_EQ(early.code, 0);
    EXPECT_FALSE(early.reply.rewardreceived());
    // The difference is the last check less `now`, so it is negative. One minute is short of the
    // interval, so nothing was rolled and the check time stayed at the start.
    EXPECT_EQ(early.reply.lastcheckdiftime(), -60000) << "the check time the sandbox holds";

    int dropped = 0;
    for (int check = 0; check < 400; ++check) {
        // Each step is exactly one interval, so every check is due. It moves the check time to
        // `now`, which is why the difference is 0 each time.
        now += 2 * kHourMs;  // the workshop's special interval
        const auto answer = Send<Proto::CmdCheckSpecialRewardRspMsg>(CmdCode::CheckSpecialReward, req);
        ASSERT_EQ(answer.code, 0);
        EXPECT_EQ(answer.reply.lastcheckdiftime(), 0);
        EXPECT_TRUE(answer.Pushes<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).empty()) << "the client floats it";
        dropped += answer.reply.rewardreceived();
    }
    // The account began with no items, so the scrolls held must equal the drops counted.
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 10), dropped) << "a scroll each time it dropped";
    // At one in ten, 400 checks give 40 on average with a standard deviation of 6. The bounds of
    // 20 and 70 lie more than three deviations away, so chance alone rarely fails the test.
    EXPECT_GT(dropped, 20) << "one time in ten";
    EXPECT_LT(dropped, 70);
    req.set_pos(2);
    EXPECT_EQ(Send<Proto::CmdCheckSpecialRewardRspMsg>(CmdCode::CheckSpecialReward, req).code, 1) << "the shop has none";
}

TEST_F(SandboxHomeBaseRulesTest, TheShopSellsEachOfTodaysOffersOnceAndRestocksAtFour) {
    ASSERT_NO_FATAL_FAILURE(StartHome(0));
    const auto bought = Buy(1);  // 5 strengthening stones for 400 gold
    ASSERT_EQ(bought.code, 0) << bought.note;
    EXPECT_EQ(Gold(), 600);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 91), 5);
    const auto shop = bought.Only<Proto::CmdPushWonderlandShopUpdateRspMsg>(CmdCode::PushWonderlandShopUpdate).shop();
    EXPECT_EQ(shop.pos(), 2);
    // The push carries the whole shop with both offers, not just the one bought.
    ASSERT_EQ(shop.shopitems_size(), 2);
    EXPECT_EQ(shop.shopitems(0).buynum(), 1);
    EXPECT_EQ(bought.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards(0).rewardparam(), 91);

    EXPECT_EQ(Buy(1).code, 2401);
    // Offer 3 starts as already bought. The 600 gold left would not pay its 640 either, but the
    // answer is the sold-out 2401, not the 804 for too little gold.
    EXPECT_EQ(Buy(3).code, 2401);
    EXPECT_EQ(Buy(2).code, 1) << "not offered today";
    // Leaves too little gold for any offer bought after the restock at its full price of 500.
    State<Proto::CmdLoadCurrencyDataRspMsg>().set_gold(100);

    now = 1767240000000;  // 04:00: a new assortment
    const auto load = Send<Proto::CmdLoadWonderlandDataRspMsg>(CmdCode::LoadWonderlandData).reply;
    ASSERT_EQ(load.shops_size(), 1);
    // The load itself restocks the shop, and 04:00 exactly already belongs to the new day.
    EXPECT_EQ(load.shops(0).lastrefreshtime(), now);
    ASSERT_EQ(load.shops(0).shopitems_size(), 3) << "the table's three rows";
    for (const auto& offer : load.shops(0).shopitems()) {
        EXPECT_EQ(offer.buynum(), 0);
        EXPECT_EQ(offer.price(), offer.originalprice());
    }
    // Offer 1 was sold out before. That it now fails on gold shows the purchase count was cleared,
    // and the price is the full 500, not yesterday's 400.
    EXPECT_EQ(Buy(1).code, 804) << "500 gold of 100";
}

}  // namespace
