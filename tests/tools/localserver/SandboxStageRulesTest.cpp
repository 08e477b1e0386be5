// The campaign's stage rules: each stage's own rewards once, a priced stage paid once, story
// and challenge rewards once, the challenge leaderboard, energy recovered over time and bought
// at the day's prices.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdEquip.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdQuest.pb.h"
#include "CmdReward.pb.h"
#include "CmdStage.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::Reward;
using sandboxtest::RewardsOf;
using sandboxtest::SandboxFixture;
using sandboxtest::ShownRewards;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

// The recovery cases are written as multiples of this: 5 * kIntervalMs / 2 is 750000 ms, two whole
// points and half an interval over. The month card's shorter interval of 240 seconds is spelled
// out in its own row.
constexpr int64_t kIntervalMs = 300 * 1000;  // the energy recovery interval of the common table

// Tests act through Send, as a client would, and then check both the answer (code, reply, pushes)
// and the state left in the sandbox. A test that needs changed tables calls UseTablesWith before
// Start, so that the folder is in place when the sandbox comes up; TearDown takes it away again.
class SandboxStageRulesTest : public SandboxFixture {
protected:
    // assetsRoot is empty unless UseTablesWith ran, so a test on the repository's own tables
    // deletes nothing. remove_all deletes the symbolic links themselves and does not follow them,
    // so the linked tables survive.
    void TearDown() override {
        if (!assetsRoot.empty()) std::filesystem::remove_all(assetsRoot);
    }

    // Hands back the whole answer, because the callers look at the code, the note, the rewards in
    // the reply and the pushes.
    sandboxtest::Answer<Proto::CmdCompleteStageRspMsg> Complete(int32_t stageId) {
        Proto::CmdCompleteStageReqMsg req;
        req.set_stageid(stageId);
        return Send<Proto::CmdCompleteStageRspMsg>(CmdCode::CompleteStage, req);
    }
    // Gives just the code: what an unlock did is read from Currency() and from the unlockedstages
    // of LoadStages().
    int16_t Unlock(int32_t stageId) {
        Proto::CmdUnlockStageReqMsg req;
        req.set_stageid(stageId);
        return Send<Proto::CmdUnlockStageRspMsg>(CmdCode::UnlockStage, req).code;
    }
    // Sends a real load request instead of reading the stored state. The energy tests depend on
    // that: after the clock is moved, it is this load that shows the recovered energy and the new
    // day's purchase count.
    Proto::CmdLoadStageDataRspMsg LoadStages() {
        return Send<Proto::CmdLoadStageDataRspMsg>(CmdCode::LoadStageData).reply;
    }
    // A reference into the sandbox's state, with no request sent: tests read balances through it
    // and also write them, as set_coin(49) does below.
    Proto::CmdLoadCurrencyDataRspMsg& Currency() { return State<Proto::CmdLoadCurrencyDataRspMsg>(); }

    // The repository's tables but one, rewritten by `edit` (a line at a time), in a folder of
    // this test's own.
    void UseTablesWith(const std::string& table, const std::function<std::string(const std::string&)>& edit) {
        const std::filesystem::path from = std::filesystem::path(GAME_ASSETS_ROOT) / "Data" / "DataTable";
        // The process id keeps test processes running side by side apart. Two tests in one process
        // get the same path, so TearDown has to have removed it in between: create_symlink throws
        // when the name already exists.
        assetsRoot = std::filesystem::temp_directory_path() / ("sandbox-tables-" + std::to_string(::getpid()));
        const std::filesystem::path to = assetsRoot / "Data" / "DataTable";
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            // The table to be rewritten must not be linked. Opening a link for output follows it,
            // and would truncate the repository's own table.
            if (entry.path().filename() == table + ".txt") continue;
            // A link keeps its target as written, so GAME_ASSETS_ROOT has to be an absolute path:
            // a relative one would be resolved from the link's folder.
            std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
        }
        // Binary mode passes line ends through untouched. getline takes off just the "\n", so in a
        // table with CRLF ends `edit` receives the line with its "\r" and has to keep it.
        std::ifstream in(from / (table + ".txt"), std::ios::binary);
        std::ofstream out(to / (table + ".txt"), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) out << edit(line) << "\n";
    }
};

