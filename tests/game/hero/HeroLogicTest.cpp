// The hero requests (level-up, rank-up, gift, assist offers), their pre-checks, the roster
// list and the table lookups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdItem.pb.h"
#include "game/hero/HeroLogic.h"
#include "game/player/ItemDataManager.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;
using testing::ElementsAre;

namespace {

// The requests run against scripted replies, and the checks cover three things: what was sent,
// what changed in the store, and which events fired.
class HeroLogicTest : public herotest::HeroTest {
protected:
    // 11 is hero 1001 (quality 3, element 1), 12 is 1002 (quality 2, element 2), 13 is 1003
    // (quality 2, element 3); team 1 (the battle team) holds 12.
    void Join(int32_t heroExp = 500) {
        // The spread of qualities, elements and teams lets one roster serve the cost checks, the
        // element filter and the sort order. Hero 13 sits in a team that is not the battle team.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 3), HeroData(12, 1002, 2, 1), HeroData(13, 1003)},
                                         {TeamData(1, {12}, {{0, 12}}), TeamData(2, {13}, {{1, 13}})}, 1, heroExp)));
        spy.Clear();
    }
    // Looks the hero up again on each call, so an expectation reads the object the store holds at
    // that moment.
    std::shared_ptr<Hero> hero(int64_t uid) { return store().FindHeroShared(uid); }
    HeroLogic& logic() { return HeroLogic::Instance(); }
};

TEST_F(HeroLogicTest, LevelUpTakesTheServersLevelAndPoolAndSpendsOncePerTap) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Proto::CmdLevelUpHeroRspMsg reply;
    reply.set_level(5);  // two above the old level: the server's value stands
    reply.set_heroexp(120);
    // Only one reply is scripted, because the second tap must not reach the server.
    server.Expect(CmdCode::LevelUpHero).Reply(0, reply);
    auto first = logic().LevelUpHero(hero(11));
    // Started before the first request has been answered, which is what a double tap does. Both
    // tasks must still finish, so the ignored one may not hang.
    auto second = logic().LevelUpHero(hero(11));
    ASSERT_NO_FATAL_FAILURE(Run(first));
    ASSERT_NO_FATAL_FAILURE(Run(second));
    EXPECT_EQ(server.Count(CmdCode::LevelUpHero), 1);
    EXPECT_EQ(LastBody<Proto::CmdLevelUpHeroReqMsg>(CmdCode::LevelUpHero).herouid(), 11);
    EXPECT_EQ(hero(11)->level, 5);
    EXPECT_EQ(store().HeroExp(), 120);
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged", "OnHeroExpChanged"));

    spy.Clear();
    // A refusal carries only the code and no body, so level and pool must keep the values of the
    // last accepted reply.
    server.Expect(CmdCode::LevelUpHero).ReplyWithoutBody(401);
    auto refused = logic().LevelUpHero(hero(11));
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    EXPECT_EQ(hero(11)->level, 5);
    EXPECT_EQ(store().HeroExp(), 120);
    EXPECT_TRUE(spy.Names().empty());
}

TEST_F(HeroLogicTest, PreChecksShowTheShortageAndSendNothing) {
    // Level 3 of quality 3 needs expSR 360; level 2 of quality 2 needs expR 160.
    ASSERT_NO_FATAL_FAILURE(Join(/*heroExp=*/200));
    // The pool of 200 is below the 360 hero 11 needs but covers the 160 hero 12 needs.
    EXPECT_FALSE(HeroLogic::CanLevelUpWithMessage(*hero(11)));
    EXPECT_TRUE(HeroLogic::CanLevelUpWithMessage(*hero(12)));
    // Rank 1 of quality 2 needs 8 of item 2 (element 2); quality 3 needs 10 of item 1.
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 2, 5}, {2, 2, 3}, {3, 1, 9}}));
    EXPECT_TRUE(HeroLogic::CanRankUpWithMessage(*hero(12)));
    EXPECT_FALSE(HeroLogic::CanRankUpWithMessage(*hero(11)));
    // Only the failed checks show something: 401 for the pool and then 604 for the material, the
    // same codes the refusals in this file use.
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"401", "604"}));
}

