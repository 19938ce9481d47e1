/*
 * Converts between dates and fixed-width ISO 8601 text in UTC. Formatting splits the date into a
 * calendar day and a time of day; parsing checks length and separators first, then the digits,
 * then the calendar and clock ranges, and only then adds up the parts.
 */
#include "platform/IsoDate.h"

#include <cstdio>

namespace platform {
namespace {

using namespace std::chrono;

struct Parts {
    year_month_day day;
    hh_mm_ss<milliseconds> time;
};

Parts split(Date date) {
    // floor rounds toward the earlier day, which keeps the time of day from going negative before
    // 1970: one millisecond before the epoch is 1969-12-31 at 23:59:59.999.
    const auto day = floor<days>(date);
    return {year_month_day(day), hh_mm_ss<milliseconds>(date - day)};
}

std::string format(Date date, bool withMilliseconds) {
    const Parts parts = split(date);
    char text[40];
    const int year = static_cast<int>(parts.day.year());
    const unsigned month = static_cast<unsigned>(parts.day.month());
    const unsigned day = static_cast<unsigned>(parts.day.day());
    const auto hours = parts.time.hours().count();
    const auto minutes = parts.time.minutes().count();
    const auto seconds = parts.time.seconds().count();
    if (withMilliseconds) {
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", year, month, day,
                      static_cast<long>(hours), static_cast<long>(minutes), static_cast<long>(seconds),
                      static_cast<long>(parts.time.subseconds().count()));
    } else {
        // Milliseconds are dropped, not rounded: 12:00:00.999 is written as 12:00:00.
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", year, month, day,
                      static_cast<long>(hours), static_cast<long>(minutes), static_cast<long>(seconds));
    }
    return text;
}

// Reads `count` decimal digits at `position`.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t count) {
    int value = 0;
    // There is no bounds check here; the caller must have made sure that the text reaches position
    // + count. Signs and spaces are refused, and "07" gives 7.
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string formatIsoDate(Date date) {
    return format(date, true);
}

std::string formatIsoDateSeconds(Date date) {
    return format(date, false);
}

std::optional<Date> parseIsoDate(std::string_view text, IsoDatePrecision precision) {
    // 0123456789012345678901234
    // YYYY-MM-DDTHH:MM:SS.mmmZ
    const bool withMilliseconds = precision == IsoDatePrecision::Milliseconds;
    const std::size_t length = withMilliseconds ? 24 : 20;
    // The length is compared first, and the short-circuit keeps the indexing after it within the
    // text.
    if (text.size() != length || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text.back() != 'Z' || (withMilliseconds && text[19] != '.')) {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    // The seconds form has no such digits; 0 rather than an empty value lets it pass the check
    // below.
    const auto millisecond = withMilliseconds ? digits(text, 20, 3) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second || !millisecond) return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    // ok() knows month lengths and leap years: 2023-02-29 is refused, 2024-02-29 accepted. Hour 24
    // and a leap second 60 are refused too.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return Date(sys_days(date)) + hours(*hour) + minutes(*minute) + seconds(*second) + milliseconds(*millisecond);
}

}  // namespace platform