// The steps share one account, started once, so each builds on the state the one before it left.
TEST_F(SandboxStageRulesTest, TheNewAccountsCampaignPaysEachStagesOwnRewardsOnceThroughChapterOneIntoChapterTwo) {
    ASSERT_NO_FATAL_FAILURE(StartSample("newaccount.json"));
    // `rewards` is what the step itself grants, as type, parameter and number; the four numbers
    // after it are running totals. Stage 2 grants {3, 4, 500}, so gold goes from 1000 to 1500.
    struct Step {
        int32_t stage;
        std::vector<Reward> rewards;
        int32_t gold, coin, level, exp;
    };
    // Each stage's player experience too: 1-3 reaches level 2, whose row pays 20 子玉.
    const Step steps[] = {
        {1, {{3, 1, 100}, {4, 10, 1}, {7, 1001, 1}, {1, 0, 20}}, 1000, 100, 1, 20},
        {2, {{2, 0, 300}, {3, 4, 500}, {7, 1002, 1}, {1, 0, 30}}, 1500, 100, 1, 50},
        {3, {{3, 4, 500}, {6, 5101, 1}, {1, 0, 50}}, 2000, 120, 2, 0},
        {4, {{3, 4, 800}, {2, 0, 200}, {4, 91, 2}, {1, 0, 40}}, 2800, 120, 2, 40},
        {5, {{3, 4, 1000}, {3, 1, 30}, {4, 10, 1}, {1, 0, 150}}, 3800, 150, 2, 190},  // 2-1 asks no price
    };
    // The order matters, since a stage ahead of the progress is refused. At stage 3 the experience
    // is 50 + 50 = 100, which becomes level 2 with 0 left; stages 4 and 5 then bring it to 40 and
    // 190.
    for (const Step& step : steps) {
        SCOPED_TRACE("stage " + std::to_string(step.stage));
        const auto answer = Complete(step.stage);
        // Fatal, because the totals of the later steps mean nothing once one stage has failed.
        ASSERT_EQ(answer.code, 0) << answer.note;
        // Compared without regard to order but exactly: the 20 子玉 for reaching level 2 at stage 3
        // is not among the stage's rewards and shows up in the coin total alone, 100 to 120.
        EXPECT_THAT(RewardsOf(answer.reply.rewards()), UnorderedElementsAreArray(step.rewards));
        EXPECT_EQ(Currency().gold(), step.gold);
        EXPECT_EQ(Currency().coin(), step.coin);
        const auto& player = State<Proto::CmdLoadPlayerDataRspMsg>().player();
        EXPECT_EQ(player.level(), step.level);
        EXPECT_EQ(player.exp(), step.exp);
        EXPECT_EQ(LoadStages().stageid(), step.stage);
        // The reply carries the rewards the client shows: no reward push besides.
        EXPECT_TRUE(answer.Pushes<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).empty());
    }

    // A cleared stage cleared again gives nothing and changes nothing; a stage ahead is refused.
    const auto again = Complete(3);
    // A repeat is answered with success, not kAlreadyTaken; what tells it from a first clear is
    // the empty reward list and the absence of pushes.
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.reply.rewards_size(), 0);
    EXPECT_TRUE(again.pushes.empty());
    EXPECT_EQ(Currency().gold(), 3800);
    // With stage 5 cleared, 7 skips one and is not reached yet, while 99 is refused as a wrong
    // parameter.
    EXPECT_EQ(Complete(7).code, localserver::SandboxError::kNotReached);
    EXPECT_EQ(Complete(99).code, localserver::SandboxError::kWrongParam);
    // Neither the repeat of stage 3 nor the refusals moved the progress: it does not fall back to
    // 3.
    EXPECT_EQ(LoadStages().stageid(), 5);
}

