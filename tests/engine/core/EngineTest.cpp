#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tasks.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testsupport::HeadlessHost;
using testing::ElementsAre;

TEST(EngineTest, FramePhasesRunInTheirFixedOrder) {
    HeadlessHost host;
    auto& e = host.Engine();
    std::vector<std::string> order;
    e.AddPhaseHook(FramePhase::Render, [&] { order.push_back("render"); });
    e.AddPhaseHook(FramePhase::LateUpdate, [&] { order.push_back("late"); });
    e.AddPhaseHook(FramePhase::Update, [&] { order.push_back("update"); });
    e.AddPhaseHook(FramePhase::Destroy, [&] { order.push_back("destroy"); });
    e.AddPhaseHook(FramePhase::Animation, [&] { order.push_back("anim"); });
    e.AddPhaseHook(FramePhase::Input, [&] { order.push_back("input"); });
    e.Post([&] { order.push_back("posted"); });
    auto body = [&]() -> Task<void> {
        co_await NextFrame();
        order.push_back("task");
    };
    auto task = body();
    host.Step(16);
    EXPECT_THAT(order, ElementsAre("posted", "input", "update", "task", "anim", "late", "destroy", "render"));
}

TEST(EngineTest, ClocksFollowTheFramesAndTheTimeScale) {
    HeadlessHost host;
    auto& e = host.Engine();
    const int64_t utc0 = e.UtcNowMs();
    host.Step(16);
    e.SetTimeScale(2.5f);
    host.Step(10);
    EXPECT_EQ(e.FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(e.UnscaledDeltaTimeMs(), 10);
    EXPECT_DOUBLE_EQ(e.DeltaTimeMs(), 25);
    EXPECT_EQ(e.UnscaledTimeUs(), 26000);
    EXPECT_EQ(e.ScaledTimeUs(), 41000);
    EXPECT_EQ(e.UtcNowMs() - utc0, 26);
    host.Clock().SetUtcMs(1000);
    EXPECT_EQ(e.UtcNowMs(), 1000);

    // A third of a microsecond per frame must not be lost.
    e.SetTimeScale(1.0f / 3.0f);
    for (int i = 0; i < 3000; ++i) host.Step(0.001);
    EXPECT_NEAR(static_cast<double>(e.ScaledTimeUs() - 41000), 1000.0, 2.0);
}

TEST(EngineTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    HeadlessHost host;
    LogCapture capture;
    bool later = false;
    host.Engine().AddPhaseHook(FramePhase::Update, [] { throw std::runtime_error("hook"); });
    host.Engine().AddPhaseHook(FramePhase::LateUpdate, [&] { later = true; });
    host.Step(16);
    EXPECT_TRUE(later);
    EXPECT_EQ(capture.Count(LogLevel::Exception, "hook"), 1);
}

TEST(EngineTest, RandomSourceRepeatsForTheSameSeedAndKeepsItsRanges) {
    Random a(99), b(99);
    for (int i = 0; i < 1000; ++i) {
        int32_t x = a.Range(-3, 4);
        EXPECT_EQ(x, b.Range(-3, 4));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        float f = a.Range(1.5f, 2.5f);
        EXPECT_EQ(f, b.Range(1.5f, 2.5f));
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 1), 5);
    // The host seeds the global source, so two hosts with one seed draw the same numbers.
    int32_t first, second;
    {
        HeadlessHost host;
        first = Random::Global().Range(0, 1000000);
    }
    {
        HeadlessHost host;
        second = Random::Global().Range(0, 1000000);
    }
    EXPECT_EQ(first, second);
}

TEST(EngineTest, RunUntilStopsAtItsBound) {
    HeadlessHost host;
    int frames = 0;
    host.Engine().AddPhaseHook(FramePhase::Update, [&] { ++frames; });
    ASSERT_TRUE(host.RunUntil([&] { return frames == 5; }, 10));
    EXPECT_EQ(frames, 5);
}

