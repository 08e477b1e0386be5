/*
 * Drives the interval timers with frames of chosen length and checks how often callbacks run and
 * how much time stays in `ac`. Each test creates a HeadlessHost before it takes
 * TimerManager::Instance(), and the list then holds one built-in 10-second timer, the one behind
 * sec10TimerEvent. Timers a test adds come after it, so index 1 or back() picks the test's own.
 */
#include <stdexcept>
#include <ostream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/TimerManager.h"
#include "tests/support/HeadlessHost.h"

using game::TimerManager;
using testing::ElementsAre;

namespace {

struct TimerCase {
    std::vector<double> frameSeconds;
    std::vector<int> firingsPerFrame;
    // Seconds left in `ac` after the last frame: 4 + 4 + 13 = 21, two intervals of 10 spent, 1
    // left.
    float remainder;
    friend std::ostream& operator<<(std::ostream& os, const TimerCase& c) {
        for (double s : c.frameSeconds) os << s << "s ";
        return os;
    }
};

class TimerTableTest : public testing::TestWithParam<TimerCase> {};

TEST_P(TimerTableTest, FiresOncePerWholeIntervalAndKeepsTheRemainder) {
    const auto& c = GetParam();
    testsupport::HeadlessHost host;
    int ticks = 0, custom = 0;
    auto& timers = TimerManager::Instance();
    timers.sec10TimerEvent.Subscribe([&] { ++ticks; });
    timers.AddTimer(10, [&] { ++custom; });
    std::vector<int> perFrame;
    for (double s : c.frameSeconds) {
        const int before = custom;
        // The table is in seconds, Step takes milliseconds.
        host.Step(s * 1000);
        perFrame.push_back(custom - before);
    }
    EXPECT_EQ(perFrame, c.firingsPerFrame);
    EXPECT_EQ(ticks, custom);  // the built-in tick is a 10-second timer like any other
    EXPECT_FLOAT_EQ(timers.Timers().back()->ac, c.remainder);
}

// The 9.5 + 0.5 row reaches the interval exactly and must fire, so the time need not exceed it.
// The 35-second row fires three times within one frame.
INSTANTIATE_TEST_SUITE_P(Frames, TimerTableTest,
                         testing::Values(TimerCase{{4, 4, 13}, {0, 0, 2}, 1},  // 8 s, then 21 s
                                         TimerCase{{10}, {1}, 0}, TimerCase{{9.5, 0.5}, {0, 1}, 0},
                                         TimerCase{{35}, {3}, 5}, TimerCase{{0, 0}, {0, 0}, 0}));

TEST(TimerManagerTest, TheTickFollowsTheTimeScaleARealtimeTimerDoesNotAndTheBuiltInTimerComesFirst) {
    testsupport::HeadlessHost host;
    int ticks = 0;
    auto& timers = TimerManager::Instance();
    timers.sec10TimerEvent.Subscribe([&] { ++ticks; });
    timers.AddTimer(30, [] {});
    ASSERT_EQ(timers.Timers().size(), 2u);
    EXPECT_FLOAT_EQ(timers.Timers()[0]->interval, 10);
    EXPECT_FLOAT_EQ(timers.Timers()[1]->interval, 30);

    int realtime = 0;
    timers.AddRealtimeTimer(10, [&] { ++realtime; });
    host.Engine().SetTimeScale(2);
    // Four real seconds at scale 2 are 8 scaled ones, still short of 10.
    host.RunFrames(4, 1000);
    EXPECT_EQ(ticks, 0);
    host.Step(1000);  // 5 real seconds are 10 scaled ones
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(realtime, 0);  // a realtime timer counts the real seconds
    // Now 20 scaled and 10 real seconds have passed: the second tick and the first realtime
    // firing.
    host.RunFrames(5, 1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(realtime, 1);
}

TEST(TimerManagerTest, AThrowingCallbackIsLoggedSpendsItsIntervalAndTheOthersRunOn) {
    testsupport::HeadlessHost host;
    engine::LogCapture capture;
    auto& timers = TimerManager::Instance();
    int throws = 0, heartbeats = 0;
    timers.AddTimer(10, [&] {
        ++throws;
        throw std::runtime_error("badge check failed");
    });
    timers.AddTimer(10, [&] { ++heartbeats; });

    host.Step(10000);
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(heartbeats, 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception, "badge check failed"), 1);
    // Index 1 is the throwing timer; zero here means its interval was deducted although the
    // callback threw.
    EXPECT_FLOAT_EQ(timers.Timers()[1]->ac, 0);

    host.Step(16);  // not fired again at once
    EXPECT_EQ(throws, 1);
    // 20.016 s have built up, two intervals, so a throw does not cut short the catching up within
    // a frame.
    host.Step(20000);
    EXPECT_EQ(throws, 3);
    EXPECT_EQ(heartbeats, 3);
}

TEST(TimerManagerTest, ATimerAddedByACallbackFirstFiresOnALaterFrame) {
    testsupport::HeadlessHost host;
    auto& timers = TimerManager::Instance();
    std::vector<std::string> log;
    timers.sec10TimerEvent.Subscribe([&] {
        log.push_back("tick");
        if (timers.Timers().size() == 1) timers.AddTimer(1, [&] { log.push_back("added"); });
    });
    host.Step(12000);  // would hold 12 whole intervals of the new timer
    EXPECT_THAT(log, ElementsAre("tick"));
    // The new timer gets none of the frame it was added in.
    EXPECT_FLOAT_EQ(timers.Timers()[1]->ac, 0);
    // The tick timer now holds 2 + 1 = 3 s, so only the new one fires.
    host.Step(1000);
    EXPECT_THAT(log, ElementsAre("tick", "added"));
}

TEST(TimerManagerTest, AnIntervalThatCouldNeverBeFilledIsRefused) {
    testsupport::HeadlessHost host;
    auto& timers = TimerManager::Instance();
    EXPECT_THROW(timers.AddTimer(0, [] {}), std::invalid_argument);
    EXPECT_THROW(timers.AddTimer(-1, [] {}), std::invalid_argument);
    // Just the built-in timer is listed: a refused one leaves no entry.
    EXPECT_EQ(timers.Timers().size(), 1u);
}

}  // namespace
