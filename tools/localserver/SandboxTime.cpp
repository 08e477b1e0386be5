/*
 * Maps UTC milliseconds to game days, weeks and months that begin at the day-start hour in the
 * process's local time zone. GameDayOf turns an instant into a day number, MondayOf and the month
 * helpers shift that number on the calendar, and StartOf turns it back into an instant. Since the
 * shifts happen on day numbers and not on milliseconds, boundaries stay at the same local hour
 * across clock changes.
 */
#include "tools/localserver/SandboxTime.h"

#include <chrono>
#include <ctime>

namespace localserver::GameTime {

namespace {

namespace chrono = std::chrono;

// Rounds down where plain division rounds toward zero: -1 ms gives second -1, not 0, which leaves
// the remainder at 999 ms and never negative.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

chrono::year_month_day DateOf(int64_t day) { return chrono::year_month_day{chrono::sys_days{chrono::days{day}}}; }
int64_t DayOf(const chrono::year_month_day& date) { return chrono::sys_days{date}.time_since_epoch().count(); }

// The local calendar day (days since 1970-01-01) whose 04:00 began the game day of `ms`.
int64_t GameDayOf(int64_t ms) {
    const int64_t seconds = FloorDiv(ms, 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) gmtime_r(&t, &local);
    const int64_t day = DayOf(chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday);
    const int64_t ofDay = ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + (ms - seconds * 1000);
    // Hours before the day start belong to the previous day: 03:59 on 1 March still counts for the
    // last day of February.
    return ofDay < kDayStartMs ? day - 1 : day;
}

// 04:00 local of the calendar day `day`, with the zone's offset in force then.
int64_t StartOf(int64_t day) {
    const chrono::year_month_day date = DateOf(day);
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = static_cast<int>(kDayStartMs / 3'600'000);
    // A negative value makes mktime decide whether daylight saving applies on that date; a fixed 0
    // would put summer boundaries an hour off.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local)) * 1000;
}

int64_t MondayOf(int64_t day) {
    // c_encoding counts Sunday as 0, so Monday gives 0 and Sunday 6. Day 0, a Thursday, gives 3
    // and leads back to Monday, day -3.
    const unsigned sinceMonday = (chrono::weekday{chrono::sys_days{chrono::days{day}}}.c_encoding() + 6) % 7;
    return day - sinceMonday;
}

int64_t FirstOfMonth(int64_t day) {
    const chrono::year_month_day date = DateOf(day);
    return DayOf(date.year() / date.month() / 1);
}

int64_t FirstOfNextMonth(int64_t day) {
    const chrono::year_month_day date = DateOf(day);
    // Steps from the 1st because 31 January plus a month would name an invalid date; December
    // rolls over into the next year.
    return DayOf(chrono::year_month_day{date.year() / date.month() / 1} + chrono::months{1});
}

}  // namespace

int64_t DayStart(int64_t ms) { return StartOf(GameDayOf(ms)); }
int64_t WeekStart(int64_t ms) { return StartOf(MondayOf(GameDayOf(ms))); }
int64_t MonthStart(int64_t ms) { return StartOf(FirstOfMonth(GameDayOf(ms))); }
// Not a fixed 24 hours: a day with a clock change may last 23 or 25.
int64_t NextDay(int64_t ms) { return StartOf(GameDayOf(ms) + 1); }
int64_t NextWeek(int64_t ms) { return StartOf(MondayOf(GameDayOf(ms)) + 7); }
int64_t NextMonth(int64_t ms) { return StartOf(FirstOfNextMonth(GameDayOf(ms))); }
bool SameDay(int64_t a, int64_t b) { return GameDayOf(a) == GameDayOf(b); }

int64_t PeriodStart(int32_t kind, int64_t ms) {
    switch (kind) {
        case kDaily: return DayStart(ms);
        case kWeekly: return WeekStart(ms);
        case kMonthly: return MonthStart(ms);
        default: return 0;
    }
}

int64_t NextPeriod(int32_t kind, int64_t ms) {
    switch (kind) {
        case kDaily: return NextDay(ms);
        case kWeekly: return NextWeek(ms);
        case kMonthly: return NextMonth(ms);
        default: return 0;
    }
}

// A last of 0 means never renewed, so it is due at once. With a daily kind and last at Monday
// 23:00, Tuesday 03:00 is still false and Tuesday 04:00 is true. Other kinds must be ruled out
// first, as NextPeriod gives 0 for them and any present time would pass.
bool Renews(int32_t kind, int64_t now, int64_t last) {
    return kind == kDaily || kind == kWeekly || kind == kMonthly ? last == 0 || now >= NextPeriod(kind, last) : false;
}

}  // namespace localserver::GameTime
