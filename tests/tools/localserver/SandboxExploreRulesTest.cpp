// The explore modes' rules: combo and daily combat rewards once, the combat and trial
// leaderboards, trial quick passes bought and used within the day's counts, a mastered
// dungeon stage passed quickly for what its row advertises, dispatch missions started with
// their heroes and price, sped up, completed and refreshed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdDungeon.pb.h"
#include "CmdGameplay.pb.h"
#include "CmdItem.pb.h"
#include "CmdMission.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdReward.pb.h"
#include "CmdStage.pb.h"
#include "CmdTrain.pb.h"
#include "CmdTrial.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxGrants.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using localserver::SandboxError::kAlreadyTaken;
using localserver::SandboxError::kNotReached;
using localserver::SandboxError::kWrongParam;
using sandboxtest::Reward;
using sandboxtest::RewardsOf;
using sandboxtest::SandboxFixture;
using sandboxtest::ShownRewards;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;


// Sends explore commands to a sandbox server and checks the answer code, the rewards shown and the
// stored state after each. A test first starts an account, from the sample file or from a short
// JSON text, then sends its requests in order, since each request builds on the counts, coins and
// heroes the last one left. Starting again within a test begins over with another account. Time
// passes only where a test adds to `now`; the next request then shows what the new day changed.
// Some helpers read the stored state directly, others go through a request as a client would.
class SandboxExploreRulesTest : public SandboxFixture {
protected:
    // A reference to the stored message, not a copy: a balance to compare with later has to be
    // saved in a variable before the request that changes it.
    Proto::CmdLoadCurrencyDataRspMsg& Currency() { return State<Proto::CmdLoadCurrencyDataRspMsg>(); }
    // Asks by request instead of reading the stored state, so the reply shows the day's counts and
    // place as they stand at `now`.
    Proto::CmdLoadTrainDataRspMsg Train() { return Send<Proto::CmdLoadTrainDataRspMsg>(CmdCode::LoadTrainData).reply; }
    int16_t ComboReward(int32_t combo) {
        Proto::CmdReceiveComboRewardReqMsg req;
        req.set_combo(combo);
        return Send<Proto::CmdReceiveComboRewardRspMsg>(CmdCode::ReceiveComboReward, req).code;
    }
    // Neither message type can be deduced from the arguments, so both are named at the call.
    // Inside a gtest macro such a call needs its own parentheses, or the comma between the two
    // types would split the macro's argument.
    template <class Req, class Rsp>
    sandboxtest::Answer<Rsp> ForSlot(int32_t cmd, int32_t index) {
        Req req;
        req.set_index(index);
        return Send<Rsp>(cmd, req);
    }
    // The heroes go out in the order given and with any repeats, which is what lets a test send
    // the same hero twice.
    sandboxtest::Answer<Proto::CmdStartMissionRspMsg> StartMission(int32_t index, std::vector<int64_t> heroes) {
        Proto::CmdStartMissionReqMsg req;
        req.set_index(index);
        for (int64_t uid : heroes) req.add_heroes(uid);
        return Send<Proto::CmdStartMissionRspMsg>(CmdCode::StartMission, req);
    }
    // Looks the slot up by its index field, not by its place in the list. An index that no slot
    // has gives an empty message, whose mission id is 0; it is static so that the returned
    // reference stays valid.
    const Proto::MissionData& Slot(int32_t index) {
        for (const auto& slot : State<Proto::CmdLoadMissionDataRspMsg>().missions())
            if (slot.index() == index) return slot;
        static const Proto::MissionData none;
        return none;
    }
};

