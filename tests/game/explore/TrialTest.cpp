// Training data and the trial tower: the join's load and logout, quick-pass counts and prices,
// the requests with their guards, the ranking split and the two trial badges.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdTrain.pb.h"
#include "CmdTrial.pb.h"
#include "game/config/ConfigCommon.h"
#include "game/config/PropComboReward.h"
#include "game/config/PropFormLesson.h"
#include "game/config/PropTrialReward.h"
#include "game/config/PropTrialStage.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/explore/RankRow.h"
#include "game/explore/TrainRedDotNode.h"
#include "game/explore/TrialLogic.h"
#include "game/ui/RedDotDailyCheck.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/session/SessionTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Builds the join's reply. Rank 4, a waiting daily rank reward and check time 123 are the same in
// every message, so any test that loads through it starts with `hasCombatRankReward` set.
Proto::CmdLoadTrainDataRspMsg TrainData(int32_t lesson, std::vector<int32_t> combos, int32_t stage, int32_t used,
                                        int32_t bought, int32_t lastReward) {
    Proto::CmdLoadTrainDataRspMsg msg;
    msg.set_formlessonid(lesson);
    for (int32_t c : combos) msg.add_receivedcomboreward(c);
    msg.set_dailycombatrank(4);
    msg.set_hascombatrankreward(true);
    msg.set_trialstageid(stage);
    msg.set_trialquickpasscount(used);
    msg.set_trialquickpassbuycount(bought);
    msg.set_trialquickpasslastreward(lastReward);
    msg.set_trialquickpasschecktime(123);
    return msg;
}

// No push handler is registered here: state comes from the join's load, from the answers to
// requests, or from fields set directly. In the last case a test fires the event itself if a badge
// has to notice.
class TrialTest : public exploretest::ExploreTest {
protected:
    TrialTest() {
        // The braced list gives the loop variable one pointer type, so a loader added here must
        // have the same signature as the others. Each is expected to be complete on return,
        // without running the host.
        for (auto load : {&PropTrialReward::Load, &PropFormLesson::Load, &ConfigCommon::Load, &PropComboReward::Load, &PropTrialStage::Load}) {
            auto task = load();
            EXPECT_TRUE(task.IsCompleted());
            task.Result();
        }
    }
    TrainDataManager& data() { return TrainDataManager::Instance(); }
    TrialLogic& trial() { return TrialLogic::Instance(); }
    // Scripts the answer before the load starts; a non-zero `code` makes it return false.
    bool LoadTrain(int16_t code, const Proto::CmdLoadTrainDataRspMsg& reply) {
        server.Expect(CmdCode::LoadTrainData).Reply(code, reply);
        return Load(data());
    }
    template <class T>
    void Run(engine::Task<T> task) {
        // Only waits for the end. An accepted and a refused request both pass, so the caller has
        // to check the data.
        ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted(); }));
    }
};

TEST_F(TrialTest, TheJoinLoadFillsEveryFieldAndLogoutLeavesNothing) {
    // Combo 10 is listed twice, which must do no harm: the question is only whether a reward is
    // among those received.
    ASSERT_TRUE(LoadTrain(0, TrainData(2, {10, 20, 10}, 3, 1, 2, 1)));
    EXPECT_EQ(data().FormLessonId(), 2);
    EXPECT_TRUE(data().IsComboRewardReceived(10));
    EXPECT_TRUE(data().IsComboRewardReceived(20));
    EXPECT_FALSE(data().IsComboRewardReceived(30));
    EXPECT_EQ(data().dailyCombatRank, 4);
    EXPECT_TRUE(data().hasCombatRankReward);
    EXPECT_EQ(data().trialStageId, 3);
    EXPECT_EQ(data().trialQuickPassCount, 1);
    EXPECT_EQ(data().trialQuickPassBuyCount, 2);
    EXPECT_EQ(data().trialQuickPassLastReward, 1);

    // The refused reply is full of nines, so any field taken from it would show.
    EXPECT_FALSE(LoadTrain(4, TrainData(9, {}, 9, 9, 9, 9)));
    EXPECT_EQ(data().trialStageId, 3);

    data().ClearData();
    EXPECT_FALSE(data().IsComboRewardReceived(10));
    EXPECT_EQ(data().FormLessonId(), 0);
    EXPECT_EQ(data().trialStageId, 0);
    EXPECT_EQ(data().trialQuickPassBuyCount, 0);
    EXPECT_FALSE(data().hasCombatRankReward);
}

