/*
 * Checks splash timing, the target frame rate, background reports and the opening of web addresses
 * on a headless host. Each test, and each clock case, builds its own host and reaches the
 * Application through that host's engine, so no state carries over. Time moves by steps of a given
 * length and by direct changes to the host's clock, so results do not depend on how fast the test
 * runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "tests/support/HeadlessHost.h"

namespace {

TEST(ApplicationTest, TheSplashShowsForItsDurationInUnscaledTime) {
    testsupport::HeadlessHost host;
    auto& application = engine::Application::Of(host.Engine());
    EXPECT_TRUE(application.IsSplashFinished());  // none set: over before it begins

    application.SetSplashDuration(100);
    EXPECT_FALSE(application.IsSplashFinished());
    application.BeginSplash();
    host.Engine().SetTimeScale(3);  // the battle's play speed does not shorten it
    int frames = 0;
    // The cap of 20 frames ends the loop if the splash does not finish.
    while (!application.IsSplashFinished() && frames < 20) {
        application.DrawSplash();
        host.Step(20);
        ++frames;
    }
    // 5 × 20 ms = 100 ms. Scaled time would count 60 ms a frame and end after two.
    EXPECT_EQ(frames, 5);
    // Drawing after the end is not counted, so the total stays at 5.
    application.DrawSplash();
    EXPECT_EQ(application.SplashFramesDrawn(), 5);
}

TEST(ApplicationTest, AFrameRateBelowOneMeansThePlatformDefault) {
    testsupport::HeadlessHost host;
    auto& application = engine::Application::Of(host.Engine());
    application.SetTargetFrameRate(60);
    EXPECT_EQ(application.TargetFrameRate(), 60);
    application.SetTargetFrameRate(0);
    EXPECT_EQ(application.TargetFrameRate(), engine::Application::kDefaultFrameRate);
}

// The device clock moving further than the monotonic clock between two frames is a sleep
// nobody reported: it is told as a stay in the background, once the host has asked for it.
TEST(ApplicationTest, AClockJumpBeyondTheFramesIsToldAsAStayInTheBackground) {
    struct Case {
        const char* name;
        int64_t noticeMs;
        bool pausedBefore;
        int64_t jumpMs;    // the device clock alone
        double passedMs;   // both clocks, without a frame
        double frameMs;
        // The values onPause is expected to pass on, in order. A sleep is over by the time it is
        // noticed, so it gives true and false together.
        std::vector<bool> told;
    };
    // The first row moves the device clock 60000 ms further than the frames did, beyond the 30000
    // allowed. A gap of exactly 30000 is not enough, and time that passes on both clocks leaves no
    // gap.
    const std::vector<Case> cases = {
        {"a sleep of a minute", 30000, false, 60000, 0, 16, {true, false}},
        {"just the limit", 30000, false, 30000, 0, 16, {}},
        {"a long frame", 30000, false, 0, 0, 60000, {}},
        {"a minute that ran without a frame", 30000, false, 0, 60000, 0, {}},
        {"a clock set back", 30000, false, -3600000, 0, 16, {}},
        {"not asked for", 0, false, 60000, 0, 16, {}},
        {"already in the background", 30000, true, 60000, 0, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HeadlessHost host;
        auto& application = engine::Application::Of(host.Engine());
        application.NoticeClockJumps(c.noticeMs);
        // Reported before the listener is added, so this pause does not appear in told.
        if (c.pausedBefore) application.ReportPause(true);
        std::vector<bool> told;
        application.onPause.Add([&](bool paused) { told.push_back(paused); });
        // Gives both clocks a frame to be compared against before the jump.
        host.Step(16);
        host.Clock().SetUtcMs(host.Clock().UtcNowMs() + c.jumpMs);
        host.Clock().AdvanceMs(c.passedMs);
        host.Step(c.frameMs);
        EXPECT_EQ(told, c.told);
        // A noticed sleep leaves the state as it was, and a pause reported earlier stays in force.
        EXPECT_EQ(application.IsPaused(), c.pausedBefore);
    }
}

}  // namespace

namespace {

TEST(ApplicationTest, OnlyWebAddressesReachTheOpener) {
    testsupport::HeadlessHost host;
    auto& application = engine::Application::Of(host.Engine());
    std::vector<std::string> handed;
    application.SetUrlOpener([&](const std::string& url) { handed.push_back(url); });
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case, something must follow it, and a space or line
    // break in the address refuses it.
    for (const Case c : {Case{"https://example.org/get?v=2", true}, Case{"HTTP://example.org", true},
                         Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                         Case{"https://", false}, Case{"https://a b", false}, Case{"https://a\n--x", false},
                         Case{"", false}})
        EXPECT_EQ(application.OpenURL(c.url), c.opened) << c.url;
    // Accepted addresses are handed over unchanged, with the capital scheme kept; refused ones do
    // not reach the opener.
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/get?v=2", "HTTP://example.org"}));
    EXPECT_EQ(application.OpenedUrls(), handed);
    EXPECT_FALSE(application.QuitRequested());
    application.Quit();
    EXPECT_TRUE(application.QuitRequested());
}

}  // namespace
