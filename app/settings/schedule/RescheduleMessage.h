#pragma once

#include <cstdint>

#include "platform/Value.h"

// The user info of the two reschedule messages the main program sends the
// scheduler: the reminder's ("ORBEL_RESCHEDULE_CALIBRATION_MSG") and the
// reservation's ("ORBEL_RESCHEDULE_AUTO_CALIBRATION_MSG").
namespace app::settings::schedule {

inline constexpr const char* kRescheduleReminderMessage = "ORBEL_RESCHEDULE_CALIBRATION_MSG";
inline constexpr const char* kRescheduleReservationMessage = "ORBEL_RESCHEDULE_AUTO_CALIBRATION_MSG";

// A schedule as it is stored: the next date, the period code, the hour and the minute.
struct StoredSchedule {
    platform::Date date;
    std::int32_t period = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
};

// "DATE" (a date), "SCHEDULE_TIME_HOUR", "SCHEDULE_TIME_MIN" and
// "SCHEDULE_TYPE" (32-bit integers).
platform::UserInfo rescheduleUserInfo(const StoredSchedule& schedule);

}  // namespace app::settings::schedule