TEST_F(SandboxStageRulesTest, TheThirdStageOpensTheGuardiansQuestAndTheStageRewardsPushTheirStores) {
    ASSERT_NO_FATAL_FAILURE(StartSample("newaccount.json"));
    ASSERT_EQ(Complete(1).code, 0);
    ASSERT_EQ(Complete(2).code, 0);
    const auto third = Complete(3);
    ASSERT_EQ(third.code, 0);
    const auto quests = third.Only<Proto::CmdPushUpdateQuestRspMsg>(CmdCode::PushUpdateQuest);
    ASSERT_EQ(quests.addquests_size(), 1);
    // Quest state 0 is open but not reached; its claim is refused until the state becomes 1.
    EXPECT_EQ(quests.addquests(0).questid(), 6);
    EXPECT_EQ(quests.addquests(0).state(), 0);
    // The piece of equipment is pushed and named in the reward by its uid.
    const auto equips = third.Only<Proto::CmdPushUpdateEquipRspMsg>(CmdCode::PushUpdateEquip);
    ASSERT_EQ(equips.addequips_size(), 1);
    // Type 6 is the equipment reward. Its extradata has to equal the uid in the equipment push,
    // which is how the two messages refer to the same piece.
    for (const auto& reward : third.reply.rewards())
        if (reward.rewardtype() == 6) EXPECT_EQ(reward.extradata(), equips.addequips(0).equipuid());
    // The push carries the new balance, not the gain: 1000 + 500 + 500 after three stages.
    EXPECT_EQ(third.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).gold(), 2000);
}

TEST_F(SandboxStageRulesTest, AStagesPriceIsTakenOnceAndAShortPriceIsRefused) {
    struct Case {
        int32_t coin;
        int16_t code;
        int32_t coinAfter;
    };
    // The sample's main line asks no price: 2-1 is given one of 50 子玉 here.
    UseTablesWith("PropStage", [](const std::string& line) {
        // rfind with position 0 is a prefix test. The separator belongs to the prefix, so row 5
        // matches but 50 and 51 do not.
        if (line.rfind("5|", 0) != 0) return line;
        // The run of columns to be replaced: 2 and 4 stay, and the three zeros after them become
        // 1, 1 and 50.
        const std::string free = "|2|4|0|0|0|";
        const size_t at = line.find(free);
        // A row without this run is passed on unchanged. Stage 5 would then still have no price
        // and the unlocks expected to succeed below would fail, so a change in the table's columns
        // shows up here.
        return at == std::string::npos ? line : line.substr(0, at) + "|2|4|1|1|50|" + line.substr(at + free.size());
    });
    // Around the price of 50: 100 leaves 50, exactly 50 leaves 0, and 49 is one short, refused
    // with 801 and left alone.
    for (const Case& c : {Case{100, 0, 50}, Case{50, 0, 0}, Case{49, 801, 49}}) {
        SCOPED_TRACE(c.coin);
        // Stage 4 is passed, which puts stage 5 within reach. Every round starts from a new state,
        // so no payment carries over from the round before.
        ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadStageData": {"stageId": 4}, "LoadCurrencyData": {"coin": )" +
                                      std::to_string(c.coin) + "}}"));
        EXPECT_EQ(Unlock(5), c.code);
        EXPECT_EQ(Currency().coin(), c.coinAfter);
        // The payment is recorded in unlockedstages; a refused unlock must leave no entry.
        EXPECT_EQ(LoadStages().unlockedstages_size(), c.code == 0 ? 1 : 0);
        if (c.code != 0) continue;
        // In the first case the 50 left would cover the price again, so it is the record of the
        // payment, not a lack of coin, that keeps the second unlock from charging.
        EXPECT_EQ(Unlock(5), 0) << "paid already";
        EXPECT_EQ(Currency().coin(), c.coinAfter);
        EXPECT_EQ(LoadStages().unlockedstages_size(), 1);
    }
    // 100 coin would pay for the stage, so the two refusals below have nothing to do with money.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadStageData": {"stageId": 3}, "LoadCurrencyData": {"coin": 100}})"));
    EXPECT_EQ(Unlock(5), localserver::SandboxError::kNotReached) << "stage 4 is not passed";
    EXPECT_EQ(Unlock(4), localserver::SandboxError::kWrongParam) << "stage 4 has no price";
    EXPECT_EQ(Currency().coin(), 100);
}

