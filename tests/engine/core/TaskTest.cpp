/*
 * Exercises the coroutine tasks together with the frame scheduler that resumes them. A task runs
 * at once up to its first real suspension; after that it moves on when the host steps a frame,
 * when a completion source is set, or when it is cancelled. Time stands still between steps, so
 * the tests can state the frame at which something happens. Objects that a coroutine uses by
 * reference, including the closure of a lambda coroutine with captures, have to outlive it, so
 * their order of declaration matters.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Tasks.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testsupport::HeadlessHost;
using testing::ElementsAre;

namespace {

Task<int> Immediate(int v) { co_return v * 2; }

Task<int> ChainOfImmediates(int depth) {
    int sum = 0;
    for (int i = 0; i < depth; ++i) sum += co_await Immediate(1);
    co_return sum;
}

// The name and the wait are taken by value so that they live in the coroutine's frame; log is a
// reference and must outlive the task.
Task<void> Record(std::vector<std::string>& log, std::string name, FrameWait wait) {
    co_await std::move(wait);
    log.push_back(std::move(name));
}

Task<void> Throwing() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Task<std::string> Catching() {
    try {
        co_await Throwing();
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "not caught";
}

}  // namespace

TEST(TaskTest, TaskThatNeverSuspendsHasCompletedWhenTheCallReturns) {
    HeadlessHost host;
    auto task = Immediate(21);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);

    bool ran = false;
    auto syncBody = [&]() -> Task<void> {
        co_await WaitUntil([] { return true; });  // already true: no suspension
        ran = true;
    };
    auto sync = syncBody();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(sync.IsCompleted());
}

TEST(TaskTest, WaitsResumeInRegistrationOrderWithinAFrame) {
    HeadlessHost host;
    std::vector<std::string> log;
    bool flag = false;
    // The waits differ in kind but all are due in the same 16 ms frame: the 10 ms delay has passed
    // and flag is set. The order is therefore that of the calls, not of the kinds.
    auto a = Record(log, "delay", Delay(10));
    auto b = Record(log, "next", NextFrame());
    auto c = Record(log, "until", WaitUntil([&] { return flag; }));
    auto d = Record(log, "next2", NextFrame());
    flag = true;
    EXPECT_TRUE(log.empty());
    host.Step(16);
    EXPECT_THAT(log, ElementsAre("delay", "next", "until", "next2"));
}

TEST(TaskTest, WaitRegisteredWhileTheSchedulerRunsWaitsForTheNextFrame) {
    HeadlessHost host;
    std::vector<uint64_t> frames;
    auto taskBody = [&]() -> Task<void> {
        co_await NextFrame();
        frames.push_back(Engine::Get().FrameCount());
        co_await NextFrame();
        frames.push_back(Engine::Get().FrameCount());
        // A delay of zero still costs a frame; if waits begun during the scheduler's pass were
        // taken in that pass, all three entries would be 1.
        co_await Delay(0);
        frames.push_back(Engine::Get().FrameCount());
    };
    auto task = taskBody();
    host.RunFrames(5);
    EXPECT_THAT(frames, ElementsAre(1u, 2u, 3u));
    EXPECT_TRUE(task.IsCompleted());
}

struct DelayCase {
    float timeScale;
    // With realtime set, scale 0.5 still takes 32 frames; a scaled wait would gain 8 ms a frame
    // and need 63.
    bool realtime;
    int expectedFrames;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << (c.realtime ? "realtime" : "scaled") << " at scale " << c.timeScale;
}

class DelayFramesTest : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayFramesTest, FiveHundredMillisecondsTakesTheRightNumberOfFrames) {
    const auto param = GetParam();
    HeadlessHost host;
    host.Engine().SetTimeScale(param.timeScale);
    auto taskBody = [&]() -> Task<void> {
        if (param.realtime)
            co_await DelayRealtime(500);
        else
            co_await Delay(500);
    };
    auto task = taskBody();
    int frames = 0;
    while (!task.IsCompleted() && frames < 100) {
        host.Step(16);
        ++frames;
    }
    EXPECT_EQ(frames, param.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayFramesTest,
                         testing::Values(DelayCase{1.0f, false, 32},   // 32 × 16 = 512 ≥ 500
                                         DelayCase{2.0f, false, 16},   // 16 × 32 = 512
                                         DelayCase{3.0f, false, 11},   // 11 × 48 = 528
                                         DelayCase{2.0f, true, 32},    // unscaled ignores the scale
                                         DelayCase{0.5f, true, 32}));

TEST(TaskTest, CancellationResumesTheWaiterWithACancellation) {
    HeadlessHost host;
    CancelSource source;
    bool cleanedUp = false;
    bool sawCancel = false;
    auto taskBody = [&]() -> Task<void> {
        ScopeExit done{[&] { cleanedUp = true; }};
        try {
            co_await Delay(100000, source.Token());
        } catch (const OperationCanceled&) {
            sawCancel = true;
            // Rethrown so that the task ends as cancelled; swallowing it here would let the task
            // complete normally.
            throw;
        }
    };
    auto task = taskBody();
    host.RunFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    source.Cancel();
    host.Step(16);
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(cleanedUp);
    EXPECT_TRUE(task.IsCanceled());
    // The cancelled delay must also leave the scheduler, or it would remain queued for the rest of
    // its 100000 ms.
    EXPECT_EQ(host.Engine().Scheduler().Pending(), 0u);
}

TEST(TaskTest, AlreadyCancelledTokenThrowsWithoutSuspending) {
    HeadlessHost host;
    CancelSource source;
    source.Cancel();
    auto taskBody = [&]() -> Task<void> { co_await NextFrame(source.Token()); };
    auto task = taskBody();
    EXPECT_TRUE(task.IsCanceled());
}

TEST(TaskTest, DroppingAnUnfinishedTaskDestroysItsFrameAndUnregistersItsWait) {
    HeadlessHost host;
    bool cleanedUp = false;
    bool resumed = false;
    {
        auto taskBody = [&]() -> Task<void> {
            ScopeExit done{[&] { cleanedUp = true; }};
            co_await Delay(50);
            resumed = true;
        };
        // The task owns its suspended coroutine, so the end of this block destroys the frame; that
        // runs the ScopeExit and withdraws the delay.
        auto task = taskBody();
    }
    EXPECT_TRUE(cleanedUp);
    host.RunFrames(10);  // the scheduler must not touch the destroyed frame
    EXPECT_FALSE(resumed);
    EXPECT_EQ(host.Engine().Scheduler().Pending(), 0u);
}

TEST(TaskTest, AMillionChainedSynchronousAwaitsDoNotGrowTheStack) {
    HeadlessHost host;
    // Each await adds 2, giving 2000000; if every await left a stack frame behind, the stack would
    // run out long before.
    auto task = ChainOfImmediates(1000000);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 2000000);

    // The same through a completion source completed by a producer, one value at a time.
    TaskCompletionSource<int>* current = nullptr;
    int received = 0;
    auto consumerBody = [&]() -> Task<void> {
        for (int i = 0; i < 1000000; ++i) {
            TaskCompletionSource<int> source;
            // The source lives in the consumer's frame. TrySetResult resumes the consumer inside
            // the call, so by its return this round's source is gone and current points to the
            // next one, or is null after the last.
            current = &source;
            received += co_await source;
        }
        current = nullptr;
    };
    auto consumer = consumerBody();
    while (current) current->TrySetResult(1);
    EXPECT_TRUE(consumer.IsCompleted());
    EXPECT_EQ(received, 1000000);
}

TEST(TaskTest, ExceptionReachesTheAwaiter) {
    HeadlessHost host;
    auto task = Catching();
    host.RunFrames(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "caught boom");
}

TEST(TaskTest, ExceptionThroughForgetIsLoggedOnce) {
    HeadlessHost host;
    LogCapture capture;
    Throwing().Forget();
    host.RunFrames(3);
    EXPECT_EQ(capture.Count(LogLevel::Exception, "boom"), 1);

    capture.Clear();
    // This one fails before any suspension, so the exception is already stored when Forget takes
    // the task, and no frame is needed. The unreachable co_return is what makes the lambda a
    // coroutine.
    []() -> Task<void> { throw std::runtime_error("sync boom"); co_return; }().Forget();
    EXPECT_EQ(capture.Count(LogLevel::Exception, "sync boom"), 1);

    // A cancellation is not a failure.
    capture.Clear();
    CancelSource source;
    // The token is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while the closure is a temporary that is gone by the time the delay resumes.
    [](CancelToken token) -> Task<void> { co_await Delay(1000, token); }(source.Token()).Forget();
    source.Cancel();
    host.RunFrames(2);
    EXPECT_EQ(capture.CountAtLeast(LogLevel::Warning), 0);
    EXPECT_EQ(DetachedTaskCount(), 0u);
}

TEST(TaskTest, ShutdownDestroysForgottenTasksThatStillWait) {
    bool cleanedUp = false;
    {
        HeadlessHost host;
        [](bool& flag) -> Task<void> {
            ScopeExit done{[&flag] { flag = true; }};
            co_await Delay(1000000);
        }(cleanedUp)
                              .Forget();
        host.RunFrames(2);
        EXPECT_EQ(DetachedTaskCount(), 1u);
    }
    EXPECT_TRUE(cleanedUp);
    EXPECT_EQ(DetachedTaskCount(), 0u);
}

TEST(TaskTest, CompletionSourceResumesEveryWaiterAndCanBeCancelledPerWait) {
    HeadlessHost host;
    TaskCompletionSource<std::string> source;
    CancelSource cancel;
    auto a = source.GetTask();
    auto b = source.GetTask(cancel.Token());
    auto c = source.GetTask();
    // Cancelling ends b's wait and leaves the source pending, so a and c can still receive the
    // later result.
    cancel.Cancel();
    host.Step(16);
    EXPECT_TRUE(b.IsCanceled());
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_TRUE(source.TrySetResult("done"));
    EXPECT_FALSE(source.TrySetResult("again"));
    EXPECT_EQ(a.Result(), "done");
    EXPECT_EQ(c.Result(), "done");

    TaskCompletionSource<void> failing;
    auto f = failing.GetTask();
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(f.IsFaulted());
}

TEST(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstFailure) {
    HeadlessHost host;
    std::vector<Task<int>> tasks;
    tasks.push_back([]() -> Task<int> { co_await Delay(100); co_return 1; }());
    tasks.push_back(Immediate(1));
    tasks.push_back([]() -> Task<int> { co_await NextFrame(); co_return 3; }());
    auto all = WhenAll(std::move(tasks));
    ASSERT_TRUE(host.RunUntil([&] { return all.IsCompleted(); }, 20));
    // Results follow the order of the tasks and not of finishing: the middle one was done at once
    // and the first came last.
    EXPECT_THAT(all.Result(), ElementsAre(1, 2, 3));

    bool slowFinished = false;
    // The failure comes after one frame, but the combined task waits for the 50 ms one too before
    // it rethrows.
    auto mixed = WhenAll([]() -> Task<void> { co_await NextFrame(); throw std::runtime_error("first"); }(),
                         [](bool& flag) -> Task<void> { co_await Delay(50); flag = true; }(slowFinished));
    ASSERT_TRUE(host.RunUntil([&] { return mixed.IsCompleted(); }, 20));
    EXPECT_TRUE(slowFinished);
    EXPECT_THROW(mixed.Result(), std::runtime_error);
}

TEST(TaskTest, WhenAnyGivesTheIndexOfTheFirstFinishedAndLetsTheOthersRun) {
    HeadlessHost host;
    bool slowFinished = false;
    auto any = WhenAny([](bool& flag) -> Task<void> { co_await Delay(200); flag = true; }(slowFinished),
                       []() -> Task<int> { co_await Delay(50); co_return 7; }());
    ASSERT_TRUE(host.RunUntil([&] { return any.IsCompleted(); }, 20));
    // Index 1 is the 50 ms task; the 200 ms one is not cancelled by losing and finishes later.
    EXPECT_EQ(any.Result(), 1);
    EXPECT_FALSE(slowFinished);
    ASSERT_TRUE(host.RunUntil([&] { return slowFinished; }, 20));

    auto already = WhenAny(Immediate(1), []() -> Task<int> { co_await NextFrame(); co_return 0; }());
    ASSERT_TRUE(already.IsCompleted());
    EXPECT_EQ(already.Result(), 0);
}

TEST(TaskTest, PostFromFourThreadsKeepsEachThreadsOrder) {
    HeadlessHost host;
    constexpr int kPerThread = 2000;
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            // Posted functions run on the main thread inside Step, so seen needs no lock. t and i
            // are copied because the loops have moved on by then.
            for (int i = 0; i < kPerThread; ++i) Post([&seen, t, i] { seen.emplace_back(t, i); });
        });
    }
    go = true;
    for (auto& th : threads) th.join();
    EXPECT_TRUE(seen.empty());  // nothing runs before the frame starts
    host.Step(16);
    ASSERT_EQ(seen.size(), 4u * kPerThread);
    std::vector<int> next(4, 0);
    for (auto [t, i] : seen) {
        // next holds the number expected from each thread: gaps, repeats and swaps all fail, while
        // the threads may interleave freely.
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
}

TEST(TaskTest, SwitchToMainThreadContinuesOnTheMainThreadAtTheNextFrame) {
    HeadlessHost host;
    std::thread::id resumedOn;
    TaskCompletionSource<void> fromWorker;
    auto taskBody = [&]() -> Task<void> {
        co_await SwitchToMainThread();  // already there: inline
        co_await fromWorker;
        co_await SwitchToMainThread();
        resumedOn = std::this_thread::get_id();
    };
    auto task = taskBody();
    std::thread worker([&] { fromWorker.TrySetResult(); });
    worker.join();
    // The join proves the result was set, yet the task must wait for a frame to get back to the
    // main thread.
    EXPECT_FALSE(task.IsCompleted());
    host.Step(16);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}
