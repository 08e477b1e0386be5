// The hero draws: their prices, what each card gives, the guarantee counters over many seeded
// draws, the day's limit and the draw record.

#include <map>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdDraw.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxGrants.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// Quality 3 (SR) heroes of the sample tables' pools.
const std::set<int32_t> kSr = {1001, 1004};

// Draws from an account rich enough that no test runs out of currency unless it lowers the balance
// itself. The helpers send requests, or reach into the live state to set up the next one.
class SandboxDrawRulesTest : public SandboxFixture {
protected:
    // The arguments are pasted into the account's JSON as they are, so each must be a complete
    // JSON value. The assertion in here returns only from this helper, which is why callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE again.
    void StartDraws(const std::string& heroes = "[]", const std::string& items = "[]",
                    const std::string& draws = R"({"drawStates": [{"pool": 1}, {"pool": 2}, {"pool": 3}], "activityPoolId": 3001})",
                    const std::string& extra = "{}") {
        ASSERT_NO_FATAL_FAILURE(Start(R"({
            "LoadCurrencyData": {"coin": 10000000, "friendPoint": 100000},
            "LoadHeroData": {"heroes": )" +
                                          heroes + R"(},
            "LoadItemData": {"items": )" + items +
                                          R"(},
            "LoadDrawData": )" + draws + "}",
                                      extra));
    }
    sandboxtest::Answer<Proto::CmdDrawHeroRspMsg> Draw(int32_t pool, int32_t num) {
        Proto::CmdDrawHeroReqMsg req;
        req.set_poolid(pool);
        req.set_num(num);
        return Send<Proto::CmdDrawHeroRspMsg>(CmdCode::DrawHero, req);
    }
    // A refused request is recorded as a failure but the reply is still returned, so the caller's
    // own checks run on.
    Proto::CmdLoadDrawLogRspMsg Log(int32_t type, int32_t page) {
        Proto::CmdLoadDrawLogReqMsg req;
        req.set_drawtype(type);
        req.set_page(page);
        const auto answer = Send<Proto::CmdLoadDrawLogRspMsg>(CmdCode::LoadDrawLog, req);
        EXPECT_EQ(answer.code, 0) << answer.note;
        return answer.reply;
    }
    // A reference into the sandbox's state, not a copy: setting a balance through it decides what
    // the next draw can pay.
    Proto::CmdLoadCurrencyDataRspMsg& Currency() { return State<Proto::CmdLoadCurrencyDataRspMsg>(); }
    // Looks the counters up by draw type, which is what the field pool holds here (1, 2 or 3), not
    // by a pool id such as 3001. It throws when there is none, as a function that returns a value
    // cannot use ASSERT.
    Proto::DrawStateData& Counters(int32_t type) {
        for (auto& entry : *State<Proto::CmdLoadDrawDataRspMsg>().mutable_drawstates())
            if (entry.pool() == type) return entry;
        throw std::runtime_error("no draw state");
    }
    int64_t Held(int32_t item) { return localserver::ItemCount(sandbox->State(), item); }
    bool Owns(int32_t hero) { return localserver::FindHeroById(sandbox->State(), hero) != nullptr; }
};

TEST_F(SandboxDrawRulesTest, ADrawCostsItsTicketsElseItsCoinAndTheFriendDrawItsPoints) {
    // Item 10 is the ticket, one for each card: of the 11, the ten cards take 10 and the single
    // card the last one. Only then is coin spent, 10000000 - 1500 = 9998500. A friend card costs
    // 200 points, 100000 - 200 = 99800.
    ASSERT_NO_FATAL_FAILURE(StartDraws("[]", R"([{"itemUid": "1", "itemId": 10, "itemNum": 11}])"));
    ASSERT_EQ(Draw(1, 10).code, 0);
    EXPECT_EQ(Held(10), 1);
    ASSERT_EQ(Draw(1, 1).code, 0);
    EXPECT_EQ(Held(10), 0);
    EXPECT_EQ(Currency().coin(), 10000000);
    ASSERT_EQ(Draw(1, 10).code, 0) << "no ticket left: 1500 coin";
    EXPECT_EQ(Currency().coin(), 9998500);
    ASSERT_EQ(Draw(2, 1).code, 0);
    EXPECT_EQ(Currency().friendpoint(), 99800);

    // Each balance is one short of a single card's price, 150 coin and 200 points, so the refusals
    // are tested right at the edge.
    Currency().set_coin(149);
    Currency().set_friendpoint(199);
    EXPECT_EQ(Draw(1, 1).code, 801);
    EXPECT_EQ(Draw(2, 1).code, 802);
    EXPECT_EQ(Currency().coin(), 149);
}

