// The hero roster: the join's load, the reload that keeps objects, logout, the three pushes
// and the team lookups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/HeroStorePort.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;
using testing::ElementsAre;

namespace {

// Each test scripts the server's replies through the shared fixture and then reads the store. The
// spy records which events fired and in what order, so a test can also prove that nothing fired.
class HeroDataManagerTest : public herotest::HeroTest {
protected:
    // Heroes 11 (1001) and 12 (1002) and 13 (1001 again); team 1 holds 11, team 2 holds 12.
    void JoinWithThreeHeroes() {
        // The third argument of TeamData becomes the team's heroes map from position to hero uid,
        // so team 1 has uid 11 at position 0 and a zero uid at position 2. Uids 11 and 13 share
        // hero id 1001 on purpose: the lookup by hero id needs a duplicate.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 5), HeroData(12, 1002, 3), HeroData(13, 1001)},
                                         {TeamData(1, {11}, {{0, 11}, {2, 0}}), TeamData(2, {12}, {{4, 12}})},
                                         /*battleTeamId=*/1, /*heroExp=*/500)));
        // Later checks compare the full list of event names, so the record has to start empty
        // after the join.
        spy.Clear();
    }
};

TEST_F(HeroDataManagerTest, TheLoadFillsRosterTeamsBattleTeamAndPoolWithoutEvents) {
    EXPECT_EQ(store().Heroes(), nullptr);
    EXPECT_EQ(store().FindHero(11), nullptr);
    // A later duplicate uid replaces the earlier; an unknown hero id is left out.
    ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 5, 2, {{1, 900}, {1, 901}, {3, 902}}, 2, {1, 2, 3}, true),
                                      HeroData(12, 1002), HeroData(12, 1003, 7), HeroData(14, 777777)},
                                     {TeamData(3, {11, 12}, {{1, 11}, {6, 12}}, "A")}, 3, 250)));
    ASSERT_NE(store().Heroes(), nullptr);
    // Four heroes were sent: the second 12 replaces the first and 14 is dropped, which leaves 11
    // and 12.
    EXPECT_EQ(store().Heroes()->size(), 2u);
    const Hero* hero = store().FindHero(11);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->heroId, 1001);
    EXPECT_EQ(hero->level, 5);
    EXPECT_EQ(hero->rankLv, 2);
    // Two pieces were sent for slot 1, 900 and then 901. The later one wins, just as with
    // duplicate uids.
    EXPECT_EQ(hero->equips, (std::map<int32_t, int64_t>{{1, 901}, {3, 902}}));
    EXPECT_EQ(hero->constellation, 2);
    EXPECT_THAT(hero->skillLevels, ElementsAre(1, 2, 3));
    EXPECT_TRUE(hero->gift);
    // Slots count from 0 and a slot is open while its index is below the constellation: with 2,
    // slots 0 and 1 are open and slot 2 is not.
    EXPECT_TRUE(hero->IsSkillUnlock(1));
    EXPECT_FALSE(hero->IsSkillUnlock(2));
    // A level is readable on a locked slot too: index 2 of {1, 2, 3} gives 3.
    EXPECT_EQ(hero->GetSkillLevel(2), 3);
    EXPECT_EQ(hero->GetSkillLevel(5), 0);  // no level sent for the slot
    EXPECT_EQ(hero->GetSkillId(1), 21);
    EXPECT_EQ(hero->GetSkillId(9), 1);  // no constellation row
    EXPECT_EQ(store().FindHero(12)->heroId, 1003);
    EXPECT_EQ(store().FindHero(14), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "unknown hero id 777777"), 1);
    ASSERT_NE(store().FindTeam(3), nullptr);
    EXPECT_EQ(store().FindTeam(3)->name, "A");
    EXPECT_EQ(store().BattleTeamId(), 3);
    EXPECT_EQ(store().HeroExp(), 250);
    // A plain load is silent, while a reload fires events; see the reload test below.
    EXPECT_TRUE(spy.Names().empty());
    ASSERT_FALSE(server.Received().empty());
    EXPECT_FALSE(server.Received().back().hasBody);
    // The reward model reads the pool and owned constellations through its port.
    ASSERT_NE(HeroStorePort::Instance(), nullptr);
    EXPECT_EQ(HeroStorePort::Instance()->HeroExp(), 250);
    EXPECT_EQ(HeroStorePort::Instance()->OwnedHeroConstellation(1001), 2);
    // Uid 12 was replaced by a hero 1003, so nobody owns 1002. The answer is an empty optional,
    // which stays distinct from an owned hero at constellation 0.
    EXPECT_EQ(HeroStorePort::Instance()->OwnedHeroConstellation(1002), std::nullopt);
}

