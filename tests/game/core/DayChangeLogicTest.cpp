#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/core/DayChangeLogic.h"
#include "game/core/IDayChangeHandler.h"
#include "game/core/TimeUtils.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"

using game::DayChangeLogic;
using game::TimeUtils;
using testing::ElementsAre;

using coretest::Utc;

namespace {


// Records each refresh it is asked for, and ends it as told: at once, or when `hold` is lifted.
struct Handler : game::IDayChangeHandler {
    Handler(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    engine::Task<bool> OnDayChange() override {
        log.push_back(name);
        if (outcome == coretest::Outcome::Throw) throw std::runtime_error(name + " could not refresh");
        if (hold) co_await engine::WaitUntil([this] { return !hold; });
        co_return outcome == coretest::Outcome::Succeed;
    }
    std::vector<std::string>& log;
    std::string name;
    coretest::Outcome outcome = coretest::Outcome::Succeed;
    bool hold = false;
};

class DayChangeFixture {
public:
    explicit DayChangeFixture(const char* tz) : host({.timeZone = tz}) {
        session = coretest::FakeAccountSession::Install(game::AccountSession::STATE_JOIN);
        handlers.push_back(std::make_unique<Handler>(log, "missions"));
        handlers.push_back(std::make_unique<Handler>(log, "store"));
        handlers.push_back(std::make_unique<Handler>(log, "home base"));
        for (auto& h : handlers) DayChangeLogic::Instance().RegisterDayChangeHandler(h.get());
        DayChangeLogic::Instance().Init();
    }
    // The heartbeat brought `serverTime`; the next 10-second tick checks it.
    void CheckAt(int64_t serverTime) {
        TimeUtils::serverTime = serverTime;
        host.Step(10000);
    }

