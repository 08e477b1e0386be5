// The task book's rules: quests advanced by what the player does and claimed once, the next of
// their line opened; achievement counters and their levels claimed one or all at once; guides
// recorded once; commissions offered, accepted, counted, completed level by level and given up,
// with the day's activeness tiers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAchievement.pb.h"
#include "CmdCommission.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdGuide.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdQuest.pb.h"
#include "CmdReward.pb.h"
#include "CmdStage.pb.h"
#include "CmdWonderland.pb.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxGrants.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
namespace SandboxCond = localserver::SandboxCond;
using game::ConstTaskCond;
using localserver::SandboxError::kAlreadyTaken;
using localserver::SandboxError::kNotReached;
using localserver::SandboxError::kWrongParam;
using localserver::Turn;
using sandboxtest::Reward;
using sandboxtest::RewardsOf;
using sandboxtest::SandboxFixture;
using sandboxtest::ShownRewards;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;


// Progress is fed in through Happen, or through real requests such as CompleteStage, and the
// rules' reaction is read from the answer's pushes and from the state. Active asks by request,
// while Currency, Counter and Commission look straight into the state and so show what the last
// request left there.
class SandboxTaskRulesTest : public SandboxFixture {
protected:
    // Runs `change` as a request of its own (the state changes and progress of another
    // feature's rule); its answer.
    sandboxtest::Answer<Proto::CmdUseItemRspMsg> Happen(std::function<void(Turn&)> change) {
        // Puts `change` in place of the handler for UseItem, so it runs inside an ordinary turn
        // and its pushes come back in the answer like those of any request. The command no longer
        // uses items after this; each call replaces the handler again. `change` is captured by
        // copy because the book keeps the handler beyond this call.
        sandbox->Book().Replace<Proto::CmdUseItemReqMsg, Proto::CmdUseItemRspMsg>(
            CmdCode::UseItem, [change](Turn& turn, const auto&, auto&) { change(turn); });
        return Send<Proto::CmdUseItemRspMsg>(CmdCode::UseItem, Proto::CmdUseItemReqMsg());
    }
    // Returns the whole answer: tests need the pushes of a claim as well as its code.
    sandboxtest::Answer<Proto::CmdCompleteQuestRspMsg> Claim(int32_t questId) {
        Proto::CmdCompleteQuestReqMsg req;
        req.set_questid(questId);
        return Send<Proto::CmdCompleteQuestRspMsg>(CmdCode::CompleteQuest, req);
    }
    int16_t CompleteStage(int32_t stageId) {
        Proto::CmdCompleteStageReqMsg req;
        req.set_stageid(stageId);
        return Send<Proto::CmdCompleteStageRspMsg>(CmdCode::CompleteStage, req).code;
    }
    // Active quests as (id, state).
    std::vector<std::pair<int32_t, int32_t>> Active() {
        // Keeps the order of the reply, which the ElementsAre checks rely on.
        std::vector<std::pair<int32_t, int32_t>> out;
        const auto load = Send<Proto::CmdLoadQuestDataRspMsg>(CmdCode::LoadQuestData);
        for (const auto& q : load.reply.quests()) out.emplace_back(q.questid(), q.state());
        return out;
    }
    Proto::CmdLoadCurrencyDataRspMsg& Currency() { return State<Proto::CmdLoadCurrencyDataRspMsg>(); }
    // Looks a counter up by its record number; one that has no entry yet reads as 0.
    int64_t Counter(int32_t record) {
        for (const auto& v : State<Proto::CmdLoadAchievementDataRspMsg>().values())
            if (v.type() == record) return v.value();
        return 0;
    }
    // Null when the commission is not in the list, which is how tests see that one was given up or
    // never offered. The pointer leads into live state, so it is fetched anew after every request
    // instead of being kept.
    const Proto::CommissionStateData* Commission(int32_t id) {
        for (const auto& c : State<Proto::CmdLoadCommissionDataRspMsg>().commissionstates())
            if (c.commissionid() == id) return &c;
        return nullptr;
    }
    // Serves accept, complete and give up, whose requests all hold just a commission id. `cmd` has
    // to belong to Req and Rsp; the compiler cannot check that.
    template <class Req, class Rsp>
    sandboxtest::Answer<Rsp> ForCommission(int32_t cmd, int32_t id) {
        Req req;
        req.set_commissionid(id);
        return Send<Rsp>(cmd, req);
    }
};

