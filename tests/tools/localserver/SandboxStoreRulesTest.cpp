// The stores, the packs and the game calendar they renew by.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdItem.pb.h"
#include "CmdPay.pb.h"
#include "CmdReward.pb.h"
#include "CmdStore.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxTime.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
namespace GameTime = localserver::GameTime;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// 2025-12-31 04:00 UTC: the game day of 2026-01-01 00:00 UTC began then.
constexpr int64_t kDayStart = 1767153600000;

// Game time follows the local time zone, so TZ is fixed to UTC for the constants to hold on any
// machine; tzset makes the C library take up the change. The setting stays in force for the rest
// of the process.
TEST(SandboxTimeTest, GameDaysWeeksAndMonthsStartAtFourLocal) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // For the moment `at`: the start of the game day, week and month it lies in, and the start of
    // the next of each. A start belongs to the period it opens.
    struct Case {
        int64_t at;
        int64_t day, nextDay, week, nextWeek, month, nextMonth;
    };
    // Weeks begin on Monday: 1766980800000 is 2025-12-29 04:00, and seven days on is
    // 1767585600000, 2026-01-05 04:00. In the first row the next day and the next month are the
    // same moment, 2026-01-01 04:00.
    const Case cases[] = {
        // 2026-01-01 00:00, a Thursday before 04:00: still Wednesday 2025-12-31's game day.
        {1767225600000, 1767153600000, 1767240000000, 1766980800000, 1767585600000, 1764561600000, 1767240000000},
        // 2026-01-01 04:00 exactly: the new day, and the new month.
        {1767240000000, 1767240000000, 1767326400000, 1766980800000, 1767585600000, 1767240000000, 1769918400000},
        // 2026-01-05 03:59:59, Monday before 04:00: Sunday's game day of the old week.
        {1767585599000, 1767499200000, 1767585600000, 1766980800000, 1767585600000, 1767240000000, 1769918400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(GameTime::DayStart(c.at), c.day);
        EXPECT_EQ(GameTime::NextDay(c.at), c.nextDay);
        EXPECT_EQ(GameTime::WeekStart(c.at), c.week);
        EXPECT_EQ(GameTime::NextWeek(c.at), c.nextWeek);
        EXPECT_EQ(GameTime::MonthStart(c.at), c.month);
        EXPECT_EQ(GameTime::NextMonth(c.at), c.nextMonth);
    }
    // Midnight on 1 January shares the game day that began on 31 December, while 04:00 on the same
    // calendar date does not.
    EXPECT_TRUE(GameTime::SameDay(1767225600000, 1767153600000));
    EXPECT_FALSE(GameTime::SameDay(1767225600000, 1767240000000));
    // The arguments are the kind of period, the moment asked about and the last period's start.
    // One day after the start renews; a millisecond less does not.
    EXPECT_TRUE(GameTime::Renews(GameTime::kDaily, 1767240000000, 1767153600000));
    EXPECT_FALSE(GameTime::Renews(GameTime::kDaily, 1767239999999, 1767153600000));
    EXPECT_TRUE(GameTime::Renews(GameTime::kWeekly, 1767225600000, 0)) << "no start yet";
    EXPECT_FALSE(GameTime::Renews(4, 1767225600000, 0)) << "an all-time limit never renews";
}