TEST_F(SandboxStageRulesTest, AStoryNodesRewardIsTakenOnce) {
    UseTablesWith("PropPlot", [](const std::string& line) {
        // Node 20002 carries reward group 101: 1000 gold and 50 player experience.
        if (line.rfind("20002|", 0) != 0) return line;
        const bool crlf = !line.empty() && line.back() == '\r';
        // The "\r" is set aside first. It sits after the last separator, so cutting the last
        // column would drop it and this row would end differently from the others.
        std::string row = crlf ? line.substr(0, line.size() - 1) : line;
        // Swaps whatever the last column holds for 101, without needing to know the number of
        // columns.
        row = row.substr(0, row.rfind('|')) + "|101";
        return crlf ? row + "\r" : row;
    });
    // Starting from 10 gold tells adding from overwriting: the balance has to become 1010.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"gold": 10}, "LoadPlayerData": {"player": {"level": 1}}})"));
    Proto::CmdReceivePlotRewardReqMsg req;
    req.set_rewardid(20002);
    const auto first = Send<Proto::CmdReceivePlotRewardRspMsg>(CmdCode::ReceivePlotReward, req);
    ASSERT_EQ(first.code, 0) << first.note;
    EXPECT_EQ(Currency().gold(), 1010);
    // Here the rewards arrive in a reward push, unlike a completed stage, whose reply carries
    // them.
    EXPECT_THAT(RewardsOf(first.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards()),
                UnorderedElementsAreArray({Reward{3, 4, 1000}, Reward{1, 0, 50}}));
    // The node's id in this list is what makes the second request below fail.
    EXPECT_THAT(LoadStages().receivedplotrewards(), ElementsAre(20002));

    const auto second = Send<Proto::CmdReceivePlotRewardRspMsg>(CmdCode::ReceivePlotReward, req);
    EXPECT_EQ(second.code, localserver::SandboxError::kAlreadyTaken);
    EXPECT_EQ(Currency().gold(), 1010);
    req.set_rewardid(20001);
    EXPECT_EQ(Send<Proto::CmdReceivePlotRewardRspMsg>(CmdCode::ReceivePlotReward, req).code,
              localserver::SandboxError::kWrongParam)
        << "a node without a reward";
}

