#pragma once

#include <cstdint>

#include "results/CalibrationMeasurement.h"
#include "tintor/ResultRecords.h"
#include "tintor/ValidationPatches.h"

// The working record of one validation run and the validation's result codes.
namespace tintor {

// Results of Kest_VEDU_Validation besides 0.
inline constexpr std::int32_t kValidationReadingFailed = -61;  // white, a primary or a list patch
inline constexpr std::int32_t kValidationMonitorSilent = -62;  // DDC/CI stopped answering during the list
inline constexpr std::int32_t kValidationDicomReadingFailed = -51;
// The targets give nothing to validate against: an HDR option outside 0..4, a
// target white or target tone curve that cannot be built, no working record,
// or no memory for the HDR curve checks.
inline constexpr std::int32_t kValidationTargetsUnusable = -1;

inline constexpr int kValidationPatchRoom = 153;

static_assert(kIsoValidationPatchCount == static_cast<std::size_t>(kValidationPatchCapacity),
              "the result record holds the longer list whole");

// Measured L*, a*, b* of a primary and its differences to the target.
struct ValidationPrimaryDifference {
    double dL = 0.0;
    double dA = 0.0;
    double dB = 0.0;
    double dDeltaE94 = 0.0;
    double dDeltaE2000 = 0.0;
    double dDeltaEITP = 0.0;
};

struct _SValidationResult {
    double dAvgDeltaE94 = 0.0;
    double dMaxDeltaE94 = 0.0;
    double dAvgDeltaE2000 = 0.0;
    double dMaxDeltaE2000 = 0.0;
    double dAvgDeltaEITP = 0.0;
    double dMaxDeltaEITP = 0.0;
    double dResultBrightness = 0.0;  // white Y of list entry 20, cd/m²
    double dResultColorTemp = 0.0;   // K
    double dGray_CCT[kValidationGreyCount] = {};
    double dGray_Y[kValidationGreyCount] = {};
    double dResultGamma = 0.0;       // fitted exponent, a curve's pass value, or kToneCheckFailed
    ResultWhite stWhiteResult;       // z stays 0
    ResultPrimary stRedResult;
    ResultPrimary stGreenResult;
    ResultPrimary stBlueResult;
    ValidationPrimaryDifference stRedDiff;
    ValidationPrimaryDifference stGreenDiff;
    ValidationPrimaryDifference stBlueDiff;
    double dPatchL[kValidationPatchRoom] = {};
    double dPatchA[kValidationPatchRoom] = {};
    double dPatchB[kValidationPatchRoom] = {};
    double dPatchDeltaE94[kValidationPatchRoom] = {};
    double dPatchDeltaE2000[kValidationPatchRoom] = {};
    double dPatchDeltaEITP[kValidationPatchRoom] = {};
    double dPatchDeltaC[kValidationPatchRoom] = {};
    double dPatchDeltaH[kValidationPatchRoom] = {};
    double dPatchDeltaL[kValidationPatchRoom] = {};
    double dAverageDeltaEITP = 0.0;  // of the HDR curve checks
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

static_assert(sizeof(_SValidationResult) == 45224);

}  // namespace tintor