TEST_F(TrialTest, QuickPassCountsAndPricesFollowTheCounters) {
    struct Case {
        int32_t used, bought;
        // Two passes are free each day and three more can be bought. With one used and two bought,
        // 2 + 2 - 1 = 3 are left, 3 - 2 = 1 can still be bought, and the price is 20 * (2 + 1) =
        // 60.
        int32_t left, buyLeft, price;
        std::string progress;
    };
    const Case cases[] = {
        {0, 0, 2, 3, 20, "2/2"},
        {2, 0, 0, 3, 20, "0/2"},
        {0, 1, 3, 2, 40, "3/2"},
        {1, 2, 3, 1, 60, "3/2"},
        {0, 3, 5, 0, 80, "5/2"},
    };
    for (const Case& c : cases) {
        data().trialQuickPassCount = c.used;
        data().trialQuickPassBuyCount = c.bought;
        EXPECT_EQ(data().TrialQuickPassLeft(), c.left) << c.used << "/" << c.bought;
        EXPECT_EQ(data().TrialQuickPassBuyLeft(), c.buyLeft) << c.used << "/" << c.bought;
        // The price is asked for only while a purchase is left, so the row with three bought skips
        // it.
        if (c.buyLeft > 0) EXPECT_EQ(data().TrialQuickPassPrice(), c.price) << c.bought;
    }
}

TEST_F(TrialTest, ARefusedOrDoubledRequestChangesNothingTwice) {
    // Holding the answer keeps the first purchase under way while the second is tried.
    server.Expect(CmdCode::BuyTrialQuickPass).Hold().ReplyWithoutBody(0);
    auto first = trial().BuyTrialQuickPass();
    auto second = trial().BuyTrialQuickPass();  // a double tap while the first is on its way
    EXPECT_TRUE(second.IsCompleted());
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::BuyTrialQuickPass) == 1; }));
    server.ReleaseHeld();
    ASSERT_NO_FATAL_FAILURE(Run(std::move(first)));
    // The count rises once, after the accepted answer; the doubled call adds nothing.
    EXPECT_EQ(data().trialQuickPassBuyCount, 1);

    server.Expect(CmdCode::BuyTrialQuickPass).ReplyWithoutBody(7);
    ASSERT_NO_FATAL_FAILURE(Run(trial().BuyTrialQuickPass()));
    EXPECT_EQ(data().trialQuickPassBuyCount, 1);
    // Three attempts leave one event: neither the doubled nor the refused purchase fires any.
    EXPECT_THAT(spy.Names(), ElementsAre("OnTrialChanged"));
}

TEST_F(TrialTest, QuickPassAndClimbAreRefusedWithTheirErrors) {
    // Both free passes are used and none is bought, so the quick pass is refused with error 2001.
    // Climbing does not use passes and stays open.
    data().trialQuickPassCount = 2;
    EXPECT_FALSE(trial().CanQuickPass());
    EXPECT_TRUE(trial().CanChallenge());
    int32_t equipment = 0;
    testsupport::StandIn<game::ExploreHeroPort>().equipCount = [&] { return equipment; };
    equipment = 10000;
    EXPECT_FALSE(trial().CanChallenge());
    data().trialQuickPassCount = 0;
    EXPECT_FALSE(trial().CanQuickPass());  // a full store is told first
    equipment = 0;
    EXPECT_TRUE(trial().CanQuickPass());
    // One error for each refusal, in order: no passes left, then the full store for the climb and
    // for the quick pass. The two accepted checks show nothing.
    EXPECT_THAT(messages->shown, ElementsAre("error 2001", "error 2102", "error 2102"));
}