TEST_F(HeroLogicTest, RankUpReportsTheServersAnswerAndGiftMarksTaken) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Proto::CmdRankUpHeroRspMsg reply;
    reply.set_ranklv(2);
    server.Expect(CmdCode::RankUpHero).Reply(0, reply);
    // This test puts no items in the bag, yet the request goes out and succeeds. RankUpHero leaves
    // the material check to CanRankUpWithMessage, so a caller that wants it has to call that
    // first.
    auto accepted = logic().RankUpHero(hero(12));
    ASSERT_TRUE(Finish(accepted));
    EXPECT_TRUE(accepted.Result());
    EXPECT_EQ(hero(12)->rankLv, 2);
    server.Expect(CmdCode::RankUpHero).ReplyWithoutBody(604);
    auto refused = logic().RankUpHero(hero(12));
    ASSERT_TRUE(Finish(refused));
    EXPECT_FALSE(refused.Result());
    EXPECT_EQ(hero(12)->rankLv, 2);

    server.Expect(CmdCode::TakeHeroGift).Reply(0, Proto::CmdTakeHeroGiftRspMsg());
    auto gift = logic().TakeHeroGift(hero(13));
    ASSERT_NO_FATAL_FAILURE(Run(gift));
    EXPECT_TRUE(hero(13)->gift);
    // One event comes from the accepted rank-up and one from the gift; the refused rank-up adds
    // none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged", "OnHeroChanged"));
}

TEST_F(HeroLogicTest, AssistInfoFillsOffersAndTeamAssistsUnlessSkipped) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Proto::CmdGetAssistInfoRspMsg reply;
    auto* named = reply.add_assistplayers();
    named->set_playerid(7);
    named->set_playername("Named");
    named->mutable_assisthero()->set_heroid(1002);
    named->mutable_assisthero()->set_attack(321);
    reply.add_assistplayers()->set_playerid(8);  // no name: one is made up
    auto* withHero = reply.add_teamassists();
    withHero->set_teamid(1);
    withHero->mutable_assisthero()->set_heroid(1003);
    reply.add_teamassists()->set_teamid(2);   // no hero: the team's assist is dropped
    reply.add_teamassists()->set_teamid(99);  // no such team
    // A value other than zero is set beforehand, so that the later check for 0 proves the reply
    // without a hero cleared it.
    store().FindTeam(2)->assistPlayerId = 5;
    server.Expect(CmdCode::GetAssistInfo).Reply(0, reply);
    auto task = logic().GetAssistInfo(false);
    ASSERT_NO_FATAL_FAILURE(Run(task));
    EXPECT_FALSE(LastBody<Proto::CmdGetAssistInfoReqMsg>(CmdCode::GetAssistInfo).askskip());
    // The offers keep the reply's order, and the player without a name is still listed.
    ASSERT_EQ(logic().assistList.size(), 2u);
    EXPECT_EQ(logic().assistList[0]->playerName, "Named");
    EXPECT_EQ(logic().assistList[0]->assistHero->attack, 321);
    EXPECT_FALSE(logic().assistList[1]->playerName.empty());
    ASSERT_NE(store().FindTeam(1)->assistHero, nullptr);
    EXPECT_EQ(store().FindTeam(1)->assistHero->heroId, 1003);
    EXPECT_EQ(store().FindTeam(2)->assistHero, nullptr);
    EXPECT_EQ(store().FindTeam(2)->assistPlayerId, 0);
    // Filling offers and team assists fires no event, so a view has to read them once the task is
    // done.
    EXPECT_TRUE(spy.Names().empty());

    // Skipped: last time's offers and teams stay.
    Proto::CmdGetAssistInfoRspMsg skipped;
    // This reply has no offers and no team assists. Applying it like a normal one would empty the
    // list, so the flag has to be checked first.
    skipped.set_skip(true);
    server.Expect(CmdCode::GetAssistInfo).Reply(0, skipped);
    auto again = logic().GetAssistInfo(true);
    ASSERT_NO_FATAL_FAILURE(Run(again));
    EXPECT_TRUE(logic().skipAssist);
    EXPECT_EQ(logic().assistList.size(), 2u);
    EXPECT_NE(store().FindTeam(1)->assistHero, nullptr);
}

