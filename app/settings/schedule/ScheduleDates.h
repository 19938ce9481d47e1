#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/Value.h"

// The calendar rules of reminders and reserved calibrations, shared by the
// main program's screens and the scheduler. Dates are computed in the
// Gregorian calendar of the system's time zone (TZ, else /etc/localtime);
// a schedule time has second 0.
namespace app::settings::schedule {

using platform::Date;

// Period codes 1 to 6: every 1, 7, 14, 30, 60 or 120 days.
inline constexpr std::int32_t kDaily = 1;

// The interval of a period code; nothing for a code outside 1 to 6.
std::optional<std::chrono::seconds> periodInterval(std::int32_t code);
// The main program's screens: a code outside 1 to 6 has the interval 0.
std::chrono::seconds periodIntervalOrZero(std::int32_t code);
// The scheduler: a code outside 1 to 6 has the interval of one day.
std::chrono::seconds periodIntervalOrOneDay(std::int32_t code);

bool isTimeOfDay(std::int32_t hour, std::int32_t minute);

// "D at H:M": the day of `date` with the hour H, the minute M and second 0.
// A time that the day skips (a daylight-saving gap) moves on by the gap; a time
// the day has twice is its first one. Nothing when H:M is no time of day.
std::optional<Date> atTimeOfDay(Date date, std::int32_t hour, std::int32_t minute);

// `date` with its second and sub-second set to 0.
Date toTheMinute(Date date);

// The no-date value: 12 December 2212, 00:00 local time.
Date noDate();

// (now + interval of `code`) at H:M, the interval 0 for a code outside 1 to 6:
// the next reminder after a run, the next date after a change to a non-daily
// period, and the reservation pop-up's fresh working date.
std::optional<Date> intervalAheadAt(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute);

// The daily rule of a period or time change: today at H:M when that is later
// than now, tomorrow (now + 1 day) at H:M when earlier, and `current` when equal.
std::optional<Date> nextDailyDate(Date now, std::int32_t hour, std::int32_t minute, Date current);

// The next date after the period list's choice `code`.
std::optional<Date> nextDateAfterPeriodChange(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute,
                                              Date current);

// The next date after a time change: daily as above; any other period keeps the
// day of `current` (even when that lies in the past).
std::optional<Date> nextDateAfterTimeChange(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute,
                                            Date current);

// The first reminder after reminders are switched on: the latest H:M:00 that is
// not after now + interval of `code`.
std::optional<Date> firstDateAfterSwitchOn(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute);

}  // namespace app::settings::schedule
