#pragma once

#include <cstdint>

// Records of a run request and of the measurements exchanged around a run.
// Shared by the engine and the main program: field order and widths are binding.

// CIE 1931 x, y of the red, green and blue primaries.
struct ClrSpaceTraiangleCoords {
    double RedX1 = 0.0;
    double RedY1 = 0.0;
    double GreenX2 = 0.0;
    double GreenY2 = 0.0;
    double BlueX3 = 0.0;
    double BlueY3 = 0.0;
};

// Validation method: 2 selects the ISO 12646 list of 141 patches, every other
// value the basic list of 45 patches. Calibration and position checks use 1.
enum T_E_VALIDATION_METHOD : std::int32_t {
    eValidationMethodBasic = 1,
    eValidationMethodISO12646 = 2,
};

// The application's picture modes.
enum _T_E_PICTUREMODE : std::int32_t {
    ePictureModeCalibration = 1,
    ePictureModeREC2020 = 2,
    ePictureModeREC709 = 3,
    ePictureModeP3D65 = 4,
    ePictureModeP3D65PQ = 5,
    ePictureModeBT2100PQ = 6,
    ePictureModeBT2100HLG = 7,
    ePictureModeAdobeRGB = 8,
    ePictureModeSRGB = 9,
    ePictureModeBT2020 = 10,
    ePictureModeBT709 = 11,
    ePictureModeCalibration1 = 12,
    ePictureModeCalibration2 = 13,
};

// The run request of a calibration or validation, copied by value into the engine.
struct AlgorithmInput {
    bool bNoGamutMapping = true;
    std::int32_t iProfileType = 1;
    std::int32_t iProfileVersion = 0;
    std::int32_t iTargetBrightness = 0;        // cd/m^2
    std::int32_t iTargetColorTemp = 0;         // K
    float fTargetGamma = 0.0F;                 // exponent, or curve code 3.0 DICOM, 3.2 HLG, 3.3 sRGB, 3.4 BT.1886
    bool bReserved = false;
    ClrSpaceTraiangleCoords stTargetPrimaries;
    float fWhitePointX = 0.0F;
    float fWhitePointY = 0.0F;
    std::int32_t eTargetColorGamut = 0;        // application gamut 0 to 10
    double dDICOMMaxBrightness = 0.0;
    double dDICOMMinBrightness = 0.0;
    double dHDRMaxBrightness = 0.0;
    double dHDRMinBrightness = 0.0;
    bool bIsManualWhitepointSelected = false;
    double dManualWhitepointX = 0.0;
    double dManualWhitepointY = 0.0;
    std::int32_t iUseContrastRatio = 0;
    double dContrastRatio = 0.0;
    double dTargetBlackBrightness = 0.0;
    std::int32_t eColorPosition = 0;           // 0 to 6, other values mean 0
    bool bIsInternalPatternMonitor = false;
    std::int32_t i3DLUTSupported = 0;
    std::int32_t e3DLUTOption = 0;             // 0 to 4, other values mean 0
    bool bIsPictureModeMonitor = false;
    std::int32_t ePictureMode = ePictureModeCalibration;
    std::int32_t iReserved = 0;
    std::int32_t eHDROption = 0;               // 0 SDR, 1/3 PQ, 2/4 HLG
    float fSystemGamma = 0.0F;
    std::int32_t eHDRCurveOption = 0;          // 0 to 5
    float fPeakLuminances[10] = {};
    std::int32_t iPeakLuminanceCount = 0;      // at most 10
};

// One sensor-correction measurement: the patch shown, the monitor's built-in
// reference sensor reading and the reading of the sensor to be corrected.
struct T_stMeasuredValueOfSensor {
    std::int32_t iRed = 0;
    std::int32_t iGreen = 0;
    std::int32_t iBlue = 0;
    double dReferenceX = 0.0;
    double dReferenceY = 0.0;
    double dReferenceZ = 0.0;
    double dSensorX = 0.0;
    double dSensorY = 0.0;
    double dSensorZ = 0.0;
};

// The monitor's basic settings.
struct MonitorParameters {
    std::int32_t iBrightness = 0;
    std::int32_t iContrast = 0;
    std::int32_t iSharpness = 0;
    std::int32_t iColorTemperature = 0;
    std::int32_t iRed = 0;
    std::int32_t iGreen = 0;
    std::int32_t iBlue = 0;
    std::int32_t iGamma = 0;
};

// Preview parameters.
struct _SMOCAParamSet {
    float fBrightness = 0.0F;
    float fCCT = 0.0F;
    float fGamma = 0.0F;
};