using P = std::pair<int32_t, int32_t>;

TEST_F(SandboxTaskRulesTest, TheGuardiansQuestIsClaimedOnceAndTheNextQuestsOfItsLineOpenAndAdvance) {
    ASSERT_NO_FATAL_FAILURE(StartSample("newaccount.json"));
    for (int32_t stage : {1, 2, 3}) ASSERT_EQ(CompleteStage(stage), 0);
    EXPECT_THAT(Active(), ElementsAre(P{6, 0}));
    // An open quest cannot be claimed while its state is 0.
    EXPECT_EQ(Claim(6).code, kNotReached);

    // The guardian beaten: the quest is reached and pushed so.
    const auto won = Happen([](Turn& turn) { turn.Count(SandboxCond::kGuideBattle, 2); });
    ASSERT_EQ(won.code, 0);
    const auto reached = won.Only<Proto::CmdPushUpdateQuestRspMsg>(CmdCode::PushUpdateQuest);
    // The quest is sent as an update, not an addition: the client has had it since stage 3.
    ASSERT_EQ(reached.updatequests_size(), 1);
    EXPECT_EQ(reached.updatequests(0).state(), 1);

    const int32_t gold = Currency().gold();
    const auto claimed = Claim(6);
    ASSERT_EQ(claimed.code, 0) << claimed.note;
    EXPECT_THAT(ShownRewards(claimed), UnorderedElementsAreArray({Reward{3, 4, 1000}, Reward{2, 0, 200}, Reward{1, 0, 40}}));
    EXPECT_EQ(Currency().gold(), gold + 1000);
    // Stage 2 gave 300 hero experience and the quest adds 200.
    EXPECT_EQ(State<Proto::CmdLoadHeroDataRspMsg>().heroexp(), 500);
    // One push both closes quest 6 and opens quest 7, so the client does not see the line without
    // a quest in between.
    const auto moved = claimed.Only<Proto::CmdPushUpdateQuestRspMsg>(CmdCode::PushUpdateQuest);
    EXPECT_THAT(moved.completedquests(), ElementsAre(6));
    ASSERT_EQ(moved.addquests_size(), 1);
    EXPECT_EQ(moved.addquests(0).questid(), 7);
    EXPECT_EQ(moved.addquests(0).state(), 0) << "stage 4 is not passed yet";
    // The order the client meets: the stores, the quests, then the reward window.
    EXPECT_EQ(claimed.PushOrder().back(), CmdCode::PushReward);

    // A second claim is refused and changes nothing; the stages do not bring the quest back.
    const auto again = Claim(6);
    EXPECT_EQ(again.code, kAlreadyTaken);
    EXPECT_TRUE(again.pushes.empty());
    EXPECT_EQ(Currency().gold(), gold + 1000);

    // Stage 4 reaches quest 7; its claim opens quest 8, the stage's own battle, which its win
    // reaches (and no other battle's).
    ASSERT_EQ(CompleteStage(4), 0);
    EXPECT_THAT(Active(), ElementsAre(P{7, 1}));
    // Reaching a quest does not finish it: quest 8 opens with the claim, not with the stage that
    // reached quest 7.
    ASSERT_EQ(Claim(7).code, 0);
    EXPECT_THAT(Active(), ElementsAre(P{8, 0}));
    ASSERT_EQ(Happen([](Turn& turn) { turn.Count(SandboxCond::kGuideBattle, 7); }).code, 0);
    EXPECT_THAT(Active(), ElementsAre(P{8, 0}));
    ASSERT_EQ(Happen([](Turn& turn) { turn.Count(SandboxCond::kGuideBattle, 6); }).code, 0);
    EXPECT_THAT(Active(), ElementsAre(P{8, 1}));
    // Claimed quests are listed in the order of their claims. Quest 8 is reached but unclaimed, so
    // it is missing here.
    EXPECT_THAT(State<Proto::CmdLoadQuestDataRspMsg>().completedquests(), ElementsAre(6, 7));
    EXPECT_EQ(Claim(99).code, kWrongParam);
}