TEST_F(HeroDataManagerTest, ARefusedLoadChangesNothingAndAReplyWithoutTeamInfoKeepsTheBattleTeam) {
    ASSERT_NO_FATAL_FAILURE(JoinWithThreeHeroes());
    // The address is kept to show that a refused load leaves the very same object in place, not an
    // equal copy.
    const Hero* held = store().FindHero(11);
    EXPECT_FALSE(LoadRoster(5, Roster({})));
    EXPECT_EQ(store().FindHero(11), held);
    EXPECT_EQ(store().HeroExp(), 500);

    auto reply = Roster({HeroData(21, 1001)});
    // The battle team id travels inside this sub-message, while the hero list and the pool lie
    // outside it. Removing it leaves the stored id at 1, yet the pool still drops from 500 to the
    // reply's 0.
    reply.clear_heroteaminfodata();
    ASSERT_TRUE(LoadRoster(0, reply));
    EXPECT_EQ(store().BattleTeamId(), 1);
    EXPECT_EQ(store().HeroExp(), 0);
    EXPECT_EQ(store().FindHero(11), nullptr);
    // The team map is empty here, not null: null is the state before a load and after a logout.
    EXPECT_TRUE(store().HeroTeams()->empty());
}

TEST_F(HeroDataManagerTest, AReloadKeepsObjectsOfListedHeroesAndTeamsDropsTheRestAndFires) {
    ASSERT_NO_FATAL_FAILURE(JoinWithThreeHeroes());
    // Holding a shared pointer keeps the old object alive, so a new object cannot land on the same
    // address and make the comparison below pass by accident.
    auto kept = store().FindHeroShared(11);
    HeroTeam* team = store().FindTeam(1);
    team->assistHero = std::make_shared<AssistHero>();
    const auto assist = team->assistHero;

    // Against the joined roster, 11 stays with a new level, 12 and 13 are missing, 15 is new, and
    // team 2 is missing.
    ASSERT_TRUE(ReloadRoster(0, Roster({HeroData(11, 1001, 9), HeroData(15, 1002)}, {TeamData(1, {11}, {{3, 11}})},
                                       1, 40)));
    EXPECT_EQ(store().FindHeroShared(11), kept);
    EXPECT_EQ(kept->level, 9);
    EXPECT_EQ(store().FindHero(12), nullptr);
    EXPECT_NE(store().FindHero(15), nullptr);
    EXPECT_EQ(store().FindTeam(1), team);
    // The positions are replaced as a whole, not merged: 0 and 2 from the join are gone and only 3
    // is left.
    EXPECT_EQ(team->heroes, (std::map<int32_t, int64_t>{{3, 11}}));
    EXPECT_EQ(team->assistHero, assist);  // the reload keeps what the assist request gave
    EXPECT_EQ(store().FindTeam(2), nullptr);
    // Each event fires once for the whole reload, however many heroes came or went.
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged", "OnHeroNew"));

    spy.Clear();
    EXPECT_FALSE(ReloadRoster(7, Roster({})));
    EXPECT_TRUE(spy.Names().empty());
    EXPECT_EQ(store().FindHeroShared(11), kept);
}

