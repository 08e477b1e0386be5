/*
 * Converts between millisecond timestamps and local calendar fields, finds day, week and month
 * boundaries, parses and prints times, and delays actions. A boundary query turns its timestamp
 * into local fields, reduces them to a day number counted from 1970-01-01, moves that number by
 * calendar rules and turns the result back into a timestamp through mktime. The WithDelta
 * functions take the same path from a day number shifted by deltaTime. The calendar functions do
 * not read serverTime, the one piece of mutable state here.
 */
#include "game/core/TimeUtils.h"

#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Scheduler.h"
#include "game/core/TextUtils.h"

namespace game {

int64_t TimeUtils::serverTime = 0;

namespace {

// Registration happens during static initialization; the hook puts serverTime back to its value
// before any heartbeat.
[[maybe_unused]] const int resetId = engine::RegisterProcessReset([] { TimeUtils::serverTime = 0; });

constexpr int64_t MS_PER_SECOND = 1000;
constexpr int64_t MS_PER_HOUR = 3600000;
constexpr int64_t MS_PER_DAY = 86400000;
// Rows of the text table, ConstText's TEXT_SYSTEM_DAYS_OF and TEXT_SYSTEM_HOUR_OF: game/config
// builds on this library, so ConstText is not included here.
constexpr int32_t TEXT_DAYS = 11;
constexpr int32_t TEXT_HOURS = 3;

// Rounds towards negative infinity, where plain division rounds towards zero: one millisecond
// before 1970 is day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days, and 719468 moves the origin to 1970. For 1970-01-01 the
    // year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    int32_t year, month, day;
};

// The inverse of DaysFromCivil: it splits off the era, then the year, then the March-based month.
// A doy of 306 gives mp 10, which is January, and day 1; the year is then raised by one for
// January and February.
CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int32_t>(yoe + era * 400 + (m <= 2)), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

int64_t DaysOf(const DateTime& t) { return DaysFromCivil(t.year, t.month, t.day); }

// The local wall-clock time of `t` read as if the zone were UTC: differences of wall-clock
// times are calendar differences, whatever the daylight-saving offsets.
int64_t WallMs(const DateTime& t) {
    return DaysOf(t) * MS_PER_DAY + ((t.hour * 60LL + t.minute) * 60 + t.second) * MS_PER_SECOND + t.millisecond;
}

// The local day of `time` that begins with its game day (the day whose 04:00 started it).
int64_t GameDay(int64_t time) { return FloorDiv(WallMs(TimeUtils::ToDateTime(time)) - TimeUtils::deltaTime, MS_PER_DAY); }
int64_t LocalDay(int64_t time) { return DaysOf(TimeUtils::ToDateTime(time)); }

// The timestamp of the local wall-clock time `offsetMs` after the start of day `days`.
int64_t LocalTimeOf(int64_t days, int64_t offsetMs) {
    const CivilDate c = CivilFromDays(days);
    DateTime t;
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    // Only whole hours survive this division. The offsets passed in this code are 0 and deltaTime,
    // which give hours 0 and 4.
    t.hour = static_cast<int32_t>(offsetMs / MS_PER_HOUR);
    return TimeUtils::ToTimeStamp(t);
}

int64_t NextMonday(int64_t days) {
    const int64_t dow = ((days + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
    // Sunday (0) gives 1 and Thursday (4) gives 4; Monday gives 0, which the next line turns into
    // a full week so that the result is always a later day.
    const int64_t ahead = (8 - dow) % 7;
    return days + (ahead == 0 ? 7 : ahead);
}

int64_t FirstOfNextMonth(int64_t days) {
    const CivilDate c = CivilFromDays(days);
    return c.month == 12 ? DaysFromCivil(c.year + 1, 1, 1) : DaysFromCivil(c.year, c.month + 1, 1);
}

// Subtracting the first of the month from the first of the next takes the leap rule from
// DaysFromCivil; December has to look into the next year.
int32_t DaysInMonth(int32_t year, int32_t month) {
    return static_cast<int32_t>(month == 12 ? DaysFromCivil(year + 1, 1, 1) - DaysFromCivil(year, 12, 1)
                                            : DaysFromCivil(year, month + 1, 1) - DaysFromCivil(year, month, 1));
}

}  // namespace

// Adding 7 and reducing again keeps days before 1970 in range: day -5 gives -1, then 6, a
// Saturday.
int32_t DateTime::DayOfWeek() const { return static_cast<int32_t>(((DaysOf(*this) + 4) % 7 + 7) % 7); }

int32_t DateTime::DayOfYear() const { return static_cast<int32_t>(DaysOf(*this) - DaysFromCivil(year, 1, 1) + 1); }

int64_t TimeUtils::GetTimeStamp() {
    if (auto* engine = engine::Engine::Current()) return engine->UtcNowMs();
    return engine::SystemClock::Instance().UtcNowMs();
}

DateTime TimeUtils::ToDateTime(int64_t d) {
    // Flooring keeps the millisecond field within 0..999 before 1970 too: -1 becomes second -1 and
    // millisecond 999.
    const int64_t seconds = FloorDiv(d, MS_PER_SECOND);
    const time_t t = static_cast<time_t>(seconds);
    std::tm tm{};
    // If the local conversion fails, the fields are filled in as UTC instead.
    if (!localtime_r(&t, &tm)) gmtime_r(&t, &tm);
    DateTime result;
    result.year = tm.tm_year + 1900;
    result.month = tm.tm_mon + 1;
    result.day = tm.tm_mday;
    result.hour = tm.tm_hour;
    result.minute = tm.tm_min;
    result.second = tm.tm_sec;
    result.millisecond = static_cast<int32_t>(d - seconds * MS_PER_SECOND);
    return result;
}

int64_t TimeUtils::ToTimeStamp(const DateTime& time) {
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    tm.tm_isdst = -1;  // the offset in force at that local time
    const time_t seconds = mktime(&tm);
    // std::tm has no field below a second, so the milliseconds are added after the conversion.
    return static_cast<int64_t>(seconds) * MS_PER_SECOND + time.millisecond;
}

int64_t TimeUtils::GetDayStartTime(int64_t time) { return LocalTimeOf(LocalDay(time), 0); }
// Steps the calendar day instead of adding 24 hours, because a day with a daylight-saving change
// lasts 23 or 25 hours in many zones.
int64_t TimeUtils::GetNextDayTime(int64_t time) { return LocalTimeOf(LocalDay(time) + 1, 0); }
int64_t TimeUtils::GetNextWeekTime(int64_t time) { return LocalTimeOf(NextMonday(LocalDay(time)), 0); }
int64_t TimeUtils::GetNextMonthTime(int64_t time) { return LocalTimeOf(FirstOfNextMonth(LocalDay(time)), 0); }
bool TimeUtils::IsSameDay(int64_t t1, int64_t t2) { return LocalDay(t1) == LocalDay(t2); }

// At 03:00 on 10 May the game day is still 9 May, so the result is 04:00 on 9 May.
int64_t TimeUtils::GetDayStartTimeWithDelta(int64_t time) { return LocalTimeOf(GameDay(time), deltaTime); }
int64_t TimeUtils::GetNextDayTimeWithDelta(int64_t time) { return LocalTimeOf(GameDay(time) + 1, deltaTime); }
int64_t TimeUtils::GetNextWeekTimeWithDelta(int64_t time) { return LocalTimeOf(NextMonday(GameDay(time)), deltaTime); }
// At 02:00 on 1 June the game day is 31 May, so the next month starts at 04:00 that same morning.
int64_t TimeUtils::GetNextMonthTimeWithDelta(int64_t time) {
    return LocalTimeOf(FirstOfNextMonth(GameDay(time)), deltaTime);
}
bool TimeUtils::IsSameDayWithDelta(int64_t t1, int64_t t2) { return GameDay(t1) == GameDay(t2); }

int64_t TimeUtils::GetTime(std::string_view time, std::string_view format) {
    // Fields that the format does not mention keep the defaults of DateTime, midnight on
    // 1970-01-01.
    DateTime result;
    size_t at = 0;
    auto fail = [&]() -> std::invalid_argument {
        return std::invalid_argument(fmt::format("\"{}\" does not match the time format \"{}\"", time, format));
    };
    auto readNumber = [&](size_t width) {
        if (at + width > time.size()) throw fail();
        int32_t value = 0;
        for (size_t i = 0; i < width; ++i) {
            const char c = time[at + i];
            if (c < '0' || c > '9') throw fail();
            value = value * 10 + (c - '0');
        }
        at += width;
        return value;
    };
    struct Field {
        std::string_view token;
        int32_t DateTime::*field;
    };
    // clang-format off
    static constexpr Field fields[] = {{"yyyy", &DateTime::year},   {"fff", &DateTime::millisecond},
                                       {"MM", &DateTime::month},    {"dd", &DateTime::day},
                                       {"HH", &DateTime::hour},     {"mm", &DateTime::minute},
                                       {"ss", &DateTime::second}};
    // clang-format on
    for (size_t f = 0; f < format.size();) {
        bool matched = false;
        for (const auto& field : fields) {
            // Matching is case-sensitive, which separates MM from mm. Near the end of the format
            // substr returns a shorter piece, which simply does not match.
            if (format.substr(f, field.token.size()) == field.token) {
                result.*field.field = readNumber(field.token.size());
                f += field.token.size();
                matched = true;
                break;
            }
        }
        if (matched) continue;
        // A format character outside the tokens must appear unchanged in the text; f and at
        // advance together.
        if (at >= time.size() || time[at] != format[f]) throw fail();
        ++at;
        ++f;
    }
    if (at != time.size()) throw fail();
    // ToTimeStamp would carry 31 April over to 1 May, so the ranges are checked first. The month
    // test must precede DaysInMonth. Only digits are read, so no field can be negative.
    if (result.month < 1 || result.month > 12 || result.day < 1 || result.day > DaysInMonth(result.year, result.month) ||
        result.hour > 23 || result.minute > 59 || result.second > 59)
        throw fail();
    return ToTimeStamp(result);
}

std::string TimeUtils::GetShowDifTime(int64_t difTime) {
    if (difTime < 0) difTime = 0;
    const int64_t days = difTime / MS_PER_DAY;
    const int64_t rest = difTime % MS_PER_DAY;
    const int64_t hours = rest / MS_PER_HOUR;
    if (days < 1) {
        const int64_t minutes = rest / 60000 % 60;
        const int64_t seconds = rest / MS_PER_SECOND % 60;
        return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    }
    // 90000000 ms is one day and one hour and shows both texts; from ten days on the hours are
    // dropped.
    if (days > 9 || hours < 1) return TextUtils::GetText(TEXT_DAYS, days);
    return TextUtils::GetText(TEXT_DAYS, days) + TextUtils::GetText(TEXT_HOURS, hours);
}

// The action and token are taken by value, so the coroutine holds its own copies while it waits.
engine::Task<void> TimeUtils::CallAfterAsync(int64_t time, std::function<void()> action, engine::CancelToken token) {
    co_await engine::Delay(time, token);
    if (action) action();
}

void TimeUtils::CallAfter(int64_t time, std::function<void()> action, engine::CancelToken token) {
    CallAfterAsync(time, std::move(action), std::move(token)).Forget();
}

}  // namespace game