TEST_F(TrialTest, ProgressRewardClaimStoresTheRunningNumberAndMovesTheBadges) {
    // Rewards: 1 at floor 1, 2 at floor 3, 3 at floor 5.
    ASSERT_TRUE(LoadTrain(0, TrainData(1, {}, 0, 0, 0, 0)));
    TrialProgressRewardRedDotNode progress;
    TrialQuickPassRedDotNode quickPass;
    progress.Init();
    quickPass.Init();
    EXPECT_FALSE(progress.GetRedDotState());
    EXPECT_FALSE(quickPass.GetRedDotState());  // no floor passed: off even with passes left
    // Floors passed over the floor the next reward needs: none passed, and reward 1 waits at floor
    // 1.
    EXPECT_EQ(TrialLogic::ProgressText(), "0/1");

    data().trialStageId = 3;
    // The field was set directly, so the event is fired by hand to make the badges look again.
    // Floor 3 is past what reward 1 needs.
    Events::OnTrialChanged.Fire();
    EXPECT_TRUE(progress.GetRedDotState());
    EXPECT_TRUE(quickPass.GetRedDotState());

    Proto::CmdReceiveTrialRewardRspMsg claimed;
    // The last reward goes from 0 straight to 2, which shows that the number is taken from the
    // answer and not counted up by one.
    claimed.set_trialreward(2);
    server.Expect(CmdCode::ReceiveTrialReward).Reply(0, claimed);
    ASSERT_NO_FATAL_FAILURE(Run(trial().ReceiveTrialReward()));
    EXPECT_EQ(data().trialQuickPassLastReward, 2);
    EXPECT_FALSE(progress.GetRedDotState());  // the next one needs floor 5
    EXPECT_EQ(TrialLogic::ProgressText(), "3/5");

    // Reward 3 is the last in the table, so even floor 99 brings no further claim. With both
    // passes used, the quick-pass badge goes off too, although floors have been passed.
    data().trialQuickPassLastReward = 3;
    data().trialStageId = 99;
    data().trialQuickPassCount = 2;
    Events::OnTrialChanged.Fire();
    EXPECT_EQ(TrialLogic::ProgressText(), "0/0");  // none left
    EXPECT_FALSE(TrialLogic::HasReward());
    EXPECT_FALSE(progress.GetRedDotState());
    EXPECT_FALSE(quickPass.GetRedDotState());
    progress.Clear();
    quickPass.Clear();
}

TEST_F(TrialTest, TheRankingSplitsIntoTheTopThreeAndTheRest) {
    Proto::CmdLoadTrialRankingRspMsg reply;
    for (int i = 1; i <= 5; ++i) {
        auto* row = reply.add_ranking();
        row->set_rank(i);
        row->set_name("p" + std::to_string(i));
    }
    // The player's own row is a field of its own and need not be among the five listed.
    reply.mutable_selfrank()->set_rank(9);
    server.Expect(CmdCode::LoadTrialRanking).Reply(0, reply);
    ASSERT_NO_FATAL_FAILURE(Run(trial().LoadTrialRank()));
    // Five rows split into ranks 1 to 3 and ranks 4 and 5.
    ASSERT_EQ(trial().topRanking.size(), 3u);
    ASSERT_EQ(trial().otherRanking.size(), 2u);
    EXPECT_EQ(trial().otherRanking[0].name(), "p4");
    EXPECT_EQ(trial().selfRank.rank(), 9);

    // With fewer than three rows the top list is simply shorter. The other list must be emptied,
    // or p4 and p5 of the first load would remain.
    Proto::CmdLoadTrialRankingRspMsg two;
    two.add_ranking()->set_rank(1);
    two.add_ranking()->set_rank(2);
    server.Expect(CmdCode::LoadTrialRanking).Reply(0, two);
    ASSERT_NO_FATAL_FAILURE(Run(trial().LoadTrialRank()));
    EXPECT_EQ(trial().topRanking.size(), 2u);
    EXPECT_THAT(trial().otherRanking, IsEmpty());

    // Sends the five-row reply again with an error code, so a size of 2 proves that it was not
    // applied.
    server.Expect(CmdCode::LoadTrialRanking).Reply(3, reply);
    ASSERT_NO_FATAL_FAILURE(Run(trial().LoadTrialRank()));
    EXPECT_EQ(trial().ranking.size(), 2u);  // a refused load keeps the last rows
}

