#pragma once
// The game's calendar as the sandbox's rules count it: a game day runs from 04:00 to 04:00
// local wall-clock time, a game week starts on Monday at 04:00 and a game month on the 1st at
// 04:00, as the client counts them, so that a refresh the sandbox makes is the one whose
// countdown the client shows. Times are UTC milliseconds; the local zone is the process's.

#include <cstdint>

namespace localserver {

namespace GameTime {

inline constexpr int64_t kDayMs = 86'400'000;
inline constexpr int64_t kDayStartMs = 4 * 3'600'000;  // 04:00 local

// The start of the game day, week and month that hold `ms`.
int64_t DayStart(int64_t ms);
int64_t WeekStart(int64_t ms);
int64_t MonthStart(int64_t ms);
// The start of the next game day, week and month after the one that holds `ms`.
int64_t NextDay(int64_t ms);
int64_t NextWeek(int64_t ms);
int64_t NextMonth(int64_t ms);
bool SameDay(int64_t a, int64_t b);

// Periods of the refresh and limit columns of the tables (the store's refresh, the packs' and
// the battle pass's limit types): 1 daily, 2 weekly, 3 monthly; any other never renews.
inline constexpr int32_t kDaily = 1;
inline constexpr int32_t kWeekly = 2;
inline constexpr int32_t kMonthly = 3;
// The start of the period of `kind` that holds `ms`, and of the one after it; 0 for a kind
// that never renews.
int64_t PeriodStart(int32_t kind, int64_t ms);
int64_t NextPeriod(int32_t kind, int64_t ms);
// Whether a count of the period `kind` whose period began at `last` is due a new period at
// `now`: its period has passed, or it holds no start yet (0).
bool Renews(int32_t kind, int64_t now, int64_t last);

}  // namespace GameTime

}  // namespace localserver