TEST_F(SandboxExploreRulesTest, AComboRewardsScrollsAreTakenOnceTheBestComboReachesIt) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));  // best combo 12, the reward of 1 taken
    const int64_t scrolls = localserver::ItemCount(sandbox->State(), 10);
    // The best combo of 12 covers 2, and 2 is not yet taken: it gives two of item 10.
    EXPECT_EQ(ComboReward(2), 0);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 10), scrolls + 2);
    EXPECT_THAT(Train().receivedcomboreward(), ElementsAre(1, 2));
    EXPECT_EQ(ComboReward(2), kAlreadyTaken);
    EXPECT_EQ(ComboReward(1), kAlreadyTaken);
    // A combo of 6 is within the best of 12, so it is refused as a wrong parameter, not as one
    // still to be reached.
    EXPECT_EQ(ComboReward(6), kWrongParam);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 10), scrolls + 2);

    // Here the best combo comes from the achievement value of type 1, which is 2. So 3 is out of
    // reach while 2, equal to the best, is enough, and nothing counts as taken from the account
    // before.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadAchievementData": {"values": [{"type": 1, "value": "2"}]}})"));
    EXPECT_EQ(ComboReward(3), kNotReached);
    EXPECT_EQ(ComboReward(2), 0);
}

TEST_F(SandboxExploreRulesTest, TheDailyCombatPlacesRewardIsTakenOnceAndTheNextDayPlacesThePlayerAgain) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));  // place 12 with its reward waiting
    const int32_t gold = Currency().gold();
    const auto first = Send<Proto::CmdReceiveDailyCombatRankRewardRspMsg>(CmdCode::ReceiveDailyCombatRankReward);
    ASSERT_EQ(first.code, 0) << first.note;
    EXPECT_THAT(ShownRewards(first), UnorderedElementsAreArray({Reward{3, 1, 20}, Reward{3, 4, 2000}}));
    EXPECT_EQ(Currency().gold(), gold + 2000);
    // Taking the reward clears the waiting flag. The second request is then refused with no push
    // at all, and the gold stays as the first one left it.
    EXPECT_FALSE(Train().hascombatrankreward());
    const auto second = Send<Proto::CmdReceiveDailyCombatRankRewardRspMsg>(CmdCode::ReceiveDailyCombatRankReward);
    EXPECT_EQ(second.code, kAlreadyTaken);
    EXPECT_TRUE(second.pushes.empty());
    EXPECT_EQ(Currency().gold(), gold + 2000);

    // The leaderboard by score: the player's 45000 is third.
    const auto board = Send<Proto::CmdLoadCombatRankingRspMsg>(CmdCode::LoadCombatRanking).reply;
    // The size is asserted first because an entry is read by index below. Entries count from 0, so
    // the third place is entry 2.
    ASSERT_EQ(board.ranking_size(), 3);
    EXPECT_EQ(board.selfrank().rank(), 3);
    EXPECT_EQ(board.ranking(2).playerid(), 10001);

    // A new day: yesterday's place is the day's place, its reward waiting.
    now += kDayMs;
    // The load comes before the reward is asked for, and shows place 3 in the stead of the
    // sample's 12. The reward follows the new place: 100 and 5000 where place 12 had 20 and 2000.
    const auto train = Train();
    EXPECT_EQ(train.dailycombatrank(), 3);
    EXPECT_TRUE(train.hascombatrankreward());
    const auto top = Send<Proto::CmdReceiveDailyCombatRankRewardRspMsg>(CmdCode::ReceiveDailyCombatRankReward);
    EXPECT_THAT(ShownRewards(top), UnorderedElementsAreArray({Reward{3, 1, 100}, Reward{3, 4, 5000}}));

    // With empty training data there is no place to reward, which is answered differently from a
    // reward already taken.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadTrainData": {}})"));
    EXPECT_EQ(Send<Proto::CmdReceiveDailyCombatRankRewardRspMsg>(CmdCode::ReceiveDailyCombatRankReward).code, kNotReached);
}

