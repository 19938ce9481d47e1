/*
 * Names the entries of a stored calibration target, so that the code writing the dictionary and
 * the code reading it back agree on each spelling. The strings are the storage format itself: with
 * one changed, a target stored under the old spelling reads as 0 or false for that entry.
 */
#pragma once

// Keys of a stored calibration target ("CalibrationData" and
// "PreviouslySavedCalibrationData" of the preference file).
namespace calibration_data_keys {

inline constexpr const char* kBrightness = "brightness";
inline constexpr const char* kColorTemp = "colorTemp";
inline constexpr const char* kColorSpace = "colorSpace";
inline constexpr const char* kGamma = "gamma";
inline constexpr const char* kColorGamut = "colorGamut";
inline constexpr const char* kCalibrationMode = "calibrationMode";
inline constexpr const char* kCalibratorInfo = "calibratorInfo";
inline constexpr const char* kDrawCIE = "bDrawCIE";
inline constexpr const char* kDrawWhitePoint = "bDrawWhitePoint";
inline constexpr const char* kWhitePointX = "whitePointX";
inline constexpr const char* kWhitePointY = "whitePointY";
inline constexpr const char* kRedX = "RedX1";
inline constexpr const char* kRedY = "RedY1";
inline constexpr const char* kGreenX = "GreenX2";
inline constexpr const char* kGreenY = "GreenY2";
inline constexpr const char* kBlueX = "BlueX3";
inline constexpr const char* kBlueY = "BlueY3";
inline constexpr const char* kPictureMode = "PictureMode";
// Written for calibration mode 3 and read back just for that mode; the five HDR keys after it go
// the same way with mode 4.
inline constexpr const char* k3DLUTMode = "E_3DLUTMode";
inline constexpr const char* kInputHDROption = "INPUT_HDR_OPTION_KEY";
inline constexpr const char* kPeakBrightness = "PEAK_BRIGHTNESS_KEY";
inline constexpr const char* kSystemGamma = "SYSTEM_GAMMA_KEY";
inline constexpr const char* kKneePointCount = "NO_KNEE_POINTS_KEY";
inline constexpr const char* kKneePoints = "KNEE_POINTS_LIST_KEY";
// Both coordinates are written as 0 when the manual white point is off, so the reader takes a
// non-zero one as the switch itself.
inline constexpr const char* kManualWhitePointX = "dManualWhitepointX";
inline constexpr const char* kManualWhitePointY = "dManualWhitepointY";
inline constexpr const char* kWhiteContrastRatio = "dWhiteContrastRatio";

}  // namespace calibration_data_keys
