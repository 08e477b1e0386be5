// The sandbox's rules of the heroes: teams, level-ups and rank-ups by their tables, the
// biography gift, the support heroes and the skill slots.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <google/protobuf/util/json_util.h>

#include "CmdCurrency.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdReward.pb.h"
#include "CmdSkill.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// Heroes of each quality (1001 SR fire, 1002 R water, 1005 N dark) and three more; 2 000 hero
// experience, a player of level 4 with gold, coin, badges, a bead and scrolls.
constexpr const char* kRoster = R"({
    "LoadPlayerData": {"player": {"id": "1", "level": 4}},
    "LoadCurrencyData": {"gold": 5000, "coin": 100},
    "LoadItemData": {"items": [{"itemUid": "1", "itemId": 1, "itemNum": 12}, {"itemUid": "2", "itemId": 2, "itemNum": 3},
                               {"itemUid": "3", "itemId": 1001, "itemNum": 1}, {"itemUid": "4", "itemId": 10, "itemNum": 5}]},
    "LoadHeroData": {
        "heroes": [{"heroUid": "31", "heroId": 1001, "level": 1, "rankLv": 1, "constellation": 1, "skillLevels": [1, 1, 1, 1, 1, 1, 1]},
                   {"heroUid": "32", "heroId": 1002, "level": 10, "rankLv": 5, "skillLevels": [1, 1, 1, 1, 1, 1, 1]},
                   {"heroUid": "33", "heroId": 1005, "level": 20, "rankLv": 6, "skillLevels": [1, 1, 1, 1, 1, 1, 1]},
                   {"heroUid": "34", "heroId": 1003}, {"heroUid": "35", "heroId": 1004}, {"heroUid": "36", "heroId": 1006}],
        "heroTeams": [{"teamId": 1, "name": "主力", "heroes": [{"pos": 0, "heroUid": "31"}], "heroOrder": ["31"],
                       "assistPlayerId": "7"},
                      {"teamId": 2, "heroes": [{"pos": 1, "heroUid": "32"}], "heroOrder": ["32"], "assistPlayerId": "8"}],
        "heroTeamInfoData": {"battleTeamId": 1}, "heroExp": 2000},
    "GetAssistInfo": {"assistPlayers": [{"playerId": "7", "playerLevel": 15, "playerName": "同行者",
                                         "assistHero": {"heroUid": "900", "heroId": 1002, "level": 15}}]}})";

// Runs the hero commands against kRoster. Tests read results two ways: State is the sandbox's own
// stored data, which a test may also change to set up a case, while Team asks for a fresh load as
// the client would.
class HeroRulesTest : public SandboxFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(kRoster)); }

    // An unknown uid marks the test failed but still returns an empty hero, so callers can chain a
    // getter without a null check.
    const Proto::HeroData& Hero(int64_t uid) {
        for (const auto& hero : State<Proto::CmdLoadHeroDataRspMsg>().heroes())
            if (hero.herouid() == uid) return hero;
        static const Proto::HeroData none;
        ADD_FAILURE() << "no hero " << uid;
        return none;
    }
    // Sends a real LoadHeroData, so what it finds is what the client gets back, not just what is
    // stored. The pointer leads to kept and shows another team after the next call; null means the
    // load has no such team.
    const Proto::HeroTeamData* Team(int32_t id) {
        const auto load = Send<Proto::CmdLoadHeroDataRspMsg>(CmdCode::LoadHeroData);
        for (const auto& team : load.reply.heroteams())
            if (team.teamid() == id) {
                // The reply belongs to the local answer and dies on return, so the team is copied
                // out before its address is given away.
                kept = team;
                return &kept;
            }
        return nullptr;
    }
    // Takes the team as JSON so that a test can leave a field out altogether, such as the name or
    // a stand's heroUid. Only the result code comes back; read the stored outcome through Team.
    int16_t SaveTeam(const std::string& json) {
        Proto::CmdSaveHeroTeamReqMsg req;
        EXPECT_TRUE(google::protobuf::util::JsonStringToMessage(json, req.mutable_heroteam()).ok()) << json;
        return Send<Proto::CmdSaveHeroTeamRspMsg>(CmdCode::SaveHeroTeam, req).code;
    }
    // Sends any request that names a hero by uid. The index is for the skill commands, and -1
    // leaves it unset, since 0 is a real slot.
    template <class Rsp, class Req>
    sandboxtest::Answer<Rsp> OnHero(int32_t cmd, int64_t uid, int32_t index = -1) {
        Req req;
        req.set_herouid(uid);
        // The check is made at compile time, so request types without an index field can share
        // this helper.
        if constexpr (requires { req.set_index(0); })
            if (index >= 0) req.set_index(index);
        return Send<Rsp>(cmd, req);
    }

    // Holds the team last found by Team, to keep the returned pointer valid.
    Proto::HeroTeamData kept;
};

