// The battle pass: load, push, day change, the requests and their level-up effect, the task
// jumps and texts, and the pass badges.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdBattlePass.pb.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/BattlePassLogic.h"
#include "tests/game/shop/ShopTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;
using shoptest::PassTaskData;

namespace {

// The load reply and the push are separate message types with the same fields, so one template
// fills both. The experience is fixed at 30 because no test varies it.
template <class M>
M Pass(int32_t id, int32_t level, int32_t receive, int32_t receivePay, int32_t payState,
       std::vector<Proto::BattlePassTaskData> tasks) {
    M msg;
    msg.set_battlepassid(id);
    msg.set_level(level);
    msg.set_exp(30);
    msg.set_receivelevel(receive);
    msg.set_receivelevelpay(receivePay);
    msg.set_paystate(payState);
    for (auto& t : tasks) *msg.add_tasks() = t;
    return msg;
}
using LoadMsg = Proto::CmdLoadBattlePassDataRspMsg;
using PushMsg = Proto::CmdPushUpdateBattlePassDataRspMsg;

class BattlePassTest : public shoptest::ShopTest {
protected:
    BattlePassTest() {
        testsupport::StandIn<game::ExploreModesPort>().isUnlock = [this](int32_t id) { return id == 3201 && unlocked; };
    }
    BattlePassDataManager& data() { return BattlePassDataManager::Instance(); }
    BattlePassLogic& logic() { return BattlePassLogic::Instance(); }
    bool LoadPass(const LoadMsg& reply, int32_t code = 0) { return Load(data(), CmdCode::LoadBattlePassData, code, reply); }
    bool unlocked = true;
};

TEST_F(BattlePassTest, TheLoadReplacesTasksAndScalarsAndTheReloadFiresOnSuccess) {
    // Task 2 is listed twice. Tasks are keyed by id, so two remain and the later value of 20 wins.
    ASSERT_TRUE(LoadPass(Pass<LoadMsg>(1, 3, 1, 0, 1, {PassTaskData(1, 1), PassTaskData(2, 10), PassTaskData(2, 20)})));
    ASSERT_NE(data().Tasks(), nullptr);
    EXPECT_EQ(data().Tasks()->size(), 2u);
    EXPECT_EQ(data().Tasks()->at(2).value, 20);
    EXPECT_EQ(data().level, 3);
    EXPECT_EQ(data().payState, 1);
    EXPECT_EQ(data().NextLevelExp(), 400);
    // A plain load is silent; ReloadData below runs the same request and fires the event once it
    // succeeds.
    EXPECT_TRUE(spy.Names().empty());

    // The refused reply says level 9, so level 3 shows that nothing of it was kept.
    EXPECT_FALSE(LoadPass(Pass<LoadMsg>(1, 9, 0, 0, 0, {}), 3));
    EXPECT_EQ(data().level, 3);
    server.Expect(CmdCode::LoadBattlePassData).Reply(0, Pass<LoadMsg>(1, 4, 1, 0, 1, {}));
    EXPECT_TRUE(Run(data().ReloadData()));
    EXPECT_THAT(spy.Names(), ElementsAre("OnBattlePassChanged"));

    server.Expect(CmdCode::LoadBattlePassData).Reply(8, Pass<LoadMsg>(1, 9, 0, 0, 0, {}));
    EXPECT_FALSE(Run(data().DayRefresh()));  // a failed refresh fires nothing
    EXPECT_EQ(spy.Names().size(), 1u);
    EXPECT_EQ(data().level, 4);
}

TEST_F(BattlePassTest, APushIsIgnoredWithoutTasksAndReplacesTheListOnlyForANewSeason) {
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateBattlePassData, Pass<PushMsg>(1, 7, 0, 0, 0, {PassTaskData(1, 1)})));
    EXPECT_EQ(data().level, 0);  // before the first load: not even the level
    EXPECT_TRUE(spy.Names().empty());

    ASSERT_TRUE(LoadPass(Pass<LoadMsg>(1, 3, 0, 0, 0, {PassTaskData(1, 0), PassTaskData(2, 10)})));
    // The season id is unchanged, so the level and pay state are taken over and the listed tasks
    // are merged into the held ones. Task 1 is not mentioned and stays.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateBattlePassData, Pass<PushMsg>(1, 4, 2, 0, 1, {PassTaskData(2, 60, 1), PassTaskData(99, 5)})));
    EXPECT_EQ(data().level, 4);
    EXPECT_EQ(data().payState, 1);
    EXPECT_EQ(data().Tasks()->size(), 2u);  // the unknown task is skipped
    EXPECT_EQ(data().Tasks()->at(2).state, 1);
    // An empty list within the same season means no task changed. It does not clear the tasks.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateBattlePassData, Pass<PushMsg>(1, 5, 2, 0, 1, {})));
    EXPECT_EQ(data().level, 5);
    EXPECT_EQ(data().Tasks()->size(), 2u);

    // Id 2 starts a new season, so the list is replaced as a whole. Task 3 was unknown until now
    // and is still accepted, while tasks 1 and 2 are gone.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateBattlePassData, Pass<PushMsg>(2, 1, 0, 0, 0, {PassTaskData(3, 1)})));
    EXPECT_EQ(data().battlePassId, 2);
    ASSERT_EQ(data().Tasks()->size(), 1u);
    EXPECT_EQ(data().Tasks()->count(3), 1u);
    // One event for each of the three accepted pushes; the load and the push before it added none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnBattlePassChanged", "OnBattlePassChanged", "OnBattlePassChanged"));

    data().ClearData();  // logout: pushes are ignored again
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateBattlePassData, Pass<PushMsg>(2, 9, 0, 0, 0, {})));
    EXPECT_EQ(data().level, 0);
    EXPECT_EQ(data().battlePassId, 0);
}

