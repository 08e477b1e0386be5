/*
 * Plays tween sequences frame by frame on a headless host and checks which values and callbacks
 * have landed at chosen moments. A test builds its sequence from linear tweens over local floats,
 * steps the host, then compares the floats and often a log of callback names. Game time moves
 * through Step and RunFrames, so the position in a sequence is the sum of the steps made since it
 * was built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testing::ElementsAre;
using testsupport::HeadlessHost;

namespace {

struct Target {
    float x = 0, y = 0, z = 0;
    int sets = 0;
};

// The value is captured by reference, so it must outlive the tween. Linear easing keeps
// expectations to plain proportion: 0 to 12 over 1.2 s stands at 3 after 0.3 s.
TweenPtr Linear(float& value, float end, float seconds, int* sets = nullptr) {
    return Tweens::To([&value] { return value; },
                      [&value, sets](float v) {
                          value = v;
                          if (sets) ++*sets;
                      },
                      end, seconds)
        ->SetEase(Ease::Linear);
}

}  // namespace

TEST(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandAtTheirTimesAtEveryTimeScale) {
    struct Expect {
        int scaledMs;
        float x, y, z;
        std::vector<std::string> calls;
    };
    // The times are multiples of 300 ms, which steps of 100 and of 300 ms both hit exactly. At
    // 600, x is 12 * 0.6 / 1.2 = 6, y has just ended at 6, and z, begun at 300, is halfway.
    const std::vector<Expect> timeline = {
        {300, 3, 3, 0, {}},
        {600, 6, 6, 0.5f, {}},
        {900, 9, 6, 1, {}},
        {1200, 12, 6, 1, {}},
        {1500, 12, 6, 1, {}},
        {1800, 12, 6, 1, {"end of pause"}},
        {2100, 15, 6, 1, {"end of pause"}},
        {2400, 18, 6, 1, {"end of pause", "at 2.4"}},
        {3000, 24, 6, 1, {"end of pause", "at 2.4", "done"}},
    };
    for (float scale : {1.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        HeadlessHost host;
        host.Engine().SetTimeScale(scale);
        Target t;
        std::vector<std::string> calls;
        // The second x tween starts from 12 at 1.8 s, so at 2.1 s it has covered a quarter of the
        // way to 24 and x is 15. The callback inserted at 2.4 s leaves the end at 3.0 s.
        Tweens::NewSequence()
            ->Append(Linear(t.x, 12, 1.2f))  // 0 .. 1.2
            ->Join(Linear(t.y, 6, 0.6f))     // 0 .. 0.6
            ->Insert(0.3f, Linear(t.z, 1, 0.6f))
            ->AppendInterval(0.6f)  // pause to 1.8
            ->AppendCallback([&] { calls.push_back("end of pause"); })
            ->Append(Linear(t.x, 24, 1.2f))  // from wherever x is at 1.8, to 3.0
            ->InsertCallback(2.4f, [&] { calls.push_back("at 2.4"); })
            ->OnComplete([&] { calls.push_back("done"); });
        int scaledMs = 0;
        for (const auto& e : timeline) {
            // Three steps a row at scale 1, one at scale 3; the count carries over, so a row
            // continues from the one before.
            while (scaledMs < e.scaledMs) {
                host.Step(100);  // 100 ms of frame time: 100 or 300 ms of game time
                scaledMs += static_cast<int>(100 * scale);
            }
            SCOPED_TRACE(e.scaledMs);
            EXPECT_FLOAT_EQ(t.x, e.x);
            EXPECT_FLOAT_EQ(t.y, e.y);
            EXPECT_FLOAT_EQ(t.z, e.z);
            EXPECT_EQ(calls, e.calls);
        }
    }
}

TEST(SequenceTest, LoopsRestartFromTheStartOrPlayBackwards) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<float> expected;  // at 0.5, 1.0, 1.5, 2.5, 3.0 and 4.0 s
        std::vector<std::string> calls;
    };
    // In the second loop, at 2.5 s, a restart is 0.5 s in, giving 5, while yoyo is 0.5 s back from
    // 20, giving 15.
    const Case cases[] = {
        // Two moves of one target: a restart puts x back to where the first began.
        {"restart", LoopType::Restart, {5, 10, 15, 5, 10, 20}, {"at 0.5", "at 1.5", "at 0.5", "at 1.5"}},
        // Backwards the callbacks are passed again, in reverse order.
        {"yoyo", LoopType::Yoyo, {5, 10, 15, 15, 10, 0}, {"at 0.5", "at 1.5", "at 1.5", "at 0.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host;
        float x = 0;
        std::vector<std::string> calls;
        auto sequence = Tweens::NewSequence()
                            ->Append(Linear(x, 10, 1.0f))
                            ->Append(Linear(x, 20, 1.0f))
                            ->InsertCallback(0.5f, [&] { calls.push_back("at 0.5"); })
                            ->InsertCallback(1.5f, [&] { calls.push_back("at 1.5"); });
        sequence->SetLoops(2, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 6; ++i) {
            // The last frame, 3.0 to 4.0 s, passes a callback at 3.5 s on its way to the end and
            // must still fire it.
            host.Step(i == 3 || i == 5 ? 1000 : 500);  // frames that jump across the turn and the end
            seen.push_back(x);
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(sequence->IsComplete());
    }
}

TEST(SequenceTest, KillingTheSequenceFromItsOwnCallbackStopsEverythingInIt) {
    HeadlessHost host;
    Target t;
    SequencePtr sequence = Tweens::NewSequence();
    sequence->Append(Linear(t.x, 10, 0.5f, &t.sets))
        ->AppendCallback([&] { sequence->Kill(); })
        ->Append(Linear(t.y, 10, 0.5f, &t.sets));
    // Five frames reach 0.5 s, where the first tween ends and the callback fires in the same
    // frame.
    host.RunFrames(5, 100);
    EXPECT_EQ(t.x, 10.0f);
    const int sets = t.sets;
    host.RunFrames(10, 100);
    EXPECT_EQ(t.sets, sets);
    EXPECT_EQ(t.y, 0.0f);
    EXPECT_FALSE(sequence->IsActive());
}

TEST(SequenceTest, KillWithCompletePlaysTheRestAtOnce) {
    HeadlessHost host;
    Target t;
    std::vector<std::string> calls;
    auto sequence = Tweens::NewSequence()
                        ->Append(Linear(t.x, 10, 1.0f))
                        ->AppendCallback([&] { calls.push_back("between"); })
                        ->Append(Linear(t.y, 4, 1.0f));
    host.Step(500);
    // At 0.5 s neither the callback nor the y tween has had its turn; completing runs both on the
    // way to the end.
    sequence->Kill(true);
    EXPECT_EQ(t.x, 10.0f);
    EXPECT_EQ(t.y, 4.0f);
    EXPECT_THAT(calls, ElementsAre("between"));
    EXPECT_TRUE(sequence->IsComplete());
}

TEST(SequenceTest, ANestedTweenLinkedToALostTargetStopsWhileTheRestPlaysOn) {
    HeadlessHost host;
    Target gone, kept;
    CancelSource lifetime;
    // The token belongs to one member and not to the sequence, so cancelling it must leave the
    // other member and the sequence's end alone.
    auto sequence = Tweens::NewSequence()
                        ->Append(Linear(gone.x, 10, 1.0f, &gone.sets)->LinkTo(lifetime.Token()))
                        ->Join(Linear(kept.x, 10, 1.0f));
    host.RunFrames(3, 100);
    lifetime.Cancel();
    const int sets = gone.sets;
    host.RunFrames(10, 100);
    EXPECT_EQ(gone.sets, sets);
    EXPECT_EQ(kept.x, 10.0f);
    EXPECT_TRUE(sequence->IsComplete());
}

TEST(SequenceTest, ANestedSequencePlaysInPlace) {
    HeadlessHost host;
    Target t;
    std::vector<std::string> calls;
    auto inner = Tweens::NewSequence()->Append(Linear(t.y, 1, 0.5f))->AppendCallback([&] { calls.push_back("inner"); });
    Tweens::NewSequence()->Append(Linear(t.x, 1, 0.5f))->Append(inner)->AppendCallback([&] {
        calls.push_back("outer");
    });
    host.RunFrames(5, 100);
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.y, 0.0f);
    host.RunFrames(3, 100);
    // 0.8 s in all is 0.3 s into the inner sequence's 0.5 s, hence 0.6.
    EXPECT_FLOAT_EQ(t.y, 0.6f);
    host.RunFrames(2, 100);
    EXPECT_THAT(calls, ElementsAre("inner", "outer"));
}

TEST(SequenceTest, WhatCannotJoinASequenceIsRefusedWithAWarning) {
    HeadlessHost host;
    LogCapture log;
    Target t;
    auto playing = Linear(t.x, 1, 1.0f);
    host.Step(100);  // it has started
    auto sequence = Tweens::NewSequence();
    auto member = Linear(t.y, 1, 1.0f);
    // Four refusals: member a second time, a tween already playing, the sequence itself and null.
    // The first member is taken, and the chain goes on after each refusal.
    sequence->Append(member)->Append(member)->Append(playing)->Append(sequence)->Append(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "tween refused"), 4);
    member->Kill();  // a nested tween dies with its sequence only
    EXPECT_TRUE(member->IsActive());
    host.Step(100);
    auto late = Linear(t.z, 1, 1.0f);
    sequence->Append(late);  // the sequence has started: the tween plays on its own
    EXPECT_EQ(log.Count(LogLevel::Warning, "refused, the sequence has started"), 1);
    EXPECT_FALSE(late->IsNested());
    host.RunFrames(10, 100);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_FALSE(member->IsActive());
}
