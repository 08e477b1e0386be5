// The reward tracks: the battle pass with its tasks, the seven-day login rewards and the
// first-pay reward.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdActivity.pb.h"
#include "CmdBattlePass.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdItem.pb.h"
#include "CmdPay.pb.h"
#include "CmdReward.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxGrants.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using localserver::Turn;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// The veteran's pass: level 3 with its first level's reward taken; the login task claimed,
// the energy task at 40 of 60, the combo task reached, the dungeon task at 3 of 20.
constexpr const char* kPass = R"({
    "tasks": [{"taskId": 1, "value": "1", "state": 1}, {"taskId": 2, "value": "40"}, {"taskId": 3, "value": "5"},
              {"taskId": 4, "value": "3"}],
    "battlePassId": 1, "level": 3, "exp": 250, "receiveLevel": 1, "receiveLevelPay": 0, "payState": 0,
    "lastDayUpdateTime": "1767153600000", "lastWeekUpdateTime": "1766980800000"})";

// Drives the pass through sandbox commands and checks both the pushes a client would get and the
// state left behind. A test calls StartPass first, because the other helpers go through the
// sandbox it creates.
class SandboxBattlePassRulesTest : public SandboxFixture {
protected:
    // ASSERT macros return only from the function they stand in, so the inner check stops this
    // helper and each test wraps its own call again to stop there too.
    void StartPass(const std::string& pass = kPass) {
        ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"coin": 1200, "gold": 100}, "LoadBattlePassData": )" + pass + "}"));
    }
    // Gives the live message in the sandbox's state, not a copy. Tests write through it to set up
    // a level, a payment or a task's value, and such a write sends no push.
    Proto::CmdLoadBattlePassDataRspMsg& Pass() { return State<Proto::CmdLoadBattlePassDataRspMsg>(); }
    // Looks a task up by its id, while tasks(i) on a message goes by position: tasks(1) is task 2
    // in kPass. An id that isn't there throws, which ends the test as a failure.
    const Proto::BattlePassTaskData& Task(int32_t id) {
        for (const auto& task : Pass().tasks())
            if (task.taskid() == id) return task;
        throw std::runtime_error("no task");
    }
    auto Claim(int32_t task) {
        Proto::CmdCompleteBattlePassTaskReqMsg req;
        req.set_taskid(task);
        return Send<Proto::CmdCompleteBattlePassTaskRspMsg>(CmdCode::CompleteBattlePassTask, req);
    }
    // Another feature's request that counts progress (a test's own rule).
    auto Count(int32_t cond, int32_t param, int64_t amount) {
        // Each call puts a new rule on UseItem, and it stays in the book after Count returns. The
        // lambda therefore captures by value, as references to these parameters would dangle by
        // then.
        sandbox->Book().Replace<Proto::CmdUseItemReqMsg, Proto::CmdUseItemRspMsg>(
            CmdCode::UseItem, [=](Turn& turn, const auto&, auto&) { turn.Count(cond, param, amount); });
        return Send<Proto::CmdUseItemRspMsg>(CmdCode::UseItem, Proto::CmdUseItemReqMsg());
    }
};

// The free and paid tracks keep separate marks, receiveLevel and receiveLevelPay, and one command
// serves both. Gold starts at 100 with level 1 already taken, so the first claim gives 100 + 1000
// + 1500 = 2600. A repeat with nothing new to take answers 12.
TEST_F(SandboxBattlePassRulesTest, ARewardClaimTakesEveryReachedLevelOnce) {
    ASSERT_NO_FATAL_FAILURE(StartPass());
    const auto taken = Send<Proto::CmdReceiveBattlePassRewardRspMsg>(CmdCode::ReceiveBattlePassReward);
    ASSERT_EQ(taken.code, 0) << taken.note;
    EXPECT_THAT(taken.PushOrder(),
                ElementsAre(CmdCode::PushUpdateCurrency, CmdCode::PushUpdateBattlePassData, CmdCode::PushReward));
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 2600) << "levels 2 and 3: 1000 and 1500";
    const auto pushed = taken.Only<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData);
    EXPECT_EQ(pushed.receivelevel(), 3);
    EXPECT_EQ(pushed.receivelevelpay(), 0) << "the paid track waits for the pass";
    EXPECT_EQ(pushed.tasks_size(), 4);
    EXPECT_EQ(Send<Proto::CmdReceiveBattlePassRewardRspMsg>(CmdCode::ReceiveBattlePassReward).code, 12);

    // Once bought, the paid rewards of every reached level.
    Pass().set_paystate(1);
    // Raising the level along with the payment makes the next claim cover both tracks: free levels
    // 4 and 5 add 2000 and 2500 gold, while the paid track starts from its own mark of 0 and
    // covers levels 1 to 5.
    Pass().set_level(5);
    const auto paid = Send<Proto::CmdReceiveBattlePassRewardRspMsg>(CmdCode::ReceiveBattlePassReward);
    ASSERT_EQ(paid.code, 0);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 10), 4) << "a scroll for levels 1 to 4";
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 14), 1);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 1250) << "level 5's second paid reward";
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 2600 + 2000 + 2500);
    EXPECT_EQ(Pass().receivelevelpay(), 5);
}

