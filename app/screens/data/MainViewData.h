#pragma once

#include <cstdint>

#include "tintor/RunRecords.h"

// A point of the CIE 1931 chromaticity chart.
struct ChromaticityPoint {
    double x = 0.0;
    double y = 0.0;
};

// One calibration target: everything chosen on a calibration set-up tab.
// A plain record, zero in every field when made and copied as a whole.
struct MainViewData {
    static constexpr int kMaximumKneePoints = 10;

    std::int32_t brightness = 0;        // cd/m^2; 1000 is the monitor's maximum
    std::int32_t colorTemp = 0;         // K
    float gamma = 0.0F;                 // exponent; 3.3 sRGB curve, 3.4 BT.1886 curve
    ClrSpaceTraiangleCoords targetCoords;
    std::int32_t colorSpace = 0;
    std::int32_t colorGamut = 0;        // gamut code 1 to 14
    std::int32_t calibratorInfo = 0;    // instrument type, 0 when unknown
    std::int32_t calibrationMode = 0;   // 0 none, 1 DICOM, 2 1D LUT, 3 3D LUT, 4 HDR
    std::int32_t PictureMode = 0;       // picture-mode code 1 to 13
    ChromaticityPoint whitePoint;
    bool bDrawCIE = false;
    bool bDrawWhitePoint = false;
    std::int32_t iInputHDROption = 0;
    float fSystemGamma = 0.0F;
    std::int32_t iPeakBrightnessOption = 0;  // the value written to the monitor is this minus 1
    std::int32_t E_3DLUTMode = 0;            // 0 fast, 1 accurate
    std::int32_t i3DLUTTargetOption = 0;     // 0 none, 1/2 3D LUT fast/accurate, 3/4 with 1D LUT
    std::int32_t iGammaOption = 0;           // 0 power law, 1 sRGB, 2 BT.1886
    bool bManualWhitePoint = false;
    double dManualWhitepointX = 0.0;
    double dManualWhitepointY = 0.0;
    float fKneePoints[kMaximumKneePoints] = {};
    std::int32_t iNoOfKneePoints = 0;        // entries of fKneePoints in use, 0 to 10
    double dTargetBlackBrightness = 0.0;     // cd/m^2
    bool bContrastRatioSelected = false;
    double dWhiteContrastRatio = 0.0;        // 1000 for 1000:1
};