// The save moves 32 to the front and leaves position 5 without a hero. That stand must survive as
// a third entry with uid 0, although the order lists two heroes, and the name must stay the one
// stored before.
TEST_F(HeroRulesTest, ASavedTeamComesBackAtTheNextLoadWithItsName) {
    ASSERT_EQ(SaveTeam(R"({"teamId": 1, "heroes": [{"pos": 0, "heroUid": "32"}, {"pos": 2, "heroUid": "31"}, {"pos": 5}],
                           "heroOrder": ["32", "31"], "assistPlayerId": "7"})"),
              0);
    const Proto::HeroTeamData* team = Team(1);
    ASSERT_NE(team, nullptr);
    EXPECT_THAT(team->heroorder(), ElementsAre(32, 31));
    ASSERT_EQ(team->heroes_size(), 3);
    EXPECT_EQ(team->heroes(2).herouid(), 0) << "the support hero's stand";
    EXPECT_EQ(team->name(), "主力") << "a save carries no name";

    // A team of the setup's eight that the account has not stored yet is made.
    ASSERT_EQ(SaveTeam(R"({"teamId": 3, "heroes": [{"pos": 4, "heroUid": "33"}], "heroOrder": ["33"]})"), 0);
    // The roster holds teams 1 and 2 only, so finding team 3 in the load proves that the save
    // created it.
    ASSERT_NE(Team(3), nullptr);
}

TEST_F(HeroRulesTest, ATeamThatCannotBeFieldedIsRefused) {
    struct Case {
        const char* team;
        int16_t error;
    };
    // No heroes gives 201 and six give 202; those six are all owned and stand apart, so only their
    // number is wrong. The rest give 1: an unowned hero, one listed twice in the order, position
    // 10, an order that names a hero who is not standing, two stands without a hero, and team 9.
    const Case cases[] = {
        {R"({"teamId": 1, "heroes": [], "heroOrder": []})", 201},
        {R"({"teamId": 1, "heroes": [{"pos": 0, "heroUid": "31"}, {"pos": 1, "heroUid": "32"}, {"pos": 2, "heroUid": "33"},
                                     {"pos": 3, "heroUid": "34"}, {"pos": 4, "heroUid": "35"}, {"pos": 5, "heroUid": "36"}],
             "heroOrder": ["31", "32", "33", "34", "35", "36"]})",
         202},
        {R"({"teamId": 1, "heroes": [{"pos": 0, "heroUid": "99"}], "heroOrder": ["99"]})", 1},
        {R"({"teamId": 1, "heroes": [{"pos": 0, "heroUid": "31"}], "heroOrder": ["31", "31"]})", 1},
        {R"({"teamId": 1, "heroes": [{"pos": 10, "heroUid": "31"}], "heroOrder": ["31"]})", 1},
        {R"({"teamId": 1, "heroes": [{"pos": 0, "heroUid": "32"}], "heroOrder": ["31"]})", 1},
        {R"({"teamId": 1, "heroes": [{"pos": 0, "heroUid": "31"}, {"pos": 1}, {"pos": 2}], "heroOrder": ["31"]})", 1},
        {R"({"teamId": 9, "heroes": [{"pos": 0, "heroUid": "31"}], "heroOrder": ["31"]})", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveTeam(c.team), c.error) << c.team;
    // Seven of the eight cases aimed at team 1, so its order of just 31 shows that a refused save
    // writes nothing.
    EXPECT_THAT(Team(1)->heroorder(), ElementsAre(31)) << "the stored team is as it was";
}