// StartStores sets up one known mix of stores and packs, Buy and BuyPack send purchases, and Load
// asks for the data as the client would. PackIn and Bought pick single entries out of such a load.
// Periods are tested by moving `now` between these calls.
class SandboxStoreRulesTest : public SandboxFixture {
protected:
    // On the fixture's clock, store 2's counts date from 2025-11-01 04:00 and are out of date,
    // while pack 4's two purchases fall in December and still count. An ASSERT in here leaves just
    // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void StartStores(const std::string& currency = R"({"gold": 56000, "coin": 1200, "friendPoint": 500})") {
        ASSERT_NO_FATAL_FAILURE(Start(R"({
            "LoadCurrencyData": )" + currency +
                                      R"(,
            "LoadItemData": {"items": [{"itemUid": "1", "itemId": 15, "itemNum": 4}]},
            "LoadStoreData": {
              "stores": [{"storeId": 1, "pool": 11, "buyItems": [{"storeItemId": 1, "num": 1}], "lastRefreshTime": "1767222000000"},
                         {"storeId": 2, "pool": 21, "buyItems": [{"storeItemId": 4, "num": 3}], "lastRefreshTime": "1761969600000"}],
              "storePacks": [{"packId": 1, "buyNum": 0, "lastRefreshTime": "1767222000000"}, {"packId": 3, "buyNum": 0},
                             {"packId": 4, "buyNum": 2, "lastRefreshTime": "1764561600000"}]},
            "LoadPayData": {"monthCardExpireTime": "0"}})"));
    }
    // Goes through the request, so counts whose period has ended come back already renewed.
    Proto::CmdLoadStoreDataRspMsg Load() { return Send<Proto::CmdLoadStoreDataRspMsg>(CmdCode::LoadStoreData).reply; }
    // The pointer leads into `data`, so it is valid no longer than that message: a temporary such
    // as PackIn(Load(), 4)->buynum() must be read within the same expression. Null when the pack
    // is not listed.
    static const Proto::StorePackData* PackIn(const Proto::CmdLoadStoreDataRspMsg& data, int32_t id) {
        for (const auto& pack : data.storepacks())
            if (pack.packid() == id) return &pack;
        return nullptr;
    }
    // An item that is not listed counts as 0, so the result does not tell a renewed count from an
    // entry that is absent.
    static int32_t Bought(const Proto::CmdLoadStoreDataRspMsg& data, int32_t store, int32_t item) {
        for (const auto& s : data.stores())
            if (s.storeid() == store)
                for (const auto& b : s.buyitems())
                    if (b.storeitemid() == item) return b.num();
        return 0;
    }
    auto Buy(int32_t item, int32_t num) {
        Proto::CmdBuyStoreItemReqMsg req;
        req.set_storeitemid(item);
        req.set_num(num);
        return Send<Proto::CmdBuyStoreItemRspMsg>(CmdCode::BuyStoreItem, req);
    }
    auto BuyPack(int32_t pack) {
        Proto::CmdBuyStorePackReqMsg req;
        req.set_packid(pack);
        return Send<Proto::CmdBuyStorePackRspMsg>(CmdCode::BuyStorePack, req);
    }
};

TEST_F(SandboxStoreRulesTest, AnItemBoughtTakesItsPriceGivesItsGoodsAndCountsTowardItsLimit) {
    ASSERT_NO_FATAL_FAILURE(StartStores());
    const auto bought = Buy(1, 2);  // 鉴定符 at 2000 gold, 5 a period, 1 bought
    ASSERT_EQ(bought.code, 0) << bought.note;
    // The stores change before the reward is announced, so the goods are already in place when the
    // reward push arrives.
    EXPECT_THAT(bought.PushOrder(), ElementsAre(CmdCode::PushUpdateCurrency, CmdCode::PushUpdateItem, CmdCode::PushReward));
    // 56000 - 2 * 2000. The currency and item pushes carry totals (4 + 2 = 6 items), whereas the
    // reward push below names just the 2 gained.
    EXPECT_EQ(bought.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).gold(), 52000);
    EXPECT_EQ(bought.Only<Proto::CmdPushUpdateItemRspMsg>(CmdCode::PushUpdateItem).updateitems(0).itemnum(), 6);
    const auto shown = bought.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward);
    ASSERT_EQ(shown.rewards_size(), 1);
    EXPECT_EQ(shown.rewards(0).rewardparam(), 15);
    EXPECT_EQ(shown.rewards(0).rewardnum(), 2);

    // The next loads say the same.
    EXPECT_EQ(Bought(Load(), 1, 1), 3);
    EXPECT_EQ(Send<Proto::CmdLoadCurrencyDataRspMsg>(CmdCode::LoadCurrencyData).reply.gold(), 52000);
    EXPECT_EQ(Send<Proto::CmdLoadItemDataRspMsg>(CmdCode::LoadItemData).reply.items(0).itemnum(), 6);

    // An item without a limit (dust for friend points) is bought as often as paid for, uncounted.
    ASSERT_EQ(Buy(5, 3).code, 0);
    // Three at 50 friend points take 150 of the 500, and bring 100 dust each.
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().friendpoint(), 350);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().dust(), 300);
    EXPECT_EQ(Bought(Load(), 2, 5), 0);
}

