#pragma once

// The notifications between the outside test program and the program, the
// key of the error text and the error texts the program sends.
namespace app::autotest {

inline constexpr const char* kCalibrationCommand = "AUTO_RUN_CALIBRATION_COMMAND_NOTIFICATION";
inline constexpr const char* kValidationCommand = "AUTO_RUN_VALIDATION_COMMAND_NOTIFICATION";
inline constexpr const char* kCancelCommand = "AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION";
inline constexpr const char* kCompleteReply = "AUTO_RUN_COMPLETE_NOTIFICATION";
inline constexpr const char* kErrorReply = "AUTO_RUN_ERROR_NOTIFICATION";
inline constexpr const char* kErrorMessageKey = "AUTO_RUN_DATA_KEY_ERROR_MESSAGE";

namespace errors {
inline constexpr const char* kRequestInProgress = "Previous auto test app request in progress";
inline constexpr const char* kRunInProgress = "Calibration already in progress";
inline constexpr const char* kNoUserInfo = "NIL auto test app data received";
inline constexpr const char* kInvalidData = "Invalid auto test app data received";
inline constexpr const char* kNoSensorInformation = "Failed to parse requested sensor information";
inline constexpr const char* kCalibratorNotConnected = "Requested calibrator is not connected";
inline constexpr const char* kCalibratorNotActive = "Failed to set requested calibrator as active";
// A command the bus handed over without telling whose process sent it.
inline constexpr const char* kSenderLeft =
    "Auto test app request refused: its sender left the bus before it could be identified";
inline constexpr const char* kSenderUnknown = "Auto test app request refused: its sender could not be identified";
inline constexpr const char* kSenderOfOtherUser = "Auto test app request refused: its sender is a program of another user";
}  // namespace errors

// The window pictures of the result screens: these names followed by the request's tabNumber.
inline constexpr const char* kCalibrationCapturePrefix = "CalibrationResult_";
inline constexpr const char* kValidationCapturePrefix = "ValidationResult_";

}  // namespace app::autotest
