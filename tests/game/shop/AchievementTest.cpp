// Achievements: load, the two pushes, claims, the rows of the list and the badge.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAchievement.pb.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/RectTransform.h"
#include "game/playerui/RewardPreview.h"
#include "game/playerui/RewardPreviewCell.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/AchievementLogic.h"
#include "game/shop/AchievementTaskCell.h"
#include "tests/game/shop/ShopWindowTestSupport.h"

using namespace game;
using testing::ElementsAre;

namespace {

// Pairs go into the reply in the order given and are not deduplicated, so a test can send one type
// twice and see which entry wins.
Proto::CmdLoadAchievementDataRspMsg Achievements(std::vector<std::pair<int32_t, int64_t>> values,
                                                 std::vector<std::pair<int32_t, int32_t>> tasks) {
    Proto::CmdLoadAchievementDataRspMsg msg;
    for (auto [type, value] : values) {
        auto* v = msg.add_values();
        v->set_type(type);
        v->set_value(value);
    }
    for (auto [id, level] : tasks) {
        auto* t = msg.add_tasks();
        t->set_taskid(id);
        t->set_level(level);
    }
    return msg;
}

Proto::CmdPushAchievementValueRspMsg ValuePush(int32_t type, int64_t value) {
    Proto::CmdPushAchievementValueRspMsg msg;
    msg.set_type(type);
    msg.set_value(value);
    return msg;
}

// The ids need not be among those loaded, which lets a test mix known and unknown tasks in one
// push.
Proto::CmdPushAchievementTaskUpdateRspMsg TaskPush(std::vector<std::pair<int32_t, int32_t>> tasks) {
    Proto::CmdPushAchievementTaskUpdateRspMsg msg;
    for (auto [id, level] : tasks) {
        auto* t = msg.add_tasks();
        t->set_taskid(id);
        t->set_level(level);
    }
    return msg;
}

// Prints each row as task id, dot, level and one letter: c when complete, r when only the
// condition is met, o otherwise. One string comparison then checks both the order and the states.
// complete is tested first, so a claimed row prints c whatever its condition says.
std::string Rows(const std::vector<AchievementTaskItem>& items) {
    std::string out;
    for (const auto& i : items)
        out += std::to_string(i.taskId) + "." + std::to_string(i.level) + (i.complete ? "c" : i.condComplete ? "r"
                                                                                                             : "o") +
               " ";
    return out;
}

class AchievementTest : public shoptest::ShopWindowTest {
protected:
    AchievementDataManager& data() { return AchievementDataManager::Instance(); }
    // A nonzero code stands for a refused load. The result is the outcome of the load, so tests
    // assert true or false on it directly.
    bool LoadAchievements(const Proto::CmdLoadAchievementDataRspMsg& reply, int32_t code = 0) {
        return Load(data(), CmdCode::LoadAchievementData, code, reply);
    }
    // The rows of the tasks held, as a window lays them out: a scroll list of the achievement
    // row template; null (the failure recorded) when it did not load.
    AchievementTaskGridView* ShowRows() {
        // The cell is an include, so the rows come from the game's own row template and only the
        // list around them is made here.
        host.MemoryAssets().Add("Assets/Prefabs/UI/Test/Achievements.prefab", R"({
            "name": "achievements", "kind": "list", "rect": {"anchor": "center", "size": [1160, 1500]},
            "view": {"type": "AchievementTaskGridView", "spacing": 16},
            "cell": {"include": "Assets/Prefabs/UI/Cell/AchievementTaskCell.prefab"}})");
        auto load = engine::AssetCatalogue::Of(host.Engine()).LoadTemplate("Assets/Prefabs/UI/Test/Achievements.prefab");
        // Loading is asynchronous, so the host runs until it ends or the limit is reached. The
        // early return keeps a failed load away from the dereference of its result below.
        if (!host.RunUntil([&] { return load.IsCompleted(); }, 30) || !load.Result()) return nullptr;
        engine::GameObject& list = host.Scene().Instantiate(load.Result()->Root(), &driver.Canvas("list"));
        auto* grid = list.GetComponent<AchievementTaskGridView>();
        // The rows are built once from the data held now, so the achievements must be loaded
        // before this helper is called.
        if (grid) grid->UpdateContents(data().BuildTaskItems());
        // The frames give the list time to update before callers read its cells and rectangles.
        host.RunFrames(2);
        return grid;
    }
};