// Follows progress from a counted event to a claim. The result codes tell the refusals apart: 13
// for a target not reached, 12 for a reward already claimed, 1 for a task id that the pass doesn't
// have.
TEST_F(SandboxBattlePassRulesTest, ATaskCountsWhatOtherFeaturesReportUpToItsTargetAndIsClaimedOnce) {
    ASSERT_NO_FATAL_FAILURE(StartPass());
    EXPECT_EQ(Claim(2).code, 13) << "40 of 60 energy";
    // 40 + 30 would be 70, so this step passes the target of 60 and shows the cap in the push as
    // well as in the state.
    const auto counted = Count(20, 0, 30);
    ASSERT_EQ(counted.code, 0);
    EXPECT_EQ(counted.Only<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData).tasks(1).value(), 60);
    EXPECT_EQ(Task(2).value(), 60) << "never past its target";
    EXPECT_EQ(Count(16, 0, 1).Pushes<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData).size(), 1u);
    EXPECT_EQ(Task(4).value(), 4);
    // Index 2 is task 3, which the account starts at 5, already reached. Taking it back to 4
    // leaves room for one more, so a missing push below can only come from the combo length and
    // not from a full task.
    Pass().mutable_tasks(2)->set_value(4);
    EXPECT_TRUE(Count(25, 7, 1).Pushes<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData).empty())
        << "a 7-combo is not the 8-combo task's";
    // The parameter acts as a minimum, not an exact match: 10 meets the 8-combo task, and 7 does
    // not.
    EXPECT_EQ(Count(25, 10, 1).Pushes<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData).size(), 1u)
        << "a 10-combo is";
    EXPECT_EQ(Task(3).value(), 5);
    EXPECT_TRUE(Count(27, 1, 10).Pushes<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData).empty())
        << "no task counts draws";

    // Exp is spent on the level it reaches, so exactly 400 leaves level 4 with 0 exp rather than
    // 400.
    const auto claimed = Claim(2);  // 150 pass exp: 250 + 150 reaches level 4's 400
    ASSERT_EQ(claimed.code, 0);
    EXPECT_TRUE(claimed.reply.levelup());
    EXPECT_EQ(Pass().level(), 4);
    EXPECT_EQ(Pass().exp(), 0);
    EXPECT_EQ(Task(2).state(), 1);
    EXPECT_EQ(Claim(2).code, 12);
    EXPECT_EQ(Claim(9).code, 1);
    EXPECT_TRUE(Count(20, 0, 10).pushes.empty()) << "a claimed task counts no more";
}

// Of the four tasks only the combo task qualifies: task 1 is claimed already, task 2 stands at 40
// of 60 and task 4 at 3 of 20. Its 300 exp makes 550, of which 400 goes into level 4 and 150
// stays. With nothing left to claim, the repeat answers 13.
TEST_F(SandboxBattlePassRulesTest, ClaimingAllTakesEveryReachedTask) {
    ASSERT_NO_FATAL_FAILURE(StartPass());
    const auto all = Send<Proto::CmdCompleteAllBattlePassTaskRspMsg>(CmdCode::CompleteAllBattlePassTask);
    ASSERT_EQ(all.code, 0);
    EXPECT_TRUE(all.reply.levelup()) << "the combo task's 300: 550 of level 4's 400";
    EXPECT_EQ(Pass().level(), 4);
    EXPECT_EQ(Pass().exp(), 150);
    EXPECT_EQ(Task(3).state(), 1);
    EXPECT_EQ(Task(2).state(), 0);
    EXPECT_EQ(Send<Proto::CmdCompleteAllBattlePassTaskRspMsg>(CmdCode::CompleteAllBattlePassTask).code, 13);
}

