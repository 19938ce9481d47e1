#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Value.h"

// The request and result record of an automated test: what the outside test
// program asks for (read), what the program measured (written) and what it
// carries back unchanged (echoed). Request and complete reply are dictionaries
// keyed by these member names; the property table (AutoTestProperties.h) lists
// them in declaration order with their kinds and roles.
// A text without a value is absent; the knee-point list holds numbers.
class AutoTestCompleteCalibrationData {
public:
    // calibrationStartTime is the time of creation, the knee-point list is
    // empty (room for 10), every number 0, every flag false, every text absent.
    AutoTestCompleteCalibrationData();

    std::optional<std::string> monitorName;
    std::optional<std::string> calibrator;
    std::int32_t tabNumber = 0;
    std::optional<std::string> tab;
    std::optional<std::string> targetPictureMode;
    std::optional<std::string> targetGamut;
    std::int32_t targetBrightness = 0;
    std::int32_t targetBrightnessTolerance = 0;
    std::int32_t targetColorTemperature = 0;
    std::int32_t targetColorTemperatureTolerance = 0;
    std::optional<std::string> targetGamma;
    double targetGammaTolerance = 0.0;
    platform::Date calibrationStartTime{};
    std::int32_t calibrationTime = 0;
    std::int32_t targetTime = 0;
    bool targetTime_OK_NG = false;
    std::int32_t calibrationResultBrightness = 0;
    float calibrationResultBrightnessDeviation = 0.0F;
    bool calibrationResultBrightness_OK_NG = false;
    std::int32_t calibrationResultColorTemperature = 0;
    float calibrationResultColorTemperatureDeviation = 0.0F;
    bool calibrationResultColorTemperature_OK_NG = false;
    float calibrationResultGamma = 0.0F;
    float calibrationResultGammaDeviation = 0.0F;
    bool calibrationResultGamma_OK_NG = false;
    std::int32_t validationBrightness = 0;
    float validationBrightnessDeviation = 0.0F;
    bool validationBrightness_OK_NG = false;
    std::int32_t validationColorTemperature = 0;
    float validationColorTemperatureDeviation = 0.0F;
    bool validationColorTemperature_OK_NG = false;
    float validationGamma = 0.0F;
    float validationGammaDeviation = 0.0F;
    bool validationGamma_OK_NG = false;
    float validationDeltaE = 0.0F;
    float validationDeltaEOfWhitePoint = 0.0F;
    bool validationDeltaE_OK_NG = false;
    bool bIsSimpleVersion = false;
    std::int32_t eProfileType = 0;
    std::int32_t eICCVersionInformation = 0;
    std::int32_t iTargetBrightness = 0;
    std::int32_t iColorTemperature = 0;
    float fGamma = 0.0F;
    bool bIsWindowsOS = false;
    std::int32_t stColorSpaceInformation = 0;
    float fWhitePointX = 0.0F;
    float fWhitePointY = 0.0F;
    std::int32_t eInputProfileGamutName = 0;
    double d_DICOM_Max_Brightness = 0.0;
    double d_DICOM_Min_Brightness = 0.0;
    double d_HDR_Max_Brightness = 0.0;
    double d_HDR_Min_Brightness = 0.0;
    double RedX1 = 0.0;
    double RedY1 = 0.0;
    double GreenX2 = 0.0;
    double GreenY2 = 0.0;
    double BlueX3 = 0.0;
    double BlueY3 = 0.0;
    std::int32_t eColorPatchPosition = 0;
    bool bInternalPatternSupported = false;
    std::int32_t nIs3DLUTCalibrationSupported = 0;
    std::int32_t e3DLUToption = 0;
    bool bSelectPictureModeSupported = false;
    std::int32_t eSelectedPictureMode = 0;
    std::int32_t eTargetRunMode = 0;
    std::int32_t eInputHDROption = 0;
    float fSystemGamma = 0.0F;
    std::int32_t ePeakBrightnessOption = 0;
    platform::Value::Array fKneePointList;
    std::int32_t nNumberofKneePoints = 0;
};