TEST_F(SandboxTaskRulesTest, EachQuestConditionIsReachedByItsOwnProgress) {
    // One quest of the main line per kind of condition: guide battle 6, challenge stage 2,
    // hero 1001 at level 5, campaign stage 5, a draw, building 1 at level 2.
    struct Case {
        // `shortOf` makes progress that must not be enough, either a value one too low or another
        // battle; `reach` makes just enough.
        int32_t quest;
        std::function<void(Turn&)> shortOf, reach;
    };
    // Each of these helpers builds a change that writes the new value into the state and then
    // reports it with Count, so the stored value and the reported progress agree. This one needs
    // hero 1001 to exist, which the starting state below provides.
    auto hero = [](int32_t level) {
        return [level](Turn& turn) {
            localserver::FindHeroById(turn.state, 1001)->set_level(level);
            turn.Count(SandboxCond::kHeroLevel, 1001, level);
        };
    };
    // Index 0 is the single building in the starting state, building 1 at position 1.
    auto building = [](int32_t level) {
        return [level](Turn& turn) {
            turn.state.Get<Proto::CmdLoadWonderlandDataRspMsg>().mutable_buildings(0)->set_level(level);
            turn.Count(SandboxCond::kBuildingLevel, 1, level);
        };
    };
    auto challenge = [](int32_t stage) {
        return [stage](Turn& turn) {
            turn.state.Get<Proto::CmdLoadStageDataRspMsg>().set_challengestageid(stage);
            turn.Count(SandboxCond::kChallengeStage, stage, stage);
        };
    };
    auto plot = [](int32_t stage) {
        return [stage](Turn& turn) {
            turn.state.Get<Proto::CmdLoadStageDataRspMsg>().set_stageid(stage);
            turn.Count(ConstTaskCond::TASK_COND_PLOT_STAGE, stage, stage);
        };
    };
    // Draws are reported as an amount and leave nothing else in the state; an amount of 0 must not
    // reach the quest.
    auto draws = [](int64_t cards) {
        return [cards](Turn& turn) { turn.Count(ConstTaskCond::TASK_COND_DRAW_TIMES, 1, cards); };
    };
    // The values sit on both sides of each threshold: level 4 and then 5 for the hero, stage 4 and
    // then 5 for the campaign, 0 draws and then 1.
    const Case cases[] = {
        {8, [](Turn& turn) { turn.Count(SandboxCond::kGuideBattle, 2); },
         [](Turn& turn) { turn.Count(SandboxCond::kGuideBattle, 6); }},
        {12, challenge(1), challenge(2)},
        {13, hero(4), hero(5)},
        {10, plot(4), plot(5)},
        {16, draws(0), draws(1)},
        {17, building(1), building(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quest " + std::to_string(c.quest));
        // A new state for each case holds the one quest under test, with no state given, so it
        // starts at 0. The hero and the building are there for the helpers above to change.
        ASSERT_NO_FATAL_FAILURE(Start(R"({
            "LoadQuestData": {"quests": [{"questId": )" +
                                      std::to_string(c.quest) + R"(}]},
            "LoadHeroData": {"heroes": [{"heroUid": "1", "heroId": 1001, "level": 1}]},
            "LoadWonderlandData": {"buildings": [{"pos": 1, "buildingId": 1, "level": 0}]}})"));
        ASSERT_EQ(Happen(c.shortOf).code, 0);
        // The insufficient progress has been applied, yet the quest still stands at 0 and the
        // claim is refused.
        EXPECT_THAT(Active(), ElementsAre(P{c.quest, 0}));
        EXPECT_EQ(Claim(c.quest).code, kNotReached);
        const auto reached = Happen(c.reach);
        // The turn that makes the progress also pushes the new state; no load is needed for the
        // client to learn of it.
        EXPECT_EQ(reached.Only<Proto::CmdPushUpdateQuestRspMsg>(CmdCode::PushUpdateQuest).updatequests(0).state(), 1);
        EXPECT_THAT(Active(), ElementsAre(P{c.quest, 1}));
        EXPECT_EQ(Claim(c.quest).code, 0);
        // The line goes on with the quest that needs this one, the next of the table.
        EXPECT_THAT(Active(), ElementsAre(testing::Pair(c.quest + 1, testing::_)));
    }
}

TEST_F(SandboxTaskRulesTest, AHeroLevelledByItsRuleReachesTheQuestThatWaitsForItsLevel) {
    // Quest 13 waits for hero 1001 at level 5; the level-up's own rule tells it.
    ASSERT_NO_FATAL_FAILURE(Start(R"({
        "LoadQuestData": {"quests": [{"questId": 13}]},
        "LoadPlayerData": {"player": {"level": 10}},
        "LoadHeroData": {"heroExp": 5000, "heroes": [{"heroUid": "1", "heroId": 1001, "level": 4}]}})"));
    EXPECT_THAT(Active(), ElementsAre(P{13, 0}));
    Proto::CmdLevelUpHeroReqMsg req;
    req.set_herouid(1);
    const auto levelled = Send<Proto::CmdLevelUpHeroRspMsg>(CmdCode::LevelUpHero, req);
    ASSERT_EQ(levelled.code, 0) << levelled.note;
    // From 4 to 5, the level the quest asks for.
    EXPECT_EQ(levelled.reply.level(), 5);
    // Happen is not used here: the quest moves because LevelUpHero itself reports the new level.
    EXPECT_THAT(Active(), ElementsAre(P{13, 1}));
    EXPECT_EQ(Claim(13).code, 0);
}

TEST_F(SandboxTaskRulesTest, AchievementCountersFollowWhatTheyCountAndArePushed) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));
    // `cond`, `param` and `amount` are what is reported; `record` is the counter expected to
    // follow it and `value` what that counter holds afterwards.
    struct Case {
        int32_t cond, param;
        int64_t amount;
        int32_t record;
        int64_t value;  // after; unchanged values push nothing
        bool pushed;
    };
    // The cases run on one state, in order. Counter 1 keeps the best combo, so 10 leaves it at 12
    // and 15 replaces it instead of adding. Counter 2 sums, 60 + 3 = 63. Counter 3 adds one for a
    // combo of 5 or longer, so 4 leaves it at 3 and 6 makes it 4.
    const Case cases[] = {
        {ConstTaskCond::TASK_COND_MAX_COMBO, 0, 10, 1, 12, false},  // below the best
        {ConstTaskCond::TASK_COND_MAX_COMBO, 0, 15, 1, 15, true},
        {ConstTaskCond::TASK_COND_PHOENIX_SKILL, 0, 3, 2, 63, true},
        {ConstTaskCond::TASK_COND_N_COMBO_TIMES, 4, 1, 3, 3, false},  // a 4-combo is not a 5-combo
        {ConstTaskCond::TASK_COND_N_COMBO_TIMES, 6, 1, 3, 4, true},
        {ConstTaskCond::TASK_COND_PLOT_STAGE, 5, 5, 4, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cond) + "/" + std::to_string(c.param));
        const auto answer = Happen([c](Turn& turn) { turn.Count(c.cond, c.param, c.amount); });
        EXPECT_EQ(Counter(c.record), c.value);
        const auto pushes = answer.Pushes<Proto::CmdPushAchievementValueRspMsg>(CmdCode::PushAchievementValue);
        // Fatal, so that pushes[0] is not read from an empty list.
        ASSERT_EQ(pushes.size(), c.pushed ? 1u : 0u);
        if (c.pushed) {
            EXPECT_EQ(pushes[0].type(), c.record);
            EXPECT_EQ(pushes[0].value(), c.value);
        }
    }
}