TEST_F(TrialTest, TrainingRewardsMarkTheirStateOnlyOnSuccess) {
    ASSERT_TRUE(LoadTrain(0, TrainData(1, {}, 0, 0, 0, 0)));
    server.Expect(CmdCode::ReceiveComboReward)
        .WithBody([](const testsupport::Request& r) {
            return sessiontest::BodyOf<Proto::CmdReceiveComboRewardReqMsg>(r).combo() == 30;
        })
        .ReplyWithoutBody(0);
    ASSERT_NO_FATAL_FAILURE(Run(TrainLogic::Instance().ReceiveComboReward(30)));
    EXPECT_TRUE(data().IsComboRewardReceived(30));

    // The flag means a reward is waiting. It was set by the load, survives the refusal with code
    // 5, and is cleared only by the accepted claim below.
    server.Expect(CmdCode::ReceiveDailyCombatRankReward).ReplyWithoutBody(5);
    ASSERT_NO_FATAL_FAILURE(Run(TrainLogic::Instance().ReceiveDailyCombatRankReward()));
    EXPECT_TRUE(data().hasCombatRankReward);
    server.Expect(CmdCode::ReceiveDailyCombatRankReward).ReplyWithoutBody(0);
    ASSERT_NO_FATAL_FAILURE(Run(TrainLogic::Instance().ReceiveDailyCombatRankReward()));
    EXPECT_FALSE(data().hasCombatRankReward);
    // Three requests, two events: the refused claim adds none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnComboChallengeChanged", "OnDailyCombatRankRewardChanged"));
}

TEST_F(TrialTest, AFormLessonIsLeftWhileSomeLessonIdReachesTheCurrentOne) {
    // Lessons 1 and 2.
    for (auto [current, open] : {std::pair{1, true}, {2, true}, {3, false}}) {
        data().SetFormLessonId(current);
        EXPECT_EQ(TrainLogic::Instance().HasFormLesson(), open) << current;
    }
}

TEST_F(TrialTest, TrainingBadgesFollowTheirGatesTheDayCheckAndTheServersCounters) {
    // Training needs level 3, the combo challenge 6, training combat 8; lessons 1 and 2.
    ASSERT_TRUE(LoadTrain(0, TrainData(2, {1}, 0, 0, 0, 0)));  // has the daily rank reward
    int32_t bestCombo = 2;
    // Only achievement 1 answers with the best combo. It is captured by reference, so a later
    // change to `bestCombo` is what the port then reports.
    testsupport::StandIn<game::ExploreAchievementPort>().achievementValue = [&](int32_t id) { return id == 1 ? bestCombo : 0; };
    // Level 8 is the lowest that opens all three parts, so no gate holds a badge off at first.
    SetLevel(8);
    FormLessonRedDotNode lesson;
    ComboChallengeRootRedDotNode combos;
    TrainCombatRedDotNode combat;
    lesson.Init();
    combos.Init();
    combat.Init();
    // Each combo has a child node named by its number. It is looked up at every call, and `combos`
    // must have been initialised first.
    auto comboLit = [&](int32_t c) { return combos.GetNode(std::to_string(c))->GetRedDotState(); };

    EXPECT_TRUE(lesson.GetRedDotState());
    EXPECT_FALSE(comboLit(1));  // taken
    EXPECT_TRUE(comboLit(2));
    EXPECT_FALSE(comboLit(3));  // not reached
    EXPECT_TRUE(combat.GetRedDotState());

    // Turns the lesson badge off for the day although lesson 2 is still open.
    RedDotDailyChecks::Instance().formLessonDailyCheck.MarkChecked();
    EXPECT_FALSE(lesson.GetRedDotState());
    bestCombo = 3;
    // The badges do not watch the port's value; combo 3 lights up only once this event makes them
    // read it again.
    Events::OnAchievementValueChanged.Fire();
    EXPECT_TRUE(comboLit(3));
    server.Expect(CmdCode::ReceiveDailyCombatRankReward).ReplyWithoutBody(0);
    ASSERT_NO_FATAL_FAILURE(Run(TrainLogic::Instance().ReceiveDailyCombatRankReward()));
    EXPECT_FALSE(combat.GetRedDotState());

    SetLevel(5);  // the combo challenge closes again
    // Combo 2 is still reached and untaken, so at level 5 only the closed gate can turn it off.
    // The event is fired for the badges to take notice.
    Events::OnComboChallengeChanged.Fire();
    EXPECT_FALSE(comboLit(2));
    // Each Init() is matched by a Clear() before the local nodes go out of scope.
    lesson.Clear();
    combos.Clear();
    combat.Clear();
}

