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
    while (!application.IsSplashFinished() && frames < 20) {
        application.DrawSplash();
        host.Step(20);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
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
    for (const Case c : {Case{"https://example.org/get?v=2", true}, Case{"HTTP://example.org", true},
                         Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                         Case{"https://", false}, Case{"https://a b", false}, Case{"https://a\n--x", false},
                         Case{"", false}})
        EXPECT_EQ(application.OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/get?v=2", "HTTP://example.org"}));
    EXPECT_EQ(application.OpenedUrls(), handed);
    EXPECT_FALSE(application.QuitRequested());
    application.Quit();
    EXPECT_TRUE(application.QuitRequested());
}

}  // namespace
