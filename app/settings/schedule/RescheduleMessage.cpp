/*
 * Packs a stored schedule into a message's user info; the period code travels under
 * "SCHEDULE_TYPE".
 */
#include "schedule/RescheduleMessage.h"

namespace app::settings::schedule {

platform::UserInfo rescheduleUserInfo(const StoredSchedule& schedule) {
    return {{"DATE", schedule.date},
            {"SCHEDULE_TIME_HOUR", schedule.hour},
            {"SCHEDULE_TIME_MIN", schedule.minute},
            {"SCHEDULE_TYPE", schedule.period}};
}

}  // namespace app::settings::schedule
