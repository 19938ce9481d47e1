#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The time list of the schedule screens: 48 entries at every full and half
// hour, "A.M 12:00", "A.M 12:30", "A.M 01:00" … "P.M 11:30", with the literal
// prefixes "A.M " and "P.M " (never localised).
namespace app::settings::schedule {

inline constexpr std::size_t kTimeEntryCount = 48;

struct TimeOfDay {
    std::int32_t hour = 0;  // 0 to 23
    std::int32_t minute = 0;

    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// The 48 entry texts in list order.
const std::array<std::string, kTimeEntryCount>& timeEntryTexts();

// The text that stands for a stored hour and minute: hour 0 is "A.M 12",
// 1 to 11 "A.M hh", 12 "P.M 12", above 12 "P.M (hour - 12)". A time without
// an entry (a minute other than 0 or 30, an hour above 23) still gets a text,
// which matches no entry.
std::string timeEntryText(std::int32_t hour, std::int32_t minute);

// The place (0 to 47) of the entry for a stored hour and minute; nothing when
// no entry has that text.
std::optional<std::size_t> timeEntryIndex(std::int32_t hour, std::int32_t minute);

// The hour and minute a chosen entry stands for: a text with "A.M" reads
// "A.M hh:mm" with 12 as hour 0, any other reads "P.M hh:mm" with 12 staying
// 12 and other hours increased by 12. Nothing for a text of another form or a
// result that is no time of day.
std::optional<TimeOfDay> timeOfEntry(std::string_view text);

}  // namespace app::settings::schedule
