#pragma once
// Time: device and server clocks, local calendar time and the game day.
//
// Timestamps are 64-bit signed milliseconds since 1970-01-01 00:00 UTC. Local calendar time
// uses the process time zone (TZ) with the offset in force at each instant, so a date
// computed across a daylight-saving change is the wall-clock date. A game day runs from
// 04:00 to 04:00 local wall-clock time; the operations ending in WithDelta work on game days.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Cancel.h"
#include "engine/core/Task.h"

namespace game {

// A local calendar date and time. month 1..12, day 1..31, hour 0..23.
struct DateTime {
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;

    // 0 Sunday, 1 Monday ... 6 Saturday.
    int32_t DayOfWeek() const;
    // 1 for the 1st of January.
    int32_t DayOfYear() const;
    bool operator==(const DateTime&) const = default;
};

class TimeUtils {
public:
    // The server's clock: 0 until the first successful heartbeat reply, then the server time
    // of the latest one. Only the network service's heartbeat writes it.
    static int64_t serverTime;
    // The game day starts this long after local midnight (4 hours).
    static constexpr int64_t deltaTime = 14400000;

    // The device clock, UTC milliseconds (the live engine's clock; the system clock without one).
    static int64_t GetTimeStamp();
    static std::chrono::milliseconds GetTimeSpan(int64_t difTime) { return std::chrono::milliseconds(difTime); }

    static DateTime ToDateTime(int64_t d);
    // Fields out of range are carried over (the 32nd of January is the 1st of February). A
    // local time that does not exist or exists twice at a daylight-saving change is resolved
    // as the C library's mktime resolves it.
    static int64_t ToTimeStamp(const DateTime& time);

    static int64_t GetDayStartTime(int64_t time);
    static int64_t GetNextDayTime(int64_t time);
    // 00:00 of the first Monday after the day (a Monday gives the Monday seven days later).
    static int64_t GetNextWeekTime(int64_t time);
    static int64_t GetNextMonthTime(int64_t time);
    static bool IsSameDay(int64_t t1, int64_t t2);

    // 04:00 local that began the game day of `time`.
    static int64_t GetDayStartTimeWithDelta(int64_t time);
    static int64_t GetNextDayTimeWithDelta(int64_t time);
    static int64_t GetNextWeekTimeWithDelta(int64_t time);
    static int64_t GetNextMonthTimeWithDelta(int64_t time);
    static bool IsSameDayWithDelta(int64_t t1, int64_t t2);

    // The timestamp of `time` read exactly by `format` as local time. The format knows yyyy,
    // MM, dd, HH, mm, ss and fff (fixed widths) and literal characters. Throws
    // std::invalid_argument on text that does not match or on a date that does not exist.
    static int64_t GetTime(std::string_view time, std::string_view format);
    static int64_t GetTime(std::string_view time) { return GetTime(time, "yyyy-MM-dd HH:mm:ss"); }

    // Countdown text: under a day "hh:mm:ss"; else text 11 with the days, followed by text 3
    // with the hours when there are 1 to 9 days and at least one hour. A negative span shows as
    // 00:00:00.
    static std::string GetShowDifTime(int64_t difTime);

    // Waits `time` milliseconds of scaled frame time, then runs `action`. A cancelled wait
    // ends the task as cancelled without running it.
    static engine::Task<void> CallAfterAsync(int64_t time, std::function<void()> action, engine::CancelToken token = {});
    // The same, without a waiter; a cancellation is ignored, a throwing action is logged.
    static void CallAfter(int64_t time, std::function<void()> action, engine::CancelToken token = {});
};

}  // namespace game
