// The saved team record: its wire form both ways, copies, and moving members on the stands.

#include <gtest/gtest.h>

#include "game/hero/HeroTeam.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::TeamData;

namespace {

TEST(HeroTeamTest, LoadKeepsOnlyMembersAndTheAssistPositionAndToDataSendsNoName) {
    HeroTeam team;
    team.Load(TeamData(2, {11, 12}, {{1, 11}, {2, 0}, {3, 99}, {6, 12}, {6, 11}, {12, 12}, {-1, 11}}, "name", 77));
    // 99 is not a member; position 6 is given twice (the last wins); 12 and -1 are off the stands.
    EXPECT_EQ(team.heroes, (std::map<int32_t, int64_t>{{1, 11}, {2, 0}, {6, 11}}));
    EXPECT_EQ(team.heroOrder, (std::vector<int64_t>{11, 12}));
    EXPECT_EQ(team.name, "name");
    EXPECT_EQ(team.assistPlayerId, 77);

    const Proto::HeroTeamData data = team.ToData();
    EXPECT_EQ(data.teamid(), 2);
    ASSERT_EQ(data.heroes_size(), 3);
    EXPECT_EQ(data.heroes(1).pos(), 2);
    EXPECT_EQ(data.heroes(1).herouid(), 0);
    EXPECT_EQ(data.heroorder_size(), 2);
    EXPECT_EQ(data.name(), "");
    EXPECT_EQ(data.assistplayerid(), 77);
}

TEST(HeroTeamTest, ACopySharesTheAssistHeroButNotItsMapOrList) {
    HeroTeam team;
    team.Load(TeamData(1, {11}, {{0, 11}}));
    team.assistHero = std::make_shared<AssistHero>();
    auto copy = team.Copy();
    EXPECT_EQ(copy->assistHero, team.assistHero);
    copy->heroes[5] = 12;
    copy->heroOrder.push_back(12);
    EXPECT_EQ(team.heroes.size(), 1u);
    EXPECT_EQ(team.heroOrder.size(), 1u);
}

TEST(HeroTeamTest, ChangeHeroPosMovesOntoAnEmptyPositionAndSwapsWithAnOccupiedOne) {
    HeroTeam team;
    team.Load(TeamData(1, {11, 12}, {{0, 11}, {1, 12}}));
    team.ChangeHeroPos(0, 7);
    EXPECT_EQ(team.heroes, (std::map<int32_t, int64_t>{{1, 12}, {7, 11}}));
    team.ChangeHeroPos(1, 7);
    EXPECT_EQ(team.heroes, (std::map<int32_t, int64_t>{{1, 11}, {7, 12}}));
    // Nobody at the position: nothing moves.
    team.ChangeHeroPos(4, 1);
    EXPECT_EQ(team.heroes, (std::map<int32_t, int64_t>{{1, 11}, {7, 12}}));
    EXPECT_EQ(team.heroOrder, (std::vector<int64_t>{11, 12}));
}

}  // namespace