TEST_F(SandboxTaskRulesTest, AnAchievementLevelIsClaimedOnceReachedAndAllReachedLevelsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));
    // A claim names the task, not the level: the level given is the next one after the level
    // already held.
    const auto claim = [this](int32_t task) {
        Proto::CmdCompleteAchievementTaskReqMsg req;
        req.set_taskid(task);
        return Send<Proto::CmdCompleteAchievementTaskRspMsg>(CmdCode::CompleteAchievementTask, req);
    };
    const int32_t coin = Currency().coin();
    // Task 2 (counter 2 at 60): level 2 wants 50.
    const auto second = claim(2);
    ASSERT_EQ(second.code, 0) << second.note;
    const auto levels = second.Only<Proto::CmdPushAchievementTaskUpdateRspMsg>(CmdCode::PushAchievementTaskUpdate);
    // Just the claimed task is sent, with the level it now has.
    ASSERT_EQ(levels.tasks_size(), 1);
    EXPECT_EQ(levels.tasks(0).taskid(), 2);
    EXPECT_EQ(levels.tasks(0).level(), 2);
    EXPECT_THAT(ShownRewards(second), ElementsAre(Reward{3, 1, 50}));
    EXPECT_EQ(Currency().coin(), coin + 50);
    EXPECT_EQ(claim(2).code, kAlreadyTaken) << "task 2 has no level 3";
    EXPECT_EQ(claim(1).code, kNotReached) << "counter 1 at 12 of 20";
    EXPECT_EQ(claim(9).code, kWrongParam);
    // None of the three refusals paid anything: the gain is still the single 50.
    EXPECT_EQ(Currency().coin(), coin + 50);

    // Nothing left: complete-all is refused; counter 1 at 25 gives task 1 its level 3.
    EXPECT_EQ(Send<Proto::CmdCompleteAllAchievementTaskRspMsg>(CmdCode::CompleteAllAchievementTask).code, kNotReached);
    ASSERT_EQ(Happen([](Turn& turn) { turn.Count(ConstTaskCond::TASK_COND_MAX_COMBO, 0, 25); }).code, 0);
    const auto all = Send<Proto::CmdCompleteAllAchievementTaskRspMsg>(CmdCode::CompleteAllAchievementTask);
    ASSERT_EQ(all.code, 0);
    const auto raised = all.Only<Proto::CmdPushAchievementTaskUpdateRspMsg>(CmdCode::PushAchievementTaskUpdate);
    // Task 2 is not listed: complete-all reports the tasks it raised and no others. Counter 1 at
    // 25 is past the 20 that task 1 was waiting for.
    ASSERT_EQ(raised.tasks_size(), 1);
    EXPECT_EQ(raised.tasks(0).taskid(), 1);
    EXPECT_EQ(raised.tasks(0).level(), 3);
    EXPECT_THAT(ShownRewards(all), ElementsAre(Reward{3, 1, 30}));
}