    testsupport::HeadlessHost host;
    std::shared_ptr<coretest::FakeAccountSession> session;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Handler>> handlers;
};

struct DayCase {
    const char* name;
    const char* tz;
    int64_t before, after;
    bool changes;
    friend std::ostream& operator<<(std::ostream& os, const DayCase& c) { return os << c.name; }
};

class DayChangeTableTest : public testing::TestWithParam<DayCase> {};

TEST_P(DayChangeTableTest, ANewGameDayTellsEveryHandlerOnceInOrder) {
    const auto& c = GetParam();
    DayChangeFixture f(c.tz);
    f.CheckAt(c.before);
    f.CheckAt(c.after);
    if (c.changes)
        EXPECT_THAT(f.log, ElementsAre("missions", "store", "home base"));
    else
        EXPECT_TRUE(f.log.empty());
    f.CheckAt(c.after + 20000);  // the same day: nobody again
    EXPECT_EQ(f.log.size(), c.changes ? 3u : 0u);
    EXPECT_EQ(DayChangeLogic::Instance().prevServerTime, c.after + 20000);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, DayChangeTableTest,
    testing::Values(
        // 03:59:50 and 04:00:10 local at UTC+8.
        DayCase{"FourAtFixedZone", "CST-8", Utc(2026, 1, 14, 19, 59, 50), Utc(2026, 1, 14, 20, 0, 10), true},
        // Midnight is no game-day boundary.
        DayCase{"Midnight", "CST-8", Utc(2026, 1, 14, 15, 59, 50), Utc(2026, 1, 14, 16, 0, 10), false},
        // 03:59:50 and 04:00:10 CEST on the night the clocks went forward (2026-03-29).
        DayCase{"FourAfterSpringForward", "CET-1CEST,M3.5.0,M10.5.0/3", Utc(2026, 3, 29, 1, 59, 50), Utc(2026, 3, 29, 2, 0, 10), true},
        // 03:59:50 and 04:00:10 CET on the night the clocks went back (2026-10-25).
        DayCase{"FourAfterFallBack", "CET-1CEST,M3.5.0,M10.5.0/3", Utc(2026, 10, 25, 2, 59, 50), Utc(2026, 10, 25, 3, 0, 10), true},
        // Five in the morning summer time is an hour into the game day, not its start.
        DayCase{"FiveAfterSpringForward", "CET-1CEST,M3.5.0,M10.5.0/3", Utc(2026, 3, 29, 2, 59, 50), Utc(2026, 3, 29, 3, 0, 10), false},
        // Three in the morning winter time on the night the clocks went back is still the old day.
        DayCase{"ThreeAfterFallBack", "CET-1CEST,M3.5.0,M10.5.0/3", Utc(2026, 10, 25, 1, 59, 50), Utc(2026, 10, 25, 2, 0, 10), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayChangeLogicTest, NothingHappensWhileNotJoinedAndTheFirstJoinedCheckCatchesUp) {
    DayChangeFixture f("CST-8");
    f.session->state = game::AccountSession::STATE_CLOSE;
    const int64_t day1 = Utc(2026, 1, 14, 12);
    f.CheckAt(day1);
    EXPECT_EQ(DayChangeLogic::Instance().prevServerTime, day1);  // first set whether joined or not
    f.CheckAt(day1 + 48 * 3600000LL);
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(DayChangeLogic::Instance().prevServerTime, day1);

    f.session->state = game::AccountSession::STATE_JOIN;
    f.CheckAt(day1 + 48 * 3600000LL + 10000);
    EXPECT_THAT(f.log, ElementsAre("missions", "store", "home base"));
}

TEST(DayChangeLogicTest, WithoutAHeartbeatReplyTheCheckDoesNothing) {
    DayChangeFixture f("CST-8");
    f.CheckAt(0);
    f.CheckAt(0);
    EXPECT_EQ(DayChangeLogic::Instance().prevServerTime, 0);
    EXPECT_TRUE(f.log.empty());
}

// A refresh that fails or throws is asked for again at each later check, alone, until it
// succeeds; one still running is not started a second time.
TEST(DayChangeLogicTest, AFailedRefreshIsRetriedAloneAtTheNextChecksUntilItSucceeds) {
    for (const auto outcome : {coretest::Outcome::Fail, coretest::Outcome::Throw}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        DayChangeFixture f("CST-8");
        f.handlers[0]->outcome = outcome;
        engine::LogCapture capture;
        DayChangeLogic::Instance().Init();  // a second Init subscribes nothing more
        f.CheckAt(Utc(2026, 1, 14, 19, 59, 50));
        f.CheckAt(Utc(2026, 1, 14, 20, 0, 10));
        EXPECT_THAT(f.log, ElementsAre("missions", "store", "home base"));
        f.CheckAt(Utc(2026, 1, 14, 20, 0, 20));
        EXPECT_THAT(f.log, ElementsAre("missions", "store", "home base", "missions"));

        f.handlers[0]->outcome = coretest::Outcome::Succeed;
        f.handlers[0]->hold = true;
        f.CheckAt(Utc(2026, 1, 14, 20, 0, 30));
        f.CheckAt(Utc(2026, 1, 14, 20, 0, 40));  // still running: not started again
        EXPECT_EQ(f.log.size(), 5u);
        f.handlers[0]->hold = false;
        f.host.RunFrames(2);
        f.CheckAt(Utc(2026, 1, 14, 20, 0, 50));
        EXPECT_EQ(f.log.size(), 5u);
        if (outcome == coretest::Outcome::Throw)
            EXPECT_EQ(capture.Count(engine::LogLevel::Exception, "missions could not refresh"), 2);
    }
}

TEST(DayChangeLogicTest, APendingRefreshIsDroppedWhenTheAccountLeavesTheGame) {
    DayChangeFixture f("CST-8");
    f.handlers[1]->outcome = coretest::Outcome::Fail;
    f.CheckAt(Utc(2026, 1, 14, 19, 59, 50));
    f.CheckAt(Utc(2026, 1, 14, 20, 0, 10));
    f.session->state = game::AccountSession::STATE_CLOSE;  // logout: the next join loads everything
    f.CheckAt(Utc(2026, 1, 14, 20, 0, 20));
    f.session->state = game::AccountSession::STATE_JOIN;
    f.CheckAt(Utc(2026, 1, 14, 20, 0, 30));
    EXPECT_THAT(f.log, ElementsAre("missions", "store", "home base"));
}

}  // namespace