TEST_F(HeroDataManagerTest, LogoutDropsRosterAndTeamsAndALateReplyIsNotStored) {
    ASSERT_NO_FATAL_FAILURE(JoinWithThreeHeroes());
    store().ClearData();
    EXPECT_EQ(store().Heroes(), nullptr);
    EXPECT_EQ(store().HeroTeams(), nullptr);
    EXPECT_EQ(store().GetHero(1001), nullptr);
    EXPECT_EQ(store().HeroExp(), 500);  // kept until the next load overwrites it

    // A load sent before the logout whose reply arrives after it.
    server.Expect(CmdCode::LoadHeroData).Hold();
    auto task = store().LoadData();
    // The join already sent one load, so a count of 2 means this request has reached the server.
    // Without the wait, the logout could come before the request was sent and the late reply would
    // not be tested.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadHeroData) >= 2; }));
    store().ClearData();
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(task));
    // The task still finishes, but reports false because the data it asked for was cleared
    // meanwhile.
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(store().Heroes(), nullptr);
}

TEST_F(HeroDataManagerTest, PushesPatchTheRosterAndSkipWhatTheyCannotApply) {
    // Before the first load a new hero has no roster to go to.
    Proto::CmdPushAddHeroRspMsg add;
    *add.mutable_hero() = HeroData(31, 1003);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAddHero, add));
    EXPECT_EQ(store().Heroes(), nullptr);

    ASSERT_NO_FATAL_FAILURE(JoinWithThreeHeroes());
    // The same message that was ignored before the load is now applied; the 2 matches the two
    // events expected below.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushAddHero, add, 2));
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged", "OnHeroNew"));
    ASSERT_NE(store().FindHero(31), nullptr);
    spy.Clear();

    // A replaced uid gets a fresh object; an unknown hero id and a push without a hero are
    // skipped whole.
    *add.mutable_hero() = HeroData(31, 1002, 4);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushAddHero, add, 2));
    EXPECT_EQ(store().FindHero(31)->heroId, 1002);
    *add.mutable_hero() = HeroData(32, 999999);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAddHero, add));
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAddHero, Proto::CmdPushAddHeroRspMsg()));
    EXPECT_EQ(store().FindHero(32), nullptr);

    Proto::CmdPushHeroExpRspMsg exp;
    exp.set_heroexp(1234);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushHeroExp, exp));
    EXPECT_EQ(store().HeroExp(), 1234);
    spy.Clear();

    Proto::CmdPushHeroConstellationRspMsg constellation;
    constellation.set_herouid(12);
    constellation.set_constellation(3);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushHeroConstellation, constellation));
    // Changing a hero already in the roster fires no OnHeroNew, unlike adding one.
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged"));
    EXPECT_EQ(store().FindHero(12)->constellation, 3);
    spy.Clear();
    constellation.set_herouid(404);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushHeroConstellation, constellation));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "hero 404 not in the roster"), 1);
}

TEST_F(HeroDataManagerTest, LookupsByHeroIdAndTeamMembership) {
    ASSERT_NO_FATAL_FAILURE(JoinWithThreeHeroes());
    // The first hero in roster order wins.
    ASSERT_NE(store().GetHero(1001), nullptr);
    // Uids 11 and 13 are both hero 1001, and 11 comes first.
    EXPECT_EQ(store().GetHero(1001)->heroUid, 11);
    EXPECT_TRUE(store().HasHero(1002));
    EXPECT_FALSE(store().HasHero(1003));

    const Hero& h11 = *store().FindHero(11);
    const Hero& h12 = *store().FindHero(12);
    const Hero& h13 = *store().FindHero(13);
    EXPECT_TRUE(store().IsInBattle(h11));
    // Hero 12 is in team 2 while the battle team is 1, so it counts as in a team but not in
    // battle.
    EXPECT_FALSE(store().IsInBattle(h12));
    EXPECT_TRUE(store().IsInTeam(h12));
    EXPECT_FALSE(store().IsInTeam(h13));
    // A battle team id without a stored team puts nobody in battle.
    store().SetBattleTeamId(8);
    EXPECT_FALSE(store().IsInBattle(h11));
}

}  // namespace