// Each kind of refusal has its own code: 2 for eight characters, 3 for an empty name, 9 for a name
// whose wording is refused and 1 for a team that does not exist. A space inside a name is allowed.
TEST_F(HeroRulesTest, ATeamNameIsKeptAndCheckedLikeAName) {
    auto rename = [this](int32_t team, const std::string& name) {
        Proto::CmdSetHeroTeamNameReqMsg req;
        req.set_teamid(team);
        req.set_name(name);
        return Send<Proto::CmdSetHeroTeamNameRspMsg>(CmdCode::SetHeroTeamName, req).code;
    };
    EXPECT_EQ(rename(2, "先锋 队"), 0);
    EXPECT_EQ(Team(2)->name(), "先锋 队");
    EXPECT_EQ(rename(2, "一二三四五六七八"), 2);
    EXPECT_EQ(rename(2, ""), 3);
    EXPECT_EQ(rename(2, "外挂队"), 9);
    EXPECT_EQ(rename(0, "零"), 1);
    // The refused names for team 2 have not replaced the accepted one.
    EXPECT_EQ(Team(2)->name(), "先锋 队");
}

TEST_F(HeroRulesTest, ALevelUpSpendsTheHeroExperienceOfItsQualityUpToThePlayersLevel) {
    struct Case {
        int64_t hero;
        int16_t code;
        int32_t levelAfter;
        int32_t expAfter;
    };
    // The rows run in order on one sandbox, so expAfter is a running total: 2000 - 120 = 1880,
    // then 1880 - 240 = 1640, which the refusals leave alone. A row moved or added in between
    // changes the totals after it. levelAfter is compared only where the code is 0.
    const Case cases[] = {
        {31, 0, 2, 2000 - 120},      // SR from level 1
        {31, 0, 3, 1880 - 240},      // SR from level 2
        {32, 13, 10, 1640},          // level 11 opens at player level 5
        {33, 13, 20, 1640},          // the top level
        {99, 1, 0, 1640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        const auto answer = OnHero<Proto::CmdLevelUpHeroRspMsg, Proto::CmdLevelUpHeroReqMsg>(CmdCode::LevelUpHero, c.hero);
        EXPECT_EQ(answer.code, c.code) << answer.note;
        // Checked before the branch on the code, so that a refusal is also shown to cost nothing.
        EXPECT_EQ(State<Proto::CmdLoadHeroDataRspMsg>().heroexp(), c.expAfter);
        if (c.code != 0) {
            EXPECT_TRUE(answer.pushes.empty());
            continue;
        }
        // The new level has to agree in the reply and the stored hero, and the remaining
        // experience in the reply, the state and the push.
        EXPECT_EQ(answer.reply.level(), c.levelAfter);
        EXPECT_EQ(answer.reply.heroexp(), c.expAfter);
        EXPECT_EQ(Hero(c.hero).level(), c.levelAfter);
        EXPECT_EQ(answer.Only<Proto::CmdPushHeroExpRspMsg>(CmdCode::PushHeroExp).heroexp(), c.expAfter);
    }
    // The R hero at level 10 of a level-5 player: 800 for level 11, then the pool is short.
    State<Proto::CmdLoadPlayerDataRspMsg>().mutable_player()->set_level(5);
    // The pool is set to exactly the price, so the first level-up may spend the last point and
    // leaves 0. The second then fails with 401 and the hero stays at 11.
    State<Proto::CmdLoadHeroDataRspMsg>().set_heroexp(800);
    // The inner parentheses are needed: without them the macro would split its arguments at the
    // comma between the template types.
    EXPECT_EQ((OnHero<Proto::CmdLevelUpHeroRspMsg, Proto::CmdLevelUpHeroReqMsg>(CmdCode::LevelUpHero, 32).code), 0);
    EXPECT_EQ(State<Proto::CmdLoadHeroDataRspMsg>().heroexp(), 0);
    EXPECT_EQ((OnHero<Proto::CmdLevelUpHeroRspMsg, Proto::CmdLevelUpHeroReqMsg>(CmdCode::LevelUpHero, 32).code), 401);
    EXPECT_EQ(Hero(32).level(), 11);
}

TEST_F(HeroRulesTest, ARankUpTakesTheBadgesOfItsElementByQuality) {
    // The SR fire hero at rank 1 takes 10 fire badges; a second rank-up needs 20.
    auto rankUp = [this](int64_t uid) {
        return OnHero<Proto::CmdRankUpHeroRspMsg, Proto::CmdRankUpHeroReqMsg>(CmdCode::RankUpHero, uid);
    };
    const auto first = rankUp(31);
    ASSERT_EQ(first.code, 0) << first.note;
    EXPECT_EQ(first.reply.ranklv(), 2);
    // 12 badges less the 10 spent leaves 2, which is also why the next rank-up is refused. The
    // push carries this new total, not the change.
    EXPECT_EQ(Items(1), 2);
    EXPECT_EQ(first.Only<Proto::CmdPushUpdateItemRspMsg>(CmdCode::PushUpdateItem).updateitems(0).itemnum(), 2);
    EXPECT_EQ(rankUp(31).code, 604);
    EXPECT_EQ(Hero(31).ranklv(), 2);
    EXPECT_EQ(rankUp(32).code, 604) << "the R water hero at rank 5 needs 40 water badges";
    // The bag's badges are fire and water, yet the dark hero at rank 6 gets 13 and not 604: the
    // top rank is judged before the badges.
    EXPECT_EQ(rankUp(33).code, 13) << "the top rank";
    EXPECT_EQ(Items(2), 3);
}

TEST_F(HeroRulesTest, TheBiographyGiftIsItsQualitysRewardGroupTakenOnce) {
    auto take = [this](int64_t uid) {
        return OnHero<Proto::CmdTakeHeroGiftRspMsg, Proto::CmdTakeHeroGiftReqMsg>(CmdCode::TakeHeroGift, uid);
    };
    // The gift is paid at once: coin goes from 100 to 200, and the hero's gift flag is set. The
    // second take is refused with 12 and must leave the coin at 200.
    const auto taken = take(31);
    ASSERT_EQ(taken.code, 0) << taken.note;
    EXPECT_TRUE(Hero(31).gift());
    const auto shown = taken.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward);
    ASSERT_EQ(shown.rewards_size(), 1);
    EXPECT_EQ(shown.rewards(0).rewardnum(), 100) << "the SR gift of the reward table";
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 200);
    EXPECT_EQ(take(31).code, 12);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 200);
    EXPECT_EQ(take(99).code, 1);
}