TEST(EngineTest, ServicesGoInReverseOrderAndNeverSeeOneThatIsGone) {
    struct First {
        std::vector<std::string>* seen;
        ~First() { seen->push_back(Engine::Get().Find<First>() ? "first sees itself" : "first unlisted"); }
    };
    struct Second {
        std::vector<std::string>* seen;
        ~Second() { seen->push_back(Engine::Get().Find<First>() ? "second sees first" : "second sees nothing"); }
    };
    struct Third {
        std::vector<std::string>* seen;
        ~Third() { seen->push_back(Engine::Get().Find<Second>() ? "third sees second" : "third sees nothing"); }
    };
    std::vector<std::string> seen;
    {
        Engine engine;
        engine.Attach(std::make_unique<Third>(&seen));
        engine.Attach(std::make_unique<Second>(&seen));
        engine.Attach(std::make_unique<First>(&seen));
    }
    // First goes first; what goes after it cannot reach it any more.
    EXPECT_THAT(seen, ElementsAre("first unlisted", "second sees nothing", "third sees nothing"));
}

// Work cut into steps of 3 ms by the clock: with an 8 ms budget three steps share a frame (the
// third runs past it, the fourth waits), a wait within the budget whose condition that work
// makes true goes on in the frame too, and an ordinary wait still waits for the next frame.
// Without a budget every step waits for the next frame.
TEST(EngineTest, WorkWithinTheBudgetGoesOnInTheSameFrameUntilTheBudgetIsSpent) {
    for (double budgetMs : {8.0, 0.0}) {
        SCOPED_TRACE(budgetMs);
        HeadlessHost host;
        auto& e = host.Engine();
        e.SetWorkBudgetMs(budgetMs);
        std::vector<uint64_t> stepFrames;
        bool made = false;
        auto steps = [&]() -> Task<void> {
            for (int i = 0; i < 7; ++i) {
                co_await ContinueWithinBudget();
                stepFrames.push_back(e.FrameCount());
                host.Clock().AdvanceMs(3);
            }
            made = true;
        };
        uint64_t budgetedFrame = 0, plainFrame = 0;
        auto budgeted = [&]() -> Task<void> {
            co_await WaitUntilWithinBudget([&] { return made; });
            budgetedFrame = e.FrameCount();
        };
        auto plain = [&]() -> Task<void> {
            co_await WaitUntil([&] { return made; });
            plainFrame = e.FrameCount();
        };
        auto a = steps();
        auto b = budgeted();
        auto c = plain();
        ASSERT_TRUE(host.RunUntil([&] { return plainFrame > 0; }, 10));
        if (budgetMs > 0) {
            EXPECT_THAT(stepFrames, ElementsAre(1, 1, 1, 2, 2, 2, 3));
            EXPECT_EQ(budgetedFrame, 3u);
            EXPECT_EQ(plainFrame, 4u);
        } else {
            EXPECT_THAT(stepFrames, ElementsAre(1, 2, 3, 4, 5, 6, 7));
            EXPECT_EQ(budgetedFrame, 8u);
            EXPECT_EQ(plainFrame, 8u);
        }
    }
}

// While a hold is alive, the budget also waits for work that another thread posts (a reply on
// its way) and runs it in the frame; without one, posted work waits for the next frame's start.
TEST(EngineTest, UnderAHoldTheBudgetWaitsForWorkPostedFromAnotherThread) {
    for (bool hold : {true, false}) {
        SCOPED_TRACE(hold);
        HeadlessHost host;
        auto& e = host.Engine();
        e.SetWorkBudgetMs(5000);  // the clock stands still in a frame: this bounds the real wait
        std::optional<PostedWorkHold> holding;
        if (hold) holding.emplace();
        std::atomic<bool> replied{false};
        std::thread poster;
        // Posted once the frame's own drain has passed.
        e.AddPhaseHook(FramePhase::Update, [&] {
            if (e.FrameCount() == 1)
                poster = std::thread([q = e.Queue(), &replied] { q->Post([&replied] { replied = true; }); });
        });
        uint64_t resumedFrame = 0;
        auto waiting = [&]() -> Task<void> {
            co_await WaitUntilWithinBudget([&] { return replied.load(); });
            resumedFrame = e.FrameCount();
        };
        auto task = waiting();
        host.Step();
        poster.join();
        EXPECT_EQ(resumedFrame, hold ? 1u : 0u);
        host.Step();
        EXPECT_EQ(resumedFrame, hold ? 1u : 2u);
    }
}
