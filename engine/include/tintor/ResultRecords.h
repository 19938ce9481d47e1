/*
 * Holds what a calibration or validation run found, and what was read from an ICC profile, as
 * plain values preset to zero, false or empty text. With no pointers inside, the records own
 * nothing, and a plain copy is complete and independent of its source. The validation record nests
 * the smaller ones: patch results, per-level DICOM arrays and HDR curve checks. Its patch and grey
 * array lengths match the lists in ValidationPatches.h, so a change to one needs the same change
 * to the other.
 */
#pragma once

#include <cstdint>

#include "tintor/RunRecords.h"

// Result records handed from the engine to the main program by value.
// Shared declarations: field order and types are binding, natural alignment.

struct BrightnessRangeInfo {
    // One padding byte follows this flag, so the limits sit at offsets 2 and 4 and the record
    // takes 6 bytes.
    bool bIsBrghtValOutOfRange = false;
    std::uint16_t unBrightnessMinValue = 0;  // cd/m^2
    std::uint16_t unBrightnessMaxValue = 0;  // cd/m^2
};

struct CalibrationResultInfo {
    std::int32_t iTargetBrightness = 0;
    float fResultBrightness = 0.0F;
    float fBrightnessDeviation = 0.0F;
    bool bBrghtReAdustmentNeeded = false;
    std::int32_t iTargetColorTemp = 0;
    std::int32_t iResultColorTemp = 0;
    float fColorTempDeviation = 0.0F;
    bool bClrTmpReAdustmentNeeded = false;
    float fTargetGamma = 0.0F;
    float fResultGamma = 0.0F;
    float fGammaDeviation = 0.0F;
    bool bGammaReAdjustmentNeeded = false;
    ClrSpaceTraiangleCoords stPrimaries;
    float fWhitePointX = 0.0F;
    float fWhitePointY = 0.0F;
    float fWhitePointZ = 0.0F;
    // The text is stored inside the record, so a copy carries it along; it has room for 255
    // characters and the terminating zero.
    char strTargetGamut[256] = {};
    char strResultGamut[256] = {};
    BrightnessRangeInfo stBrightnessRangeInfo;
    std::int32_t eTargetColorGamut = 0;
    std::int32_t eResultColorGamut = 0;
    double d_DICOM_Min_Brightness = 0.0;
    double d_DICOM_Max_Brightness = 0.0;
    double d_HDR_Min_Brightness = 0.0;
    double d_HDR_Max_Brightness = 0.0;
    bool bIsManualWhitepointSelected = false;
    double dManualWhitepointX = 0.0;
    double dManualWhitepointY = 0.0;
    double dTargetBlackBrightness = 0.0;
    double dWhiteValueOfContrastRatio = 0.0;
    double dAverageDeltaEITP = 0.0;
};

// One validation patch: code values drawn, measured L*a*b*, CIE94 and CIEDE2000 differences.
struct RGBValue {
    std::int32_t iRed = 0;
    std::int32_t iGreen = 0;
    std::int32_t iBlue = 0;
    float flValue = 0.0F;
    float faValue = 0.0F;
    float fbValue = 0.0F;
    float fdEValue = 0.0F;
    float fdE2000 = 0.0F;
};

// One HDR curve check of 33 points.
struct sHDRValidation {
    double dTargetCurve[256] = {};
    std::int32_t nInputCodeValue[33] = {};
    // The 33 codes above end at byte 2180; where a double is aligned to 8 bytes, four padding
    // bytes move this array to 2184 and the record takes 2712 bytes.
    double dTargetBrightness[33] = {};
    double dMeasuredBrightness[33] = {};
    double dDeltaITP[33] = {};
};

// Equals kIsoValidationPatchCount, the longer list. The basic list has 45 patches, so entries 45
// to 140 have no patch in such a run.
constexpr int kValidationPatchCapacity = 141;
// One level per DICOM grey: codes 0 to 255 in steps of 15, since 17 × 15 = 255.
constexpr int kDicomValidationLevels = 18;
constexpr int kHdrMaxCllChoices = 5;

