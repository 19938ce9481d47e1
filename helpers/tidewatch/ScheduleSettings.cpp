/*
 * Turns the raw preference dictionary into two typed schedules and does the date arithmetic that
 * moves a schedule on. The lookups fall back to no date or 0, so an incomplete file still fills
 * every field. Nothing here keeps state or reads the clock: callers pass in the file read and the
 * current time.
 */
#include "ScheduleSettings.h"

#include <algorithm>
#include <limits>
#include <string>

#include "helpers/ProgramMessages.h"
#include "schedule/ScheduleDates.h"

namespace helpers::tidewatch {
namespace {

namespace schedule = app::settings::schedule;

// The pointer leads into `dictionary`, so it is good only while that dictionary lives and keeps
// the entry.
const platform::Value* find(const platform::UserInfo& dictionary, std::string_view key) {
    const auto found = dictionary.find(std::string(key));
    return found == dictionary.end() ? nullptr : &found->second;
}

std::optional<platform::Date> dateValue(const platform::UserInfo& dictionary, std::string_view key) {
    const platform::Value* value = find(dictionary, key);
    return value ? value->toDate() : std::nullopt;
}

// An integer clamped into 32 bits; 0 when missing or of another kind.
std::int32_t integerValue(const platform::UserInfo& dictionary, std::string_view key) {
    const platform::Value* value = find(dictionary, key);
    if (value == nullptr || !value->isInteger()) return 0;
    // Clamping comes before the narrowing cast: 5,000,000,000 becomes 2,147,483,647 instead of
    // wrapping round.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value->toInteger(), std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::optional<ScheduleLink> scheduleLink(const ScheduleEntry& entry, platform::Date date, platform::Date now,
                                         platform::Date movedFrom) {
    const auto interval = schedule::periodIntervalOrOneDay(entry.period);
    const auto due = schedule::atTimeOfDay(date, entry.hour, entry.minute);
    // The raw stored date is compared with `now`, not `due`. With a one-day interval, a time of
    // 09:30, a date on the 10th and both `now` and `movedFrom` on the 12th at 14:00, `due` is the
    // 10th at 09:30 and `next` the 13th at 09:30.
    const auto next = schedule::atTimeOfDay((date < now ? movedFrom : date) + interval, entry.hour, entry.minute);
    if (!due || !next) return std::nullopt;
    return ScheduleLink{*due, *next};
}

bool takeScheduleSettings(const platform::plist::PropertyListRead& read, ScheduleSettings& settings) {
    if (!read.isRead()) return false;
    namespace keys = preference_keys;
    const auto& dictionary = read.dictionary;
    settings.reminder = {dateValue(dictionary, keys::kCalibrationTime), integerValue(dictionary, keys::kCalibrationPeriod),
                         integerValue(dictionary, keys::kCalibrationHours),
                         integerValue(dictionary, keys::kCalibrationMinutes)};
    settings.reservation = {dateValue(dictionary, keys::kAutoSchedulerNextDate),
                            integerValue(dictionary, keys::kAutoSchedulerPeriod),
                            integerValue(dictionary, keys::kAutoSchedulerHours),
                            integerValue(dictionary, keys::kAutoSchedulerMinutes)};
    return true;
}

double realValue(const platform::plist::PropertyListRead& read, std::string_view key) {
    if (!read.isRead()) return 0;
    const platform::Value* value = find(read.dictionary, key);
    return value != nullptr && value->isNumber() ? value->toReal() : 0;
}

}  // namespace helpers::tidewatch
