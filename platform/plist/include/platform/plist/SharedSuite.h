#pragma once

// The user-defaults domain the main program shares with the reminder helper.
namespace platform::plist::shared_suite {

inline constexpr const char* kDomain = "com.Dovan.Pell.SharedDataBase";

// YES while a calibration or validation runs: the reminder then quits instead of reminding.
inline constexpr const char* kCalibrationValidationInProgress = "IS_CALIBRATION_VALIDATION_IN_PROGRESS";

}  // namespace platform::plist::shared_suite
