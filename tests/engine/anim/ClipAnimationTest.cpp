/*
 * Checks a player of named clips with set lengths, whose time moves only when a test updates it. A
 * play can be followed through completion listeners or through a wait, whose result is true if the
 * clip reached its end and false if it was stopped or replaced.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"

using namespace engine;
using testing::ElementsAre;

TEST(ClipAnimationTest, AClipPlaysToItsEndAtItsSpeedAndReportsIt) {
    ClipAnimation animation({{"show", 0.5f}, {"hide", 0.3f}});
    std::vector<std::string> completed;
    animation.onComplete.Add([&](const std::string& name) { completed.push_back(name); });
    // Speed for all clips: each update of 0.1 s plays 0.2 s, so the 0.5 s clip stands at 0.4 s
    // after two updates and ends in the third.
    animation.SetSpeed(2);
    ASSERT_TRUE(animation.Play());  // the first clip
    EXPECT_EQ(animation.PlayingName(), "show");
    auto done = animation.WaitForCompletion();
    animation.Update(0.1f);
    animation.Update(0.1f);
    EXPECT_FLOAT_EQ(animation.Time(), 0.4f);
    EXPECT_FALSE(done.IsCompleted());
    animation.Update(0.1f);
    EXPECT_FALSE(animation.IsPlaying());
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_TRUE(done.Result());
    EXPECT_THAT(completed, ElementsAre("show"));

    // Naming a clip changes that clip alone; "show" keeps the 2 set for all.
    animation.SetSpeed("hide", 0.5f);
    EXPECT_EQ(animation.Speed("hide"), 0.5f);
    EXPECT_EQ(animation.Speed("show"), 2.0f);
}

TEST(ClipAnimationTest, StoppingOrReplacingAPlayEndsItsWaitWithoutCompletion) {
    LogCapture log;
    ClipAnimation animation({{"show", 0.5f}, {"hide", 0.3f}});
    animation.Play("show");
    auto stopped = animation.WaitForCompletion();
    // Replacing a clip settles its wait at once, without an update.
    animation.Play("hide");
    ASSERT_TRUE(stopped.IsCompleted());
    EXPECT_FALSE(stopped.Result());
    auto replaced = animation.WaitForCompletion();
    // A refused name leaves the playing clip alone.
    EXPECT_FALSE(animation.Play("dance"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no clip \"dance\""), 1);
    EXPECT_EQ(animation.PlayingName(), "hide");
    animation.Stop();
    EXPECT_FALSE(replaced.Result());
    auto idle = animation.WaitForCompletion();  // nothing plays
    EXPECT_TRUE(idle.IsCompleted());
    // Without clips there is no first one to play.
    EXPECT_FALSE(ClipAnimation().Play());
}

TEST(ClipAnimationTest, ACompletionListenerMayPlayTheNextClip) {
    ClipAnimation animation({{"show", 0.2f}, {"loop", 1.0f}});
    animation.onComplete.Add([&](const std::string& name) {
        if (name == "show") animation.Play("loop");
    });
    animation.Play("show");
    auto first = animation.WaitForCompletion();
    // The 0.05 s beyond the end of "show" is not passed on: "loop" starts at 0. The wait for
    // "show" still reports completion, although its listener has already started another clip.
    animation.Update(0.25f);
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(animation.PlayingName(), "loop");
    EXPECT_EQ(animation.Time(), 0.0f);
}
