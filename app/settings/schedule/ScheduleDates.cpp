/*
 * Works out the next date of a schedule from the current time, a period code and a local time of
 * day. The functions add a period in elapsed seconds, split the outcome into local calendar parts
 * and put the wanted hour and minute back through fromLocalComponents, which deals with
 * daylight-saving changes. An unusable time of day or a failed conversion gives an empty optional.
 * Nothing is stored here; the current date is passed in where it matters.
 */
#include "schedule/ScheduleDates.h"

#include <array>
#include <ctime>

namespace app::settings::schedule {
namespace {

using namespace std::chrono_literals;

// Elapsed time, not a calendar day. Across a daylight-saving change the sum is an hour off on the
// clock, which setting the time of day afterwards corrects.
constexpr std::chrono::seconds kOneDay = 86400s;

// The local calendar's components of `date`; the time zone is read afresh, so
// a changed TZ or /etc/localtime applies.
std::optional<std::tm> localComponents(Date date) {
    ::tzset();
    // Floors rather than truncates, so half a second before 1970 becomes -1 and not 0.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count();
    std::tm components{};
    if (::localtime_r(&seconds, &components) == nullptr) return std::nullopt;
    return components;
}

std::optional<Date> fromTimeT(std::time_t seconds) {
    // mktime reports failure as -1, so the one real instant with that value, a second before 1970,
    // counts as no date too.
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return Date(std::chrono::seconds(seconds));
}

// mktime shifts a time that does not exist instead of refusing it. Converting back and comparing
// shows the shift: 02:30 inside a gap returns as another hour.
bool sameLocalMinute(std::time_t seconds, const std::tm& wanted) {
    std::tm found{};
    if (::localtime_r(&seconds, &found) == nullptr) return false;
    return found.tm_year == wanted.tm_year && found.tm_mon == wanted.tm_mon && found.tm_mday == wanted.tm_mday &&
           found.tm_hour == wanted.tm_hour && found.tm_min == wanted.tm_min && found.tm_sec == 0;
}

// The date of local components whose day may be out of range (day 0 is the
// last day of the month before), at H:M:00. Of two instants with these
// components the earlier is taken; inside a gap, the time moves on by the gap.
std::optional<Date> fromLocalComponents(std::tm components, std::int32_t hour, std::int32_t minute) {
    // Without this check mktime would roll 24:00 over into the next day.
    if (!isTimeOfDay(hour, minute)) return std::nullopt;
    ::tzset();
    components.tm_hour = 0;
    components.tm_min = 0;
    components.tm_sec = 0;
    components.tm_isdst = -1;
    // Normalise the day first, at noon (never inside a daylight-saving change).
    std::tm day = components;
    day.tm_hour = 12;
    // Rewrites the fields in place: day 0 of March becomes the last day of February, and the copy
    // below starts from that.
    if (::mktime(&day) == static_cast<std::time_t>(-1)) return std::nullopt;
    std::tm wanted = day;
    wanted.tm_hour = hour;
    wanted.tm_min = minute;
    wanted.tm_sec = 0;

    std::optional<std::time_t> earliest;
    // When the clocks go back, 01:30 may occur twice and both flags can give a match; the earlier
    // is kept. A flag that shifts the time fails the comparison.
    for (const int isDaylightSaving : std::array{0, 1}) {
        std::tm attempt = wanted;
        attempt.tm_isdst = isDaylightSaving;
        const std::time_t seconds = ::mktime(&attempt);
        if (seconds == static_cast<std::time_t>(-1) || !sameLocalMinute(seconds, wanted)) continue;
        if (!earliest || seconds < *earliest) earliest = seconds;
    }
    if (earliest) return fromTimeT(*earliest);
    // A time the day skips: the offset before the gap carries it past the gap.
    std::tm before = day;
    before.tm_hour = 0;
    before.tm_isdst = -1;
    const std::time_t midnight = ::mktime(&before);
    if (midnight == static_cast<std::time_t>(-1)) return std::nullopt;
    std::tm atMidnight{};
    if (::localtime_r(&midnight, &atMidnight) == nullptr) return std::nullopt;
    const long offsetBefore = atMidnight.tm_gmtoff;
    // Reads the wanted time as if it were UTC; taking off the offset gives the instant. With a gap
    // from 02:00 to 03:00 and an offset of 3600 before it, 02:30 becomes 01:30 UTC, which the
    // clock shows as 03:30.
    const std::time_t utcOfWanted = ::timegm(&wanted);
    if (utcOfWanted == static_cast<std::time_t>(-1)) return std::nullopt;
    return fromTimeT(utcOfWanted - offsetBefore);
}

}  // namespace

// Codes 4 to 6 are counted in blocks of 30 days, not in calendar months.
std::optional<std::chrono::seconds> periodInterval(std::int32_t code) {
    switch (code) {
    case 1: return kOneDay;
    case 2: return 7 * kOneDay;
    case 3: return 14 * kOneDay;
    case 4: return 30 * kOneDay;
    case 5: return 60 * kOneDay;
    case 6: return 120 * kOneDay;
    default: return std::nullopt;
    }
}

std::chrono::seconds periodIntervalOrZero(std::int32_t code) {
    return periodInterval(code).value_or(0s);
}

std::chrono::seconds periodIntervalOrOneDay(std::int32_t code) {
    return periodInterval(code).value_or(kOneDay);
}

bool isTimeOfDay(std::int32_t hour, std::int32_t minute) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

std::optional<Date> atTimeOfDay(Date date, std::int32_t hour, std::int32_t minute) {
    const auto components = localComponents(date);
    if (!components) return std::nullopt;
    return fromLocalComponents(*components, hour, minute);
}

Date toTheMinute(Date date) {
    const auto components = localComponents(date);
    const auto whole = std::chrono::floor<std::chrono::seconds>(date);
    if (!components) return std::chrono::floor<std::chrono::minutes>(whole);
    // Drops the fraction and then the local seconds: 10:15:42.7 becomes 10:15:00.
    return whole - std::chrono::seconds(components->tm_sec);
}

Date noDate() {
    std::tm components{};
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean 12 December 2212.
    components.tm_year = 2212 - 1900;
    components.tm_mon = 11;
    components.tm_mday = 12;
    if (const auto date = fromLocalComponents(components, 0, 0)) return *date;
    // Only without a usable time zone: the same day in UTC.
    return std::chrono::sys_days(std::chrono::year(2212) / 12 / 12);
}

std::optional<Date> intervalAheadAt(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute) {
    // An unknown code adds nothing, so the answer is today at that time, which may already have
    // passed.
    return atTimeOfDay(now + periodIntervalOrZero(code), hour, minute);
}

std::optional<Date> nextDailyDate(Date now, std::int32_t hour, std::int32_t minute, Date current) {
    const auto today = atTimeOfDay(now, hour, minute);
    if (!today) return std::nullopt;
    if (*today > now) return today;
    // At 10:00, a choice of 11:00 gives today and 09:00 gives tomorrow; exactly 10:00 keeps the
    // current date. Equality needs a `now` without seconds, since today's time has none.
    if (*today == now) return current;
    return atTimeOfDay(now + kOneDay, hour, minute);
}

std::optional<Date> nextDateAfterPeriodChange(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute,
                                              Date current) {
    if (code == kDaily) return nextDailyDate(now, hour, minute, current);
    return intervalAheadAt(now, code, hour, minute);
}

std::optional<Date> nextDateAfterTimeChange(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute,
                                            Date current) {
    if (code == kDaily) return nextDailyDate(now, hour, minute, current);
    // Keeps the day already planned and changes the time alone, so choosing another hour does not
    // restart the period.
    return atTimeOfDay(current, hour, minute);
}

std::optional<Date> firstDateAfterSwitchOn(Date now, std::int32_t code, std::int32_t hour, std::int32_t minute) {
    if (!isTimeOfDay(hour, minute)) return std::nullopt;
    auto components = localComponents(now + periodIntervalOrZero(code));
    if (!components) return std::nullopt;
    // Steps back a day when the wanted time lies later in the day than the full interval reaches.
    // On Monday at 10:00 with code 2, 15:00 gives Sunday, while 09:00 gives the next Monday.
    if (components->tm_hour < hour || (components->tm_hour == hour && components->tm_min < minute)) {
        // On the first of a month this makes day 0, which fromLocalComponents turns into the last
        // day of the month before.
        components->tm_mday -= 1;
    }
    return fromLocalComponents(*components, hour, minute);
}

}  // namespace app::settings::schedule