TEST_F(SandboxExploreRulesTest, TrialQuickPassesAreTwoADayAndThreeMoreBoughtEachDearer) {
    // The 130 coin are chosen to pay for all three purchases, 20 + 40 + 60 = 120, and to leave 10,
    // too little for the next day's first at 20.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadTrainData": {"trialStageId": 2}, "LoadCurrencyData": {"coin": 130, "gold": 0}})"));
    // `pass` returns the whole answer because its rewards are checked too; `buy` needs only the
    // code.
    const auto pass = [this] { return Send<Proto::CmdQuickPassTrialRspMsg>(CmdCode::QuickPassTrial, Proto::CmdQuickPassTrialReqMsg()); };
    const auto buy = [this] { return Send<Proto::CmdBuyTrialQuickPassRspMsg>(CmdCode::BuyTrialQuickPass, Proto::CmdBuyTrialQuickPassReqMsg()).code; };

    for (int i = 0; i < 2; ++i) {
        const auto passed = pass();
        ASSERT_EQ(passed.code, 0) << passed.note;
        EXPECT_THAT(ShownRewards(passed), ElementsAre(Reward{3, 4, 500})) << "floor 2's quick-pass reward";
    }
    // The third pass of the day finds both free ones used, and the gold is that of the two that
    // went through, 2 x 500.
    EXPECT_EQ(pass().code, 2001);
    EXPECT_EQ(Currency().gold(), 1000);

    // Bought at 20, 40 and 60 coin; a fourth is refused, and so is one the player cannot pay.
    EXPECT_EQ(buy(), 0);
    EXPECT_EQ(Currency().coin(), 110);
    // One purchase adds one pass: the first of these succeeds and the second is refused again.
    EXPECT_EQ(pass().code, 0);
    EXPECT_EQ(pass().code, 2001);
    EXPECT_EQ(buy(), 0);
    EXPECT_EQ(Currency().coin(), 70);
    EXPECT_EQ(buy(), 0);
    EXPECT_EQ(Currency().coin(), 10);
    // Only 10 coin are left, yet the answer is the purchase limit's 2002 and not the 801 that a
    // short balance gets below: the limit is what refuses a fourth.
    EXPECT_EQ(buy(), 2002);
    auto train = Train();
    EXPECT_EQ(train.trialquickpassbuycount(), 3);
    // Two free passes and one bought one were used. The refused tries are not counted, and neither
    // are the two purchases not yet used.
    EXPECT_EQ(train.trialquickpasscount(), 3);

    // The next day starts both counts again.
    now += kDayMs;
    train = Train();
    EXPECT_EQ(train.trialquickpassbuycount(), 0);
    EXPECT_EQ(train.trialquickpasscount(), 0);
    // The price is back at the first purchase's 20, so the 10 coin kept from yesterday fall short.
    EXPECT_EQ(buy(), 801) << "10 coin of 20";

    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadTrainData": {}})"));
    EXPECT_EQ(pass().code, kNotReached) << "no floor passed";
}

TEST_F(SandboxExploreRulesTest, EachTrialProgressRewardIsTakenOnceItsFloorIsPassed) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));  // floor 2 passed
    // The field holds the number of the last reward taken. The request names no reward, so the
    // server gives the one after this: 0 makes reward 1 the next.
    State<Proto::CmdLoadTrainDataRspMsg>().set_trialquickpasslastreward(0);  // no reward taken yet
    const auto take = [this] { return Send<Proto::CmdReceiveTrialRewardRspMsg>(CmdCode::ReceiveTrialReward, Proto::CmdReceiveTrialRewardReqMsg()); };
    const auto first = take();
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.reply.trialreward(), 1);
    EXPECT_THAT(ShownRewards(first), ElementsAre(Reward{4, 10, 1}));
    EXPECT_EQ(take().code, kNotReached) << "the second wants floor 3";
    EXPECT_EQ(Train().trialquickpasslastreward(), 1);
    // Floor 5 opens both rewards that remain. The call after them finds none left and says already
    // taken, where an unreached floor says not reached.
    State<Proto::CmdLoadTrainDataRspMsg>().set_trialstageid(5);
    EXPECT_EQ(take().code, 0);
    EXPECT_EQ(take().code, 0);
    EXPECT_EQ(take().code, kAlreadyTaken);

    // The leaderboard places the player by the floor reached: at 5 with the one who got there
    // first ahead.
    const auto board = Send<Proto::CmdLoadTrialRankingRspMsg>(CmdCode::LoadTrialRanking).reply;
    // The player shares floor 5 with player 10005, who is listed first, so the rank is 2 and not a
    // shared 1.
    EXPECT_EQ(board.selfrank().rank(), 2);
    EXPECT_EQ(board.selfrank().stageid(), 5);
    ASSERT_EQ(board.ranking_size(), 3);
    EXPECT_EQ(board.ranking(0).playerid(), 10005);
}