TEST_F(SandboxTaskRulesTest, AGuideIsRecordedOnceAndPushed) {
    ASSERT_NO_FATAL_FAILURE(StartSample("newaccount.json"));
    Proto::CmdCompleteGuideReqMsg req;
    req.set_guideid(1);
    const auto first = Send<Proto::CmdCompleteGuideRspMsg>(CmdCode::CompleteGuide, req);
    ASSERT_EQ(first.code, 0);
    EXPECT_THAT(first.Only<Proto::CmdPushUpdateGuideRspMsg>(CmdCode::PushUpdateGuide).completedguides(), ElementsAre(1));
    // Asked again (the client asks until a reply is in): done, nothing pushed.
    const auto again = Send<Proto::CmdCompleteGuideRspMsg>(CmdCode::CompleteGuide, req);
    // Unlike a quest claimed twice, a repeat succeeds: no reward hangs on it, and an error would
    // reach a client that is just asking again.
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.pushes.empty());
    // The repeat did not enter the guide a second time.
    EXPECT_THAT(Send<Proto::CmdLoadGuideDataRspMsg>(CmdCode::LoadGuideData).reply.completedguides(), ElementsAre(1));
    req.set_guideid(42);
    EXPECT_EQ(Send<Proto::CmdCompleteGuideRspMsg>(CmdCode::CompleteGuide, req).code, kWrongParam);
}