TEST_F(TrialTest, TheFloorListOpensWhereThePlayerStandsAndEachRowShowsItsPlace) {
    const std::vector<int32_t> floors = TrialLogic::FloorIds();  // floors 1 to 5, the top first
    EXPECT_THAT(floors, ElementsAre(5, 4, 3, 2, 1));
    // The index counts from the top floor. With floor 3 passed the list opens at index 2, which is
    // floor 3 itself; with none passed it opens at the lowest floor, and past the end, as with 9,
    // at the highest.
    for (auto [passed, index] : {std::pair{0, 4}, {3, 2}, {5, 0}, {9, 0}}) {
        data().trialStageId = passed;
        EXPECT_EQ(TrialLogic::DefaultFloorIndex(floors), index) << passed;
    }
    data().trialStageId = 2;
    std::vector<int32_t> states;
    for (int32_t f : floors) states.push_back(TrialLogic::FloorState(f));
    // With floor 2 passed, floors 5 and 4 are still out of reach (0), floor 3 is next (1), floor 2
    // is the last one passed (2) and floor 1 lies below it (3).
    EXPECT_THAT(states, ElementsAre(0, 0, 1, 2, 3));
    EXPECT_EQ(TrialLogic::NextFloor(), 3);
    // Three bought passes add to the two free ones, while the number after the slash stays at 2.
    data().trialQuickPassBuyCount = 3;
    EXPECT_EQ(TrialLogic::QuickPassCountText(), "5/2");
}

TEST_F(TrialTest, RankingRowsShowThePlaceStageAndTime) {
    // The time text is in local time, so the zone is fixed here before any row is built; otherwise
    // 08:05 would depend on the host's setting.
    host.SetTimeZone("Asia/Shanghai");
    const int64_t passTime = 1767225900000;  // 2026-01-01 00:05 UTC, 08:05 in Shanghai
    struct Case {
        // The first three places have states 0 to 2, one less than the rank. Every other row here
        // has 3, including rank 0, which stands for not ranked.
        int32_t rank, state;
        std::string rankText, stage, time;
    };
    const Case cases[] = {
        {0, 3, "未上榜", "-", "-"},
        {1, 0, "1", "2004:12", "08:05"},
        {3, 2, "3", "2004:12", "08:05"},
        {4, 3, "4", "2004:12", "08:05"},
        {100, 3, "100", "2004:12", "08:05"},
    };
    for (const Case& c : cases) {
        // Each case gets the same stage 12, pass time and level 30, so the dashes in the first row
        // come from rank 0 alone.
        const RankRow row = RankRow::Of(c.rank, 12, passTime, 30);
        EXPECT_EQ(row.rankState, c.state) << c.rank;
        EXPECT_EQ(row.rankText, c.rankText) << c.rank;
        EXPECT_EQ(row.stageText, c.stage) << c.rank;
        EXPECT_EQ(row.timeText, c.time) << c.rank;
        // The level is shown even for a player without a rank.
        EXPECT_EQ(row.levelText, "301:30");
    }
}

}  // namespace