// A level costs 150 coin, so two levels take 1200 down to 900 and move the pass from 3 to 5.
TEST_F(SandboxBattlePassRulesTest, LevelsAreBoughtWithCoinUpToTheTop) {
    ASSERT_NO_FATAL_FAILURE(StartPass());
    Proto::CmdBuyBattlePassLevelReqMsg req;
    req.set_level(2);
    const auto bought = Send<Proto::CmdBuyBattlePassLevelRspMsg>(CmdCode::BuyBattlePassLevel, req);
    ASSERT_EQ(bought.code, 0);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 900);
    EXPECT_EQ(bought.Only<Proto::CmdPushUpdateBattlePassDataRspMsg>(CmdCode::PushUpdateBattlePassData).level(), 5);
    // From level 5, 46 more would end at 51, past the top. The expected code is 1 and not 801,
    // although 46 levels would cost 6900 coin with 900 held, so the range has to be checked ahead
    // of the price.
    for (int32_t levels : {0, 46}) {
        req.set_level(levels);
        EXPECT_EQ(Send<Proto::CmdBuyBattlePassLevelRspMsg>(CmdCode::BuyBattlePassLevel, req).code, 1) << levels;
    }
    req.set_level(9);
    EXPECT_EQ(Send<Proto::CmdBuyBattlePassLevelRspMsg>(CmdCode::BuyBattlePassLevel, req).code, 801) << "1350 of 900";
    EXPECT_EQ(Pass().level(), 5);
}

// The load command itself applies the resets, by comparing the clock with the stored update times.
// The account was last updated on Wednesday 04:00 for the day and Monday 04:00 for the week, so
// Thursday 04:00 starts a new day within the same week.
TEST_F(SandboxBattlePassRulesTest, DailyTasksStartOverAtFourAndWeeklyOnesOnMonday) {
    ASSERT_NO_FATAL_FAILURE(StartPass());
    now = 1767240000000;  // Thursday 04:00
    auto load = Send<Proto::CmdLoadBattlePassDataRspMsg>(CmdCode::LoadBattlePassData).reply;
    EXPECT_EQ(load.lastdayupdatetime(), now);
    EXPECT_EQ(Task(1).state(), 0) << "the login task is open again";
    EXPECT_EQ(Task(1).value(), 1) << "and today's login counts";
    EXPECT_EQ(Task(2).value(), 0);
    EXPECT_EQ(Task(3).value(), 5) << "the week's task keeps its count";
    EXPECT_EQ(Task(4).value(), 3) << "the season's task keeps its count";

    now = 1767585600000;  // Monday 04:00
    // Sent for its effect only: the tasks change when the pass is loaded, not when the clock is
    // moved.
    Send<Proto::CmdLoadBattlePassDataRspMsg>(CmdCode::LoadBattlePassData);
    EXPECT_EQ(Task(3).value(), 0);
    EXPECT_EQ(Task(4).value(), 3);
}

// An empty pass has a battlePassId of 0. The claim answers 3202 and not the 1 of an unknown task,
// so the season is checked before the task id.
TEST_F(SandboxBattlePassRulesTest, NothingIsTakenWithoutASeason) {
    ASSERT_NO_FATAL_FAILURE(StartPass("{}"));
    EXPECT_EQ(Send<Proto::CmdReceiveBattlePassRewardRspMsg>(CmdCode::ReceiveBattlePassReward).code, 3202);
    EXPECT_EQ(Claim(1).code, 3202);
    EXPECT_TRUE(Count(20, 0, 30).pushes.empty());
}

class SandboxActivityRulesTest : public SandboxFixture {
protected:
    // The account holds hero 1004 from the start, which the day 7 claim depends on, since a hero
    // already held is granted in another form. Calling this again replaces the sandbox, so one
    // test can go through several accounts.
    void StartActivity(const std::string& activity, const std::string& pay = "{}") {
        ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"coin": 1200},
            "LoadHeroData": {"heroes": [{"heroUid": "104", "heroId": 1004, "level": 20}]},
            "LoadActivityData": )" + activity +
                                      R"(, "LoadPayData": )" + pay + "}"));
    }
    auto Day(int32_t day) {
        Proto::CmdReceiveFirstLoginRewardReqMsg req;
        req.set_day(day);
        return Send<Proto::CmdReceiveFirstLoginRewardRspMsg>(CmdCode::ReceiveFirstLoginReward, req);
    }
};

