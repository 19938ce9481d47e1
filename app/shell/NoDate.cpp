/*
 * Forwards to the schedule settings, so both share one no-date value.
 */
#include "NoDate.h"

#include "settings/schedule/ScheduleDates.h"

namespace app::shell {

platform::Date noDate() { return settings::schedule::noDate(); }

}  // namespace app::shell
