/*
 * Exercises LoadManager, which runs a list of loader steps in order and reports progress weighted
 * by their costs. The fixture records what the progress and completion events send, while the fake
 * steps record when they start or in which frame they work. A test starts a load, steps the host
 * until the task completes if it did not do so at once, and compares the result with these
 * records. The progress range belongs to the manager and outlasts a load, so loads within one test
 * share it.
 */
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Tasks.h"
#include "game/core/LoadManager.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"

using game::LoadManager;
using game::LoaderList;
using testing::ElementsAre;
using testing::FloatEq;

namespace {

using coretest::Outcome;

// Kept by the fixture rather than by the steps, because the steps are handed over to the manager
// with the list.
struct StepLog {
    std::vector<std::string> started;
};

// A step that takes one frame (when asked to), then succeeds, fails or throws.
class FakeLoader : public game::BaseLoader {
public:
    FakeLoader(StepLog& log, std::string name, int32_t cost, Outcome outcome = Outcome::Succeed, bool takesAFrame = false)
        : log(log), name(std::move(name)), cost(cost), outcome(outcome), takesAFrame(takesAFrame) {}
    engine::Task<bool> Load() override {
        // Logged before the wait, so the log shows which steps were started, whether or not they
        // finished.
        log.started.push_back(name);
        // Without this wait the coroutine never suspends, and a load made of such steps is
        // complete by the time Load returns.
        if (takesAFrame) co_await engine::NextFrame();
        // Thrown inside a coroutine, so it travels through the step's task to whoever awaits it.
        if (outcome == Outcome::Throw) throw std::runtime_error("step " + name + " broke");
        co_return outcome == Outcome::Succeed;
    }
    int32_t GetCost() override { return cost; }

private:
    StepLog& log;
    std::string name;
    int32_t cost;
    Outcome outcome;
    bool takesAFrame;
};

// A step of `ms` of work by the host's clock, done after the step has yielded to the frame's
// budget once (as an asset load does) or at once.
class WorkLoader : public game::BaseLoader {
public:
    WorkLoader(testsupport::HeadlessHost& host, double ms, bool yields, std::vector<uint64_t>& frames)
        : host(host), ms(ms), yields(yields), frames(frames) {}
    engine::Task<bool> Load() override {
        if (yields) co_await engine::ContinueWithinBudget();
        // Recorded after the yield, so it names the frame in which the work is done and not the
        // one in which the step was started.
        frames.push_back(host.Engine().FrameCount());
        // Moves the host's clock by hand, so the budget is used up by exact amounts and not by
        // real time.
        host.Clock().AdvanceMs(ms);
        co_return true;
    }
    int32_t GetCost() override { return 2; }

private:
    testsupport::HeadlessHost& host;
    double ms;
    bool yields;
    std::vector<uint64_t>& frames;
};

class LoadManagerTest : public testing::Test {
protected:
    LoadManagerTest() {
        auto& manager = LoadManager::Instance();
        // Values are kept in the order they arrive, so comparing the whole vector also checks how
        // many were sent.
        manager.OnProgress.Subscribe([this](float p) { progress.push_back(p); });
        manager.OnComplete.Subscribe([this] { ++completed; });
    }
    LoaderList Steps(std::initializer_list<std::tuple<const char*, int32_t, Outcome>> specs, bool takesAFrame = false) {
        LoaderList list;
        // The list holds shared pointers, and a unique_ptr converts to one when it is pushed. The
        // order of the specs is the order in which the steps run.
        for (auto& [name, cost, outcome] : specs) list.push_back(std::make_unique<FakeLoader>(log, name, cost, outcome, takesAFrame));
        return list;
    }

    testsupport::HeadlessHost host;
    StepLog log;
    std::vector<float> progress;
    int completed = 0;
};

TEST_F(LoadManagerTest, AnEmptyListSucceedsAtOnceWithoutEvents) {
    // With no steps the total cost is 0 and there is no share to report, so the result is true and
    // neither event fires.
    auto task = LoadManager::Instance().Load({});
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(LoadManager::Instance().Loading);
}

TEST_F(LoadManagerTest, ProgressIsWeightedByCostAndMappedOntoTheRange) {
    auto& manager = LoadManager::Instance();
    manager.LerpRange(0, 0.2f);
    // The costs add up to 8. After the first step 2/8 = 0.25 of the load is done, which the range
    // 0 .. 0.2 maps to 0.05.
    auto task = manager.Load(Steps({{"a", 2, Outcome::Succeed}, {"b", 2, Outcome::Succeed}, {"c", 2, Outcome::Succeed}, {"d", 2, Outcome::Succeed}}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.05f), FloatEq(0.1f), FloatEq(0.15f), FloatEq(0.2f)));
    EXPECT_EQ(completed, 1);

    // Costs 2, 30, 50, 1 (a table, a sprite, a template, the word list) over 0.2 .. 1.
    progress.clear();
    manager.LerpRange(0.2f, 1);
    // The costs add up to 83. After the second step 32/83 = 0.386 is done, mapped to 0.2 + 0.8 *
    // 0.386 = 0.508.
    auto weighted = manager.Load(Steps({{"t", 2, Outcome::Succeed}, {"s", 30, Outcome::Succeed}, {"p", 50, Outcome::Succeed}, {"w", 1, Outcome::Succeed}}));
    EXPECT_TRUE(weighted.Result());
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.2f + 0.8f * 2 / 83), FloatEq(0.2f + 0.8f * 32 / 83),
                                      FloatEq(0.2f + 0.8f * 82 / 83), FloatEq(1.0f)));
    // A load never resets the range.
    EXPECT_FLOAT_EQ(manager.lerpMin, 0.2f);
    EXPECT_FLOAT_EQ(manager.lerpMax, 1.0f);
}

