#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Value.h"
#include "platform/plist/PropertyListFile.h"

namespace helpers::tidewatch {

// One schedule as the preference file holds it.
struct ScheduleEntry {
    std::optional<platform::Date> nextDate;
    std::int32_t period = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
};

// The reminder schedule and the automatic-calibration reservation.
struct ScheduleSettings {
    ScheduleEntry reminder;
    ScheduleEntry reservation;
};

// One link of a schedule's chain: when the stored date is due (its day at the
// schedule's hour and minute), and the date the chain moves on to, (D +
// interval) at that hour and minute, or (`movedFrom` + interval) when D lies
// before `now`. The interval of an unknown period code is one day. Nothing
// when the hour and minute are no time of day.
struct ScheduleLink {
    platform::Date due;
    platform::Date next;
};
std::optional<ScheduleLink> scheduleLink(const ScheduleEntry& entry, platform::Date date, platform::Date now,
                                         platform::Date movedFrom);

// Takes both schedules from a read of the preference file: a missing date gives
// none, a missing number 0. False, with `settings` unchanged, when the file was
// not read (missing, unreadable or locked).
bool takeScheduleSettings(const platform::plist::PropertyListRead& read, ScheduleSettings& settings);

// The real number under `key` (an integer is taken as one); 0 when it is missing or of another kind.
double realValue(const platform::plist::PropertyListRead& read, std::string_view key);

}  // namespace helpers::tidewatch