TEST_F(SandboxDrawRulesTest, ANewHeroJoinsAndAHeroHeldComesAsItsBeads) {
    // The account names its first normal draw's hero.
    ASSERT_NO_FATAL_FAILURE(StartDraws(R"([{"heroUid": "100", "heroId": 1000, "level": 1}])", "[]",
                                       R"({"drawStates": [{"pool": 1}, {"pool": 2}]})", R"({"drawFirstHeroes": {"1": 1003}})"));
    const auto first = Draw(1, 1);
    ASSERT_EQ(first.code, 0) << first.note;
    ASSERT_EQ(first.reply.drawresult_size(), 1);
    EXPECT_EQ(first.reply.drawresult(0).heroid(), 1003);
    EXPECT_TRUE(first.reply.drawresult(0).newhero());
    EXPECT_EQ(first.reply.drawresult(0).fortunabead(), 0);
    EXPECT_TRUE(first.reply.rewards().empty()) << "nothing is converted";
    EXPECT_EQ(first.Only<Proto::CmdPushAddHeroRspMsg>(CmdCode::PushAddHero).hero().heroid(), 1003);
    // Hero 1003 is not an SR, so the card moves the SR counter from 0 to 1.
    EXPECT_EQ(first.reply.drawstate().srcount(), 1);
    EXPECT_EQ(first.reply.drawcount(), 1);

    // Ten more: each hero is new only the first time it comes; a held one of quality 2 or 3 comes
    // as its quality's beads, a held one of quality 1 raises its constellation by them.
    std::map<int32_t, int> seen;
    for (int round = 0; round < 5; ++round) {
        // The roster has to be noted before the draw, because afterwards the state already holds
        // the heroes just drawn. Heroes that come twice within the same ten are told apart by
        // newNow.
        std::set<int32_t> ownedBefore;
        for (const auto& hero : State<Proto::CmdLoadHeroDataRspMsg>().heroes()) ownedBefore.insert(hero.heroid());
        const auto ten = Draw(1, 10);
        ASSERT_EQ(ten.code, 0) << ten.note;
        ASSERT_EQ(ten.reply.drawresult_size(), 10);
        std::map<int32_t, int32_t> beads;
        std::set<int32_t> newNow;
        for (const auto& card : ten.reply.drawresult()) {
            const bool fresh = !ownedBefore.count(card.heroid()) && !newNow.count(card.heroid());
            EXPECT_EQ(card.newhero(), fresh) << card.heroid();
            if (fresh) newNow.insert(card.heroid());
            // Beads for a hero already held: 3 for an SR, 1 for ids from 1005 up and 2 for the
            // others. A new hero brings none.
            EXPECT_EQ(card.fortunabead(), fresh ? 0 : (kSr.count(card.heroid()) ? 3 : card.heroid() >= 1005 ? 1
                                                                                                            : 2));
            // Heroes from 1005 up are left out, since their beads go into the constellation and
            // must not appear among the rewards.
            if (!fresh && card.heroid() < 1005) beads[card.heroid()] += card.fortunabead();
            ++seen[card.heroid()];
        }
        std::map<int32_t, int32_t> shown;
        for (const auto& reward : ten.reply.rewards()) {
            EXPECT_EQ(reward.rewardtype(), 4);
            shown[reward.rewardparam()] += reward.rewardnum();
        }
        EXPECT_EQ(shown, beads) << "the rewards are the beads that came as items";
        EXPECT_EQ(ten.Pushes<Proto::CmdPushAddHeroRspMsg>(CmdCode::PushAddHero).size(), newNow.size());
    }
    for (const auto& [hero, n] : seen) EXPECT_TRUE(Owns(hero)) << hero;
    // A quality-1 hero drawn again holds its beads as constellation, not as items.
    for (int32_t hero : {1005, 1006})
        if (seen[hero] > 1) {
            EXPECT_EQ(Held(hero), 0);
            // The first copy is the hero itself and each later one adds a single bead: drawn four
            // times, it stands at constellation 3.
            EXPECT_EQ(localserver::FindHeroById(sandbox->State(), hero)->constellation(), seen[hero] - 1);
        }
}