TEST_F(SandboxStoreRulesTest, ABuyThatCannotBeMadeIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        int32_t item, num, gold;
        int16_t code;
    };
    // Each row breaks one rule. For the limit, 1 + 5 = 6 is over 5; for the money, 2 * 2000 = 4000
    // is one more than 3999. Item 3 is refused because store 1 stands on pool 11.
    const Case cases[] = {
        {"no such item", 99, 1, 56000, 1},
        {"no count", 1, 0, 56000, 1},
        {"the store's other pool", 3, 1, 56000, 1},
        {"past the limit: 1 bought of 5", 1, 5, 56000, 2401},
        {"too little gold: 2 at 2000", 1, 2, 3999, 804},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartStores(R"({"gold": )" + std::to_string(c.gold) + "}"));
        const auto answer = Buy(c.item, c.num);
        EXPECT_EQ(answer.code, c.code) << answer.note;
        // A refused purchase leaves no trace: no push, the gold as it was, and the count still at
        // the 1 it started with.
        EXPECT_TRUE(answer.pushes.empty());
        EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), c.gold);
        EXPECT_EQ(Bought(Load(), 1, 1), 1);
    }
}

TEST_F(SandboxStoreRulesTest, AMonthlyStoreStartsItsCountsOverOnTheFirstAtFour) {
    ASSERT_NO_FATAL_FAILURE(StartStores());
    // Store 2's counts are of November: December's period holds none.
    auto load = Load();
    EXPECT_EQ(Bought(load, 2, 4), 0);
    // Index 1 is store 2. The period's start is put at the month's boundary, not at the moment of
    // the load.
    EXPECT_EQ(load.stores(1).lastrefreshtime(), 1764561600000) << "2025-12-01 04:00";
    // The whole limit of 3 is available again, and the fourth in the same month is refused.
    ASSERT_EQ(Buy(4, 3).code, 0);
    EXPECT_EQ(Buy(4, 1).code, 2401);

    now = 1767240000000;  // 2026-01-01 04:00: January's period
    load = Load();
    EXPECT_EQ(Bought(load, 2, 4), 0);
    // Equal to `now` because the clock stands exactly on the boundary.
    EXPECT_EQ(load.stores(1).lastrefreshtime(), now);
    EXPECT_EQ(Buy(4, 1).code, 0);
    // A store that never refreshes keeps its counts.
    EXPECT_EQ(Bought(Load(), 1, 1), 1);
}

TEST_F(SandboxStoreRulesTest, EveryStoreAndPackOfTheTablesIsLoaded) {
    // No store or pack is stored, so whatever the load returns has been filled in from the tables.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadStoreData": {}})"));
    const auto load = Load();
    ASSERT_EQ(load.stores_size(), 3);
    EXPECT_EQ(load.stores(2).storeid(), 3);
    EXPECT_EQ(load.stores(2).pool(), 31) << "a store starts on its first pool";
    ASSERT_EQ(load.storepacks_size(), 4);
    EXPECT_EQ(PackIn(load, 1)->lastrefreshtime(), kDayStart) << "a daily pack's period is today's";
    EXPECT_EQ(PackIn(load, 3)->lastrefreshtime(), 0) << "a pack for all time has no period";
}