TEST_F(SandboxTaskRulesTest, ACommissionIsAcceptedCountedCompletedLevelByLevelAndEarnsTheDaysActiveness) {
    ASSERT_NO_FATAL_FAILURE(StartSample("account.json"));
    const auto accept = [this](int32_t id) {
        return ForCommission<Proto::CmdAcceptCommissionReqMsg, Proto::CmdAcceptCommissionRspMsg>(CmdCode::AcceptCommission, id);
    };
    // Asks for one level at a time, so a commission with two levels needs two calls to finish.
    const auto complete = [this](int32_t id) {
        return ForCommission<Proto::CmdCompleteCommissionReqMsg, Proto::CmdCompleteCommissionRspMsg>(CmdCode::CompleteCommission, id);
    };

    // Commission 2 wants three 5-combos; it stands at one.
    const auto accepted = accept(2);
    ASSERT_EQ(accepted.code, 0);
    const auto state = accepted.Only<Proto::CmdPushUpdateCommissionStateRspMsg>(CmdCode::PushUpdateCommissionState);
    ASSERT_EQ(state.commissionstates_size(), 1);
    // Commission states as this test meets them: 1 is offered, 2 accepted and 3 completed.
    EXPECT_EQ(state.commissionstates(0).state(), 2);
    EXPECT_EQ(complete(2).code, kNotReached);
    // The combo of 4 is too short, while 5 and 7 both count: 1 + 2 = 3. The count comes from
    // longer combos too, not from exact fives.
    for (int32_t combo : {4, 5, 7}) ASSERT_EQ(Happen([combo](Turn& turn) { turn.Count(ConstTaskCond::TASK_COND_N_COMBO_TIMES, combo); }).code, 0);
    EXPECT_EQ(Commission(2)->value(), 3);

    const int32_t gold = Currency().gold();
    const int32_t coin = Currency().coin();
    const auto done = complete(2);
    ASSERT_EQ(done.code, 0) << done.note;
    // With no further level the commission ends in state 3; with one, as for commission 1 below,
    // it stays in state 2 at the next level.
    EXPECT_FALSE(done.reply.hasnext());
    EXPECT_EQ(Commission(2)->state(), 3);
    EXPECT_THAT(ShownRewards(done), ElementsAre(Reward{3, 1, 30}));
    EXPECT_EQ(Currency().coin(), coin + 30);
    EXPECT_EQ(State<Proto::CmdLoadCommissionDataRspMsg>().activeness(), 65);
    EXPECT_EQ(complete(2).code, kAlreadyTaken);

    // Commission 1 is a story commission: its story completes a level; the next level follows.
    const auto story = complete(1);
    ASSERT_EQ(story.code, 0) << story.note;
    EXPECT_TRUE(story.reply.hasnext());
    EXPECT_EQ(Commission(1)->level(), 2);
    EXPECT_EQ(Commission(1)->state(), 2);
    // `gold` was read before commission 2 was completed. That one paid coin, so the 3000 comes
    // from commission 1's first level.
    EXPECT_EQ(Currency().gold(), gold + 3000);

    // The day's tiers: 65 points open three; one was taken.
    const auto tiers = Send<Proto::CmdTakeDailyActiveRewardRspMsg>(CmdCode::TakeDailyActiveReward);
    ASSERT_EQ(tiers.code, 0);
    // One request takes every open tier not yet taken, here the second and third, and shows their
    // rewards together. receivelevel then jumps from 1 to 3.
    EXPECT_THAT(ShownRewards(tiers), UnorderedElementsAreArray({Reward{3, 4, 1000}, Reward{3, 1, 10}}));
    EXPECT_EQ(State<Proto::CmdLoadCommissionDataRspMsg>().receivelevel(), 3);
    // No points have been added since, so the open tiers are all used up.
    EXPECT_EQ(Send<Proto::CmdTakeDailyActiveRewardRspMsg>(CmdCode::TakeDailyActiveReward).code, kAlreadyTaken);

    // Given up, commission 1 leaves for the day.
    ASSERT_EQ((ForCommission<Proto::CmdGiveUpCommissionReqMsg, Proto::CmdGiveUpCommissionRspMsg>(CmdCode::GiveUpCommission, 1).code), 0);
    // Taken out of the list altogether, not marked with a state, and accepting it again the same
    // day is refused as a wrong parameter.
    EXPECT_EQ(Commission(1), nullptr);
    EXPECT_EQ(accept(1).code, kWrongParam);
    // Sends a load instead of reading the state, since it is a request that makes the sandbox
    // notice a new day.
    const auto offered = [this] {
        std::vector<std::pair<int32_t, int32_t>> out;
        const auto load = Send<Proto::CmdLoadCommissionDataRspMsg>(CmdCode::LoadCommissionData);
        for (const auto& c : load.reply.commissionstates()) out.emplace_back(c.commissionid(), c.state());
        return out;
    };
    // The completed commission 2 stays in the day's list with state 3.
    EXPECT_THAT(offered(), ElementsAre(P{2, 3}));

    // The next day starts the activeness again; the finished commission 2 waits for commission
    // 1, which is offered anew and finished through its two levels.
    now += kDayMs;
    EXPECT_THAT(offered(), ElementsAre(P{1, 1}));
    EXPECT_EQ(State<Proto::CmdLoadCommissionDataRspMsg>().activeness(), 0);
    EXPECT_EQ(State<Proto::CmdLoadCommissionDataRspMsg>().receivelevel(), 0);
    // The same request was kAlreadyTaken the day before. With 0 points no tier is open, so now it
    // is not reached.
    EXPECT_EQ(Send<Proto::CmdTakeDailyActiveRewardRspMsg>(CmdCode::TakeDailyActiveReward).code, kNotReached);
    // Completed straight from the offered state, without an accept in between. The first call
    // leads to level 2 and the second ends the commission.
    ASSERT_TRUE(complete(1).reply.hasnext());
    ASSERT_EQ(complete(1).code, 0);
    EXPECT_EQ(Commission(1)->state(), 3);
    // The day's points start from 0, so this is what the two levels of commission 1 earned
    // together.
    EXPECT_EQ(State<Proto::CmdLoadCommissionDataRspMsg>().activeness(), 25);

    // The day after, commission 1 is done for good and the repeatable commission 2 comes back.
    now += kDayMs;
    EXPECT_THAT(offered(), ElementsAre(P{2, 1}));
}