TEST_F(AchievementTest, CountersAndTasksLoadAndThePushesUpdateThem) {
    // A counter reads 0 before any load, so callers need no check for missing data.
    EXPECT_EQ(data().GetAchievementValue(1), 0);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementValue, ValuePush(1, 9)));  // no map: nothing, still the event
    EXPECT_EQ(data().GetAchievementValue(1), 0);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementTaskUpdate, TaskPush({{1, 1}})));  // no tasks: ignored, no event
    // The spy's list keeps growing through the test, so this first event is counted again in the
    // later check.
    EXPECT_THAT(spy.Names(), ElementsAre("OnAchievementValueChanged"));

    // Type 1 comes twice and the later 12 replaces the 7. The load fires no event, as the full
    // list of names further down shows.
    ASSERT_TRUE(LoadAchievements(Achievements({{1, 7}, {1, 12}, {2, 3}}, {{1, 1}, {2, 0}})));
    EXPECT_EQ(data().GetAchievementValue(1), 12);
    EXPECT_EQ(data().GetAchievementValue(4), 0);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementValue, ValuePush(4, 5)));  // a new type is added
    EXPECT_EQ(data().GetAchievementValue(4), 5);
    // Task 2 goes from level 0 to 1 while 99 is dropped. The unknown id does not spoil the rest of
    // the push, and the whole push fires one event.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementTaskUpdate, TaskPush({{2, 1}, {99, 3}})));
    EXPECT_EQ(data().Tasks()->at(2).level, 1);
    EXPECT_EQ(data().Tasks()->count(99), 0u);  // unknown task skipped
    EXPECT_THAT(spy.Names(),
                ElementsAre("OnAchievementValueChanged", "OnAchievementValueChanged", "OnAchievementTaskChanged"));

    // The refused reply carries empty lists. Had they been stored, counter 1 would read 0 instead
    // of 12.
    EXPECT_FALSE(LoadAchievements(Achievements({}, {}), 6));
    EXPECT_EQ(data().GetAchievementValue(1), 12);
    data().ClearData();
    EXPECT_EQ(data().GetAchievementValue(1), 0);
    // Null means that nothing is loaded, the same state in which the first task push was ignored.
    EXPECT_EQ(data().Tasks(), nullptr);
}

TEST_F(AchievementTest, RowsHoldEveryClaimedLevelAndTheNextOpenOne) {
    // Task 1 levels need 5, 10, 20; task 2 needs 10, 50; task 3 has one level.
    ASSERT_TRUE(LoadAchievements(Achievements({{1, 12}, {2, 3}, {3, 9}}, {{1, 1}, {2, 0}, {3, 1}})));
    // Task 1 has claimed level 1 and its counter of 12 covers the 10 of level 2, so 1.2 is r.
    // Level 3 gets no row, because only the next level is listed. Task 2 has claimed nothing and
    // is short of 10, so 2.1 is o. Task 3 has used up its only level and gets no open row.
    EXPECT_EQ(Rows(data().BuildTaskItems()), "1.1c 1.2r 2.1o 3.1c ");
    // A pushed level beyond the table gives claimed rows only for the levels that exist.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementTaskUpdate, TaskPush({{2, 1000000}})));
    // Task 2 ends at 2.2 with no open row after it. The number of rows follows the level table, so
    // a huge level from the server cannot produce a huge list.
    EXPECT_EQ(Rows(data().BuildTaskItems()), "1.1c 1.2r 2.1c 2.2c 3.1c ");
}

