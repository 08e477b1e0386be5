/*
 * Checks conversion between UTC milliseconds and local calendar time, day, week and month
 * boundaries at midnight and at 04:00, parsing of table times, countdown texts and delayed calls.
 * The host is given a time zone where the result depends on one, and expected instants are mostly
 * written as UTC calendar times. One zone has a constant offset and the other changes to summer
 * time, which makes some game days 23 or 25 hours long.
 */
#include <stdexcept>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Cancel.h"
#include "game/core/TimeUtils.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"

using game::DateTime;
using game::TimeUtils;

using coretest::Utc;

namespace {

// Milliseconds of a UTC calendar time.

constexpr int64_t HOUR = 3600000;
// In POSIX zone strings the sign is reversed: CST-8 lies eight hours ahead of UTC.
const char* const BEIJING = "CST-8";
// One hour ahead of UTC in winter and two in summer, from the last Sunday of March at 02:00 to the
// last Sunday of October at 03:00.
const char* const BERLIN = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(TimeUtilsTest, LocalCalendarTimeUsesTheOffsetInForceAtEachInstant) {
    testsupport::HeadlessHost host({.timeZone = BERLIN});
    // Winter (+1) and summer (+2) on either side of 2026-03-29 02:00.
    EXPECT_EQ(TimeUtils::ToDateTime(Utc(2026, 1, 15, 11, 30)), (DateTime{2026, 1, 15, 12, 30, 0, 0}));
    EXPECT_EQ(TimeUtils::ToDateTime(Utc(2026, 7, 15, 11, 30) + 250), (DateTime{2026, 7, 15, 13, 30, 0, 250}));
    EXPECT_EQ(TimeUtils::ToTimeStamp(DateTime{2026, 7, 15, 13, 30, 0, 250}), Utc(2026, 7, 15, 11, 30) + 250);
    // The clock jumped from 02:00 to 03:00 that night, so 04:00 local is 02:00 UTC; the winter
    // offset would give 03:00.
    EXPECT_EQ(TimeUtils::ToTimeStamp(DateTime{2026, 3, 29, 4, 0, 0, 0}), Utc(2026, 3, 29, 2));
    // Before 1970 as well.
    EXPECT_EQ(TimeUtils::ToDateTime(-1), (DateTime{1970, 1, 1, 0, 59, 59, 999}));
    EXPECT_EQ((DateTime{2026, 3, 30}).DayOfWeek(), 1);  // a Monday
    EXPECT_EQ((DateTime{2024, 12, 31}).DayOfYear(), 366);
}

TEST(TimeUtilsTest, TheGameDayStartsAtFourInTheMorning) {
    testsupport::HeadlessHost host({.timeZone = BEIJING});
    const int64_t four = Utc(2026, 1, 14, 20);  // 2026-01-15 04:00 local
    // One minute apart across 04:00: two game days, though the calendar comparison below sees one
    // day.
    EXPECT_FALSE(TimeUtils::IsSameDayWithDelta(four - 60000, four));
    EXPECT_TRUE(TimeUtils::IsSameDayWithDelta(four, four + 24 * HOUR - 60000));
    EXPECT_TRUE(TimeUtils::IsSameDay(four - 60000, four));
    // At 03:59 the current game day is the one that began at 04:00 the day before.
    EXPECT_EQ(TimeUtils::GetDayStartTimeWithDelta(four - 60000), four - 24 * HOUR);
    EXPECT_EQ(TimeUtils::GetDayStartTimeWithDelta(four + 5 * HOUR), four);
    EXPECT_EQ(TimeUtils::GetNextDayTimeWithDelta(four - 60000), four);
    EXPECT_EQ(TimeUtils::GetDayStartTime(four), four - 4 * HOUR);
    EXPECT_EQ(TimeUtils::GetNextDayTime(four), four + 20 * HOUR);

    // Monday 2026-03-30: at 03:00 the game week still belongs to Sunday.
    const int64_t mondayFour = Utc(2026, 3, 29, 20);
    EXPECT_EQ(TimeUtils::GetNextWeekTimeWithDelta(mondayFour - HOUR), mondayFour);
    EXPECT_EQ(TimeUtils::GetNextWeekTimeWithDelta(mondayFour + HOUR), mondayFour + 7 * 24 * HOUR);
    // The calendar week began four hours earlier, at midnight, so the next one is counted from
    // there.
    EXPECT_EQ(TimeUtils::GetNextWeekTime(mondayFour), mondayFour - 4 * HOUR + 7 * 24 * HOUR);

    // The 1st at 03:00 is still the last game day of the month before.
    const int64_t febFour = Utc(2026, 1, 31, 20);
    EXPECT_EQ(TimeUtils::GetNextMonthTimeWithDelta(febFour - HOUR), febFour);
    // 28 February 20:00 UTC is 1 March 04:00 local.
    EXPECT_EQ(TimeUtils::GetNextMonthTimeWithDelta(febFour + HOUR), Utc(2026, 2, 28, 20));
    // Crosses the year: 31 December 16:00 UTC is midnight of 1 January 2027 local.
    EXPECT_EQ(TimeUtils::GetNextMonthTime(Utc(2026, 12, 10, 0)), Utc(2026, 12, 31, 16));
}

TEST(TimeUtilsTest, GameDayBoundariesStayAtFourAcrossDaylightSavingChanges) {
    testsupport::HeadlessHost host({.timeZone = BERLIN});
    // Spring forward on 2026-03-29 (04:00 CEST is 02:00 UTC) and back on 2026-10-25 (04:00 CET
    // is 03:00 UTC).
    for (int64_t four : {Utc(2026, 3, 29, 2), Utc(2026, 10, 25, 3)}) {
        // The clocks change before 04:00 on these dates, so a boundary computed with the previous
        // day's offset would be an hour off.
        EXPECT_FALSE(TimeUtils::IsSameDayWithDelta(four - 10000, four + 10000));
        EXPECT_EQ(TimeUtils::GetDayStartTimeWithDelta(four + 10000), four);
        EXPECT_EQ(TimeUtils::GetNextDayTimeWithDelta(four - 10000), four);
    }
    // The game day that holds the change is 23 hours long in spring and 25 in autumn.
    EXPECT_EQ(TimeUtils::GetNextDayTimeWithDelta(Utc(2026, 3, 28, 12)) - TimeUtils::GetDayStartTimeWithDelta(Utc(2026, 3, 28, 12)),
              23 * HOUR);
    // From 04:00 CEST (02:00 UTC) to 04:00 CET the next day (03:00 UTC) is 25 hours; adding a flat
    // 24 to the start would land on 03:00 local.
    EXPECT_EQ(TimeUtils::GetNextDayTimeWithDelta(Utc(2026, 10, 24, 12)) - TimeUtils::GetDayStartTimeWithDelta(Utc(2026, 10, 24, 12)),
              25 * HOUR);
}

TEST(TimeUtilsTest, TableTimesParseExactlyAsLocalTime) {
    testsupport::HeadlessHost host({.timeZone = BERLIN});
    EXPECT_EQ(TimeUtils::GetTime("2026-03-29 04:00:00"), Utc(2026, 3, 29, 2));
    EXPECT_EQ(TimeUtils::GetTime("2026-01-05 23:59:59"), Utc(2026, 1, 5, 22, 59, 59));
    // The pattern puts the day first, so this is 5 January, and 07:30 in winter is 06:30 UTC.
    EXPECT_EQ(TimeUtils::GetTime("05/01/2026 07.30", "dd/MM/yyyy HH.mm"), Utc(2026, 1, 5, 6, 30));
    // Field widths, separators and total length must match the pattern, and the date must exist:
    // 2026 has no 29 February, and hour 24 is refused instead of rolling over to the next day.
    for (const char* bad : {"", "2026-3-29 04:00:00", "2026-03-29 04:00", "2026-03-29 04:00:00 ", "2026-02-29 00:00:00",
                            "2026-13-01 00:00:00", "2026-01-01 24:00:00", "2026-01-01T00:00:00", "abcd-01-01 00:00:00"}) {
        EXPECT_THROW(TimeUtils::GetTime(bad), std::invalid_argument) << bad;
    }
}

struct CountdownCase {
    int64_t span;
    const char* text;
    friend std::ostream& operator<<(std::ostream& os, const CountdownCase& c) { return os << c.span << " ms"; }
};

class CountdownTest : public testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTest, ShowsHoursMinutesSecondsUnderADayAndDaysAbove) {
    testsupport::HeadlessHost host;
    // The two rows supply the day and hour wording, with {0} replaced by the count.
    coretest::FakeMessageService::Install({{11, "{0}天"}, {3, "{0}小时"}});
    EXPECT_EQ(TimeUtils::GetShowDifTime(GetParam().span), GetParam().text);
}