TEST_F(LoadManagerTest, StepsRunOneAtATimeAndARangeSetMidwayAppliesFromTheNextValue) {
    auto& manager = LoadManager::Instance();
    auto task = manager.Load(Steps({{"a", 1, Outcome::Succeed}, {"b", 1, Outcome::Succeed}}, /*takesAFrame=*/true));
    EXPECT_TRUE(manager.Loading);
    EXPECT_THAT(log.started, ElementsAre("a"));  // b waits for a
    host.Step();
    EXPECT_THAT(log.started, ElementsAre("a", "b"));
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.5f)));
    // The first value, 1/2 over the default range, has already gone out as 0.5. The second is 2/2
    // over the new range, so it comes out as 0.2 and the reported progress goes down.
    manager.LerpRange(0, 0.2f);
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 5));
    EXPECT_TRUE(task.Result());
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.5f), FloatEq(0.2f)));
    EXPECT_FALSE(manager.Loading);
}

TEST_F(LoadManagerTest, AFailingStepStopsTheLoadWithFalse) {
    auto& manager = LoadManager::Instance();
    // Of a total cost of 6 only the first step's 2 are counted, giving 1/3. The failed step sends
    // no value, the third is never started and the completion event stays silent.
    auto task = manager.Load(Steps({{"a", 2, Outcome::Succeed}, {"b", 2, Outcome::Fail}, {"c", 2, Outcome::Succeed}}, true));
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_FALSE(task.Result());
    EXPECT_THAT(log.started, ElementsAre("a", "b"));
    EXPECT_THAT(progress, ElementsAre(FloatEq(1.0f / 3)));
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(manager.Loading);
}

TEST_F(LoadManagerTest, AThrowingStepEndsTheLoadAndTheExceptionReachesTheCaller) {
    auto& manager = LoadManager::Instance();
    bool waiterWentOn = false;
    // The coroutine reads its captures from this closure, so the closure is kept in a named
    // variable that outlives it.
    auto waiter = [&]() -> engine::Task<void> {
        co_await engine::WaitUntil([&] { return !manager.Loading; });
        waiterWentOn = true;
    };
    auto task = manager.Load(Steps({{"a", 2, Outcome::Succeed}, {"b", 2, Outcome::Throw}, {"c", 2, Outcome::Succeed}}, true));
    // Started after the load, when Loading is already true; earlier, the wait could have been over
    // at once. It shows that a throwing step also clears the flag, without which such a waiter
    // would never go on.
    auto waiting = waiter();
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 10));
    // A faulted task counts as completed too, so the run above stops, and Result() rethrows the
    // step's exception.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_THAT(log.started, ElementsAre("a", "b"));
    EXPECT_EQ(progress.size(), 1u);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(manager.Loading);
    ASSERT_TRUE(host.RunUntil([&] { return waiterWentOn; }, 3));
}

// With an 8 ms budget, steps of 3 ms go on within the frame until the budget is spent, whether
// they yield to the budget (as asset loads do) or complete at once, and the rest waits for the
// next frame, so the bar is still drawn; the progress values are those of the load without a
// budget, where every yielding step takes a frame of its own.
TEST_F(LoadManagerTest, WithAWorkBudgetStepsGoOnWithinTheFrameAndTheProgressStaysTheSame) {
    auto& manager = LoadManager::Instance();
    for (bool yields : {true, false}) {
        std::vector<float> unpaced;
        // The run without a budget has to come first, as its progress is what the 8 ms run is
        // compared with.
        for (double budgetMs : {0.0, 8.0}) {
            SCOPED_TRACE(testing::Message() << "yields " << yields << ", budget " << budgetMs);
            host.Engine().SetWorkBudgetMs(budgetMs);
            progress.clear();
            std::vector<uint64_t> frames;
            LoaderList list;
            for (int i = 0; i < 7; ++i) list.push_back(std::make_shared<WorkLoader>(host, 3, yields, frames));
            auto task = manager.Load(std::move(list));
            ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 20));
            EXPECT_TRUE(task.Result());
            EXPECT_FALSE(manager.Loading);
            // Ordered by frame number, so the groups below are matched in the order the frames
            // ran.
            std::map<uint64_t, int> stepsInFrame;
            for (uint64_t f : frames) ++stepsInFrame[f];
            if (budgetMs == 0) {
                unpaced = progress;
                // Checked for yielding steps only; no frame count is required of steps that
                // complete at once.
                if (yields) EXPECT_EQ(stepsInFrame.size(), 7u);
                continue;
            }
            EXPECT_EQ(progress, unpaced);
            for (auto [frame, steps] : stepsInFrame) EXPECT_LE(steps, 3) << "frame " << frame;
            // Steps begin at 0, 3 and 6 ms, all below 8, and the third ends at 9, so the fourth
            // waits for another frame. Seven steps therefore split into 3, 3 and 1.
            if (yields) EXPECT_THAT(stepsInFrame, ElementsAre(testing::Pair(testing::_, 3), testing::Pair(testing::_, 3),
                                                              testing::Pair(testing::_, 1)));
        }
    }
}

}  // namespace