TEST_F(SandboxExploreRulesTest, AMasteredDungeonStagePassesQuicklyForItsEnergyAndWhatItsRowAdvertises) {
    // Stage 1001 has all three conditions, 2001 only one, and 1002 has no entry at all. The 25
    // energy pay for one pass at 20 but not for two. The currency starts empty, so the gold held
    // after the pass is exactly what the pass gave.
    const std::string mastered = R"({"LoadDungeonData": {"stages": [
        {"dungeonStageId": 1001, "condition": [true, true, true], "passed": true},
        {"dungeonStageId": 2001, "condition": [true, false, false], "passed": true}],
        "counts": [{"dungeonId": 1, "count": 1}]},
        "LoadStageData": {"energy": 25}, "LoadPlayerData": {"player": {"level": 1}}, "LoadCurrencyData": {}})";
    ASSERT_NO_FATAL_FAILURE(Start(mastered));
    Proto::CmdQuickPassDungeonReqMsg req;
    req.set_dungeonstageid(1001);
    const auto passed = Send<Proto::CmdQuickPassDungeonRspMsg>(CmdCode::QuickPassDungeon, req);
    ASSERT_EQ(passed.code, 0) << passed.note;
    // The gold stage shows 2000 to 3000 gold and 30 experience: that is what it gives.
    const int32_t gold = Currency().gold();
    // The amount may fall anywhere in the range, so the test bounds it here and then uses the
    // amount received to check the reward shown.
    EXPECT_GE(gold, 2000);
    EXPECT_LE(gold, 3000);
    EXPECT_EQ(State<Proto::CmdLoadPlayerDataRspMsg>().player().exp(), 30);
    EXPECT_THAT(ShownRewards(passed), UnorderedElementsAreArray({Reward{3, 4, gold}, Reward{1, 0, 30}}));
    // 25 energy less the stage's 20 leaves 5, and the dungeon's count for the day goes from 1 to
    // 2.
    EXPECT_EQ(passed.Only<Proto::CmdPushEnergyUpdateRspMsg>(CmdCode::PushEnergyUpdate).energy(), 5);
    EXPECT_EQ(State<Proto::CmdLoadDungeonDataRspMsg>().counts(0).count(), 2);

    // The same stage is still mastered, so only the energy can refuse it, and the refusal gives no
    // gold.
    EXPECT_EQ(Send<Proto::CmdQuickPassDungeonRspMsg>(CmdCode::QuickPassDungeon, req).code, 701) << "5 energy of 20";
    EXPECT_EQ(Currency().gold(), gold);
    req.set_dungeonstageid(2001);
    EXPECT_EQ(Send<Proto::CmdQuickPassDungeonRspMsg>(CmdCode::QuickPassDungeon, req).code, kNotReached) << "one condition of three";
    req.set_dungeonstageid(1002);
    EXPECT_EQ(Send<Proto::CmdQuickPassDungeonRspMsg>(CmdCode::QuickPassDungeon, req).code, kNotReached) << "not won";

    // The day's counts start again.
    now += kDayMs;
    // The count is read from the reply to a load made after the day has changed, where it is 0
    // again.
    EXPECT_EQ(Send<Proto::CmdLoadDungeonDataRspMsg>(CmdCode::LoadDungeonData).reply.counts(0).count(), 0);
}

