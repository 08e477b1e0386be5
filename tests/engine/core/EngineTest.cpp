#include <string>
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
    EXPECT_TRUE(host.RunUntil([&] { return frames == 5; }, 10));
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
