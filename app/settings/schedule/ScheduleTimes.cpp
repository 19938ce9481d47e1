/*
 * Converts between a stored 24-hour time and the 12-hour texts of the time list. A stored time is
 * formatted by timeEntryText and the result is looked up among the 48 prepared texts to find its
 * place; timeOfEntry goes the other way and parses a chosen text. Both directions share the same
 * two prefixes, so a change to the text form must be made in the formatter and the parser
 * together.
 */
#include "schedule/ScheduleTimes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "schedule/ScheduleDates.h"

namespace app::settings::schedule {
namespace {

constexpr std::string_view kMorning = "A.M ";
constexpr std::string_view kAfternoon = "P.M ";

// Both numbers are padded to two digits, so hour 1 and minute 30 give "01:30"; the 32 bytes hold
// even two full-length negative values.
std::string entryText(std::string_view prefix, std::int32_t shownHour, std::int32_t minute) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d:%02d", static_cast<int>(shownHour), static_cast<int>(minute));
    return std::string(prefix) + digits;
}

// Two decimal digits; nothing for anything else.
std::optional<std::int32_t> twoDigits(std::string_view text) {
    // The length is checked first because from_chars would also accept "7" or "007".
    if (text.size() != 2) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that is no digit, so "1x" is caught
    // only by comparing the end.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Built once, on the first call. Each half of the day starts at 12, so the place is hour * 2, plus
// 1 for the half hour: 13:30 is "P.M 01:30" at 27.
const std::array<std::string, kTimeEntryCount>& timeEntryTexts() {
    static const auto texts = [] {
        std::array<std::string, kTimeEntryCount> made;
        std::size_t next = 0;
        for (const std::string_view prefix : {kMorning, kAfternoon}) {
            for (std::int32_t shownHour : {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
                made[next++] = entryText(prefix, shownHour, 0);
                made[next++] = entryText(prefix, shownHour, 30);
            }
        }
        return made;
    }();
    return texts;
}

std::string timeEntryText(std::int32_t hour, std::int32_t minute) {
    // Hour 0 has to be taken before the test for hours below 12, which would show it as "A.M 00".
    if (hour == 0) return entryText(kMorning, 12, minute);
    if (hour > 12) return entryText(kAfternoon, hour - 12, minute);
    if (hour < 12) return entryText(kMorning, hour, minute);
    return entryText(kAfternoon, 12, minute);
}

// Compares whole texts, so the minute must fit an entry too: 9:15 becomes "A.M 09:15" and finds
// nothing.
std::optional<std::size_t> timeEntryIndex(std::int32_t hour, std::int32_t minute) {
    const auto& texts = timeEntryTexts();
    const auto found = std::find(texts.begin(), texts.end(), timeEntryText(hour, minute));
    if (found == texts.end()) return std::nullopt;
    return static_cast<std::size_t>(found - texts.begin());
}

std::optional<TimeOfDay> timeOfEntry(std::string_view text) {
    const bool morning = text.find("A.M") != std::string_view::npos;
    const std::string_view prefix = morning ? kMorning : kAfternoon;
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto shownHour = twoDigits(text.substr(0, colon));
    const auto minute = twoDigits(text.substr(colon + 1));
    // Shown hours run from 1 to 12, so "A.M 00:30" is refused although hour 0 exists in storage.
    if (!shownHour || !minute || *shownHour < 1 || *shownHour > 12) return std::nullopt;
    TimeOfDay time;
    time.minute = *minute;
    if (morning) {
        time.hour = *shownHour == 12 ? 0 : *shownHour;
    } else {
        time.hour = *shownHour == 12 ? 12 : *shownHour + 12;
    }
    // twoDigits lets minutes of 60 to 99 through; this check decides on them.
    if (!isTimeOfDay(time.hour, time.minute)) return std::nullopt;
    return time;
}

}  // namespace app::settings::schedule