TEST_F(SandboxExploreRulesTest, AMissionStartsWithItsHeroesAndPriceFinishesAfterItsTimeAndPaysItsReward) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));  // information 80, coin 1200
    // Mission 4 in slot 3 wants a fire hero and a life hero and 50 information.
    struct Refused {
        // Each row spoils the pair 101 and 100, which is accepted further down, in one way. `why`
        // is printed when a row fails.
        std::vector<int64_t> heroes;
        int16_t code;
        const char* why;
    };
    for (const Refused& r : {Refused{{101}, kWrongParam, "one hero of two"}, Refused{{101, 104}, kWrongParam, "not a life hero"},
                             Refused{{101, 102}, kWrongParam, "hero 102 is away"}, Refused{{101, 101}, kWrongParam, "the same hero twice"},
                             Refused{{101, 999}, kWrongParam, "no such hero"}}) {
        EXPECT_EQ(StartMission(3, r.heroes).code, r.code) << r.why;
    }
    // Five refusals have cost nothing: the price is taken only when a mission starts.
    EXPECT_EQ(Currency().information(), 80);

    const auto started = StartMission(3, {101, 100});
    ASSERT_EQ(started.code, 0) << started.note;
    // 80 information less the mission's price of 50.
    EXPECT_EQ(Currency().information(), 30);
    const auto running = started.Only<Proto::CmdPushUpdateMissionRspMsg>(CmdCode::PushUpdateMission);
    ASSERT_EQ(running.missions_size(), 1);
    EXPECT_EQ(running.missions(0).index(), 3);
    // The mission lasts 21600 seconds, six hours, and the clock counts milliseconds. The push
    // carries the started slot alone.
    EXPECT_EQ(running.missions(0).finishtime(), now + 21600 * 1000);
    EXPECT_THAT(running.missions(0).heroes(), ElementsAre(101, 100));
    EXPECT_TRUE(Send<Proto::CmdLoadMissionDataRspMsg>(CmdCode::LoadMissionData).reply.started());
    EXPECT_EQ(StartMission(2, {103, 104, 105}).code, kWrongParam) << "hero 103 is away";
    // Its finish time is still six hours ahead, so completing it now is refused as not reached.
    EXPECT_EQ((ForSlot<Proto::CmdCompleteMissionReqMsg, Proto::CmdCompleteMissionRspMsg>(CmdCode::CompleteMission, 3).code), kNotReached);

    // Sped up for its 80 coin, then completed for its two refining stones; the slot offers anew.
    const int32_t coin = Currency().coin();
    ASSERT_EQ((ForSlot<Proto::CmdSpeedUpMissionReqMsg, Proto::CmdSpeedUpMissionRspMsg>(CmdCode::SpeedUpMission, 3).code), 0);
    EXPECT_EQ(Currency().coin(), coin - 80);
    // Speeding up sets the finish time to `now`, not to 0, because 0 marks an idle slot. A mission
    // whose finish time equals `now` counts as finished: it cannot be sped up again, and it can be
    // completed at once.
    EXPECT_EQ(Slot(3).finishtime(), now);
    EXPECT_EQ((ForSlot<Proto::CmdSpeedUpMissionReqMsg, Proto::CmdSpeedUpMissionRspMsg>(CmdCode::SpeedUpMission, 3).code), kWrongParam);
    const int64_t stones = localserver::ItemCount(sandbox->State(), 16);
    const auto done = ForSlot<Proto::CmdCompleteMissionReqMsg, Proto::CmdCompleteMissionRspMsg>(CmdCode::CompleteMission, 3);
    ASSERT_EQ(done.code, 0);
    EXPECT_THAT(ShownRewards(done), ElementsAre(Reward{4, 16, 2}));
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 16), stones + 2);
    // A completed slot is idle, with no finish time and no heroes, but it has a mission id: the
    // new offer. That last check would also fail if the slot had vanished, since a missing slot
    // reads as mission 0.
    EXPECT_EQ(Slot(3).finishtime(), 0);
    EXPECT_TRUE(Slot(3).heroes().empty());
    EXPECT_NE(Slot(3).missionid(), 0);

    // Slot 0's mission finished long ago: complete-all takes it, then has nothing left.
    const int32_t gold = Currency().gold();
    const auto all = Send<Proto::CmdCompleteAllMissionRspMsg>(CmdCode::CompleteAllMission);
    ASSERT_EQ(all.code, 0);
    EXPECT_EQ(Currency().gold(), gold + 2000);
    EXPECT_EQ(Send<Proto::CmdCompleteAllMissionRspMsg>(CmdCode::CompleteAllMission).code, kNotReached);
}

