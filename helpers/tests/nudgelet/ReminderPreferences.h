#pragma once

namespace helpers_test {

// The preference entry (raw XML) that turns the reminders on.
inline constexpr const char* kRemindersOn = "<key>SchedulerEnableFlag</key><true/>";

}  // namespace helpers_test