TEST_F(AchievementTest, TheBadgeNeedsLevelFiveAndAReachableNextLevel) {
    // The last argument is the player's level, one short of what the badge asks for.
    ASSERT_NO_FATAL_FAILURE(SetPlayer(1, "甲", 4));
    ASSERT_TRUE(LoadAchievements(Achievements({{1, 12}}, {{1, 1}})));
    AchievementTaskRedDotNode badge;
    // OnInit works out the first state from the data already held, which is why the load comes
    // before it.
    badge.OnInit();
    // The counter of 12 already reaches the 10 of level 2, so the player's level alone keeps the
    // badge dark.
    EXPECT_FALSE(badge.state);  // below level 5
    ASSERT_NO_FATAL_FAILURE(SetPlayer(1, "甲", 5));
    EXPECT_FALSE(badge.state);  // re-evaluated only on the achievement events
    // The pushed counter is of another type and holds 0. It is the event that makes the badge look
    // again, and it then finds player level 5 and 12 against 10.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementValue, ValuePush(2, 0)));
    EXPECT_TRUE(badge.state);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementTaskUpdate, TaskPush({{1, 2}})));  // 12 < 20
    EXPECT_FALSE(badge.state);
    // The counter passes the 20 of level 3, so the next level can be claimed again.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementValue, ValuePush(1, 25)));
    EXPECT_TRUE(badge.state);
    // With all three levels claimed there is no next level, so the counter of 25 no longer
    // matters.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushAchievementTaskUpdate, TaskPush({{1, 3}})));  // the last level
    EXPECT_FALSE(badge.state);
}

TEST_F(AchievementTest, ClaimsSendOneRequestAndChangeNothingLocally) {
    ASSERT_TRUE(LoadAchievements(Achievements({{1, 12}}, {{1, 1}})));
    // Holding the reply keeps the first claim in flight while the second one is tried.
    server.Expect(CmdCode::CompleteAchievementTask).Hold().Reply(0, Proto::CmdCompleteAchievementTaskRspMsg());
    auto claim = AchievementLogic::Instance().CompleteAchievementTask(1);
    // This call ends at once without sending. The single claim and the claim of everything share
    // one guard, so either blocks the other.
    ASSERT_TRUE(Run(AchievementLogic::Instance().CompleteAllAchievementTask()));  // one claim at a time
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::CompleteAchievementTask, 1));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(claim)));
    // Success does not raise the level here. The held level changes through a load or a task
    // update push.
    EXPECT_EQ(data().Tasks()->at(1).level, 1);
    EXPECT_EQ(Sent<Proto::CmdCompleteAchievementTaskReqMsg>(CmdCode::CompleteAchievementTask).at(0).taskid(), 1);
    // The blocked call was dropped, not queued: nothing went out after the first claim finished.
    EXPECT_EQ(server.Count(CmdCode::CompleteAllAchievementTask), 0);

    server.Expect(CmdCode::CompleteAllAchievementTask).Reply(0, Proto::CmdCompleteAllAchievementTaskRspMsg());
    // The guard opens again once the first claim has its reply, so the same call now sends.
    ASSERT_TRUE(Run(AchievementLogic::Instance().CompleteAllAchievementTask()));
    EXPECT_EQ(server.Count(CmdCode::CompleteAllAchievementTask), 1);
    // The claim of everything names no tasks; its request goes out without a body.
    EXPECT_FALSE(server.Received().back().hasBody);
    EXPECT_TRUE(spy.Names().empty());
}