TEST_F(SandboxDrawRulesTest, TheGuaranteesHoldOverManySeededDraws) {
    ASSERT_NO_FATAL_FAILURE(StartDraws());
    int cards = 0, srCards = 0;
    int sinceSr = 0, sinceNew = 0;
    bool srGuaranteeMet = false;
    for (int draw = 0; draw < 600; ++draw) {
        // 150 draws of ten make 1500 cards a day, under the limit; without the step, the draws
        // would be refused once 2000 cards were reached.
        if (draw % 150 == 0) now += kDayMs;  // the day's limit of 2000 cards
        // Every so often the pool's SR counter stands near its end, so the 90th card comes.
        if (draw % 20 == 0) {
            // From 84, five cards without an SR bring the counter to 89 and make the sixth card of
            // this ten the guaranteed one. At one SR in five that happens about one time in three,
            // and there are 30 such tries. The test's own count has to be set along with the
            // counter.
            Counters(1).set_srcount(84);
            sinceSr = 84;
        }
        // A fresh roster now and then, so that new heroes are due.
        if (draw % 30 == 0) {
            // The counter upcount and its copy sinceNew are reset with the roster, so the wait for
            // a new hero starts over on both sides.
            State<Proto::CmdLoadHeroDataRspMsg>().clear_heroes();
            Counters(1).set_upcount(0);
            sinceNew = 0;
        }
        const auto ten = Draw(1, 10);
        ASSERT_EQ(ten.code, 0) << ten.note;
        for (const auto& card : ten.reply.drawresult()) {
            ++cards;
            const bool sr = kSr.count(card.heroid()) > 0;
            // Taken before sinceSr is updated: 89 cards without an SR lie behind, and this card is
            // the 90th.
            const bool srDue = sinceSr == 89;
            if (srDue) {
                EXPECT_TRUE(sr) << "the 90th card without an SR is one";
                srGuaranteeMet = true;
            }
            sinceSr = sr ? 0 : sinceSr + 1;
            srCards += sr;
            // Two cards without a new hero make the third one due. An SR that is due at the same
            // card goes first, and that case is let through here.
            if (sinceNew == 2 && !card.newhero() && !srDue) {
                // Only when every hero of the pool was held before this card (or the SR due
                // came first).
                std::set<int32_t> held;
                for (const auto& hero : State<Proto::CmdLoadHeroDataRspMsg>().heroes()) held.insert(hero.heroid());
                EXPECT_EQ(held.size(), 6u) << "the third card without a new hero is one";
            }
            // The count stops at 2, so a new hero that could not be given stays due for the next
            // card.
            sinceNew = card.newhero() ? 0 : std::min(sinceNew + 1, 2);
        }
        EXPECT_EQ(ten.reply.drawstate().srcount(), sinceSr);
        EXPECT_EQ(ten.reply.drawstate().upcount(), sinceNew);
    }
    EXPECT_TRUE(srGuaranteeMet);
    // An SR is one card in five (2000 of 10000), more with the guarantee.
    EXPECT_GT(srCards * 100 / cards, 17);
    // The division is between integers, so the two bounds accept 18 to 29 percent.
    EXPECT_LT(srCards * 100 / cards, 30);
}

TEST_F(SandboxDrawRulesTest, TheActivityDrawGivesItsFeaturedHeroAtTheLatestOnTheSecondSr) {
    // The default account names 3001 as its activity pool. The 100 draws make 1000 cards, which
    // fit into one day, so the clock stays where it is.
    ASSERT_NO_FATAL_FAILURE(StartDraws());
    int featured = 0, other = 0;
    bool owed = false;
    for (int draw = 0; draw < 100; ++draw) {
        const auto ten = Draw(3001, 10);
        ASSERT_EQ(ten.code, 0) << ten.note;
        for (const auto& card : ten.reply.drawresult()) {
            // Cards that are not SR leave the debt as it is, however many come between two SRs.
            if (!kSr.count(card.heroid())) continue;
            if (owed) EXPECT_EQ(card.heroid(), 1004) << "an SR after another SR hero is the featured one";
            // An SR other than 1004 leaves the featured hero owed and 1004 clears the debt. For
            // example 1001, 1004, 1004, 1001, 1004 is allowed, while 1001 twice in a row is not.
            // The pool's upcount must tell the same after each ten.
            owed = card.heroid() != 1004;
            (card.heroid() == 1004 ? featured : other) += 1;
        }
        EXPECT_EQ(ten.reply.drawstate().upcount(), owed ? 1 : 0);
    }
    EXPECT_GT(featured, other);
    EXPECT_GT(other, 0);
}

