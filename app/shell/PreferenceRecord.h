#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Value.h"

namespace app::shell {

// A date the record may lack (a file without the key).
using PreferenceDate = std::optional<platform::Date>;
// A mutable dictionary shared between the store and the copies it hands out.
using SharedDictionary = std::shared_ptr<platform::UserInfo>;

// A calibration reminder or an automatic-calibration reservation.
struct scheduleTimeInformation {
    std::int32_t eScheduleDurationType = 0;  // 1 to 6: every 1, 7, 14, 30, 60 or 120 days
    std::int32_t ePostponeScheduleDurationType = 0;
    std::int32_t iScheduleTimeInDays = 0;
    std::int32_t iScheduleTimeInWeeks = 0;
    std::int32_t iScheduleTimeInMonths = 0;
    std::int32_t iScheduleHour = 0;  // 0 to 23
    std::int32_t iScheduleMin = 0;
    std::int32_t eScheduleDayOfWeek = 0;
    std::int32_t iScheduleWeekOfMonth = 0;
    std::int32_t iScheduleDayOfMonth = 0;
    double dLastReminderShownDateTime = 0.0;  // milliseconds since 1 January 1970
};

// The user's preferences and the state shared with the helper programs.
// Copying it copies the plain fields and shares the three dictionaries.
struct preferenceSettingInformation {
    std::int32_t eICCProfileVersion = 0;
    std::int32_t eICCProfileFormat = 0;  // 1 matrix-based, 0 table-based
    std::int32_t eValidationMethod = 0;  // 1 basic (45 patches), 2 the 141-patch method
    scheduleTimeInformation scheduleTimeInfo;
    bool bIsSchedularOn = false;
    bool bIsToolTipOn = false;
    PreferenceDate eScheduleDate;
    PreferenceDate ePostponeScheduleDate;
    // Change marks of the settings; the store never sets them.
    bool bIsSchedularOnUpdated = false;
    bool bIsToolTipOnUpdated = false;
    bool bIsICCProfileVersionUpdated = false;
    bool bIsICCProfileFormatUpdated = false;
    bool bIsValidationMethodUpdated = false;
    bool bIsScheduleDateUpdated = false;
    bool bIsScheduleDurationTypeUpdated = false;
    bool bIsScheduleTimeUpdated = false;
    bool bIsPostponeScheduleDurationTypeUpdated = false;
    bool bisPostponeScheduleTimeUpdated = false;
    bool isAutoUpdateON = false;
    bool isAutoStartON = false;
    bool bIsExtendedPeakBrightness = false;
    bool bIsGamutHDRCalibrationEnable = false;
    bool bShowTargetBrighntessHDRCalibration = false;
    bool bIsSchedulerReservationOn = false;
    PreferenceDate eAutoSchedulerNextScheduledDate;
    scheduleTimeInformation autoSchedulerTimeInfo;
    SharedDictionary calibrationData;
    SharedDictionary previouslySavedCalibrationData;
    SharedDictionary calibrationResultData;
    std::int32_t calibrationErrorCode = 0;
    bool bDoesCalibrationSavedDataExist = false;
    bool isPellMaximizedBeforeAutoCalibration = false;
    bool isPellMinimizedBeforeAutoCalibration = false;
    bool isPellExitedBeforeAutoCalibration = false;
    bool shouldNotifyPellApp = false;
    bool isSystemFileDeleted = false;
    bool isAutoCalibrationStarted = false;
    bool isRelaunched = false;
};

}  // namespace app::shell