TEST_F(BattlePassTest, TheBadgesFollowTheSeasonTheFeatureTheLevelsAndTheReachedTasks) {
    // Tasks: 1 daily (target 1), 2 daily (60), 3 weekly (5), 4 period (20).
    struct Case {
        const char* name;
        int32_t passId, level, receive, receivePay, payState;
        std::vector<Proto::BattlePassTaskData> tasks;
        bool unlocked;
        bool reward, daily, weekly, period;
    };
    // The free reward waits while level is above receive, as 3 is above 2. The paid one counts
    // only with payState 1, so "all received" stays dark with receivePay 0. A task lights its
    // badge when it has reached its target and is not claimed: 59 of 60 is too little, and task 1
    // with state 1 is done. At level 50 a reached task no longer lights, at 49 it does. Pass id 0
    // or a locked feature darkens all four.
    const std::vector<Case> cases = {
        {"free reward waits", 1, 3, 2, 3, 0, {PassTaskData(2, 59)}, true, true, false, false, false},
        {"all received", 1, 3, 3, 0, 0, {PassTaskData(1, 1, 1), PassTaskData(3, 5)}, true, false, false, true, false},
        {"paid reward waits", 1, 3, 3, 2, 1, {PassTaskData(4, 20)}, true, true, false, false, true},
        {"no season", 0, 3, 0, 0, 1, {PassTaskData(1, 5)}, true, false, false, false, false},
        {"feature locked", 1, 3, 0, 0, 1, {PassTaskData(1, 5)}, false, false, false, false, false},
        {"top level", 1, 50, 10, 50, 1, {PassTaskData(1, 5)}, true, true, false, false, false},
        {"level 49", 1, 49, 49, 49, 1, {PassTaskData(2, 60)}, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag has to be set before OnInit, which is where the badges ask whether the feature
        // is open.
        unlocked = c.unlocked;
        ASSERT_TRUE(LoadPass(Pass<LoadMsg>(c.passId, c.level, c.receive, c.receivePay, c.payState, c.tasks)));
        BattlePassRewardRedDotNode reward;
        // The argument picks the kind of task the badge watches: 1 daily, 2 weekly, 3 period.
        BattlePassTaskRedDotNode daily(1), weekly(2), period(3);
        for (RedDotLeafNode* node : std::initializer_list<RedDotLeafNode*>{&reward, &daily, &weekly, &period})
            node->OnInit();
        EXPECT_EQ(reward.state, c.reward);
        EXPECT_EQ(daily.state, c.daily);
        EXPECT_EQ(weekly.state, c.weekly);
        EXPECT_EQ(period.state, c.period);
    }
}

TEST_F(BattlePassTest, RequestsChangeNothingAndPlayTheLevelUpOnlyWhenTheWindowIsLoaded) {
    int played = 0;
    // The effect is replaced by a counter, so the test can see whether it would have played.
    logic().playLevelUp = [&] { ++played; };
    Proto::CmdCompleteBattlePassTaskRspMsg up;
    up.set_levelup(true);
    // The reply does report a level-up, so the count of 0 comes from the missing window and not
    // from the answer.
    server.Expect(CmdCode::CompleteBattlePassTask).Reply(0, up);
    ASSERT_TRUE(Run(logic().CompleteBattlePassTask(2)));
    EXPECT_EQ(played, 0);  // no pass window is loaded
    EXPECT_EQ(Sent<Proto::CmdCompleteBattlePassTaskReqMsg>(CmdCode::CompleteBattlePassTask).at(0).taskid(), 2);

    // The held reply keeps the first purchase open during the next two calls. Both end without
    // sending, and the single request asks for the 3 levels of the first call.
    server.Expect(CmdCode::BuyBattlePassLevel).Hold().Reply(0, Proto::CmdBuyBattlePassLevelRspMsg());
    auto buy = logic().BuyBattlePassLevel(3);
    ASSERT_TRUE(Run(logic().BuyBattlePassLevel(3)));  // a double tap buys once
    ASSERT_TRUE(Run(logic().BuyBattlePassLevel(0)));  // nothing to buy
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::BuyBattlePassLevel, 1));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(buy)));
    EXPECT_EQ(server.Count(CmdCode::BuyBattlePassLevel), 1);
    EXPECT_EQ(Sent<Proto::CmdBuyBattlePassLevelReqMsg>(CmdCode::BuyBattlePassLevel).at(0).level(), 3);

    server.Expect(CmdCode::ReceiveBattlePassReward).Reply(0, Proto::CmdReceiveBattlePassRewardRspMsg());
    server.Expect(CmdCode::CompleteAllBattlePassTask).Reply(0, Proto::CmdCompleteAllBattlePassTaskRspMsg());
    ASSERT_TRUE(Run(logic().ReceiveBattlePassReward()));
    ASSERT_TRUE(Run(logic().CompleteAllBattlePassTask()));
    // None of the accepted requests fires the change event; new pass data arrives by load or push.
    EXPECT_TRUE(spy.Names().empty());
}

TEST_F(BattlePassTest, TaskTextsAndJumpsComeFromTheTaskRow) {
    // The target of the task's row is filled into its text, here 60. Task 3 also shows a second
    // number, the 8, while the text of task 1 has none.
    EXPECT_EQ(logic().GetBattlePassString(2), "消耗60点体力");
    EXPECT_EQ(logic().GetBattlePassString(3), "达成5次8连击");
    EXPECT_EQ(logic().GetBattlePassString(1), "登录游戏");
    // An id without a row gives an empty text, so callers need not check the id first.
    EXPECT_EQ(logic().GetBattlePassString(404), "");
    logic().BattlePassGoto(404);  // no row: no jump, no crash
}

}  // namespace
