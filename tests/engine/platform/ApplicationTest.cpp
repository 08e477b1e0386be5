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