TEST_F(SandboxDrawRulesTest, ADrawOfAnotherCountPoolOrPastTheDaysLimitIsRefused) {
    struct Case {
        const char* what;
        std::string draws;
        int32_t pool, num;
        int16_t code;
    };
    // Each case breaks one condition. In the last, 1995 cards are already counted and ten more
    // would make 2005, past 2000; the count stands because its refresh time has not come yet.
    const Case cases[] = {
        {"five cards", R"({"activityPoolId": 3001})", 1, 5, 1},
        {"no activity pool", R"({})", 3001, 1, 902},
        {"another activity pool", R"({"activityPoolId": 3001})", 3002, 1, 901},
        {"past the day's 2000", R"({"drawCount": 1995, "drawRefreshTime": "1767240000000"})", 1, 10, 903},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartDraws("[]", "[]", c.draws));
        EXPECT_EQ(Draw(c.pool, c.num).code, c.code);
        // A refused draw must not have taken its price.
        EXPECT_EQ(Currency().coin(), 10000000);
    }
    // The friend draw is not counted; the next game day starts the count over.
    EXPECT_EQ(Draw(2, 10).code, 0);
    // The account of the last case is still loaded. The clock is set exactly to its refresh time,
    // which already counts as the new day: the count drops to 0 and the next refresh lies 86400000
    // ms later.
    now = 1767240000000;
    const auto load = Send<Proto::CmdLoadDrawDataRspMsg>(CmdCode::LoadDrawData).reply;
    EXPECT_EQ(load.drawcount(), 0);
    EXPECT_EQ(load.drawrefreshtime(), 1767326400000);
    // The account brought no draw states at all, so the three are made for it.
    EXPECT_EQ(load.drawstates_size(), 3) << "every draw type has its state";
    EXPECT_EQ(Draw(1, 10).reply.drawcount(), 10);
}

TEST_F(SandboxDrawRulesTest, TheDrawRecordListsEachTypesCardsNewestFirstTenAPage) {
    ASSERT_NO_FATAL_FAILURE(StartDraws("[]", "[]", R"({"activityPoolId": 3001})",
                                       R"({"drawLog": [{"type": 3, "time": 5, "isHero": false, "id": 5102}]})"));
    const auto first = Draw(1, 10);
    // A minute between the draws gives their records different times, by which the pages below are
    // told apart.
    now += 60000;
    const auto second = Draw(1, 1);
    ASSERT_EQ(Draw(3001, 1).code, 0);

    const auto page1 = Log(1, 1);
    // Ten cards and one make eleven records: ten on page 1, with the latest card on top, and the
    // oldest left alone on page 2.
    EXPECT_EQ(page1.totalpage(), 2);
    EXPECT_EQ(page1.page(), 1);
    ASSERT_EQ(page1.drawlogs_size(), 10);
    EXPECT_EQ(page1.drawlogs(0).id(), second.reply.drawresult(0).heroid());
    EXPECT_EQ(page1.drawlogs(0).time(), now);
    EXPECT_TRUE(page1.drawlogs(0).ishero());
    const auto page2 = Log(1, 2);
    ASSERT_EQ(page2.drawlogs_size(), 1);
    EXPECT_EQ(page2.drawlogs(0).time(), now - 60000);
    EXPECT_EQ(Log(1, 9).page(), 2) << "a page past the last is the last";
    EXPECT_EQ(first.reply.drawresult_size(), 10);

    const auto activity = Log(3, 1);
    // The card just drawn comes first and the account's own record, with time 5, after it.
    ASSERT_EQ(activity.drawlogs_size(), 2);
    EXPECT_FALSE(activity.drawlogs(1).ishero()) << "the record the account brought";
    EXPECT_EQ(Log(2, 1).drawlogs_size(), 0);
    // An empty record still counts as one page, not zero.
    EXPECT_EQ(Log(2, 1).totalpage(), 1);
}

}  // namespace
