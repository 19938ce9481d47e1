/*
 * Ties the keys of the preference file to the fields of the record, so that loading, defaulting
 * and saving can walk one table instead of naming fields one by one. A row carries an accessor
 * that picks its field out of a given record, the fallback for a new file and, for two dates, the
 * switch consulted when they are written. The accessor's return type also tells the reader which
 * kind of stored value to accept. The table holds no record itself.
 */
#include "PreferenceKeys.h"

namespace app::shell::preference_keys {
namespace {

// A lambda without captures converts to a plain function pointer, and its return type selects the
// alternative of Field. `type` must therefore be the field's own type, or the row does not
// compile.
#define LV_FIELD(type, path) [](Record& record) -> type& { return record.path; }

// The fallback has to suit the field's kind: for booleans, integers and dates setDefault takes it
// out with std::get, which throws on a mismatch at run time, not at compile time.
const Row kRows[] = {
    {"AutoStartEnableFlag", LV_FIELD(bool, isAutoStartON), true},
    {"AutoUpdateEnableFlag", LV_FIELD(bool, isAutoUpdateON), true},
    {"ToolTipEnableFlag", LV_FIELD(bool, bIsToolTipOn), true},
    {"SchedulerEnableFlag", LV_FIELD(bool, bIsSchedularOn), false},
    {"CalibrationPeriod", LV_FIELD(std::int32_t, scheduleTimeInfo.eScheduleDurationType), std::int32_t{1}},
    {"LAST_SHOWN_REMINDER_DATE_TIME", LV_FIELD(double, scheduleTimeInfo.dLastReminderShownDateTime), KeepValue{}},
    {"CalibrationProfileFormat", LV_FIELD(std::int32_t, eICCProfileFormat), std::int32_t{1}},
    {"CalibrationProfileVersion", LV_FIELD(std::int32_t, eICCProfileVersion), std::int32_t{1}},
    {"ValidationAlgoType", LV_FIELD(std::int32_t, eValidationMethod), std::int32_t{1}},
    {"CalibrationHours", LV_FIELD(std::int32_t, scheduleTimeInfo.iScheduleHour), std::int32_t{15}},
    {"CalibrationMins", LV_FIELD(std::int32_t, scheduleTimeInfo.iScheduleMin), std::int32_t{0}},
    {"CalibrationTime", LV_FIELD(PreferenceDate, eScheduleDate), DateDefault::Now, LV_FIELD(bool, bIsSchedularOn)},
    {"CalibrationPostPoneTime", LV_FIELD(PreferenceDate, ePostponeScheduleDate), DateDefault::Now},
    {"CalibrationPostponePeriod", LV_FIELD(std::int32_t, scheduleTimeInfo.ePostponeScheduleDurationType),
     std::int32_t{0}},
    {"SHOWHIDDENPEAKBRIGHTNESS", LV_FIELD(bool, bIsExtendedPeakBrightness), false},
    {"ENABLEGAMUTHDRCALIBRATION", LV_FIELD(bool, bIsGamutHDRCalibrationEnable), false},
    {"SHOWTARGETBRIGHTNESSHDRCALIBRATION", LV_FIELD(bool, bShowTargetBrighntessHDRCalibration), false},
    {"ReservationEnableState", LV_FIELD(bool, bIsSchedulerReservationOn), true},
    {"AutoSchedulerNextScheduledDate", LV_FIELD(PreferenceDate, eAutoSchedulerNextScheduledDate),
     DateDefault::NoDate, LV_FIELD(bool, bIsSchedulerReservationOn)},
    {"AutoSchedulerCalibrationPeriod", LV_FIELD(std::int32_t, autoSchedulerTimeInfo.eScheduleDurationType),
     std::int32_t{2}},
    {"AutoSchedulerHours", LV_FIELD(std::int32_t, autoSchedulerTimeInfo.iScheduleHour), std::int32_t{21}},
    {"AutoSchedulerMins", LV_FIELD(std::int32_t, autoSchedulerTimeInfo.iScheduleMin), std::int32_t{0}},
    {"CalibrationData", LV_FIELD(SharedDictionary, calibrationData), EmptyDictionary{}},
    {"PreviouslySavedCalibrationData", LV_FIELD(SharedDictionary, previouslySavedCalibrationData), EmptyDictionary{}},
    {"CalibrationResultData", LV_FIELD(SharedDictionary, calibrationResultData), EmptyDictionary{}},
    {"IS_RELAUNCHED", LV_FIELD(bool, isRelaunched), false},
    {"AutoCalibrationStarted", LV_FIELD(bool, isAutoCalibrationStarted), false},
    {"CalibrationCompletedWithErrorCode", LV_FIELD(std::int32_t, calibrationErrorCode), std::int32_t{0}},
    {"PellMaximizedState", LV_FIELD(bool, isPellMaximizedBeforeAutoCalibration), false},
    {"PellMinimizedState", LV_FIELD(bool, isPellMinimizedBeforeAutoCalibration), false},
    {"PellExitedState", LV_FIELD(bool, isPellExitedBeforeAutoCalibration), false},
    {"ShouldNotifyPellApp", LV_FIELD(bool, shouldNotifyPellApp), false},
    {"IsSystemFileDeleted", LV_FIELD(bool, isSystemFileDeleted), false},
};

#undef LV_FIELD

// Stops the build when a row is added or dropped without adjusting the count.
static_assert(std::size(kRows) == 33, "the preference file holds 33 keys");

}  // namespace

// The span views a static array, so it stays valid after the call.
std::span<const Row> rows() {
    return kRows;
}

}  // namespace app::shell::preference_keys