TEST_F(SandboxStoreRulesTest, TheFreeDailyPackIsTakenOnceADayAndAgainAfterFour) {
    ASSERT_NO_FATAL_FAILURE(StartStores());
    const auto taken = BuyPack(1);
    ASSERT_EQ(taken.code, 0) << taken.note;
    // 56000 + 5000 with nothing taken off: the pack is free.
    EXPECT_EQ(taken.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).gold(), 61000);
    EXPECT_EQ(taken.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards(0).rewardnum(), 5000);
    EXPECT_TRUE(taken.Pushes<Proto::CmdPushStorePackRspMsg>(CmdCode::PushStorePack).empty())
        << "the client counts its own purchase in the period it holds";
    auto load = Load();
    EXPECT_EQ(PackIn(load, 1)->buynum(), 1);
    // The next refresh is not stored; it is worked out from the period's start, so that start has
    // to lie within the right game day.
    EXPECT_EQ(GameTime::NextDay(PackIn(load, 1)->lastrefreshtime()), 1767240000000) << "its refresh: the next 04:00";

    const auto again = BuyPack(1);
    EXPECT_EQ(again.code, 2401);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 61000);

    now = 1767240000000;  // 04:00: a new game day
    load = Load();
    EXPECT_EQ(PackIn(load, 1)->buynum(), 0);
    EXPECT_EQ(PackIn(load, 1)->lastrefreshtime(), now);
    EXPECT_EQ(BuyPack(1).code, 0);
}

// Nothing is loaded between the clock's move and the purchase, so the purchase itself opens the
// new period. That is the case in which the pack has to be pushed: the client would otherwise
// count against the old period.
TEST_F(SandboxStoreRulesTest, APackWhosePeriodBeganWithThePurchaseIsPushed) {
    ASSERT_NO_FATAL_FAILURE(StartStores());
    // Stands for the client's copy, taken while the old day was still running.
    Load();
    now = 1767240000000 + kHourMs;  // the client's copy still holds yesterday's period
    const auto taken = BuyPack(1);
    ASSERT_EQ(taken.code, 0);
    const auto pushed = taken.Only<Proto::CmdPushStorePackRspMsg>(CmdCode::PushStorePack);
    EXPECT_EQ(pushed.storepack().buynum(), 1);
    // The period starts at 04:00 although the purchase comes at 05:00.
    EXPECT_EQ(pushed.storepack().lastrefreshtime(), 1767240000000);
}

TEST_F(SandboxStoreRulesTest, PacksKeepTheirLimitsAndTheirTerms) {
    struct Case {
        const char* what;
        int32_t pack;
        int64_t cardExpires;
        int16_t code;
        int32_t coinAfter;
    };
    // An expiry of 0 means no card. With one open for another day the coin goes 1200 - 60 + 100 =
    // 1240; the refused rows keep 1200.
    const Case cases[] = {
        {"the month card's pack without a card", 2, 0, 13, 1200},
        {"the month card's pack with an open card: 60 coin for 100 and a scroll", 2, kStartMs + kDayMs, 0, 1240},
        {"a money pack is bought by an order", 3, 0, 1, 1200},
        {"the monthly pack bought twice this month", 4, 0, 2401, 1200},
        {"no such pack", 9, 0, 1, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartStores());
        // Written after the start, because StartStores fixes the expiry at 0.
        State<Proto::CmdLoadPayDataRspMsg>().set_monthcardexpiretime(c.cardExpires);
        EXPECT_EQ(BuyPack(c.pack).code, c.code);
        EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), c.coinAfter);
    }
    // The monthly pack renews with the month.
    ASSERT_NO_FATAL_FAILURE(StartStores());
    now = 1767240000000;
    EXPECT_EQ(BuyPack(4).code, 0);
    // One, not three: December's two purchases were dropped when the pack was bought in January.
    EXPECT_EQ(PackIn(Load(), 4)->buynum(), 1);
}

}  // namespace
