/*
 * Checks how clips play on the numbered tracks of an animation state: when listeners hear of
 * starts, completions, ends and events, how queued clips take over, and what clearing or a refused
 * call leaves behind. The fixture's listeners write a line for each notice into one log, stamped
 * with the number of the current update, and the tests compare these lines. Time moves only by the
 * updates a test makes, usually 0.1 s each, so the expected numbers follow from the clip lengths.
 * The last two tests do without the fixture: one destroys the state from a listener, the other
 * fades it with a tween.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testing::ElementsAre;
using testsupport::HeadlessHost;

namespace {

// "idle" 1 s, "walk" 0.8 s, "run" 0.6 s, "attack" 0.8 s with "hit" at 0.3 s, "hit" 0.4 s.
std::shared_ptr<const SkeletonData> Figure() { return SkeletonData::Placeholder("hero"); }

class AnimationStateTest : public testing::Test {
protected:
    AnimationStateTest() { Listen(state); }

    // Also used for states that a test creates itself; their lines go to the same log and counter.
    void Listen(AnimationState& s) {
        s.onStart.Add([this](const TrackEntry& e) { Note("start", e); });
        s.onComplete.Add([this](const TrackEntry& e) { Note("complete", e); });
        s.onEnd.Add([this](const TrackEntry& e) { Note("end", e); });
        // An event's line has the clip first and then the event, as in "3: attack hit", while the
        // other lines have the notice first, as in "3: start attack".
        s.onEvent.Add([this](const TrackEntry& e, const SkeletonEvent& ev) {
            log.push_back(fmt::format("{}: {} {}", update, e.AnimationName(), ev.name));
        });
    }
    void Note(const char* what, const TrackEntry& e) {
        log.push_back(fmt::format("{}: {} {}", update, what, e.AnimationName()));
    }
    // The counter goes up before the update, so a line carries the number of the update that
    // caused it, from 1. What a test calls between updates is logged under the last number, or 0
    // before the first.
    void Run(int updates, float seconds = 0.1f) {
        for (int i = 0; i < updates; ++i) {
            ++update;
            state.Update(seconds);
        }
    }

    int update = 0;
    std::vector<std::string> log;
    // Declared after the counter and the log, so it is destroyed before them and its listeners
    // never outlive what they write to.
    AnimationState state{Figure()};
};

}  // namespace

TEST_F(AnimationStateTest, AttackFiresItsHitAndThenCompletesAtTheRightUpdates) {
    auto entry = state.SetAnimation(0, "attack", false);
    ASSERT_TRUE(entry);
    // 1.2 s in all: the hit at 0.3 s falls in update 3 and the end at 0.8 s in update 8, which
    // leaves four updates to show that the clip stays.
    Run(12);
    EXPECT_THAT(log, ElementsAre("0: start attack", "3: attack hit", "8: complete attack"));
    // A clip that does not loop holds at its end until something replaces it.
    EXPECT_EQ(state.GetCurrent(0), entry);
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.8f);

    log.clear();
    update = 0;
    // Each update now counts as 0.2 s: the hit at 0.3 s is passed in update 2 (0.4 s) and the end
    // is reached in update 4.
    state.SetTimeScale(2);
    // The finished attack still holds the track, so replacing it logs its end before the new
    // start.
    state.SetAnimation(0, "attack", false);
    Run(5);
    EXPECT_THAT(log, ElementsAre("0: end attack", "0: start attack", "2: attack hit", "4: complete attack"));
}

TEST_F(AnimationStateTest, AQueuedClipFollowsWhenTheOneBeforeEnds) {
    struct Case {
        float delay;
        const char* startLine;
        float idleTimeAfter12;
    };
    // The delay counts from the end of the attack at 0.8 s. With 0.25 s the idle is due at 1.05 s,
    // which update 11 passes, and after 12 updates it has played 1.2 - 1.05 = 0.15 s; the part of
    // an update beyond the due time is not lost.
    const Case cases[] = {{0.0f, "8: start idle", 0.4f}, {0.25f, "11: start idle", 0.15f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        log.clear();
        update = 0;
        state.SetAnimation(0, "attack", false);
        auto idle = state.AddAnimation(0, "idle", true, c.delay);
        ASSERT_TRUE(idle);
        // The entry is handed out when the clip is queued, before it plays.
        EXPECT_FALSE(idle->IsPlaying());
        Run(12);
        EXPECT_THAT(log, testing::Contains(c.startLine));
        EXPECT_EQ(state.GetCurrent(0), idle);
        EXPECT_NEAR(idle->TrackTime(), c.idleTimeAfter12, 1e-6f);
    }
    // The order within the update that hands over.
    log.clear();
    update = 0;
    // The looping idle of the last case is still on the track, hence the "0: end idle" below.
    state.SetAnimation(0, "attack", false);
    state.AddAnimation(0, "idle", true, 0);
    Run(8);
    EXPECT_THAT(log, ElementsAre("0: end idle", "0: start attack", "3: attack hit", "8: complete attack",
                                 "8: end attack", "8: start idle"));
}

TEST_F(AnimationStateTest, AClipQueuedBehindALoopStartsAtTheEndOfTheLoopPlaying) {
    state.SetAnimation(0, "walk", true);
    Run(11);  // 1.1 s: in the second loop
    // The loop end at 0.8 s has gone by, so the clip waits for the next one at 1.6 s, in update
    // 16.
    state.AddAnimation(0, "idle", false, 0);
    Run(6);
    EXPECT_THAT(
        log, ElementsAre("0: start walk", "8: complete walk", "16: complete walk", "16: end walk", "16: start idle"));
}

TEST_F(AnimationStateTest, ALoopingClipCompletesAndFiresItsEventsEveryLoop) {
    auto data = SkeletonData::Parse(R"({"clips": [ {"name": "walk", "duration": 0.8, "timelines": [
        {"type": "event", "events": [ {"name": "step", "time": 0.0}, {"name": "step2", "time": 0.4} ]} ]} ]})",
                                    "walker", nullptr);
    ASSERT_TRUE(data);
    AnimationState walker(data);
    Listen(walker);
    walker.SetAnimation(0, "walk", true);
    // The fixture's counter serves as the loop variable, so the lines are numbered as in Run. The
    // step at time 0 fires in the first update, not when the clip is set, and at a loop's end it
    // comes after the completion.
    for (update = 1; update <= 16; ++update) walker.Update(0.1f);
    EXPECT_THAT(log, ElementsAre("0: start walk", "1: walk step", "4: walk step2", "8: complete walk", "8: walk step",
                                 "12: walk step2", "16: complete walk", "16: walk step"));
    // One long update plays every loop it spans, in order.
    log.clear();
    update = 0;
    walker.SetAnimation(0, "walk", true);
    // 2 s is two and a half loops: "step" falls at 0, 0.8 and 1.6 s, and "step2" at 0.4, 1.2 and
    // exactly 2.0 s.
    walker.Update(2.0f);
    EXPECT_THAT(log, ElementsAre("0: end walk", "0: start walk", "0: walk step", "0: walk step2", "0: complete walk",
                                 "0: walk step", "0: walk step2", "0: complete walk", "0: walk step", "0: walk step2"));
}

TEST_F(AnimationStateTest, AListenerMayRemoveItselfOrAddAnotherWhileTheyFire) {
    int once = 0, always = 0, added = 0;
    // Declared ahead of the call because the listener needs the id that Add returns only
    // afterwards.
    uint64_t onceId = 0;
    onceId = state.onComplete.Add([&](const TrackEntry&) {
        ++once;
        state.onComplete.Remove(onceId);
        state.onComplete.Add([&](const TrackEntry&) { ++added; });  // first heard at the next completion
    });
    state.onComplete.Add([&](const TrackEntry&) { ++always; });
    state.SetAnimation(0, "idle", true);
    // 3 s of a 1 s loop gives three completions; the listener added during the first hears the
    // other two.
    Run(30);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 3);
    EXPECT_EQ(added, 2);
}

TEST_F(AnimationStateTest, ListenersMaySetClipsWhileAClipPlays) {
    // The usual pattern: back to "idle" when the attack is over.
    state.onComplete.Add([&](const TrackEntry& e) {
        // Called in the middle of update 8, after the fixture's listener has logged the
        // completion, so the end and the start follow it under the same number.
        if (e.AnimationName() == "attack") state.SetAnimation(0, "idle", true);
    });
    state.SetAnimation(0, "attack", false);
    state.AddAnimation(0, "run", true, 0);  // dropped by the replacement
    Run(10);
    EXPECT_THAT(
        log, ElementsAre("0: start attack", "3: attack hit", "8: complete attack", "8: end attack", "8: start idle"));
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.2f, 1e-6f);  // counted from the next update
}

TEST_F(AnimationStateTest, ClearingEndsWhatPlaysAndDropsWhatWasQueued) {
    state.SetAnimation(0, "walk", true);
    state.AddAnimation(0, "idle", true, 0);
    state.SetAnimation(1, "hit", false);
    Run(2);
    // The queued idle goes without a line, as it never started. Track 1 plays on: its 0.4 s clip
    // completes in update 4 and then holds until ClearTracks ends it at update 12.
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    Run(10);
    state.ClearTracks();
    EXPECT_THAT(log, ElementsAre("0: start walk", "0: start hit", "2: end walk", "4: complete hit", "12: end hit"));
    state.ClearTrack(7);  // a track never used
}

TEST_F(AnimationStateTest, UnknownClipsAndTracksAreRefusedAndLeaveTheTrackAsItWas) {
    LogCapture capture;
    auto idle = state.SetAnimation(0, "idle", true);
    EXPECT_EQ(state.SetAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "dance", false, 0), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "idle", false), nullptr);
    // Track numbers run from 0 to kMaxTracks - 1, so this is the first one too high.
    EXPECT_EQ(state.SetAnimation(AnimationState::kMaxTracks, "idle", false), nullptr);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_EQ(state.GetCurrent(99), nullptr);
    // One warning from SetAnimation and one from AddAnimation. The two for tracks below come from
    // -1 and kMaxTracks; asking for the clip of track 99 adds none.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no clip \"dance\""), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no track"), 2);
    EXPECT_TRUE(state.FindAnimation("attack"));
    EXPECT_TRUE(state.HasEvent("attack", "hit"));
    EXPECT_FALSE(state.HasEvent("dance", "hit"));
}

TEST_F(AnimationStateTest, TrackTimeCanBeReadAndMoved) {
    auto attack = state.SetAnimation(0, "attack", false);
    // Events that are jumped over do not fire. The 0.3 s left of the clip make it complete in
    // update 3.
    attack->SetTrackTime(0.5f);  // past the hit
    Run(3);
    EXPECT_THAT(log, ElementsAre("0: start attack", "3: complete attack"));

    // A looping glow started in step with one that already runs.
    auto glow = state.SetAnimation(1, "idle", true);
    // Track time keeps growing to 1.3 s, while animation time starts again with each 1 s loop and
    // stands at 0.3 s.
    Run(13);
    EXPECT_NEAR(glow->TrackTime(), 1.3f, 1e-6f);
    EXPECT_NEAR(glow->AnimationTime(), 0.3f, 1e-6f);
    AnimationState other(Figure());
    auto follower = other.SetAnimation(0, "idle", true);
    follower->SetTrackTime(glow->AnimationTime());
    other.Update(0.2f);
    state.Update(0.2f);
    EXPECT_NEAR(follower->AnimationTime(), glow->AnimationTime(), 1e-6f);
}

TEST(AnimationStateLifetimeTest, AListenerMayDestroyTheState) {
    auto state = std::make_unique<AnimationState>(Figure());
    int calls = 0;
    state->onComplete.Add([&](const TrackEntry&) {
        ++calls;
        // Destroys the state while its own Update is still running.
        state.reset();
    });
    state->onComplete.Add([&](const TrackEntry&) { ++calls; });
    state->SetAnimation(0, "hit", false);
    // Both tracks pass their end in the same update, yet only one call is expected: after the
    // reset neither the second listener nor the second track's completion may be heard.
    state->SetAnimation(1, "hit", false);
    state->Update(1.0f);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(AnimationStateColorTest, TheFigureFadesThroughAColourTween) {
    HeadlessHost host;
    AnimationState state(Figure());
    state.SetColor({1, 0.5f, 0.25f, 1});
    // The target differs from the start only in alpha, so the other channels must come out
    // unchanged.
    Tweens::To([&] { return state.Color(); }, [&](SkeletonColor c) { state.SetColor(c); },
               SkeletonColor{1, 0.5f, 0.25f, 0}, 0.5f)
        ->SetEase(Ease::Linear);
    // Half of the tween's 0.5 s, so a linear fade stands at half.
    host.Step(250);
    EXPECT_FLOAT_EQ(state.Alpha(), 0.5f);
    host.Step(250);
    EXPECT_EQ(state.Alpha(), 0.0f);
    EXPECT_EQ(state.Color().g, 0.5f);
}