constexpr int64_t DAY = 24 * HOUR;
// Below a day, part seconds are dropped and negative spans show as zero: 3723000 ms is 1 h 2 min 3
// s. From a day up, hours appear only if there is at least one full hour and fewer than ten days,
// so 9 days 23 hours keeps them and 10 days 5 hours does not.
INSTANTIATE_TEST_SUITE_P(Spans, CountdownTest,
                         testing::Values(CountdownCase{86399000, "23:59:59"}, CountdownCase{3723000, "01:02:03"},
                                         CountdownCase{999, "00:00:00"}, CountdownCase{-5000, "00:00:00"},
                                         CountdownCase{10 * DAY + 5 * HOUR, "10天"}, CountdownCase{2 * DAY + 59 * 60000, "2天"},
                                         CountdownCase{2 * DAY + 5 * HOUR, "2天5小时"}, CountdownCase{9 * DAY + 23 * HOUR, "9天23小时"}));

TEST(TimeUtilsTest, CallAfterWaitsScaledFrameTimeAndACancelledWaitRunsNothing) {
    testsupport::HeadlessHost host;
    host.Engine().SetTimeScale(2);
    int ran = 0;
    TimeUtils::CallAfter(1000, [&] { ++ran; });
    engine::CancelSource cancel;
    // Adds 100 instead of 1, so the final count shows which of the two callbacks ran.
    auto cancelled = TimeUtils::CallAfterAsync(
        1000, [&] { ran += 100; }, cancel.Token());
    // Four frames of 100 ms at scale 2 make 800 scaled ms, still short of 1000, so the cancel
    // below comes in time.
    host.RunFrames(4, 100);
    EXPECT_EQ(ran, 0);
    cancel.Cancel();
    host.RunFrames(2, 100);  // 600 real ms are 1200 scaled
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(cancelled.IsCanceled());
    // The time stamp follows the host's own UTC clock.
    EXPECT_EQ(TimeUtils::GetTimeStamp(), host.Engine().UtcNowMs());
}

}  // namespace
