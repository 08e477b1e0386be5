/*
 * Steps single tweens on a headless host and checks what their setters have written and which
 * callbacks have run. A tween is made from a getter, a setter, an end value and a duration; the
 * options chained onto it change its ease, loops, delay, clock or lifetime. Each fixture test
 * starts with x at 0 and no setter calls. Many tests use linear easing, so that a value along the
 * way is plain proportion.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testing::ElementsAre;
using testsupport::HeadlessHost;

namespace {

// Plain structs of named floats, local to the tests: the tweens interpolate them component by
// component.
struct V2 {
    float x = 0, y = 0;
};
struct V3 {
    float x = 0, y = 0, z = 0;
};
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

class TweenTest : public testing::Test {
protected:
    // Moves x from whatever it holds when the tween starts. With no ease set here the default
    // applies unless the caller chains one.
    TweenPtr TweenX(float end, float seconds) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v, ++sets; }, end, seconds);
    }

    HeadlessHost host;
    float x = 0;
    int sets = 0;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(TweenTest, PlaysFromTheFrameAfterTheOneThatMadeItAndEndsWhenItsTimeHasPassed) {
    TweenPtr tween;
    // The lambda stays in a named variable because the coroutine reads its captures through it
    // after resuming; a temporary would be gone by then.
    auto make = [&]() -> Task<void> {
        co_await NextFrame();
        tween = TweenX(10, 1.0f)->SetEase(Ease::Linear);
    };
    auto task = make();
    host.Step(100);  // made in this frame's task phase: not advanced by its Animation phase
    ASSERT_TRUE(tween);
    EXPECT_EQ(sets, 0);
    host.Step(100);
    EXPECT_FLOAT_EQ(x, 1.0f);
    host.RunFrames(8, 100);
    EXPECT_FLOAT_EQ(x, 9.0f);
    EXPECT_TRUE(tween->IsActive());
    host.Step(100);
    EXPECT_EQ(x, 10.0f);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, ATweenWithoutEaseTakesTheDefaultOutQuadUnlessChanged) {
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    TweenX(1, 1.0f);
    host.Step(500);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(x, 0.75f);

    Tweens::SetDefaultEase(Ease::InCubic);
    float y = 0;
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
    host.Step(500);
    // InCubic at half time is 0.5^3 = 0.125.
    EXPECT_FLOAT_EQ(y, 0.125f);
}

TEST_F(TweenTest, CustomEaseGetsElapsedTimeAndDuration) {
    // The board's drops: p = 0.3 e/d + 0.7 (e/d)^2.
    TweenX(10, 0.4f)->SetEase([](float e, float d) { return 0.3f * (e / d) + 0.7f * (e / d) * (e / d); });
    host.Step(200);
    // Halfway, e is 0.2 and d 0.4: 0.3 * 0.5 + 0.7 * 0.25 = 0.325 of the way to 10.
    EXPECT_NEAR(x, 3.25f, 1e-5f);
    host.Step(200);
    EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
    V2 a{0, 10};
    V3 b{1, 1, 1};
    Rgba c{1, 0, 0, 1};
    Tweens::To([&] { return a; }, [&](V2 v) { a = v; }, V2{4, 0}, 1.0f)->SetEase(Ease::Linear);
    // Relative: the end is an offset from the start, so b goes from (1, 1, 1) to (2, 3, 4).
    Tweens::To([&] { return b; }, [&](V3 v) { b = v; }, V3{1, 2, 3}, 1.0f)->SetEase(Ease::Linear)->SetRelative();
    Tweens::To([&] { return c; }, [&](Rgba v) { c = v; }, Rgba{0, 1, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    host.Step(500);
    EXPECT_FLOAT_EQ(a.x, 2);
    EXPECT_FLOAT_EQ(a.y, 5);
    EXPECT_FLOAT_EQ(b.x, 1.5f);
    EXPECT_FLOAT_EQ(b.y, 2);
    EXPECT_FLOAT_EQ(b.z, 2.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    host.Step(500);
    EXPECT_EQ(b.z, 4.0f);
    EXPECT_EQ(c.a, 0.0f);
}

TEST_F(TweenTest, ADelayedRelativeTweenReadsItsStartWhenTheDelayHasPassed) {
    x = 5;
    int starts = 0;
    TweenX(2, 1.0f)->SetEase(Ease::Linear)->SetRelative()->SetDelay(0.5f)->OnStart([&] { ++starts; });
    host.RunFrames(4, 100);
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(starts, 0);
    x = 7;  // moved by something else before the tween starts
    // 1.0 s in all, less the 0.5 s delay, is half the tween: from 7 towards 7 + 2 gives 8. A start
    // read at creation would give 6.
    host.RunFrames(6, 100);
    EXPECT_FLOAT_EQ(x, 8.0f);
    host.RunFrames(5, 100);
    EXPECT_FLOAT_EQ(x, 9.0f);
    EXPECT_EQ(starts, 1);
}

TEST(TweenLoopTest, LoopsRestartOrYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> expected;  // at 0.25 s, 0.5 s ... 2.0 s
        bool completeAt2s;
    };
    // At 1.0 s the value is still 10 in the restart case: the turn belongs to the loop that ends,
    // and 1.25 s is the first sample of the next, 2.5 or, backwards, 7.5. The endless case passes
    // the same values as yoyo twice but has not completed.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10}, true},
        {"yoyo twice", 2, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}, true},
        {"yoyo endless", -1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}, false},
        {"once", 1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 10, 10, 10, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost local;
        float v = 0;
        auto tween = Tweens::To([&] { return v; }, [&](float value) { v = value; }, 10.0f, 1.0f)
                         ->SetEase(Ease::Linear)
                         ->SetLoops(c.loops, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 8; ++i) {
            local.Step(250);
            seen.push_back(v);
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(tween->IsComplete(), c.completeAt2s);
    }
}

TEST_F(TweenTest, KillingAnEndlessLoopWithCompleteEndsItsCurrentLoop) {
    auto tween = TweenX(10, 1.0f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    host.RunFrames(5, 250);  // 1.25 s: in the second loop, on its way back
    EXPECT_FLOAT_EQ(x, 7.5f);
    tween->Kill(true);
    // An endless tween has no last loop to jump to, so the current one is finished; the second
    // yoyo loop ends at the start value, 0.
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    float y = 0;
    TweenX(1, 1.0f)->SetEase(Ease::Linear);
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetIgnoreTimeScale();
    host.Engine().SetTimeScale(3);
    host.Step(100);
    EXPECT_FLOAT_EQ(x, 0.3f);
    EXPECT_FLOAT_EQ(y, 0.1f);
    host.Engine().SetTimeScale(0);  // paused game time
    host.Step(100);
    EXPECT_FLOAT_EQ(x, 0.3f);
    EXPECT_FLOAT_EQ(y, 0.2f);
}

TEST_F(TweenTest, ATweenLinkedToATokenStopsWhenItIsCancelledAndNeverSetsAgain) {
    CancelSource target;
    auto tween = TweenX(10, 1.0f)->LinkTo(target.Token())->OnKill([&] { calls.push_back("kill"); })->OnComplete([&] {
        calls.push_back("complete");
    });
    auto waited = tween->Completion();
    host.RunFrames(3, 100);
    const int setsBefore = sets;
    const float valueBefore = x;
    target.Cancel();
    // No frame runs between Cancel and these checks: the tween ends, and its waiter is released,
    // inside the call.
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(waited.IsCompleted());
    host.RunFrames(20, 100);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(x, valueBefore);
    EXPECT_THAT(calls, ElementsAre("kill"));

    // Linked to a target that is already gone: it never touches it.
    CancelSource gone;
    gone.Cancel();
    float y = 0;
    auto late = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.1f)->LinkTo(gone.Token());
    host.RunFrames(5, 100);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(late->IsActive());
}

TEST_F(TweenTest, KillKeepsTheValueAndKillWithCompleteJumpsToTheEnd) {
    float y = 0;
    auto a = TweenX(10, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { calls.push_back("a complete"); })->OnKill([&] {
        calls.push_back("a kill");
    });
    auto b = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f)
                 ->OnComplete([&] { calls.push_back("b complete"); })
                 ->OnKill([&] { calls.push_back("b kill"); });
    host.RunFrames(5, 100);
    a->Kill();
    b->Kill(true);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(y, 10.0f);
    // Completing calls OnComplete before OnKill; a plain kill calls OnKill alone.
    EXPECT_THAT(calls, ElementsAre("a kill", "b complete", "b kill"));
    a->Kill(true);  // already ended: nothing
    host.RunFrames(10, 100);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenTest, KillingATweenFromInsideItsOwnCallbacksIsSafe) {
    // The pointer is stored before the callbacks are added because they reach the tween through
    // it.
    TweenPtr a = TweenX(10, 1.0f);
    a->OnUpdate([&] { a->Kill(); })->OnComplete([&] { calls.push_back("a complete"); });
    float y = 0;
    TweenPtr b = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f);
    b->OnUpdate([&] { b->Kill(true); })->OnComplete([&] { calls.push_back("b complete"); });
    host.Step(100);
    // The step that calls OnUpdate has written once; after the kill nothing more is written.
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(y, 10.0f);  // completed in the same frame, once the step had returned
    host.RunFrames(20, 100);
    EXPECT_EQ(sets, 1);
    EXPECT_THAT(calls, ElementsAre("b complete"));
}

TEST_F(TweenTest, TweensMadeByACallbackStartInTheNextFrame) {
    // Sized once and never resized, so the references the tweens hold to its elements stay valid.
    // Two hundred additions from inside a running callback make the set of tweens grow while it is
    // being advanced.
    std::vector<float> others(200);
    TweenPtr next;
    TweenX(10, 0.1f)->OnComplete([&] {
        next = TweenX(20, 0.1f)->SetEase(Ease::Linear);
        for (auto& v : others) Tweens::To([&v] { return v; }, [&v](float f) { v = f; }, 1.0f, 0.1f);
    });
    host.Step(100);
    ASSERT_TRUE(next);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(others[0], 0.0f);
    host.Step(50);
    EXPECT_FLOAT_EQ(x, 15.0f);
    host.Step(50);
    EXPECT_EQ(others[199], 1.0f);
    EXPECT_TRUE(next->IsComplete());
}

TEST_F(TweenTest, AwaitedCompletionResumesWhenTheTweenCompletesOrIsKilled) {
    auto done = TweenX(1, 0.3f);
    auto killed = TweenX(2, 5.0f);
    std::vector<std::string> resumed;
    // tween and name are taken by value, so the suspended coroutine owns copies that outlast the
    // call.
    auto wait = [&](TweenPtr tween, std::string name) -> Task<void> {
        co_await tween->Completion();
        resumed.push_back(name + (tween->IsComplete() ? " completed" : " killed") + " in frame " +
                          std::to_string(host.Engine().FrameCount()));
    };
    auto first = wait(done, "first");
    auto second = wait(killed, "second");
    host.RunFrames(2, 100);
    EXPECT_TRUE(resumed.empty());
    host.Step(100);
    // Killed between frames: the waiter resumes within Kill, so it still reports frame 3.
    killed->Kill();
    EXPECT_THAT(resumed, ElementsAre("first completed in frame 3", "second killed in frame 3"));
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());

    auto afterwards = done->Completion();  // an ended tween: at once
    EXPECT_TRUE(afterwards.IsCompleted());
}

TEST_F(TweenTest, PunchSwingsTowardsItsDirectionAndSettlesAtTheStart) {
    V3 p{1, 1, 0};
    V3 q{1, 1, 0};
    // The two punches differ in the last argument, the elasticity: 1 for p, 0 for q.
    Tweens::Punch([&] { return p; }, [&](V3 v) { p = v; }, V3{2, 0, 0}, 1.0f, 6, 1.0f);
    Tweens::Punch([&] { return q; }, [&](V3 v) { q = v; }, V3{2, 0, 0}, 1.0f, 6, 0.0f);
    float highest = 1, lowest = 1, lowestInelastic = 1;
    for (int i = 0; i < 50; ++i) {
        host.Step(20);
        highest = std::max(highest, p.x);
        lowest = std::min(lowest, p.x);
        lowestInelastic = std::min(lowestInelastic, q.x);
        // The direction has no y part, so y must not stir in any frame.
        EXPECT_EQ(p.y, 1.0f);
    }
    EXPECT_GT(highest, 2.5f);
    EXPECT_LE(highest, 3.0f);
    EXPECT_LT(lowest, 0.5f);             // swings back past the start
    EXPECT_EQ(lowestInelastic, 1.0f);    // without elasticity it never does
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(q.x, 1.0f);
}

TEST(TweenShakeTest, ShakeIsRepeatableForASeedStaysWithinItsStrengthAndEndsAtTheStart) {
    // Each call builds a host of its own from the seed, so runs share no random state and can be
    // compared sample by sample.
    auto record = [](uint64_t seed) {
        HeadlessHost local({.seed = seed});
        V2 v{5, 5};
        std::vector<float> xs;
        Tweens::Shake([&] { return v; }, [&](V2 value) { v = value; }, 0.5f, V2{1, 0.5f}, 20, 90.0f, true);
        for (int i = 0; i < 25; ++i) {
            local.Step(20);
            xs.push_back(v.x);
            EXPECT_LE(std::abs(v.x - 5), 1.0f);
            EXPECT_LE(std::abs(v.y - 5), 0.5f);
        }
        EXPECT_EQ(v.x, 5.0f);
        EXPECT_EQ(v.y, 5.0f);
        return xs;
    };
    const auto a = record(7);
    EXPECT_EQ(a, record(7));
    EXPECT_NE(a, record(8));
    float early = 0, late = 0;
    for (size_t i = 0; i < 8; ++i) early = std::max(early, std::abs(a[i] - 5));
    // Samples 16 to 23 cover 0.34 to 0.48 s; sample 24 is the end, back at 5, and is left out.
    for (size_t i = 16; i < 24; ++i) late = std::max(late, std::abs(a[i] - 5));
    EXPECT_GT(early, 0.3f);
    EXPECT_LT(late, early);  // it fades out
}

TEST_F(TweenTest, ASetterThatThrowsKillsOnlyItsOwnTween) {
    LogCapture log;
    auto bad = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("target broke"); }, 1.0f, 1.0f);
    auto good = TweenX(1, 0.2f);
    host.RunFrames(3, 100);
    EXPECT_FALSE(bad->IsActive());
    EXPECT_TRUE(good->IsComplete());
    // One entry for three frames: the tween is killed at its first throw and not called again.
    EXPECT_EQ(log.Count(LogLevel::Exception, "target broke"), 1);
}

TEST(TweenShutdownTest, TweensStillPlayingWhenTheEngineStopsNeverTouchTheirTargetAgain) {
    // Declared outside the block so that x and the tween outlive the host, whose destruction ends
    // the tween.
    float x = 0;
    TweenPtr tween;
    {
        HeadlessHost host;
        tween = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
        host.Step(100);
    }
    EXPECT_FALSE(tween->IsActive());
    // Completing an ended tween does nothing, so x keeps the value below 1 that it had when the
    // host went.
    tween->Kill(true);
    EXPECT_LT(x, 1.0f);
}