TEST_F(SandboxStageRulesTest, EachChallengeProgressRewardIsTakenOnceItsStageIsPassed) {
    // `passed` is the highest challenge stage passed and `last` the number of the last reward
    // taken, both written straight into the starting state.
    struct Case {
        int32_t passed, last;
        int16_t code;
        std::vector<Reward> rewards;  // of the reward taken
    };
    // The next reward is number last + 1. With 3 passed and 1 taken, the second is given; with 4
    // passed and 2 taken, the third is still closed; with all three taken, there is none left even
    // at stage 5.
    const Case cases[] = {
        {0, 0, localserver::SandboxError::kNotReached, {}},
        {1, 0, 0, {{3, 1, 50}}},
        {3, 1, 0, {{4, 10, 2}}},
        {4, 2, localserver::SandboxError::kNotReached, {}},  // the third wants stage 5
        {5, 3, localserver::SandboxError::kAlreadyTaken, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.passed) + "/" + std::to_string(c.last));
        ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadStageData": {"challengeStageId": )" + std::to_string(c.passed) +
                                      R"(, "challengeProgressLastReward": )" + std::to_string(c.last) + "}}"));
        // The request is empty: the client does not choose a reward, the stored progress decides
        // which one is next.
        const auto answer = Send<Proto::CmdReceiveChallengeRewardRspMsg>(CmdCode::ReceiveChallengeReward, Proto::CmdReceiveChallengeRewardReqMsg());
        EXPECT_EQ(answer.code, c.code);
        // Moves on by exactly one when a reward is given and stays put on a refusal.
        EXPECT_EQ(LoadStages().challengeprogresslastreward(), c.code == 0 ? c.last + 1 : c.last);
        if (c.code != 0) continue;
        EXPECT_EQ(answer.reply.challengereward(), c.last + 1);
        EXPECT_THAT(RewardsOf(answer.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards()),
                    UnorderedElementsAreArray(c.rewards));
    }
}

TEST_F(SandboxStageRulesTest, TheChallengeLeaderboardPlacesThePlayerByTheStageReached) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));
    // Asks anew at each call, so the second board reflects the stage set in between.
    const auto load = [this] {
        return Send<Proto::CmdLoadChallengeStageRankingRspMsg>(CmdCode::LoadChallengeStageRanking).reply;
    };
    auto board = load();
    EXPECT_EQ(board.ranking_size(), 3);
    // selfrank is filled in even for a player who has no row on the board: rank 0 means unplaced,
    // while the name is there already.
    EXPECT_EQ(board.selfrank().rank(), 0) << "no challenge stage passed";
    EXPECT_EQ(board.selfrank().name(), "旅人");

    // Stage 4 passed now: after the one at 5 and the one who passed 4 earlier.
    State<Proto::CmdLoadStageDataRspMsg>().set_challengestageid(4);
    board = load();
    ASSERT_EQ(board.ranking_size(), 4);
    std::vector<std::pair<int64_t, int32_t>> places;
    for (const auto& row : board.ranking()) places.emplace_back(row.playerid(), row.rank());
    EXPECT_THAT(places, ElementsAre(std::pair<int64_t, int32_t>{10005, 1}, std::pair<int64_t, int32_t>{10002, 2},
                                    std::pair<int64_t, int32_t>{10001, 3}, std::pair<int64_t, int32_t>{10009, 4}));
    // selfrank agrees with the board's own row for the player, 10001 in third place.
    EXPECT_EQ(board.selfrank().rank(), 3);
    EXPECT_EQ(board.selfrank().stageid(), 4);
    EXPECT_EQ(board.selfrank().level(), 12);
}

TEST_F(SandboxStageRulesTest, EnergyRecoversAPointAnIntervalUpToTheMaximumAndASurplusStays) {
    // `writtenDif` is the part of an interval already stored as energyDifTime, `later` is how far
    // the clock moves, and `dif` is the part expected to remain after whole points are taken out.
    struct Case {
        const char* what;
        int32_t energy;
        int64_t writtenDif, later;  // ms
        bool monthCard;
        int32_t shown;
        int64_t dif;
    };
    // In the third row 150000 + 300000 ms make one point and leave 150000. From 119, ten intervals
    // would give 129, but recovery stops at 120 and drops the rest. With the card, 480000 ms are
    // two intervals of 240000, and 140 can still rise, which it could not under the usual maximum.
    const Case cases[] = {
        {"at once", 10, 0, 0, false, 10, 0},
        {"two and a half intervals later", 10, 0, 5 * kIntervalMs / 2, false, 12, kIntervalMs / 2},
        {"a written half interval goes on", 10, kIntervalMs / 2, kIntervalMs, false, 11, kIntervalMs / 2},
        {"one short of the maximum", 119, 0, 10 * kIntervalMs, false, 120, 0},
        {"a surplus", 130, 0, 10 * kIntervalMs, false, 130, 0},
        {"the month card's maximum and interval", 140, 0, 2 * 240 * 1000, true, 142, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case moved the clock on, so it is put back before the sandbox starts again.
        now = kStartMs;
        // The expiry is 2030-01-01 00:00 UTC, so the card stays open throughout the case.
        const std::string card = c.monthCard ? R"(, "LoadPayData": {"monthCardExpireTime": "1893456000000"})" : "";
        ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadStageData": {"energy": )" + std::to_string(c.energy) +
                                      R"(, "energyDifTime": ")" + std::to_string(c.writtenDif) + R"("})" + card + "}"));
        LoadStages();  // the join's load
        // Moved between two loads, so `later` is the whole time that passes from one to the other.
        now += c.later;
        const auto stage = LoadStages();
        EXPECT_EQ(stage.energy(), c.shown);
        EXPECT_EQ(stage.energydiftime(), c.dif);
    }
}