// Team 1 borrows from player 7 and team 2 from player 8, but the roster's offers name only player
// 7. Both teams are still listed in the answer, the second without a hero.
TEST_F(HeroRulesTest, TheSupportOffersRefreshTheTeamsWhoseLenderIsStillThere) {
    Proto::CmdGetAssistInfoReqMsg req;
    req.set_askskip(true);
    const auto answer = Send<Proto::CmdGetAssistInfoRspMsg>(CmdCode::GetAssistInfo, req);
    ASSERT_EQ(answer.code, 0);
    // The request asks for the skip, and the answer still declines it.
    EXPECT_FALSE(answer.reply.skip());
    ASSERT_EQ(answer.reply.assistplayers_size(), 1);
    ASSERT_EQ(answer.reply.teamassists_size(), 2);
    EXPECT_EQ(answer.reply.teamassists(0).teamid(), 1);
    EXPECT_EQ(answer.reply.teamassists(0).assisthero().herouid(), 900);
    EXPECT_EQ(answer.reply.teamassists(1).teamid(), 2);
    EXPECT_FALSE(answer.reply.teamassists(1).has_assisthero()) << "lender 8 is offered no more";
    // Losing the lender also clears the stored link, so the next load shows 0 for team 2 while
    // team 1 keeps 7.
    EXPECT_EQ(Team(2)->assistplayerid(), 0);
    EXPECT_EQ(Team(1)->assistplayerid(), 7);
}