// The eleven HDR checks alone take 29,832 bytes and the patches another 4,512, so each copy by
// value is costly on a thread with a small stack.
struct ValidationResultInfo {
    std::int32_t fTargetBrightness = 0;  // an integer despite its name
    float fResultBrightness = 0.0F;
    float fBrightnessDeviation = 0.0F;
    bool bBrghtReAdustmentNeeded = false;
    std::int32_t fTargetColorTemp = 0;   // an integer despite its name
    float fResultColorTemp = 0.0F;
    float fColorTempDeviation = 0.0F;
    bool bClrTmpReAdustmentNeeded = false;
    // The literal 21 equals kValidationGreyCount. In that ramp, index 10 is code 127, from 10 ×
    // 255 / 20 rounded down.
    float fGray_CCT[21] = {};
    float fGray_Y[21] = {};
    float fTargetGamma = 0.0F;
    float fResultGamma = 0.0F;
    float fGammaDeviation = 0.0F;
    bool bGammaReAdjustmentNeeded = false;
    char ucarrTargetColorSpace[256] = {};
    char ucarrResultColorSpace[256] = {};
    RGBValue stValidationColorPatchesInfo[kValidationPatchCapacity];
    ClrSpaceTraiangleCoords stPrimaries;
    float fWhitePointX = 0.0F;
    float fWhitePointY = 0.0F;
    float fDeltaE = 0.0F;
    float fMaxDeltaE = 0.0F;
    float fAvgDeltaE = 0.0F;
    float fWPDeltaE = 0.0F;
    float fMaxDeltaE2000 = 0.0F;
    float fAvgDeltaE2000 = 0.0F;
    float fWPDeltaE2000 = 0.0F;
    float fPrimariedReddEValue = 0.0F;
    float fPrimariedReddE2000 = 0.0F;
    float fPrimariedGreendEValue = 0.0F;
    float fPrimariedGreendE2000 = 0.0F;
    float fPrimariedBluedEValue = 0.0F;
    float fPrimariedBluedE2000 = 0.0F;
    double dAverageDeltaEITP = 0.0;
    double d_DICOM_Min_Brightness = 0.0;
    double d_DICOM_Max_Brightness = 0.0;
    double d_HDR_Max_Brightness = 0.0;
    double d_DICOM_HTML_JND_Target[kDicomValidationLevels] = {};
    double d_DICOM_HTML_Lumi_Measured[kDicomValidationLevels] = {};
    double d_DICOM_HTML_JND_Measured[kDicomValidationLevels] = {};
    double d_DICOM_HTML_K_Delta_Target[kDicomValidationLevels] = {};
    double d_DICOM_HTML_K_Delta_Measured[kDicomValidationLevels] = {};
    bool b_DICOM_HTML_K_Delta_Result[kDicomValidationLevels] = {};
    sHDRValidation HDR_PQ_Clipping_Result[kHdrMaxCllChoices];
    sHDRValidation HDR_PQ_Signal_Result[kHdrMaxCllChoices];
    sHDRValidation HDR_HLG_Result;
};

// What the profile reader finds in an ICC profile.
struct _SParsingResult {
    float fWhiteX = 0.0F;
    float fWhiteY = 0.0F;
    float fRedX = 0.0F;
    float fRedY = 0.0F;
    float fGreenX = 0.0F;
    float fGreenY = 0.0F;
    float fBlueX = 0.0F;
    float fBlueY = 0.0F;
    float fLuminance = 0.0F;
    float fGamma = 0.0F;
    float fCCT = 0.0F;
    // Six 16-bit numbers in the order of the ICC dateTimeNumber type.
    std::uint16_t usYear = 0;
    std::uint16_t usMonth = 0;
    std::uint16_t usDay = 0;
    std::uint16_t usHour = 0;
    std::uint16_t usMinute = 0;
    std::uint16_t usSecond = 0;
};

// Filled by the profile-file reader, which leaves it untouched.
struct ProfileInformation {
    std::int32_t iReserved = 0;
};