// A row shows the live counter over the level's target, the bar and the count stopping at the
// target.
TEST_F(AchievementTest, ACellShowsItsConditionProgressAndStateAndClaimsItsTask) {
    ASSERT_TRUE(LoadAchievements(Achievements({{1, 12}, {3, 1}}, {{1, 1}, {3, 0}})));
    AchievementTaskGridView* shown = ShowRows();
    ASSERT_NE(shown, nullptr);
    auto& grid = *shown;
    ASSERT_EQ(grid.ItemCount(), 3);  // 1.1 claimed, 1.2 open (12 ≥ 10), 3.1 open (1 < 3)
    struct Row {
        int32_t state;
        std::string cond, progress;
        float fill;
    };
    // States are 2 for claimed, 1 for ready to claim and 0 for open. The counter of 12 is cut to
    // the target in both rows of task 1, giving 5/5 and 10/10 with a full bar, while task 3 shows
    // its real 1 of 3.
    const Row rows[] = {
        {2, "最高连击达到5", "5/5", 1.0f},
        {1, "最高连击达到10", "10/10", 1.0f},
        {0, "达成3次5连击", "1/3", 1.0f / 3},
    };
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* cell = CellAt<AchievementTaskCell>(&grid, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->shownState, rows[i].state);
        // The receive button shows only in state 1, so neither a claimed nor an open row offers a
        // claim.
        EXPECT_EQ(cell->buttonReceive->GetGameObject().ActiveInHierarchy(), rows[i].state == 1);
        EXPECT_EQ(cell->textCond->Text(), rows[i].cond);
        EXPECT_EQ(cell->textProgress->Text(), rows[i].progress);
        EXPECT_FLOAT_EQ(cell->imageProgress->FillAmount(), rows[i].fill);
        EXPECT_FALSE(cell->rewardList->rewardList->Items().empty());
    }
    server.Expect(CmdCode::CompleteAchievementTask).Reply(0, Proto::CmdCompleteAchievementTaskRspMsg());
    // The second row is level 2 of task 1, the only one ready to claim. The request carries the
    // task id 1 and not the level 2.
    ASSERT_TRUE(Press(CellAt<AchievementTaskCell>(&grid, 1)->buttonReceive));
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::CompleteAchievementTask, 1));
    EXPECT_EQ(Sent<Proto::CmdCompleteAchievementTaskReqMsg>(CmdCode::CompleteAchievementTask).at(0).taskid(), 1);
}

// Every reward of a row shows whole within the row and its reward list, its amount with it.
TEST_F(AchievementTest, AchievementRewardsShowTheirAmounts) {
    ASSERT_TRUE(LoadAchievements(Achievements({{1, 12}, {3, 1}}, {{1, 1}, {3, 0}})));
    AchievementTaskGridView* grid = ShowRows();
    ASSERT_NE(grid, nullptr);
    // True when the first rectangle lies within the second, with one unit of slack on each side
    // for rounding. A left edge at 99.5 passes against 100, one at 98.5 does not.
    auto inside = [](const engine::Rect& in, const engine::Rect& out) {
        return in.XMin() >= out.XMin() - 1 && in.YMin() >= out.YMin() - 1 && in.XMax() <= out.XMax() + 1 && in.YMax() <= out.YMax() + 1;
    };
    int rewards = 0;
    for (int32_t i = 0; i < grid->ItemCount(); ++i) {
        SCOPED_TRACE(i);
        auto* row = CellAt<AchievementTaskCell>(grid, i);
        ASSERT_NE(row, nullptr);
        // The row, list, reward and amount are all measured in world space, so their edges can be
        // compared directly.
        const engine::Rect rowRect = engine::RectOf(row->GetGameObject())->WorldRect();
        RewardPreviewGridView& list = *row->rewardList->rewardList;
        const engine::Rect viewport = engine::RectOf(list.GetGameObject())->WorldRect();
        // The list is checked against the row here and each reward against the list below;
        // together they place the reward within the row.
        EXPECT_TRUE(inside(viewport, rowRect));
        for (auto* cell : list.VisibleCells()) {
            auto* reward = dynamic_cast<RewardPreviewCell*>(cell);
            // Cells of another type and inactive cells show no reward, so they are neither
            // measured nor counted.
            if (!reward || !reward->GetGameObject().ActiveInHierarchy()) continue;
            ++rewards;
            EXPECT_TRUE(inside(engine::RectOf(reward->GetGameObject())->WorldRect(), viewport)) << "a reward cut by its list";
            // This must be a fatal check, because the lines below dereference the text.
            ASSERT_TRUE(reward->textNum && reward->textNum->GetGameObject().ActiveInHierarchy());
            // The expression has to match the whole text, so an empty amount or one with a prefix
            // fails.
            EXPECT_THAT(reward->textNum->Text(), testing::MatchesRegex("[0-9]+"));
            EXPECT_TRUE(inside(engine::RectOf(reward->textNum->GetGameObject())->WorldRect(), viewport)) << "an amount out of sight";
        }
    }
    // Without this count the test would pass even if the loop had skipped each cell and measured
    // nothing.
    EXPECT_EQ(rewards, 3);
}

}  // namespace