TEST_F(HeroRulesTest, SkillSlotsOpenInOrderForABeadAndLevelForTheirTableCosts) {
    using Activate = Proto::CmdActivateSkillReqMsg;
    using Activated = Proto::CmdActivateSkillRspMsg;
    // The constellation counts the open slots, and the next slot to open has that same number.
    // Hero 31 starts at 1, so slot 1 is next and slot 2 is refused even with a bead in the bag.
    EXPECT_EQ((OnHero<Activated, Activate>(CmdCode::ActivateSkill, 31, 2).code), 1) << "slot 1 opens first";
    ASSERT_EQ((OnHero<Activated, Activate>(CmdCode::ActivateSkill, 31, 1).code), 0);
    EXPECT_EQ(Hero(31).constellation(), 2);
    EXPECT_EQ(Items(1001), 0) << "the hero's bead is spent";
    // Slot 2 is now next in order, so what stops it is the spent bead, hence 601 instead of 1.
    EXPECT_EQ((OnHero<Activated, Activate>(CmdCode::ActivateSkill, 31, 2).code), 601);

    // Slot 0 of 赤焰 holds skill 11: level 1 costs 1 000 gold and one scroll, level 2 2 000 and two.
    using LevelUp = Proto::CmdLevelUpSkillReqMsg;
    using Levelled = Proto::CmdLevelUpSkillRspMsg;
    ASSERT_EQ((OnHero<Levelled, LevelUp>(CmdCode::LevelUpSkill, 31, 0).code), 0);
    EXPECT_EQ(Hero(31).skilllevels(0), 2);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 4000);
    EXPECT_EQ(Items(10), 4);
    // The second level takes 4000 gold down to 2000 and brings the skill to level 3, so the
    // following try meets the top.
    ASSERT_EQ((OnHero<Levelled, LevelUp>(CmdCode::LevelUpSkill, 31, 0).code), 0);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 2000);
    EXPECT_EQ((OnHero<Levelled, LevelUp>(CmdCode::LevelUpSkill, 31, 0).code), 13) << "level 3 is the top";
    EXPECT_EQ((OnHero<Levelled, LevelUp>(CmdCode::LevelUpSkill, 31, 2).code), 13) << "slot 2 is locked";
    // The slots run from 0 to 6, so 7 is a bad request (1), unlike slot 2, which exists but is
    // closed (13).
    EXPECT_EQ((OnHero<Levelled, LevelUp>(CmdCode::LevelUpSkill, 31, 7).code), 1);
    // Slot 1 was opened above and its skill is still at level 1, so the short gold is what refuses
    // it, and the level does not move.
    State<Proto::CmdLoadCurrencyDataRspMsg>().set_gold(999);
    EXPECT_EQ((OnHero<Levelled, LevelUp>(CmdCode::LevelUpSkill, 31, 1).code), 804);
    EXPECT_EQ(Hero(31).skilllevels(1), 1);

    // Every slot open: nothing further to activate.
    State<Proto::CmdLoadHeroDataRspMsg>().mutable_heroes(0)->set_constellation(7);
    // The bead is long gone, yet the answer is 13 and not 601: having every slot open is judged
    // before the cost.
    EXPECT_EQ((OnHero<Activated, Activate>(CmdCode::ActivateSkill, 31, 7).code), 13);
}

}  // namespace