TEST_F(SandboxExploreRulesTest, TenMissionsUnderwayAreTheMostAndAShortPriceIsRefused) {
    std::string slots;
    // Slots 0 to 9 are underway with a finish time in 2030. Each ends with a comma, so the idle
    // slot 10 added after the loop closes the list as valid JSON.
    for (int i = 0; i < 10; ++i)
        slots += R"({"index": )" + std::to_string(i) + R"(, "missionId": 1, "finishTime": "1893456000000"},)";
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadMissionData": {"missions": [)" + slots + R"({"index": 10, "missionId": 1}]},
        "LoadHeroData": {"heroes": [{"heroUid": "1", "heroId": 1001}]}, "LoadCurrencyData": {"information": 100}})"));
    // Slot 10 would be the eleventh mission underway.
    EXPECT_EQ(StartMission(10, {1}).code, 2101);
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadMissionData": {"missions": [{"index": 0, "missionId": 1}]},
        "LoadHeroData": {"heroes": [{"heroUid": "1", "heroId": 1001}]}, "LoadCurrencyData": {"information": 9}})"));
    // 9 information do not cover the price, and the slot stays idle: the refusal comes before
    // anything is started.
    EXPECT_EQ(StartMission(0, {1}).code, 803);
    EXPECT_EQ(Slot(0).finishtime(), 0);
}

TEST_F(SandboxExploreRulesTest, TheOffersRefreshTwiceADayFreeThenForATicket) {
    // Slot 0 is idle and slot 1 is running until 2030. The single item 13 is the ticket that pays
    // for one refresh beyond the free ones.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadMissionData": {"missions": [
        {"index": 0, "missionId": 1}, {"index": 1, "missionId": 2, "finishTime": "1893456000000", "heroes": ["5"]}]},
        "LoadItemData": {"items": [{"itemUid": "1", "itemId": 13, "itemNum": 1}]}})"));
    const auto refresh = [this] { return Send<Proto::CmdRefreshMissionRspMsg>(CmdCode::RefreshMission, Proto::CmdRefreshMissionReqMsg()); };
    // The first two rounds are free and the third takes the ticket. The count in the reply goes on
    // rising for the paid one.
    for (int32_t count : {1, 2, 3}) {
        const auto answer = refresh();
        ASSERT_EQ(answer.code, 0) << answer.note;
        EXPECT_EQ(answer.reply.refreshcount(), count);
        // Only the idle slot takes a new offer; the running one keeps its mission.
        const auto offered = answer.Only<Proto::CmdPushUpdateMissionRspMsg>(CmdCode::PushUpdateMission);
        ASSERT_EQ(offered.missions_size(), 1);
        EXPECT_EQ(offered.missions(0).index(), 0);
    }
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 13), 0) << "the third refresh took the ticket";
    // The fourth refresh is neither free nor paid for, as no ticket is left.
    EXPECT_EQ(refresh().code, 602);
    EXPECT_EQ(Slot(1).missionid(), 2);
    now += kDayMs;
    // No ticket was added, so this one succeeds only because the new day brings the free refreshes
    // back.
    EXPECT_EQ(refresh().code, 0);
}

}  // namespace