TEST_F(HeroLogicTest, RosterListFiltersByElementSortsAndKeepsTheSelection) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // Element 0 means no filter.
    logic().UpdateHeroList(0);
    std::vector<int64_t> uids;
    for (const auto& item : logic().heroList) uids.push_back(item->hero->heroUid);
    // Team members first (12, 13), then by quality: 11 has quality 3 but is in no team.
    EXPECT_EQ(uids, (std::vector<int64_t>{12, 13, 11}));
    logic().selectedHero = logic().heroList[2];
    logic().UpdateHeroList(0);
    // The list is rebuilt with new entries, so the selection has to be moved to the new entry of
    // hero 11; comparing pointers shows that it was.
    EXPECT_EQ(logic().selectedHero, logic().heroList[2]);  // the new entry of the same hero

    const auto before = logic().selectedHero;
    logic().UpdateHeroList(5);  // no hero of element 5
    EXPECT_TRUE(logic().heroList.empty());
    // With nothing to select in an empty list, the old entry stays selected even though the list
    // no longer holds it.
    EXPECT_EQ(logic().selectedHero, before);
    logic().UpdateHeroList(2);
    ASSERT_EQ(logic().heroList.size(), 1u);
    EXPECT_EQ(logic().heroList[0]->hero->heroUid, 12);

    // Counts the whole roster, although the list is filtered down to one hero at this point.
    EXPECT_EQ(logic().GetHeroCount(), 3);
    int32_t deployed = 0;
    // The expected maximum is counted from the table, so it follows the sample rows: only deployed
    // heroes count.
    for (const auto& [id, row] : PropHero::GetData()) deployed += row->deployed ? 1 : 0;
    EXPECT_EQ(HeroLogic::GetHeroMaxCount(), deployed);
}

TEST_F(HeroLogicTest, LookupsFallBackAsDocumented) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // Elements 1, 2 and 5 map to the item of the same number, while 0, 6 and 7 fall outside and
    // give item 1.
    const std::pair<int32_t, int32_t> items[] = {{1, 1}, {2, 2}, {5, 5}, {6, 1}, {0, 1}, {7, 1}};
    for (const auto& [element, item] : items) EXPECT_EQ(HeroLogic::GetRankUpItemId(element), item) << element;

    PropHeroLevel level;
    level.expN = 1, level.expR = 2, level.expSR = 3;
    PropHeroRank rank;
    rank.needItemN = 10, rank.needItemR = 20, rank.needItemSR = 30;
    // The two lookups fall back to opposite ends for an unknown quality: 0 and 4 give the N
    // experience, 1, but the SR item count, 30.
    const std::tuple<int32_t, int32_t, int32_t> byQuality[] = {{1, 1, 10}, {2, 2, 20}, {3, 3, 30}, {0, 1, 30}, {4, 1, 30}};
    for (const auto& [quality, exp, need] : byQuality) {
        EXPECT_EQ(HeroLogic::ExpOf(level, quality), exp) << quality;
        EXPECT_EQ(HeroLogic::GetRankUpItemNum(rank, quality), need) << quality;
    }
    // Sample ranks: 3 has two stars and no sub-rank, 2 has one star and sub-rank 1.
    messages->texts[4] = "零一二三四五六七八九十";
    messages->texts[402] = "{0}星";
    messages->texts[403] = "{0}阶";
    EXPECT_EQ(HeroLogic::GetRankString(3), "二星");
    EXPECT_EQ(HeroLogic::GetRankString(2), "一星一阶");
    // A rank without a row gives an empty string, so no placeholder text appears.
    EXPECT_EQ(HeroLogic::GetRankString(999), "");
}

}  // namespace