// The last counted login, 1767222000000, is 23:00 on the evening before the start time. With days
// turning at 04:00 that is still the same game day, so the load in this test leaves the count at 3
// and day 4 stays out of reach.
TEST_F(SandboxActivityRulesTest, AReachedDaysRewardIsGrantedOnce) {
    ASSERT_NO_FATAL_FAILURE(
        StartActivity(R"({"firstLoginReceive": [1, 2], "firstLoginDays": 3, "lastFirstLoginTime": "1767222000000"})"));
    const auto day3 = Day(3);  // 50 子玉
    ASSERT_EQ(day3.code, 0) << day3.note;
    EXPECT_EQ(day3.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).coin(), 1250);
    EXPECT_EQ(day3.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards(0).rewardnum(), 50);
    EXPECT_THAT(Send<Proto::CmdLoadActivityDataRspMsg>(CmdCode::LoadActivityData).reply.firstloginreceive(),
                ElementsAre(1, 2, 3));
    struct Case {
        int32_t day;
        int16_t code;
    };
    // Day 3 was claimed just now and day 1 in the account, day 4 is not reached yet, and 0 and 8
    // lie outside the seven days.
    for (const Case& c : {Case{3, 12}, Case{1, 12}, Case{4, 13}, Case{0, 1}, Case{8, 1}}) {
        const auto answer = Day(c.day);
        EXPECT_EQ(answer.code, c.code) << "day " << c.day;
        EXPECT_TRUE(answer.pushes.empty());
    }
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 1250);

    // Day 7's hero, held already, comes as its token.
    State<Proto::CmdLoadActivityDataRspMsg>().set_firstlogindays(7);
    const auto day7 = Day(7);
    ASSERT_EQ(day7.code, 0);
    const auto shown = day7.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward);
    EXPECT_EQ(shown.rewards(0).rewardtype(), 4);
    EXPECT_EQ(shown.rewards(0).rewardparam(), 1004);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 1004), 1);
}

// The count moves on a load, at most once per game day, and stops at 7.
TEST_F(SandboxActivityRulesTest, EachNewGameDayOfALoadCountsOneLoginDayUpToSeven) {
    ASSERT_NO_FATAL_FAILURE(StartActivity(R"({"firstLoginDays": 6, "lastFirstLoginTime": "1767222000000"})"));
    auto load = [this] { return Send<Proto::CmdLoadActivityDataRspMsg>(CmdCode::LoadActivityData).reply; };
    EXPECT_EQ(load().firstlogindays(), 6) << "the same game day";
    now = 1767240000000;
    EXPECT_EQ(load().firstlogindays(), 7);
    now += kDayMs;
    EXPECT_EQ(load().firstlogindays(), 7);

    // An account with no counted day counts the day of its first load as its first: day 1 is
    // claimable at once.
    ASSERT_NO_FATAL_FAILURE(StartActivity("{}"));
    // The clock still stands at Friday 04:00 from the steps above. It goes back before the new
    // account's first load, so that Thursday 04:00 further down is a later game day and takes the
    // count from 1 to 2.
    now = kStartMs;
    EXPECT_EQ(load().firstlogindays(), 1);
    EXPECT_EQ(load().firstlogindays(), 1) << "the same game day";
    EXPECT_EQ(Day(1).code, 0);
    now = 1767240000000;
    EXPECT_EQ(load().firstlogindays(), 2);
}

// The state runs from 0, not paid, through 1, claimable, to 2, claimed. Only 1 grants the reward;
// 0 answers 13 and 2 answers 12. The claim itself moves 1 to 2, which is what refuses the repeat.
TEST_F(SandboxActivityRulesTest, TheFirstPayRewardWaitsForAPaymentAndIsGrantedOnce) {
    for (int32_t state : {0, 2}) {
        ASSERT_NO_FATAL_FAILURE(StartActivity("{}", R"({"firstPayState": )" + std::to_string(state) + "}"));
        EXPECT_EQ(Send<Proto::CmdReceiveFirstPayRewardRspMsg>(CmdCode::ReceiveFirstPayReward).code, state == 0 ? 13 : 12);
    }
    ASSERT_NO_FATAL_FAILURE(StartActivity("{}", R"({"firstPayState": 1})"));
    const auto taken = Send<Proto::CmdReceiveFirstPayRewardRspMsg>(CmdCode::ReceiveFirstPayReward);
    ASSERT_EQ(taken.code, 0);
    EXPECT_EQ(State<Proto::CmdLoadPayDataRspMsg>().firstpaystate(), 2);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 10), 10);
    EXPECT_EQ(taken.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards_size(), 2);
    EXPECT_EQ(Send<Proto::CmdReceiveFirstPayRewardRspMsg>(CmdCode::ReceiveFirstPayReward).code, 12);
}

}  // namespace