// Offered as the stage is passed, and pushed then: the client holds it before its next load.
TEST_F(SandboxTaskRulesTest, TheNewPlayersCommissionIsOfferedOnceItsStageIsPassed) {
    ASSERT_NO_FATAL_FAILURE(StartSample("newaccount.json"));
    // Nothing is offered to the new account yet, so the commission found below comes from passing
    // stage 1.
    EXPECT_EQ(Send<Proto::CmdLoadCommissionDataRspMsg>(CmdCode::LoadCommissionData).reply.commissionstates_size(), 0);
    Proto::CmdCompleteStageReqMsg stage;
    stage.set_stageid(1);
    const auto passed = Send<Proto::CmdCompleteStageRspMsg>(CmdCode::CompleteStage, stage);
    ASSERT_EQ(passed.code, 0);
    const auto pushed = passed.Only<Proto::CmdPushUpdateCommissionStateRspMsg>(CmdCode::PushUpdateCommissionState);
    // The offer travels with the answer to the stage, next to the stage's own rewards.
    ASSERT_EQ(pushed.commissionstates_size(), 1);
    EXPECT_EQ(pushed.commissionstates(0).commissionid(), 1);
    EXPECT_EQ(pushed.commissionstates(0).state(), 1);
    const auto load = Send<Proto::CmdLoadCommissionDataRspMsg>(CmdCode::LoadCommissionData).reply;
    // Still a single entry: the load that follows does not offer the commission a second time.
    ASSERT_EQ(load.commissionstates_size(), 1);
    EXPECT_EQ(load.commissionstates(0).commissionid(), 1);
    EXPECT_EQ(load.commissionstates(0).state(), 1);
    // Commission 2 follows commission 1 and wants level 5.
    EXPECT_EQ(Commission(2), nullptr);
}

}  // namespace