TEST_F(SandboxStageRulesTest, EnergyIsBoughtAtTheDaysPricesSixTimesADayAndPushedBeforeTheReply) {
    // The six prices add up to 650, which leaves 50 of the 700 coin.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadStageData": {"energy": 10}, "LoadCurrencyData": {"coin": 700}})"));
    LoadStages();
    // The price depends on how many purchases the day has seen already: the third costs 100, the
    // sixth 200.
    const int32_t prices[] = {50, 50, 100, 100, 150, 200};
    int32_t coin = 700, energy = 10;
    for (int32_t price : prices) {
        const auto answer = Send<Proto::CmdBuyEnergyRspMsg>(CmdCode::BuyEnergy, Proto::CmdBuyEnergyReqMsg());
        ASSERT_EQ(answer.code, 0) << answer.note;
        coin -= price;
        energy += 60;  // half the maximum
        EXPECT_EQ(Currency().coin(), coin);
        // The push carries the resulting energy, not the 60 gained: 70 after the first purchase.
        EXPECT_EQ(answer.Only<Proto::CmdPushEnergyUpdateRspMsg>(CmdCode::PushEnergyUpdate).energy(), energy);
        EXPECT_TRUE(answer.pushesFirst) << "the buyer reads the energy when the reply comes";
    }
    EXPECT_EQ(energy, 370) << "above the maximum: bought energy is kept";
    EXPECT_EQ(LoadStages().energybuytimes(), 6);
    const auto seventh = Send<Proto::CmdBuyEnergyRspMsg>(CmdCode::BuyEnergy, Proto::CmdBuyEnergyReqMsg());
    // The 50 coin left would cover the day's first price, so this refusal comes from the daily
    // count and not from the balance.
    EXPECT_EQ(seventh.code, 702);
    EXPECT_EQ(Currency().coin(), coin);

    // The next game day starts the count again.
    now += kDayMs;
    EXPECT_EQ(LoadStages().energybuytimes(), 0);
    // One short of the first price. The 801 shows that money is checked on a fresh day too.
    Currency().set_coin(49);
    EXPECT_EQ(Send<Proto::CmdBuyEnergyRspMsg>(CmdCode::BuyEnergy, Proto::CmdBuyEnergyReqMsg()).code, 801);
    EXPECT_EQ(Currency().coin(), 49);
    // Exactly 50 is enough, so the prices have started over with the count: the sixth purchase had
    // cost 200.
    Currency().set_coin(50);
    EXPECT_EQ(Send<Proto::CmdBuyEnergyRspMsg>(CmdCode::BuyEnergy, Proto::CmdBuyEnergyReqMsg()).code, 0);
    EXPECT_EQ(Currency().coin(), 0);
    // One, not two: the refused attempt was not counted.
    EXPECT_EQ(LoadStages().energybuytimes(), 1);
}

}  // namespace
