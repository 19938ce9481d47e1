#pragma once

#include "platform/plist/SharedSuite.h"

// Every name the programs agree on: the notifications between them, their
// user-info keys, the preference-file keys the helpers use, and the programs.
namespace helpers {

namespace messages {
inline constexpr const char* kRescheduleCalibration = "ORBEL_RESCHEDULE_CALIBRATION_MSG";
inline constexpr const char* kRescheduleAutoCalibration = "ORBEL_RESCHEDULE_AUTO_CALIBRATION_MSG";
inline constexpr const char* kKillSchedulerService = "ORBEL_KILL_SCHEDULER_SERVICE";
inline constexpr const char* kLoginScheduleNotify = "LOGIN_SCHEDULE_NOTIFY_PELL";
inline constexpr const char* kLaunchCalibrationWindow = "ORBEL_LAUNCH_CALIBRATION_WINDOW_MSG";
inline constexpr const char* kMaximizeMainWindow = "ORBEL_MAXIMIZE_PELL_WINDOW_MSG";
inline constexpr const char* kLastShownReminderDateTime = "LAST_SHOWN_REMINDER_DATE_TIME_NOTIFICATION";
inline constexpr const char* kCalibrationValidationInProgress = "CALIBRATION_VALIDATION_INPROGRESS";
inline constexpr const char* kWakelingTermination = "KestCalibrationHelperterminationNotification";
inline constexpr const char* kTerminateHelper = "TERMINATEHELPER";

// The object the main program posts its termination messages with.
inline constexpr const char* kMainProgramObject = "org.lumivane.Lumivane";
}  // namespace messages

// User-info keys.
namespace message_keys {
inline constexpr const char* kDate = "DATE";
inline constexpr const char* kScheduleTimeHour = "SCHEDULE_TIME_HOUR";
inline constexpr const char* kScheduleTimeMinute = "SCHEDULE_TIME_MIN";
inline constexpr const char* kScheduleType = "SCHEDULE_TYPE";
inline constexpr const char* kLastShownReminderDateTime = "LAST_SHOWN_REMINDER_DATE_TIME_KEY";
}  // namespace message_keys

// Keys of "GlobalPreferences.plist" that the helpers read or write directly.
namespace preference_keys {
inline constexpr const char* kSchedulerEnabled = "SchedulerEnableFlag";
inline constexpr const char* kCalibrationTime = "CalibrationTime";
inline constexpr const char* kCalibrationPeriod = "CalibrationPeriod";
inline constexpr const char* kCalibrationHours = "CalibrationHours";
inline constexpr const char* kCalibrationMinutes = "CalibrationMins";
inline constexpr const char* kLastShownReminderDateTime = "LAST_SHOWN_REMINDER_DATE_TIME";
inline constexpr const char* kReservationEnabled = "ReservationEnableState";
inline constexpr const char* kAutoSchedulerNextDate = "AutoSchedulerNextScheduledDate";
inline constexpr const char* kAutoSchedulerPeriod = "AutoSchedulerCalibrationPeriod";
inline constexpr const char* kAutoSchedulerHours = "AutoSchedulerHours";
inline constexpr const char* kAutoSchedulerMinutes = "AutoSchedulerMins";
inline constexpr const char* kCalibrationErrorCode = "CalibrationCompletedWithErrorCode";
inline constexpr const char* kMainProgramExited = "PellExitedState";
inline constexpr const char* kShouldNotifyMainProgram = "ShouldNotifyPellApp";
inline constexpr const char* kAutoStartEnabled = "AutoStartEnableFlag";
inline constexpr const char* kSystemFileDeleted = "IsSystemFileDeleted";
}  // namespace preference_keys

// The shared user-defaults suite of the main program and the reminder.
namespace shared_suite = platform::plist::shared_suite;

// Executable names; each lies in the same folder as the others.
namespace programs {
inline constexpr const char* kLumivane = "Lumivane";
inline constexpr const char* kTidewatch = "Tidewatch";
inline constexpr const char* kNudgelet = "Nudgelet";
inline constexpr const char* kWakeling = "Wakeling";
inline constexpr const char* kSweepcraft = "Sweepcraft";
inline constexpr const char* kTagsetter = "Tagsetter";
}  // namespace programs

}  // namespace helpers
